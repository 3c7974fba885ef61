// TDatabase::execute runs its statement as a query: apart from database.cpp so that the files of
// the connection and of the query do not include each other.

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace zv {

void TDatabase::execute(const std::string& sql) {
    TQuery q(databaseName_);
    q.SQL().Add(sql);
    q.ExecSQL();
}

}  // namespace zv
