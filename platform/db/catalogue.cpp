/*
 * Supplies the text of a subquery that imitates the server's column dictionary from SQLite's own
 * schema tables.
 */
#include "platform/db/catalogue.h"

namespace zv {

const std::string& allTabColumnsSubquery() {
    // For ZORVA_FIN__TITULO_PAGAR, instr gives 10, so the owner is characters 1 to 9 and the name
    // starts at 12. A declared type loses its length: VARCHAR2(60) reads as VARCHAR2.
    static const std::string sql =
        "(SELECT CASE WHEN instr(zv_m.name, '__') > 0"
        " THEN upper(substr(zv_m.name, 1, instr(zv_m.name, '__') - 1)) ELSE zv_user() END AS OWNER,"
        " CASE WHEN instr(zv_m.name, '__') > 0"
        " THEN upper(substr(zv_m.name, instr(zv_m.name, '__') + 2)) ELSE upper(zv_m.name) END"
        " AS TABLE_NAME,"
        " upper(zv_c.name) AS COLUMN_NAME,"
        " upper(CASE WHEN instr(zv_c.type, '(') > 0 THEN trim(substr(zv_c.type, 1,"
        " instr(zv_c.type, '(') - 1)) ELSE zv_c.type END) AS DATA_TYPE,"
        " CASE WHEN zv_c.\"notnull\" <> 0 OR zv_c.pk > 0 THEN 'N' ELSE 'Y' END AS NULLABLE,"
        " zv_c.cid + 1 AS COLUMN_ID"
        " FROM sqlite_schema zv_m JOIN pragma_table_info(zv_m.name) zv_c"
        " WHERE zv_m.type IN ('table', 'view') AND substr(zv_m.name, 1, 7) <> 'sqlite_')";
    return sql;
}

}  // namespace zv
