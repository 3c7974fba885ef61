#pragma once
// A bank's return file, read once through the one bounded reading of core/: its lines, each
// proved as it is read.

#include "core/return_lines.h"

namespace zv::retorno {

using zv::EReturnFileError;
using zv::ReturnFile;
using zv::ReturnLineCheck;

}  // namespace zv::retorno
