#pragma once
// The names a CNAB 240 record table of a bank is written with: the context its rules read and the
// layout they build (a table's file also uses the shorthands of `fields`).

#include "remittance/cnab240_writer.h"
#include "remittance/field_shorthands.h"

namespace zv::remessa::table240 {

using Ctx = Cnab240Context;
using L = Cnab240Layout;
using Fld = L::Field;
using Maker = L::Maker;

}  // namespace zv::remessa::table240
