// A query's row as the writers read it: each cell as the field's variant gives it, a text seen
// where the row holds it.

#include "remittance/query_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/field.h"
#include "platform/db/memory_dataset.h"

namespace zv::remessa {
namespace {

// Kept in the order in which the test defines its fields: compare pairs kColumns[c] with
// ds.Fields(c) for every c below FieldCount. A field added to the dataset needs its name at the
// same place here, or the index leaves the array or names another column.
const char* const kColumns[] = {"TEXTO", "INTEIRO", "MOEDA", "REAL", "DATA", "FLAG"};

// What a rule reads of a cell, each reading's result or its refusal.
std::vector<std::string> readings(const CellValue& v) {
    std::vector<std::string> out;
    // A refusal is kept as its message, so two cells agree only if they refuse with the same
    // words. Any exception other than ConversionError leaves readings and fails the test.
    const auto attempt = [&](const std::function<std::string()>& read) {
        try {
            out.push_back(read());
        } catch (const ConversionError& e) {
            out.push_back(std::string("erro: ") + e.what());
        }
    };
    // Kind and variant type are recorded too, so that two cells giving equal text from different
    // types still differ.
    out.push_back(std::to_string(static_cast<int>(v.kind())) + "/" +
                  std::to_string(v.variant().type()));
    attempt([&] { return v.asText(); });
    attempt([&] { return detail::plainText(v.asDecimal()); });
    attempt([&] { return std::to_string(v.asCents()); });
    attempt([&] { return std::to_string(v.asInteger()); });
    attempt([&] {
        const auto d = v.asDate();
        return d ? std::to_string(d->milliseconds()) : std::string("sem data");
    });
    return out;
}

// Texts of each shape a rule meets, short and long, beside values of each kind.
TEST(QueryRow, GivesEveryCellAsTheFieldsVariantDoes) {
    TMemoryDataset ds;
    ds.addFieldDef("TEXTO", ftString, 100);
    ds.addFieldDef("INTEIRO", ftInteger);
    ds.addFieldDef("MOEDA", ftCurrency);
    ds.addFieldDef("REAL", ftFloat);
    ds.addFieldDef("DATA", ftDateTime);
    ds.addFieldDef("FLAG", ftBoolean);
    ds.CreateDataSet();
    const std::vector<std::string> texts = {"12,50",
                                            "  -3.005  ",
                                            "2026-01-02 10:11:12",
                                            "15/12/2026",
                                            "31/02/2026",
                                            "abc",
                                            "   ",
                                            "9999999999999999999999",
                                            "Fornecedor com nome bem mais longo",
                                            "1e5",
                                            "Nº 5 – ação"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ds.Append();
        ds.FieldByName("TEXTO").SetAsString(texts[i]);
        // Even rows leave the other five columns unset, so those are also compared without a
        // value. The odd rows, 1 to 9, give INTEIRO -4, -2, 0, 2 and 4, and FLAG true for 1, 5 and
        // 9 but false for 3 and 7.
        if (i % 2) {
            ds.FieldByName("INTEIRO").SetAsInteger(static_cast<int>(i) - 5);
            ds.FieldByName("MOEDA").SetAsCurrency(Currency::fromRaw(125055 * static_cast<int>(i)));
            ds.FieldByName("REAL").SetAsFloat(0.1 * static_cast<double>(i));
            ds.FieldByName("DATA").SetAsDateTime(EncodeDateTime(2026, 3, 1, 13, 5, 0, 0));
            ds.FieldByName("FLAG").SetAsBoolean(i % 4 == 1);
        }
        ds.Post();
    }
    // Built once and kept: the same object has to follow the cursor through the loop below and
    // then into the edit.
    const QueryRow row(ds);
    auto compare = [&](const std::string& where) {
        for (int c = 0; c < ds.FieldCount(); ++c) {
            const TField& f = ds.Fields(c);
            // The expected cell is made from the field's variant, with a flag for the boolean
            // type; the row's cell and cellOf(f) must both read like it.
            const CellValue owned = cellOf(f.Value(), f.DataType() == ftBoolean);
            EXPECT_EQ(readings(row.value(kColumns[c])), readings(owned)) << where << f.FieldName();
            EXPECT_EQ(readings(cellOf(f)), readings(owned)) << where << f.FieldName();
            EXPECT_TRUE(row.value(kColumns[c]).variant() == owned.variant());
        }
    };
    for (ds.First(); !ds.Eof(); ds.Next()) compare("linha " + std::to_string(ds.RecNo()) + " ");
    // While edited, the row is the edit buffer.
    ds.First();
    ds.Edit();
    ds.FieldByName("TEXTO").SetAsString("editado, e mais longo que dezesseis");
    ds.FieldByName("INTEIRO").Clear();
    compare("edição ");
    // The lower-case name must find the column defined as TEXTO.
    EXPECT_EQ(row.value("texto").asText(), "editado, e mais longo que dezesseis");
    ds.Cancel();
}

}  // namespace
}  // namespace zv::remessa
