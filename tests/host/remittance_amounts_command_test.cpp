// zorvafin-host remessa over the twelve layouts with title items that carry a fine, interest and
// a discount, so that their face amount is not the amount to pay: every field where the bank
// reads what to pay holds an item's VALOR_BRUTO, every trailer the sum of the fields it closes,
// and the file passes the run's own check. Bar codes and typed lines that are short, long, not
// digits or with a wrong check digit are refused before any file exists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/demo_folder_fixture.h"
#include "tests/support/payment_date.h"
#include "tests/support/run_command.h"

namespace {

using zv::test::CommandRun;
using zv::test::runHost;

namespace fs = std::filesystem;

// Positions from..from+width-1 (1-based) of a line read as a number of cents.
int64_t cents(const std::string& line, int from, int width) {
    return std::stoll(line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(width)));
}
char at(const std::string& line, int pos) {
    return line[static_cast<size_t>(pos - 1)];
}

// Where a line asks the bank to pay, or states a sum: from and width, 0 when it does neither.
struct Amount {
    int from = 0;
    int width = 0;
};

enum class Kind { Detail, LotHeader, LotTrailer, FileTrailer, Other };

struct Reading {
    Kind kind = Kind::Other;
    Amount amount;
    // A record that carries a total and its parts (principal, fine, interest): they add up to it.
    std::vector<Amount> parts{};
};

using Reader = std::function<Reading(const std::string& line)>;

// The CNAB 240 files: record type at 8, segment at 14.
Reading cnab240(const std::string& l, bool hsbc, bool itau) {
    switch (at(l, 8)) {
        case '1':
            return {Kind::LotHeader, {}};
        case '5':
            if (hsbc) return {Kind::LotTrailer, {27, 15}};
            // Itaú's tax lot trailer states its total at 66, after the principal and the parts.
            if (itau && at(l, 80) == ' ' && l.substr(59, 20) != std::string(20, ' '))
                return {Kind::LotTrailer, {66, 14}};
            return {Kind::LotTrailer, {24, 18}};
        case '9':
            return {Kind::FileTrailer, {}};
        case '3':
            break;
        default:
            return {};
    }
    const char segment = at(l, 14);
    if (segment == 'A') return {Kind::Detail, hsbc ? Amount{122, 13} : Amount{120, 15}};
    if (segment == 'J') {
        // A J-52 carries "52" at 18-19 where a bar code has its bank, which is followed by the
        // currency "9" at 21.
        const bool j52 = l.substr(17, 2) == "52" && at(l, 21) != '9';
        // The J of a PIX payment (no bar code) repeats the payment of the A before it.
        if (j52 || l.substr(17, 44) == std::string(44, '0')) return {};
        return {Kind::Detail, hsbc ? Amount{155, 13} : Amount{153, 15}};
    }
    if (segment == 'O') return {Kind::Detail, itau ? Amount{122, 15} : Amount{108, 15}};
    if (segment == 'I') return {Kind::Detail, {113, 15}};
    if (segment == 'N') {
        if (!itau) return {Kind::Detail, {96, 15}};
        const std::string form = l.substr(17, 2);
        if (form == "01") return {Kind::Detail, {86, 14}};
        if (form == "02" || form == "03") return {Kind::Detail, {106, 14}};
        if (form == "05") return {Kind::Detail, {125, 14}};
        return {Kind::Detail, {95, 14}};  // 07 and 08
    }
    return {};
}

Reading pagfor(const std::string& l) {
    if (at(l, 1) == '1') return {Kind::Detail, {205, 15}};
    if (at(l, 1) == '9') return {Kind::FileTrailer, {8, 17}};
    return {};
}

Reading safra(const std::string& l) {
    if (at(l, 1) == '1') return {Kind::Detail, {367, 13}};
    if (at(l, 1) == '9') return {Kind::FileTrailer, {125, 15}};
    return {};
}

Reading citibank(const std::string& l) {
    if (l.substr(0, 3) == "PAY") return {Kind::Detail, {76, 15}};
    if (l.substr(0, 3) == "TRL") return {Kind::FileTrailer, {19, 15}};
    return {};
}

