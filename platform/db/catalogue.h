#pragma once
// The server's dictionary views over the embedded schema.

#include <string>

namespace zv {

// ALL_TAB_COLUMNS as a subquery of the database file's own catalogue: OWNER, TABLE_NAME,
// COLUMN_NAME, DATA_TYPE, NULLABLE ('Y'/'N') and COLUMN_ID (from 1) of every table and view.
// A table "SCHEMA__NAME" is NAME of owner SCHEMA; an unqualified one belongs to the session user.
const std::string& allTabColumnsSubquery();

}  // namespace zv
