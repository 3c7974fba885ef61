#pragma once

#include "tests/support/server_database.h"

namespace zv::test {

using WindowDatabase = ServerDatabase;

}  // namespace zv::test
