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
#include "../remittance/record/demo_batches.h"
#include "host/return_form.h"
#include "layouts/cnab240_shapes.h"
#include "layouts/fixed_shapes.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "return_lines.h"
#include "returns/cnab240_readers.h"
#include "returns/fixed_readers.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
namespace cnab = layouts::cnab240;
using layouts::RecordShape;

// Overwrites one field of a fixed-width line in place. Positions are 1-based, hence the minus one.
// The text must be exactly as wide as the part, so the line keeps its length and the later fields
// keep their places. A part such as {"ocorrencias", 1, 2} is a start inside the field and a
// length.
void put(std::string& line, const RecordShape& shape, const cnab::FieldPart& part,
         const std::string& text) {
    // A failed ASSERT leaves put alone, not the test that called it: the line stays unmarked and
    // the caller goes on, so a wrong width is reported here first and may show again in the rows.
    ASSERT_EQ(static_cast<int>(text.size()), part.length(shape)) << part.field;
    line.replace(static_cast<size_t>(part.first(shape) - 1), text.size(), text);
}

// The reading twin of put: the same 1-based place and width, returned with its padding, so callers
// trim or filter the text themselves.
std::string at(const std::string& line, const RecordShape& shape, const cnab::FieldPart& part) {
    return line.substr(static_cast<size_t>(part.first(shape) - 1),
                       static_cast<size_t>(part.length(shape)));
}

// Pads to 15 digits with zeros on the left: 150050 gives "000000000150050". The amount must not be
// negative or longer than 15 digits, because the count of zeros is an unsigned subtraction.
std::string cents15(int64_t cents) {
    std::string t = std::to_string(cents);
    return std::string(15 - t.size(), '0') + t;
}

