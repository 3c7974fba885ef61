// The columns the validation pass reads of each item, writer by writer: every column its checks
// ask of a row is in the list the run reads (on the demo batches and on rows made from them for
// every modality, type and supplier bank the checks tell apart), every column of the list is asked
// of some row, and the list names only columns of the host's file query.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "demo_environments.h"
#include "host/remittance_queries.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "remittance/writers.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The columns of the host's file query as the embedded database gives them, upper case.
std::set<std::string> fileQueryColumns() {
    const fs::path path = zv::test::freshFolder("database") / "zorvafin.db";
    createDatabase(path.string());
    sqlite3* handle = openServerConnection(path.string());
    std::set<std::string> out;
    {
        TDatabase database("Data_Base");
        database.SetHandle(handle);
        TQuery q("Data_Base");
        q.SQL().Add("SELECT ZV_ITENS.* FROM (");
        const std::string text = host::kHostFileQuery;
        for (size_t start = 0, nl; start < text.size(); start = nl + 1) {
            nl = text.find('\n', start);
            q.SQL().Add(text.substr(start, nl == std::string::npos ? nl : nl - start));
            if (nl == std::string::npos) break;
        }
        q.SQL().Add(") ZV_ITENS WHERE 1 = 0");
        q.ParamByName("sequencial_pagamento").SetAsLargeInt(0);
        q.ParamByName("data_pagamento").SetAsDateTime(EncodeDate(2026, 12, 15));
        q.Open();
        for (int i = 0; i < q.FieldCount(); ++i) out.insert(upper(q.Fields(i).FieldName()));
        database.SetHandle(nullptr);
    }
    closeServerConnection(handle);
    return out;
}

// An item as the file query gives it, which tells every column asked of it: the columns of the
// query the item has no value for are null.
class RecordingRow : public RowView {
  public:
    RecordingRow(const MapRow& item, const std::set<std::string>& query,
                 std::set<std::string>& asked)
        : item_(item), query_(query), asked_(asked) {}
    CellValue value(std::string_view column) const override {
        asked_.insert(upper(column));
        if (!item_.hasColumn(column) && query_.count(upper(column))) return CellValue();
        return item_.value(column);
    }
    bool hasColumn(std::string_view column) const override {
        return item_.hasColumn(column) || query_.count(upper(column));
    }

  private:
    const MapRow& item_;
    const std::set<std::string>& query_;
    std::set<std::string>& asked_;
};

// Ends the run once its validation pass has walked the batch.
struct ValidationWalked {};

// A batch whose validation pass hands out its rows through a RecordingRow, and keeps the columns
// the run said it reads.
class RecordingEnvironment : public FakeEnvironment {
  public:
    RecordingEnvironment(FakeEnvironment env, const std::set<std::string>& query)
        : FakeEnvironment(std::move(env)), query_(query) {}

    std::set<std::string> asked;
    ItemColumns columns;

    void forEachItemToValidate(const ItemColumns& read, const RowFn& fn, int64_t skip) override {
        columns = read;
        for (size_t i = static_cast<size_t>(skip); i < items.size(); ++i)
            fn(RecordingRow(items[i], query_, asked));
        throw ValidationWalked{};
    }

  private:
    const std::set<std::string>& query_;
};

// The modality codes the writers' checks tell apart, with one no layout has; the supplier banks
// the checks name (a blank one too).
const char* const kModalities[] = {
    "",   "1",  "01", "02", "03", "04", "05", "06", "07", "08", "10", "11", "13", "16",  "17", "18",
    "19", "25", "28", "30", "31", "34", "35", "41", "43", "44", "45", "47", "60", "073", "ZZ"};
const char* const kBanks[] = {"237", "399", "409", "001", ""};

// A title paid late with every charge and discount: each amount rule reads all its columns.
void chargeEverything(MapRow& r) {
    r.set("VALOR_DOCUMENTO", N(1000.0))
        .set("DESPESAS", N(1.0))
        .set("DIAS_ATRASO", N(3))
        .set("MULTA", N(0.0))
        .set("MORA_DIARIA", N(0.1))
        .set("VALOR_MORA", N(0.3))
        .set("ABATIMENTO", N(0.0))
        .set("DESCONTO", N(2.0))
        .set("TIPO_DESCONTO", T("V"))
        .set("DATA_DESCONTO1", D(2027, 1, 30))
        .set("DESCONTO_DIARIO", N(0.01))
        .set("DATA_VENCIMENTO_ORIGINAL", D(2027, 1, 30));
}