// Type 2 records pay at 55, GPS (237: "2") at 135 as well; a DARF (237: "1") carries its
// principal, fine and interest at 137, 150 and 163. Type 1 pays at 142.
Reading unibanco(const std::string& l) {
    if (at(l, 1) == '1') return {Kind::Detail, {142, 13}};
    if (at(l, 1) == '2') {
        if (at(l, 237) == '1') return {Kind::Detail, {55, 13}, {{137, 13}, {150, 13}, {163, 13}}};
        if (at(l, 237) == '2') return {Kind::Detail, {135, 13}};
        return {Kind::Detail, {55, 13}};
    }
    if (at(l, 1) == '9') return {Kind::FileTrailer, {8, 13}};
    return {};
}

struct Layout {
    const char* name;
    int payment;
    int account;
    int length;  // of a line, without CR LF
    Reader read;
};

const Reader kCnab = [](const std::string& l) { return cnab240(l, false, false); };

const Layout kLayouts[] = {
    {"bradescocnab240", 501, 7, 240, kCnab},
    {"itau", 601, 8, 240, [](const std::string& l) { return cnab240(l, false, true); }},
    {"brasil", 1001, 101, 240, kCnab},
    {"real", 3560, 356, 240, kCnab},
    {"santander", 3300, 33, 240, kCnab},
    {"cnab240", 7480, 748, 240, kCnab},
    {"hsbc", 3990, 399, 240, [](const std::string& l) { return cnab240(l, true, false); }},
    {"bradesco", 2370, 237, 500, pagfor},
    {"bradesco_v2", 2370, 237, 500, pagfor},
    {"safra", 4220, 422, 400, safra},
    {"citibank", 7450, 745, 0, citibank},
    {"unibanco", 4090, 409, 320, unibanco},
};

// The layout of the table that writes `payment` by `name`, or none.
const Layout* layoutOf(const std::string& name, int payment) {
    for (const Layout& l : kLayouts)
        if (l.name == name && l.payment == payment) return &l;
    return nullptr;
}

class RemittanceAmounts : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs the cases of this file side by side.
        dir_ = fs::path(ZV_BINARY_DIR) /
               (std::string("zv_host_remittance_amounts_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "remessas");
        fs::create_directories(dir_ / "saida");
        db_ = "--db '" + (dir_ / "demo.db").string() + "' ";
        ASSERT_TRUE(zv::test::demoFolder(dir_ / "demo.db"));
        sql("UPDATE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
            (dir_ / "remessas").string() + "'");
        sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET DATA_PAGAMENTO = '" +
            zv::test::paymentDateAhead() + "'");
    }
    void TearDown() override { fs::remove_all(dir_); }

    template <class Fn>
    void withDb(Fn fn) {
        sqlite3* handle = zv::openServerConnection((dir_ / "demo.db").string());
        zv::TDatabase d("Remessa_Valores");
        d.SetHandle(handle);
        try {
            fn();
        } catch (...) {
            d.SetHandle(nullptr);
            zv::closeServerConnection(handle);
            throw;
        }
        d.SetHandle(nullptr);
        zv::closeServerConnection(handle);
    }
    void sql(const std::string& text) {
        withDb([&] {
            zv::TQuery q("Remessa_Valores");
            q.SQL().Add(text);
            q.ExecSQL();
        });
    }
    std::vector<std::string> column(const std::string& text) {
        std::vector<std::string> out;
        withDb([&] {
            zv::TQuery q("Remessa_Valores");
            q.SQL().Add(text);
            q.Open();
            for (; !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
        });
        return out;
    }

    // The batch's items in cents, ascending.
    std::vector<int64_t> itemAmounts(int payment) {
        std::vector<int64_t> out;
        for (const auto& v :
             column("SELECT CAST(ROUND(VALOR_BRUTO * 100) AS INTEGER) FROM "
                    "ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = " +
                    std::to_string(payment)))
            out.push_back(std::stoll(v));
        std::sort(out.begin(), out.end());
        return out;
    }

    CommandRun remessa(const Layout& l) {
        return runHost(db_ + "--out '" + (dir_ / "saida").string() + "' remessa " + l.name + " " +
                       std::to_string(l.payment));
    }

    // The file the batch was marked sent with, its lines without CR LF; the file is removed (the
    // next batch of the day takes the same name).
    std::vector<std::string> sentFile(const Layout& l) {
        const auto names = column(
            "SELECT SITUACAO || '/' || NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE "
            "SEQUENCIAL_PAGAMENTO = " +
            std::to_string(l.payment));
        EXPECT_EQ(names.size(), 1u);
        if (names.empty() || names[0].substr(0, 2) != "E/") return {};
        const std::string ext = std::string(l.name) == "santander" ? ".TXT" : ".REM";
        const fs::path file = dir_ / "remessas" / (names[0].substr(2) + ext);
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        fs::remove(file);
        sql("UPDATE ZORVA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'A', NOME_ARQUIVO = NULL WHERE "
            "SEQUENCIAL_PAGAMENTO = " +
            std::to_string(l.payment));
        return lines;
    }

    fs::path dir_;
    std::string db_;
};

