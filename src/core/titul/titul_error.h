#pragma once
// Failures of the title page; the message is Windows-1251 text for the user.
#include <stdexcept>

namespace core {

class ETitulError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace core
