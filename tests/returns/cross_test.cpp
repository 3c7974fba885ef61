// The writers' demo files read back as returns: the remittance lines written by hand for the
// Bradesco CNAB 240 and Itaú demo batches, marked by the bank (return code, occurrence codes,
// paid-on dates and amounts, put where the shared shapes say), must give every item of the batch
// once, with its key and amount.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../remittance/demo_batch.h"
#include "../remittance/itau/demo_batch.h"
#include "host/return_form.h"
#include "layouts/cnab240_shapes.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "returns/cnab240_readers.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
namespace cnab = layouts::cnab240;
using layouts::RecordShape;

void put(std::string& line, const RecordShape& shape, const cnab::FieldPart& part,
         const std::string& text) {
    ASSERT_EQ(static_cast<int>(text.size()), part.length(shape)) << part.field;
    line.replace(static_cast<size_t>(part.first(shape) - 1), text.size(), text);
}

std::string at(const std::string& line, const RecordShape& shape, const cnab::FieldPart& part) {
    return line.substr(static_cast<size_t>(part.first(shape) - 1),
                       static_cast<size_t>(part.length(shape)));
}

std::string cents15(int64_t cents) {
    std::string t = std::to_string(cents);
    return std::string(15 - t.size(), '0') + t;
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The key a remittance line carries: its digits (Bradesco writes "D" before them).
std::string keyOf(const std::string& line, const RecordShape& shape) {
    std::string digits;
    for (char c : at(line, shape, {"seu_numero"}))
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// What the bank writes back into a remittance line: the return code, the paid-on date where the
// line has none, the paid amount of the item (from `amounts`) and the occurrence code "00". `itau`
// picks its O and N shapes.
std::string asReturn(std::string line, bool itau, const std::map<std::string, int64_t>& amounts) {
    const char type = line[7];
    if (type == '0') put(line, cnab::fileHeader(), {"codigo_remessa"}, "2");
    if (type != '3') return line;
    const RecordShape* shape = nullptr;
    cnab::FieldPart paid, paidOn;
    switch (line[13]) {
        case 'A':
            shape = &cnab::segmentA();
            put(line, *shape, {"data_real_pagamento"}, at(line, *shape, {"data_pagamento"}));
            paid = {"valor_real_pagamento"};
            break;
        case 'J':
            if (line.substr(17, 2) == "52") return line;
            shape = &cnab::segmentJ();
            paid = {"valor_pagamento"};
            break;
        case 'O':
            shape = itau ? &cnab::itauSegmentO() : &cnab::segmentO();
            paid = {"valor_pagamento"};
            paidOn = {"data_pagamento"};
            break;
        case 'N':
            shape = itau ? &cnab::itauSegmentN() : &cnab::segmentN();
            paid = itau ? cnab::FieldPart{"dados_tributo", 69, 15}
                        : cnab::FieldPart{"valor_pagamento"};
            paidOn =
                itau ? cnab::FieldPart{"dados_tributo", 83, 8} : cnab::FieldPart{"data_pagamento"};
            break;
        default:
            return line;
    }
    const std::string key = keyOf(line, *shape);
    if (amounts.count(key)) {
        put(line, *shape, paid, cents15(amounts.at(key)));
        if (itau && line[13] == 'N')
            put(line, *shape, {"dados_tributo", 27, 15}, cents15(amounts.at(key)));
    }
    // Itaú's paid-on date begins on the last digit of its tax segment's paid amount.
    if (!paidOn.empty() && (itau || trimmed(at(line, *shape, paidOn)) == "00000000"))
        put(line, *shape, paidOn, "05122026");
    put(line, *shape, {"ocorrencias", 1, 2}, "00");
    return line;
}

class CrossRead : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(ZV_BINARY_DIR) / "returns_cross" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        handle_ = openServerConnection(":memory:", "ZORVA");
        loadSchema(handle_);
        for (const char* seed : {"demo", "demo_remittance", "demo_remittance_itau"})
            loadSeed(handle_, seed);
        database_.SetHandle(handle_);
    }
    void TearDown() override {
        database_.SetHandle(nullptr);
        closeServerConnection(handle_);
    }

    // Key → amount in cents of every item of a batch.
    std::map<std::string, int64_t> items(int batch) {
        TQuery q("Data_Base");
        q.SQL().Add(
            "SELECT SEQUENCIAL_ITEM_PAGAMENTO, VALOR_BRUTO FROM "
            "ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO");
        q.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = " + std::to_string(batch));
        q.Open();
        std::map<std::string, int64_t> out;
        for (; !q.Eof(); q.Next())
            out[q.Fields(0).AsString()] = q.Fields(1).AsCurrency().raw() / 100;
        return out;
    }

    // Key → amount in cents of each row, failing on a key read twice.
    std::map<std::string, int64_t> read(void (*reader)(TF_Processar_Retorno**),
                                        const std::vector<std::string>& lines, bool itau,
                                        const std::map<std::string, int64_t>& amounts) {
        const fs::path path = dir_ / "demo.ret";
        {
            std::ofstream out(path, std::ios::binary);
            for (const auto& l : lines) out << asReturn(l, itau, amounts) << "\r\n";
        }
        TF_Processar_Retorno form;
        host::prepareHostReturnForm(form, path.string());
        TF_Processar_Retorno* ref = &form;
        reader(&ref);
        std::map<std::string, int64_t> out;
        TQuery& q = *form.Q_Retorno;
        for (q.First(); !q.Eof(); q.Next()) {
            EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "OK")
                << q.FieldByName("NUMERO_PAGAMENTO").AsString();
            const std::string key = q.FieldByName("NUMERO_PAGAMENTO").AsString();
            EXPECT_FALSE(out.count(key)) << "read twice: " << key;
            out[key] = q.FieldByName("VALOR_PAGAMENTO").AsCurrency().raw() / 100;
        }
        return out;
    }

    fs::path dir_;
    sqlite3* handle_ = nullptr;
    TDatabase database_{"Data_Base"};
};

TEST_F(CrossRead, BradescoDemoFileReadByTheBradescoAndGenericReaders) {
    const auto expected = items(501);
    ASSERT_EQ(expected.size(), 7u);
    const auto lines = remessa::testing::demoGoldenLines();
    EXPECT_EQ(read(ProcessarRetornoBradescoCNAB240, lines, false, expected), expected);
    EXPECT_EQ(read(ProcessarRetornoCNAB240, lines, false, expected), expected);
}

TEST_F(CrossRead, ItauDemoFileReadByTheItauReader) {
    const auto amounts = items(601);
    ASSERT_FALSE(amounts.empty());
    const auto lines = remessa::testing::itau::goldenLines();
    auto expected = amounts;
    for (const auto& l : lines)
        if (l[7] == '3' && l[13] == 'N') {
            std::string key = l.substr(195, 20);
            key.erase(key.find_last_not_of(' ') + 1);
            expected.at(key) -= expected.at(key) % 10;  // its last digit is the date's first
        }
    EXPECT_EQ(read(ProcessarRetornoItau, lines, true, amounts), expected);
}

}  // namespace
}  // namespace zv