// Every title item pays late with a fine and interest and takes a discount until after the
// payment date: what it pays (VALOR_BRUTO) is not its face amount.
const char* const kCharges =
    "UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET DIAS_ATRASO = 2, MULTA = 3.00, "
    "VALOR_MORA = 1.50, MORA_DIARIA = 0.75, DESCONTO = 10.00, TIPO_DESCONTO = 'V', "
    "DATA_DESCONTO1 = '2099-12-31 00:00:00', DESPESAS = 0 WHERE TIPO = 'D'";

TEST_F(RemittanceAmounts, EveryPaymentFieldAndTrailerOfEveryLayoutCarriesTheApprovedAmounts) {
    sql(kCharges);
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        const CommandRun run = remessa(l);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> lines = sentFile(l);
        ASSERT_FALSE(lines.empty());

        std::vector<int64_t> paid;
        int64_t lotSum = 0, fileSum = 0;
        int lotTrailers = 0;
        for (size_t n = 0; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            SCOPED_TRACE("linha " + std::to_string(n + 1) + ": " + line);
            if (l.length) {
                ASSERT_EQ(line.size(), static_cast<size_t>(l.length));
            }
            const Reading r = l.read(line);
            const int64_t v = r.amount.width ? cents(line, r.amount.from, r.amount.width) : 0;
            if (!r.parts.empty()) {
                int64_t parts = 0;
                for (const Amount& p : r.parts) parts += cents(line, p.from, p.width);
                EXPECT_EQ(parts, v);
            }
            switch (r.kind) {
                case Kind::Detail:
                    paid.push_back(v);
                    lotSum += v;
                    fileSum += v;
                    break;
                case Kind::LotHeader:
                    lotSum = 0;
                    break;
                case Kind::LotTrailer:
                    EXPECT_EQ(v, lotSum);
                    ++lotTrailers;
                    lotSum = 0;
                    break;
                case Kind::FileTrailer:
                    if (r.amount.width) {
                        EXPECT_EQ(v, fileSum);
                    }
                    break;
                case Kind::Other:
                    break;
            }
        }
        if (l.length == 240) {
            EXPECT_GT(lotTrailers, 0);
        }
        std::sort(paid.begin(), paid.end());
        const std::vector<int64_t> approved = itemAmounts(l.payment);
        EXPECT_EQ(paid, approved);
        int64_t total = 0;
        for (int64_t a : approved) total += a;
        EXPECT_EQ(fileSum, total);
    }
}

// A tax whose fine and interest exceed what is paid has no principal: refused naming the values.
TEST_F(RemittanceAmounts, TaxWhosePartsExceedThePaymentIsRefused) {
    struct Case {
        const Layout& layout;
        const char* modality;
    };
    for (const Case& c : {Case{kLayouts[0], "16"}, Case{kLayouts[11], "06"}}) {
        SCOPED_TRACE(c.layout.name);
        sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET MULTA = 900.00, VALOR_MORA = 800.00 "
            "WHERE SEQUENCIAL_PAGAMENTO = " +
            std::to_string(c.layout.payment) + " AND MODALIDADE_PAGAMENTO = '" + c.modality + "'");
        const CommandRun run = remessa(c.layout);
        EXPECT_EQ(run.status, 3) << run.output;
        EXPECT_NE(run.output.find("é menor que multa 900,00 + juros 800,00"), std::string::npos)
            << run.output;
    }
}

struct CodeCase {
    const char* layout;
    int payment;
    int item;
    const char* column;
};

