#include "platform/db/update_sql.h"

namespace zv {

TSQLStrings& TUpdateSQL::SQL(TUpdateKind kind) {
    switch (kind) {
        case ukModify:
            return modifySql_;
        case ukInsert:
            return insertSql_;
        case ukDelete:
            return deleteSql_;
    }
    return modifySql_;
}

}  // namespace zv