std::string trimmed(std::string s) {
    // On a blank text find_last_not_of gives npos, and npos + 1 is 0, so the whole text is erased.
    // The next erase then works on an empty string, which is allowed.
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The key a remittance line carries: its digits (Bradesco writes "D" before them).
std::string keyOf(const std::string& line, const RecordShape& shape) {
    // Keeps the digits in their order and drops the rest, so "D22001" gives "22001". Leading zeros
    // stay, and the result has to equal the text key that items() reads from the database for the
    // amount to be found.
    std::string digits;
    for (char c : at(line, shape, {"seu_numero"}))
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// What the bank writes back into a remittance line: the return code, the paid-on date where the
// line has none, the paid amount of the item (from `amounts`) and the occurrence code "00". `itau`
// picks its O and N shapes. Itaú's tax lots sum the forms' totals in their trailers: there the
// bank answers with the total written, which `amounts` then holds for the item.
std::string asReturn(std::string line, bool itau, std::map<std::string, int64_t>& amounts) {
    // Position 8 of a CNAB 240 line is the record type: 0 for the file header, 3 for a detail. Lot
    // headers and trailers go back as they were written, so their counts and totals still have to
    // agree with the marked details.
    const char type = line[7];
    // Code 2 in the file header makes the file a return. With the remittance's own code the
    // readers would refuse the whole file before reading a detail.
    if (type == '0') put(line, cnab::fileHeader(), {"codigo_remessa"}, "2");
    if (type != '3') return line;
    const RecordShape* shape = nullptr;
    cnab::FieldPart paid, paidOn;
    // Position 14 holds the segment letter. Each case picks the shape that gives the field places
    // and names the paid amount; paidOn is set just for the segments whose paid-on date may still
    // be zeros.
    switch (line[13]) {
        case 'A':
            shape = &cnab::segmentA();
            // Segment A has a separate field for the real payment date, so the scheduled date is
            // copied there. paidOn stays empty and the default date further down is not applied to
            // this segment.
            put(line, *shape, {"data_real_pagamento"}, at(line, *shape, {"data_pagamento"}));
            paid = {"valor_real_pagamento"};
            break;
        case 'J':
            // "52" at positions 18-19 marks a J-52 complement, which carries no payment of its
            // own. It must leave here unmarked, since writing the places of segment J into it
            // would overwrite its own data.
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
            // Itaú's tax forms keep the total at a place of each form's own.
            shape = itau ? &cnab::itauSegmentNForm(line.substr(17, 2)) : &cnab::segmentN();
            paid = {itau ? "valor_total" : "valor_pagamento"};
            paidOn = {"data_pagamento"};
            break;
        default:
            // Other segments complement a payment and hold neither its key nor its paid amount, so
            // they pass through unchanged.
            return line;
    }
    // Taken after the shape is chosen, because the place of seu_numero depends on the segment and,
    // for the Itaú tax forms, on the form too.
    const std::string key = keyOf(line, *shape);
    if (itau && line[13] == 'N') {
        // Here the line corrects the map instead of the map filling the line. The caller's
        // expectation changes with it, so it must be compared after the lines have been marked. A
        // blank total would make stoll throw.
        amounts[key] = std::stoll(at(line, *shape, paid));
    } else if (amounts.count(key)) {
        // The paid field may be narrower than 15 digits, so the extra zeros on the left are cut:
        // 550 in a field of 14 goes from "000000000000550" to "00000000000550". A key that the
        // batch lacks leaves the written amount alone.
        const auto width = static_cast<size_t>(paid.length(*shape));
        put(line, *shape, paid, cents15(amounts.at(key)).substr(15 - width));
    }
    // A date of zeros means the remittance gave none, and 05/12/2026 takes its place. A real date
    // is kept, and the segments without a paidOn part skip this step.
    if (!paidOn.empty() && trimmed(at(line, *shape, paidOn)) == "00000000")
        put(line, *shape, paidOn, "05122026");
    // Fills the first of the two-character occurrence codes with "00", paid. The rest of the field
    // stays as the remittance left it.
    put(line, *shape, {"ocorrencias", 1, 2}, "00");
    return line;
}

// Gives each test a new in-memory database with the demo batches, and a folder of its own for the
// return file. A test takes its expectation from items(), marks the lines as the bank would and
// compares the map that read() or readMarked() brings back.
class CrossRead : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the running test, so two tests do not write over each other's
        // demo.ret, and it is emptied first so that a file from an earlier run cannot be read by
        // mistake.
        dir_ = fs::path(ZV_BINARY_DIR) / "returns_cross" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The order matters: the schema must exist before the seeds insert into it, and the handle
        // is attached last, when the data is complete. The queries reach it through the database
        // name "Data_Base".
        handle_ = openServerConnection(":memory:", "ZORVA");
        loadSchema(handle_);
        for (const char* seed : {"demo", "demo_remittance", "demo_remittance_itau",
                                 "demo_retorno_pagfor_safra_unibanco", "demo_remittance_pagfor",
                                 "demo_remittance_safra"})
            loadSeed(handle_, seed);
        database_.SetHandle(handle_);
    }
    void TearDown() override {
        // The database object lets go of the handle before the connection is closed, so it does
        // not keep a pointer to a closed connection while the fixture is destroyed.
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
        // A raw currency value counts ten-thousandths, so dividing by 100 gives cents: 1500,50 is
        // 15005000 raw and 150050 cents, the unit the remittance lines use.
        for (; !q.Eof(); q.Next())
            out[q.Fields(0).AsString()] = q.Fields(1).AsCurrency().raw() / 100;
        return out;
    }

    // Key → amount in cents of each row, failing on a key read twice.
    std::map<std::string, int64_t> read(void (*reader)(TF_Processar_Retorno**),
                                        const std::vector<std::string>& lines, bool itau,
                                        std::map<std::string, int64_t>& amounts) {
        std::vector<std::string> marked;
        // Marks the lines one by one before the file is written. asReturn may change amounts on
        // the way, so the caller's map is final when this function returns.
        for (const auto& l : lines) marked.push_back(asReturn(l, itau, amounts));
        return readMarked(reader, marked);
    }

    std::map<std::string, int64_t> readMarked(void (*reader)(TF_Processar_Retorno**),
                                              const std::vector<std::string>& lines) {
        // The inner block closes the stream, and so flushes it, before the reader opens the file.
        // A second call in the same test writes over the same path.
        const fs::path path = dir_ / "demo.ret";
        {
            std::ofstream out(path, std::ios::binary);
            for (const auto& l : lines) out << l << "\r\n";
        }
        TF_Processar_Retorno form;
        host::prepareHostReturnForm(form, path.string());
        // The readers take the address of a pointer to the form, as the host passes it, so a local
        // pointer is needed. Their rows come back in the form's Q_Retorno.
        TF_Processar_Retorno* ref = &form;
        reader(&ref);
        std::map<std::string, int64_t> out;
        TQuery& q = *form.Q_Retorno;
        for (q.First(); !q.Eof(); q.Next()) {
            // A row that is not OK is reported with its payment number and the loop goes on, so
            // one run shows all the lines that were marked wrongly.
            EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), "OK")
                << q.FieldByName("NUMERO_PAGAMENTO").AsString();
            const std::string key = q.FieldByName("NUMERO_PAGAMENTO").AsString();
            const int64_t amount = q.FieldByName("VALOR_PAGAMENTO").AsCurrency().raw() / 100;
            // A PIX paid by QR code comes back as its segment A and its segment J.
            if (out.count(key)) {
                // A second row of the same key is accepted when its amount is equal and fails when
                // it differs. Either way the map holds one entry per key, which is what the batch
                // is compared with.
                EXPECT_EQ(out[key], amount) << "read twice: " << key;
            }
            out[key] = amount;
        }
        return out;
    }

    fs::path dir_;
    sqlite3* handle_ = nullptr;
    // Declared with the name that items() gives its query. It has no connection until SetUp
    // attaches the handle.
    TDatabase database_{"Data_Base"};
};