// One item per layout that pays by a whole bar code or typed line.
const CodeCase kCodeCases[] = {
    {"bradescocnab240", 501, 0, "CODIGO_BARRA_BOLETO"},
    {"cnab240", 7480, 0, "CODIGO_BARRA_BOLETO"},
    {"brasil", 1001, 0, "CODIGO_BARRA_BOLETO"},
    {"real", 3560, 0, "CODIGO_BARRA_BOLETO"},
    {"santander", 3300, 3302, "CODIGO_BARRA_BOLETO"},
    {"santander", 3300, 0, "CODIGO_BARRA_BOLETO"},
    {"safra", 4220, 3103, "CODIGO_BARRA_BOLETO"},
    {"citibank", 7450, 7454, "LINHA_DIGITAVEL_BOLETO"},
    {"itau", 601, 0, "LINHA_DIGITAVEL_BOLETO"},
};

TEST_F(RemittanceAmounts, BadBarCodesAndTypedLinesAreRefusedPerLayout) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.column);
        // The item of the case, else the batch's item that has the column filled.
        const std::string where =
            c.item ? "SEQUENCIAL_ITEM_PAGAMENTO = " + std::to_string(c.item)
                   : "SEQUENCIAL_PAGAMENTO = " + std::to_string(c.payment) + " AND LENGTH(" +
                         c.column + ") IN (44, 48) AND SUBSTR(" + c.column + ", 1, 1) = '8'";
        const auto found =
            column("SELECT SEQUENCIAL_ITEM_PAGAMENTO || '|' || " + std::string(c.column) +
                   " FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO WHERE " + where);
        ASSERT_EQ(found.size(), 1u);
        const std::string item = found[0].substr(0, found[0].find('|'));
        const std::string good = found[0].substr(found[0].find('|') + 1);
        // The right code goes through.
        const Layout* layout = layoutOf(c.layout, c.payment);
        ASSERT_NE(layout, nullptr);
        const CommandRun ok = remessa(*layout);
        ASSERT_EQ(ok.status, 0) << ok.output;
        sentFile(*layout);

        std::string wrongDigit = good;
        // The check digit of a bank slip's bar code is its fifth, of a bill's its fourth; a typed
        // line's last field digit is its 32nd (47) or 48th (48).
        const bool bill = good[0] == '8';
        size_t digit = 0;
        if (good.size() == 44) digit = bill ? 3 : 4;
        if (good.size() == 47) digit = 31;
        if (good.size() == 48) digit = 47;
        wrongDigit[digit] =
            wrongDigit[digit] == '9' ? '0' : static_cast<char>(wrongDigit[digit] + 1);
        for (const std::string& bad : {good.substr(0, good.size() - 1), good + "1",
                                       good.substr(0, 10) + "A" + good.substr(11),
                                       good.substr(0, 10) + " " + good.substr(11), wrongDigit}) {
            SCOPED_TRACE(bad);
            try {
                sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET " + std::string(c.column) +
                    " = '" + bad + "' WHERE SEQUENCIAL_ITEM_PAGAMENTO = " + item);
            } catch (const zv::Exception& e) {
                // Longer than its column: the database refuses it before any run can read it.
                EXPECT_NE(std::string(e.Message()).find("ORA-12899"), std::string::npos)
                    << e.Message();
                continue;
            }
            const CommandRun run = remessa(*layout);
            EXPECT_EQ(run.status, 3) << run.output;
            EXPECT_NE(run.output.find("(campo " + std::string(c.column) + ")"), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("tem " + item + ": "), std::string::npos) << run.output;
        }
        sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET " + std::string(c.column) + " = '" +
            good + "' WHERE SEQUENCIAL_ITEM_PAGAMENTO = " + item);
    }
}

struct JoinedCase {
    const char* layout;
    int payment;
    int item;
    const char* setup;    // columns the item is given first, or empty
    const char* written;  // what the file carries of the sound code, worked out by hand
};

// One bar-code title per layout that joins the code from the item's columns (bank, "9", check
// digit, due factor, document amount, free field). Real's demo title has no document amount, so
// its code is rebuilt with a digit of its own: it is given one for the digit to count.
const JoinedCase kJoinedCases[] = {
    {"bradescocnab240", 501, 2, "", "23792104500000800001111090012345678901333330"},
    {"cnab240", 7480, 7483, "", "34197104500000800001111090012345678901333330"},
    {"brasil", 1001, 1109, "", "23791104500000198001111090012345678901333330"},
    {"real", 3560, 3568,
     "VALOR_DOCUMENTO = 198.00, FATOR_VENCIMENTO = '1045', DIGITO_CODIGO_BARRA = '1'",
     "23791104500000198001111090012345678901333330"},
    {"hsbc", 3990, 3995, "", "23795104500000500002222090012345678901444440"},
    {"itau", 601, 6006, "", "23791104500001001001111090012345678901333330"},
    {"unibanco", 4090, 4099, "", "23795104500000500002222090012345678901444440"},
    // PAGFOR keeps the parts apart: the free field and the digit stand together.
    {"bradesco", 2370, 2108, "", "11110900123456789013333308"},
};

