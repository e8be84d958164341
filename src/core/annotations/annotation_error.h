#pragma once
// A comment or anchor file that could not be read or written, or whose content stops an operation.
// It is the error of every file core reads or writes whole (file_io.h): the caller shows the text
// and keeps going.
#include "core/common/error.h"

namespace core {

using EAnnotationFile = EFileError;

} // namespace core