TEST_F(CrossRead, BradescoDemoFileReadByTheBradescoAndGenericReaders) {
    // Both readers are checked against this one map. With itau false the marking reads the map but
    // does not change it, so the second comparison still uses the database's amounts.
    auto expected = items(501);
    ASSERT_EQ(expected.size(), 7u);
    const auto lines = remessa::testing::demoGoldenLines();
    EXPECT_EQ(read(ProcessarRetornoBradescoCNAB240, lines, false, expected), expected);
    EXPECT_EQ(read(ProcessarRetornoCNAB240, lines, false, expected), expected);
}

TEST_F(CrossRead, ItauDemoFileReadByTheItauReader) {
    auto amounts = items(601);
    // Without this, an unseeded batch and a reader that returns nothing would compare equal, and
    // the test would pass on two empty maps.
    ASSERT_FALSE(amounts.empty());
    const auto lines = remessa::testing::itau::goldenLines();
    // Read in a statement of its own, before the comparison, because marking replaces the amounts
    // of the tax items with the totals written in their lines.
    const auto rows = read(ProcessarRetornoItau, lines, true, amounts);
    EXPECT_EQ(rows, amounts);
}

// The PAGFOR 500 remittance of the demo batch 2201, written by hand from the writer's positions:
// a credit (modality 01), a title known by its tracking code (30) and a transfer (05).
std::vector<std::string> pagforRemittance() {
    using retorno::testing::record;
    // The shared fields go in front of the detail's own, so a value given again for the same
    // position comes later in the list: the title's "5" at 289 follows the common "0".
    auto detail = [](retorno::testing::Placed at) {
        at.insert(at.begin(), {{1, "1"},
                               {2, "2"},
                               {136, "000"},
                               {139, "000000000000"},
                               {166, "20261218"},
                               {174, "20261201"},
                               {182, "00000000"},
                               {190, "0"},
                               {191, "0000"},
                               {220, "000000000000000"},
                               {235, "000000000000000"},
                               {252, "0000000000"},
                               {266, "20261218"},
                               {277, "01"},
                               {289, "0"},
                               {290, "00"},
                               {414, "00"},
                               {473, "00000"},
                               {479, "0"},
                               {480, "0000000"}});
        return record(at, 500);
    };
    // The records are numbered from 000001 to 000005 at position 495. The trailer repeats the
    // count of five and the sum of the three details: 150050 + 25000 + 100000 = 275050 cents.
    return {
        record({{1, "0"},
                {2, "00012345"},
                {10, "2"},
                {11, "012345678000195"},
                {26, "INDUSTRIA ZORVA DE PECAS LTDA"},
                {66, "20"},
                {68, "1"},
                {69, "00061"},
                {74, "00000"},
                {79, "20261215"},
                {87, "083005"},
                {106, "0"},
                {495, "000001"}},
               500),
        detail({{3, "011222333000181"},
                {18, "FORNECEDORA ACME LTDA"},
                {96, "237"},
                {99, "00123"},
                {104, "4"},
                {105, "0000000456789"},
                {118, "0 "},
                {120, "D22001"},
                {195, "0000150050"},
                {205, "000000000150050"},
                {250, "01"},
                {264, "01"},
                {416, "NF-2001"},
                {495, "000002"}}),
        detail({{3, "033444555000110"},
                {18, "SERVICOS DELTA ME"},
                {96, "237"},
                {99, "00000"},
                {105, "0000000000000"},
                {120, "2379000012345"},
                {195, "0000025000"},
                {205, "000000000025000"},
                {250, "04"},
                {264, "30"},
                {289, "5"},
                {416, "NF-2003"},
                {495, "000003"}}),
        detail({{3, "012345678000195"},
                {18, "ZORVA FILIAL CENTRO"},
                {96, "237"},
                {99, "01234"},
                {104, "5"},
                {105, "0000000098765"},
                {118, "7 "},
                {120, "T2211"},
                {195, "0000000000"},
                {205, "000000000100000"},
                {250, "01"},
                {264, "05"},
                {495, "000004"}}),
        record({{1, "9"}, {2, "000005"}, {8, "00000000000275050"}, {495, "000005"}}, 500),
    };
}

