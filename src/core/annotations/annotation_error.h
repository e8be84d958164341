#pragma once
// A comment or anchor file that could not be written, or whose content stops an operation. The
// text is Russian, Windows-1251, ready for a message box: the caller shows it and keeps going.
#include <stdexcept>
#include <string>

namespace core {

class EAnnotationFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace core