// The demo items, each also with every modality: as a title of every supplier bank, as a title
// charged with everything and as a transfer.
std::vector<MapRow> sweptItems(const std::vector<MapRow>& demo) {
    std::vector<MapRow> rows;
    for (const MapRow& item : demo) {
        rows.push_back(item);
        for (const char* modality : kModalities) {
            MapRow title = item;
            title.set("TIPO", T("D")).set("MODALIDADE_PAGAMENTO", T(modality));
            for (const char* bank : kBanks)
                rows.push_back(MapRow(title).set("CODIGO_BANCO_FORNECEDOR", T(bank)));
            chargeEverything(rows.emplace_back(title));
            rows.push_back(title.set("TIPO", T("T")));
        }
    }
    return rows;
}

// The demo batches of each export's writer.
struct WriterBatches {
    const char* suffix;
    std::vector<std::function<FakeEnvironment()>> demos;
};

const std::vector<WriterBatches>& writerBatches() {
    static const std::vector<WriterBatches> all{
        {"bradescocnab240", {[] { return bradescoDemo(); }}},
        {"brasil", {[] { return brasil::demo(); }}},
        {"real", {[] { return real::demo(); }}},
        {"hsbc", {[] { return hsbc::demo(); }}},
        {"itau", {[] { return itau::demo(); }}},
        {"santander", {[] { return santander::demo(); }}},
        {"cnab240",
         {[] { return generic::demo(generic::kSicredi); },
          [] { return generic::demo(generic::kBanrisul); }}},
        {"bradesco", {[] { return record::pagforDemo(); }}},
        {"bradesco_v2", {[] { return record::pagforDemo(); }}},
        {"safra", {[] { return record::safraDemo(); }}},
        {"citibank", {[] { return record::citibankDemo(); }}},
        {"unibanco", {[] { return unibanco::demo(); }}},
    };
    return all;
}

TEST(ValidationColumns, EveryExportHasItsWriterByName) {
    std::set<std::string> exports, tested;
    for (const auto& l : host::kHostRemittanceLayouts) {
        exports.insert(l.suffix);
        const auto writer = writerNamed(l.suffix);
        ASSERT_TRUE(writer) << l.suffix;
        EXPECT_EQ(writer->profile().exportSuffix, l.suffix);
    }
    for (const auto& w : writerBatches()) tested.insert(w.suffix);
    EXPECT_EQ(tested, exports);
    EXPECT_FALSE(writerNamed("nenhum"));
}

TEST(ValidationColumns, EachWriterReadsExactlyTheColumnsItsChecksAsk) {
    const std::set<std::string> query = fileQueryColumns();
    ASSERT_FALSE(query.empty());
    for (const auto& w : writerBatches()) {
        SCOPED_TRACE(w.suffix);
        const auto writer = writerNamed(w.suffix);
        const ItemColumns listed = validationColumns(*writer);
        std::set<std::string> asked;
        for (const auto& demo : w.demos) {
            RecordingEnvironment env(demo(), query);
            env.items = sweptItems(env.items);
            // Every title's tax number is checked, by the writers that check it.
            env.config["validar_cnpj_cpf"] = "1";
            // Without a folder the run takes no name of the day before its validation.
            env.accountRow->set("DIRETORIO_ARQUIVO_REMESSA", T(""));
            EXPECT_THROW(runRemittance(*writer, env), ValidationWalked);
            EXPECT_EQ(env.columns, listed) << "the run reads another list";
            asked.insert(env.asked.begin(), env.asked.end());
        }

        std::set<std::string> names;
        for (std::string_view c : listed) {
            EXPECT_TRUE(names.insert(std::string(c)).second) << c << " listed twice";
            EXPECT_EQ(upper(c), c);
            EXPECT_TRUE(query.count(std::string(c))) << c << " is no column of the file query";
            EXPECT_TRUE(asked.count(std::string(c))) << c << " is listed but never read";
        }
        for (const auto& c : asked) EXPECT_TRUE(names.count(c)) << c << " is read but not listed";
    }
}

}  // namespace
}  // namespace zv::remessa