// The Safra 400 remittance of the demo batch 2202, by hand from the writer's positions: a TED
// (credit group), a bill (COB) and a transfer.
std::vector<std::string> safraRemittance() {
    using retorno::testing::record;
    // Adds the fields that the three details share, then builds a record of 400 positions. What
    // differs, such as key, payee, payment kind and amount, comes from the caller.
    auto detail = [](retorno::testing::Placed at) {
        at.insert(at.begin(), {{1, "1"},
                               {2, "02"},
                               {4, "12345678000195"},
                               {18, "00012345"},
                               {29, "0001234"},
                               {90, "1"},
                               {108, "C"},
                               {109, "01"},
                               {121, "181226"},
                               {361, "181226"},
                               {380, "R$  "}});
        return record(at, 400);
    };
    // The trailer's total is the sum of the details, 120000 + 34567 + 50000 = 204567 cents. Each
    // key has a letter at position 38 and its digits from 39, D for the two items of the batch and
    // T for the transfer.
    return {
        record({{1, "0"},
                {2, "1"},
                {3, "REMESSA"},
                {10, "11"},
                {12, "PAGTOS FORNECED"},
                {27, "00012345"},
                {35, "S"},
                {38, "0001234"},
                {47, "INDUSTRIA ZORVA DE PECAS LTDA"},
                {77, "422"},
                {80, "BANCO SAFRA"},
                {95, "151226"},
                {388, "S"},
                {389, "000062"},
                {395, "000001"}},
               400),
        detail({{38, "D000000000000000000022101"},
                {63, "11222333000181"},
                {77, "NF "},
                {80, "NF3001"},
                {107, "2"},
                {111, "0000009201"},
                {127, "0000000120000"},
                {140, "TED"},
                {143, "341"},
                {146, "0000123"},
                {153, "000"},
                {156, "0000456789"},
                {186, "0001234"},
                {209, "60701190"},
                {248, "0000000000000000"},
                {264, "FORNECEDORA ACME LTDA"},
                {348, "0000000000000"},
                {367, "0000000120000"},
                {392, "1"},
                {395, "000002"}}),
        detail({{38, "D000000000000000000022102"},
                {63, "22333444000105"},
                {77, "NF "},
                {80, "NF3002"},
                {111, "0000009202"},
                {127, "0000000034567"},
                {140, "COB"},
                {143, "237"},
                {146, "00000000000000000000"},
                {186, "0001234"},
                {193, "0000000000000001"},
                {248, "237"},
                {251, "0000000000000"},
                {264, "PAPELARIA ESTRELA LTDA"},
                {304, "23791000000000345670000000000000000000000001"},
                {348, "0000000000000"},
                {367, "0000000034567"},
                {395, "000003"}}),
        detail({{38, "T000000000000000000002212"},
                {63, "12345678000195"},
                {111, "0000000000"},
                {127, "0000000050000"},
                {140, "CC "},
                {143, "422"},
                {146, "0001234"},
                {153, "000"},
                {156, "0000098765"},
                {186, "0001234"},
                {209, "58160789"},
                {248, "0000000000000000"},
                {264, "ZORVA FILIAL CENTRO"},
                {348, "0000000000000"},
                {367, "0000000050000"},
                {395, "000004"}}),
        record({{1, "9"},
                {125, "000000000204567"},
                {249, "000000000000000"},
                {346, "000000000000000"},
                {365, "000000000204567"},
                {395, "000005"}},
               400),
    };
}

