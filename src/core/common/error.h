#pragma once
// The exceptions core throws carry one kind of text: Russian, for the user, in Windows-1251 like
// every text of core (the command-line tool writes it to stderr as UTF-8, the windows show it
// through platform::ErrorText). Each named exception of core derives from EError.
#include <stdexcept>

namespace core {

class EError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could not be read or written, or whose content stops an operation: the caller tells
// the user and goes on.
class EFileError : public EError {
public:
    using EError::EError;
};

} // namespace core
