#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace zv {

// The database files built into the library: the DDL files of db/ (every *.sql there, in name
// order) and the seed files of db/seeds/.
struct SqlFile {
    std::string name;
    std::string text;
};
const std::vector<SqlFile>& ddlFiles();
const std::vector<SqlFile>& seedFiles();

// Creates a fresh database file from every DDL file; raises when `path` already exists.
void createDatabase(const std::string& path);
// Runs every DDL file on an open connection (an empty in-memory database, for tests).
void loadSchema(sqlite3* db);
// Runs a seed ("demo", or a test's) by its name without ".sql".
void loadSeed(sqlite3* db, const std::string& name);
// Gives the connection a table of its own in place of `schema.table` (an empty one in SQLite's
// temporary schema, where names are looked up first, made like it with its indexes), so that
// rows one job writes there are never read, replaced or deleted by another job on the same file.
// Does nothing when the connection has one already; raises, saying how to mend the file, when
// the database lacks the table.
void makeTablePrivate(sqlite3* db, const std::string& schema, const std::string& table);
// Runs a script of statements separated by ';' through the translator, in one transaction.
// Errors name the script and the line of the failing statement.
void runScript(sqlite3* db, const std::string& scriptName, const std::string& text);

}  // namespace zv