TEST_F(CrossRead, PagforDemoFileReadByTheBradescoReader) {
    namespace pagfor = layouts::pagfor500;
    std::vector<std::string> lines = pagforRemittance();
    // The bank marks the header as a return of payments and each payment as made ("BW").
    put(lines[0], pagfor::header(), {"tipo_arquivo"}, "1");
    put(lines[0], pagfor::header(), {"codigo_origem"}, "2");
    // The first and last lines are the file's header and trailer, which have no payment to mark,
    // so the loop runs over the details between them.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        put(lines[i], pagfor::detail(), {"ocorrencias", 1, 2}, "BW");
        put(lines[i], pagfor::detail(), {"data_efetivacao"}, "20261218");
    }
    auto expected = items(2201);
    expected.erase("22002");  // not in this file
    // items() reads ITEM_PAGAMENTO_ELETRONICO alone, so the transfer is added by hand with the
    // 1.000,00 that its line carries.
    expected["2211"] = 100000;
    EXPECT_EQ(readMarked(ProcessarRetornoBradesco, lines), expected);
}

TEST_F(CrossRead, SafraDemoFileReadByTheSafraReaderTransfersKeyedAt39) {
    namespace safra = layouts::safra400;
    std::vector<std::string> lines = safraRemittance();
    auto expected = items(2202);
    // Has to come before the loop, which looks up each line's amount with at() and would throw on
    // the transfer's key.
    expected["2212"] = 50000;
    put(lines[0], safra::header(), {"identificacao_arquivo"}, "2");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string& l = lines[i];
        // stoll drops the zeros on the left, so 000000000000000000022101 becomes "22101", the form
        // in which items() keys the map.
        const std::string key =
            std::to_string(std::stoll(at(l, safra::detail(), {"sequencial_item"})));
        // Paid as a bill payment: amount and paid-on where the return of kind "K" keeps them.
        put(l, safra::detail(), {"tipo_pagamento"}, "K");
        put(l, safra::detail(), {"status"}, "00");
        // Two neighbouring parts of the same field: the amount takes places 13 to 25 and the
        // paid-on date, as day, month and two-digit year, places 26 to 31.
        put(l, safra::detail(), {"dados_pagamento", 13, 13},
            retorno::testing::zeros(expected.at(key), 13));
        put(l, safra::detail(), {"dados_pagamento", 26, 6}, "181226");
    }
    EXPECT_EQ(readMarked(ProcessarRetornoSafra, lines), expected);
}

// The files the PAGFOR and Safra writers write for their demo batches (their tests compare them
// byte for byte), marked as paid by the bank, give every item of the batch once.
TEST_F(CrossRead, PagforWritersDemoFileReadByTheBradescoReader) {
    namespace pagfor = layouts::pagfor500;
    const auto expected = items(2370);
    ASSERT_EQ(expected.size(), 9u);
    // Both forms of the file are made from the same batch and must read back to the same nine
    // items. Each list is copied into lines, so it can be marked freely.
    for (auto lines : {remessa::testing::record::pagforGoldenLines(),
                       remessa::testing::record::pagforV2GoldenLines()}) {
        put(lines[0], pagfor::header(), {"tipo_arquivo"}, "1");
        put(lines[0], pagfor::header(), {"codigo_origem"}, "2");
        for (size_t i = 1; i + 1 < lines.size(); ++i)
            put(lines[i], pagfor::detail(), {"ocorrencias", 1, 2}, "BW");
        EXPECT_EQ(readMarked(ProcessarRetornoBradesco, lines), expected);
    }
}

TEST_F(CrossRead, SafraWritersDemoFileReadByTheSafraReader) {
    namespace safra = layouts::safra400;
    std::vector<std::string> lines = remessa::testing::record::safraGoldenLines();
    const auto expected = items(4220);
    // Fixes the size of the seeded batch first, so that a missing item shows as a seed problem and
    // not as a reader that lost a row.
    ASSERT_EQ(expected.size(), 5u);
    put(lines[0], safra::header(), {"identificacao_arquivo"}, "2");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string& l = lines[i];
        // The key comes from the line, and its amount is then looked up with at(): a line whose
        // item is not in the batch throws here, before a file is written.
        const std::string key =
            std::to_string(std::stoll(at(l, safra::detail(), {"sequencial_item"})));
        put(l, safra::detail(), {"tipo_pagamento"}, "K");
        put(l, safra::detail(), {"status"}, "00");
        put(l, safra::detail(), {"dados_pagamento", 13, 13},
            retorno::testing::zeros(expected.at(key), 13));
        put(l, safra::detail(), {"dados_pagamento", 26, 6}, "181226");
    }
    EXPECT_EQ(readMarked(ProcessarRetornoSafra, lines), expected);
}

}  // namespace
}  // namespace zv