TEST_F(RemittanceAmounts, JoinedBarCodesAreCheckedPerLayout) {
    for (const JoinedCase& c : kJoinedCases) {
        SCOPED_TRACE(c.layout);
        const std::string item = std::to_string(c.item);
        const std::string where = " WHERE SEQUENCIAL_ITEM_PAGAMENTO = " + item;
        if (*c.setup)
            sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET " + std::string(c.setup) + where);
        const Layout* layout = layoutOf(c.layout, c.payment);
        ASSERT_NE(layout, nullptr);

        const CommandRun ok = remessa(*layout);
        ASSERT_EQ(ok.status, 0) << ok.output;
        std::string file;
        for (const std::string& l : sentFile(*layout)) file += l + "\n";
        EXPECT_NE(file.find(c.written), std::string::npos) << file;

        const auto kept = column(
            "SELECT DIGITO_CODIGO_BARRA || '|' || CAMPO_LIVRE FROM "
            "ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO" +
            where);
        ASSERT_EQ(kept.size(), 1u);
        const std::string digit = kept[0].substr(0, 1);
        const std::string free = kept[0].substr(2);
        ASSERT_EQ(free.size(), 25u);
        const std::string otherDigit = digit == "9" ? "1" : std::to_string(std::stoi(digit) + 1);
        struct Bad {
            const char* column;
            std::string value;
            const char* says;
        } const bads[] = {
            {"DIGITO_CODIGO_BARRA", otherDigit,
             "tem dígito verificador errado (campo "
             "DIGITO_CODIGO_BARRA '"},
            {"DIGITO_CODIGO_BARRA", "X",
             "o campo DIGITO_CODIGO_BARRA 'X' do código de barras "
             "deve ter 1 dígito, só dígitos!"},
            {"CAMPO_LIVRE", free.substr(0, 24),
             "do código de barras deve ter 25 dígitos, só "
             "dígitos!"},
            {"CAMPO_LIVRE", free.substr(0, 10) + "A" + free.substr(11),
             "do código de barras deve ter 25 dígitos, só dígitos!"},
            {"FATOR_VENCIMENTO", "10A5",
             "o campo FATOR_VENCIMENTO '10A5' do código de barras "
             "deve ter até 4 dígitos, só dígitos!"},
            {"CODIGO_BANCO_FORNECEDOR", "2A7",
             "o campo CODIGO_BANCO_FORNECEDOR '2A7' do código "
             "de barras deve ter até 3 dígitos, só dígitos!"},
        };
        for (const Bad& b : bads) {
            SCOPED_TRACE(std::string(b.column) + " = " + b.value);
            const auto before = column("SELECT " + std::string(b.column) +
                                       " FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO" + where);
            ASSERT_EQ(before.size(), 1u);
            sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET " + std::string(b.column) + " = '" +
                b.value + "'" + where);
            const CommandRun run = remessa(*layout);
            sql("UPDATE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO SET " + std::string(b.column) + " = '" +
                before[0] + "'" + where);
            EXPECT_EQ(run.status, 3) << run.output;
            // Named with its item, the column in the message.
            const size_t at = run.output.find(b.says);
            ASSERT_NE(at, std::string::npos) << run.output;
            const size_t line = run.output.rfind('\n', at) + 1;
            const std::string said = run.output.substr(line, run.output.find('\n', at) - line);
            // "Título T, item N: " or, without a title number, "Item N: ".
            EXPECT_NE(said.find("tem " + item + ": "), std::string::npos) << said;
            EXPECT_NE(said.find(b.column), std::string::npos) << said;
        }
        // Nothing was sent while the item was wrong: the batch goes out again as it was.
        const CommandRun again = remessa(*layout);
        EXPECT_EQ(again.status, 0) << again.output;
        sentFile(*layout);
    }
}

}  // namespace
