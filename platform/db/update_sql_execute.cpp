// The members of TUpdateSQL that work on queries: apart from update_sql.cpp so that the files of
// the query and of its update object do not include each other.

#include <atomic>

#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// A plain UPDATE or DELETE, whose count of rows says what it did (a block tells nothing).
bool touchesRows(const std::string& sql) {
    std::string s = UpperCase(Trim(sql));
    while (s.starts_with("/*")) {
        const std::size_t end = s.find("*/");
        if (end == std::string::npos) return false;
        s = Trim(s.substr(end + 2));
    }
    return s.starts_with("UPDATE ") || s.starts_with("UPDATE\n") || s.starts_with("DELETE ") ||
           s.starts_with("DELETE\n");
}

}  // namespace

const char* const kRegistroAlheio =
    "o registro foi alterado ou excluído por outro usuário: nada foi gravado; saia da janela e "
    "abra o registro de novo";

namespace {

std::atomic<bool> overtakenWrite{false};

[[noreturn]] void refuseOvertaken() {
    overtakenWrite = true;
    throw EDatabaseError(kRegistroAlheio);
}

}  // namespace

bool takeOvertakenWrite() {
    return overtakenWrite.exchange(false);
}

TUpdateSQL::~TUpdateSQL() {
    if (dataSet_ && dataSet_->UpdateObject() == this) dataSet_->SetUpdateObject(nullptr);
}

void TUpdateSQL::Apply(TUpdateKind kind) {
    if (!dataSet_) throw EDatabaseError("Update object has no dataset");
    std::vector<Variant> values, old;
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
        values.push_back(dataSet_->Fields(i).Value());
        old.push_back(dataSet_->Fields(i).OldValue());
    }
    applyValues(kind, *dataSet_, values, old);
}

namespace {

// The fields of `query` that show, as read, a column that `write` sets: the columns to compare
// with the row stored.
std::vector<std::pair<int, std::string>> writtenFields(const TQuery& query, const RowWrite& write) {
    std::vector<std::pair<int, std::string>> fields;
    for (int i = 0; i < query.FieldCount(); ++i) {
        const std::string origin = query.fieldOrigin(query.Fields(i).Index());
        const std::size_t dot = origin.rfind('.');
        if (dot == std::string::npos || !SameText(origin.substr(0, dot), write.tableName)) continue;
        const std::string column = origin.substr(dot + 1);
        for (const std::string& c : write.columns)
            if (SameText(c, column)) {
                fields.emplace_back(query.Fields(i).Index(), column);
                break;
            }
    }
    return fields;
}

// ":FIELD" takes the record's value, ":OLD_FIELD" the value as it was read.
void bindValues(TQuery& q, TDataSet& dataSet, std::span<const Variant> values,
                std::span<const Variant> oldValues) {
    for (int i = 0; i < q.Params().Count(); ++i) {
        TParam& p = q.Params()[i];
        std::string name = p.Name();
        bool old = name.size() > 4 && SameText(name.substr(0, 4), "OLD_");
        std::string fieldName = old ? name.substr(4) : name;
        TField* f = dataSet.FindField(fieldName);
        if (!f) throw EDatabaseError("Field '" + fieldName + "' not found");
        const auto& source = old && !oldValues.empty() ? oldValues : values;
        auto idx = static_cast<std::size_t>(f->Index());
        TFieldType type = f->DataType();
        p.SetDataType(type == ftMemo ? ftString : type);
        p.SetValue(idx < source.size() ? source[idx] : Null());
    }
}

}  // namespace

void TUpdateSQL::applyValues(TUpdateKind kind, TDataSet& dataSet, std::span<const Variant> values,
                             std::span<const Variant> oldValues, std::span<const Variant> asStored,
                             std::vector<Variant>* storedNow) {
    if (storedNow) storedNow->clear();
    TSQLStrings& text = SQL(kind);
    if (Trim(text.joined()).empty()) return;
    auto* query = dynamic_cast<TQuery*>(&dataSet);
    const std::string database = query ? query->DatabaseName() : std::string("Data_Base");
    // The row as the database holds it, in the columns a change of the record writes; the key is
    // bound as the statement binds it.
    const RowWrite write = query ? rowWritten(modifySql_.joined()) : RowWrite{};
    std::vector<std::pair<int, std::string>> fields;
    if (!write.table.empty()) fields = writtenFields(*query, write);
    auto readStored = [&](std::span<const Variant> now, std::span<const Variant> old,
                          std::vector<Variant>& row) {
        std::string select;
        for (const auto& f : fields) select += (select.empty() ? "" : ", ") + f.second;
        TQuery read(database);
        read.SQL().Add("SELECT " + select + " FROM " + write.table + " WHERE (" + write.condition +
                       "\n)");
        bindValues(read, dataSet, now, old);
        read.Open();
        int rows = 0;
        row.assign(static_cast<std::size_t>(dataSet.FieldCount()), Null());
        for (; !read.Eof() && rows < 2; read.Next(), ++rows)
            if (rows == 0)
                for (std::size_t c = 0; c < fields.size(); ++c)
                    row[static_cast<std::size_t>(fields[c].first)] =
                        read.Fields(static_cast<int>(c)).Value();
        read.Close();
        return rows;
    };
    // Another user's save since the row was read is not written over, nor a row deleted
    // meanwhile: the row must still hold what was read in every column a change writes. A key that
    // finds several rows names no one row to compare.
    if (kind != ukInsert && !oldValues.empty() && !fields.empty()) {
        const std::span<const Variant> asRead = asStored.empty() ? oldValues : asStored;
        std::vector<Variant> row;
        const int rows = readStored(values, oldValues, row);
        if (rows == 0) refuseOvertaken();
        if (rows == 1)
            for (const auto& f : fields) {
                const auto at = static_cast<std::size_t>(f.first);
                if (at >= asRead.size() || !(asRead[at] == row[at])) refuseOvertaken();
            }
    }
    TQuery q(database);
    q.SQL().Assign(text.lines());
    bindValues(q, dataSet, values, oldValues);
    q.ExecSQL();
    // A change or delete that touched no row stored nothing: the row is no longer as it was read.
    if (kind != ukInsert && q.RowsAffected() == 0 && touchesRows(text.joined())) refuseOvertaken();
    overtakenWrite = false;
    // What the statement stored (its expressions may store otherwise than the record holds) is
    // what the next save of the record compares with.
    if (storedNow && kind != ukDelete && !fields.empty()) {
        std::vector<Variant> row;
        if (readStored(values, {}, row) == 1) *storedNow = std::move(row);
    }
}

}  // namespace zv
