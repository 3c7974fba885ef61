// The members of TUpdateSQL that work on queries: apart from update_sql.cpp so that the files of
// the query and of its update object do not include each other.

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

void TUpdateSQL::applyValues(TUpdateKind kind, TDataSet& dataSet, std::span<const Variant> values,
                             std::span<const Variant> oldValues) {
    TSQLStrings& text = SQL(kind);
    if (Trim(text.joined()).empty()) return;
    auto* query = dynamic_cast<TQuery*>(&dataSet);
    const std::string database = query ? query->DatabaseName() : std::string("Data_Base");
    auto bind = [&](TQuery& q) {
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
    };
    // Another user's save since the row was read is not written over: the row must still hold
    // what was read in every column this change writes.
    if (kind == ukModify && !oldValues.empty()) {
        const std::string asRead = rowAsReadQuery(text.joined());
        if (!asRead.empty()) {
            TQuery check(database);
            check.SQL().Add(asRead);
            bind(check);
            check.Open();
            const bool unchanged = check.Fields(0).AsInteger() > 0;
            check.Close();
            if (!unchanged) throw EDatabaseError(kRegistroAlheio);
        }
    }
    TQuery q(database);
    q.SQL().Assign(text.lines());
    bind(q);
    q.ExecSQL();
    // A change or delete that touched no row stored nothing: the row is no longer as it was read.
    if (kind != ukInsert && q.RowsAffected() == 0 && touchesRows(text.joined()))
        throw EDatabaseError(kRegistroAlheio);
}

}  // namespace zv
