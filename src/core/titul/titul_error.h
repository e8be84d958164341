#pragma once
// Failures of the title page.
#include "core/common/error.h"

namespace core {

class ETitulError : public EError {
public:
    using EError::EError;
};

} // namespace core
