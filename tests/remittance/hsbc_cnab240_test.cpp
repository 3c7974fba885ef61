/*
 * Checks the writer of bank 399's remittance file from two sides. The field tests change cells of
 * the demo rows, have the file composed as a list of lines and cut fixed columns out of them; the
 * run tests put an environment through the whole job and look at what it leaves: log, folder and
 * sent list. Offsets given to substr count from 0 while the layout counts from 1, so substr(117,
 * 8) reads positions 118-125. ManyCredits and FailingLots override the fake environment's row
 * walks for a batch too large to hold as rows and for an error in mid-run.
 */
#include "remittance/hsbc_cnab240.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "demo_environments.h"
#include "platform/rtl/format.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Takes the environment by value: a test that passes a named one keeps its own unchanged, and a
// temporary is moved through without a copy.
std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(HsbcCnab240Writer(), std::move(env));
}

// Amounts come from whole cents: the regional decimal separator never reaches the file.
TEST(HsbcCnab240, AmountsDoNotDependOnTheDecimalSeparator) {
    // FormatSettings is global to the process, so a value left behind would reach the tests that
    // run later. The checks in the loop are EXPECT, which go on after a mismatch, so a wrong line
    // still reaches the restore below.
    const TFormatSettings saved = FormatSettings;
    for (char separator : {'.', ','}) {
        FormatSettings.DecimalSeparator = separator;
        // The two separators swap roles, as in a real regional setting, and are never the same
        // character.
        FormatSettings.ThousandSeparator = separator == '.' ? ',' : '.';
        EXPECT_EQ(compose(hsbc::demo()), hsbc::goldenLines()) << "separator " << separator;
    }
    FormatSettings = saved;
}

// The postal code is reduced to its digits, set to the left of eight columns and filled with
// blanks: "13010-000" gives "13010000" and the short "1301" gives "1301" and four blanks, not
// leading zeros.
TEST(HsbcCnab240, CepIsSplitAfterItsDigits) {
    for (const char* cep : {"13010-000", "13010000", " 13010 000"}) {
        FakeEnvironment env = hsbc::demo();
        // With one credit left the lines are file header, lot header, segment A, segment B, so
        // at(3) is the segment B that holds the address. More items would not move it, but the
        // file stays small.
        env.items.resize(1);
        env.items[0].set("CEP_FORNECEDOR", T(cep));
        EXPECT_EQ(compose(env).at(3).substr(117, 8), "13010000") << cep;
    }
    FakeEnvironment env = hsbc::demo();
    env.items.resize(1);
    env.items[0].set("CEP_FORNECEDOR", T("1301"));
    EXPECT_EQ(compose(env).at(3).substr(117, 8), "1301    ");
}

// The modality decides which parts of the payee's account are written. The 20 columns are five of
// agency, a blank, thirteen of account with its digit, and a blank: "01111 0000003333345 " for a
// credit, the account zeroed for 02, the agency zeroed for 05, both zeroed for 34, and another
// account altogether for 07.
TEST(HsbcCnab240, PayeeAccountBySegmentAModality) {
    struct Case {
        const char* modality;
        std::string agencyAndAccount;  // positions 24-43
    };
    const Case cases[] = {
        {"01", "01111 0000003333345 "}, {"03", "01111 0000003333345 "},
        {"02", "01111 0000000000000 "}, {"34", "00000 0000000000000 "},
        {"07", "00000 1111111111111 "}, {"05", "00000 0000003333345 "},
    };
    for (const auto& c : cases) {
        FakeEnvironment env = hsbc::demo();
        env.items.resize(1);
        env.items[0].set("MODALIDADE_PAGAMENTO", T(c.modality));
        const auto lines = compose(env);
        // lines.at(2) is segment A, right after the two headers.
        EXPECT_EQ(lines.at(2).substr(23, 20), c.agencyAndAccount) << c.modality;
        // header, lot header, A, B (and D for 34), lot trailer, trailer
        EXPECT_EQ(lines.size(), std::string(c.modality) == "34" ? 7u : 6u) << c.modality;
    }
    FakeEnvironment env = hsbc::demo();
    env.items.resize(1);
    // Position 42 is the last of the thirteen account columns, where modality 01 has its "5"
    // above. An empty digit must leave a blank there; a zero would read as a real digit, and
    // dropping the column would shift the rest of the record.
    env.items[0].set("DIGITO_CONTA_CORRENTE_HSBC", T(""));
    EXPECT_EQ(compose(env).at(2).substr(41, 1), " ");
}

// Segment J in the interbank slots: face at 102, deductions at 117, additions at 132 and the
// approved VALOR_BRUTO at 155, so face - deductions + additions = paid; the lot trailer sums 155.
TEST(HsbcCnab240, TitleRecordAddsUpToTheApprovedAmount) {
    // Amounts go in as reais and are expected as thirteen digits of cents. In "charges and a
    // rebate", 200.00 less 25.00 plus 4.00 and 1.00 makes 180.00, written 0000000018000. The
    // partial payment approves 250.00 of a 500.00 document: the face column is expected to hold
    // 250.00, since 500.00 with no deduction would break the sum.
    struct Case {
        const char* what;
        double gross;  // VALOR_BRUTO
        double document;
        double multa, mora, abatimento;
        std::string face, deductions, additions, paid;
    };
    const std::string none = zeros(13);
    const Case cases[] = {
        {"charges", 237.77, 230.00, 5.27, 2.50, 0, "0000000023000", none, "0000000000777",
         "0000000023777"},
        {"a rebate", 180.00, 190.00, 0, 0, 10.00, "0000000019000", "0000000001000", none,
         "0000000018000"},
        {"charges and a rebate", 180.00, 200.00, 4.00, 1.00, 25.00, "0000000020000",
         "0000000002500", "0000000000500", "0000000018000"},
        {"a partial payment", 250.00, 500.00, 0, 0, 0, "0000000025000", none, none,
         "0000000025000"},
    };
    for (const auto& k : cases) {
        FakeEnvironment env = hsbc::demo();
        // The fifth demo row is the title that each case reshapes; columns a case does not set
        // keep their demo values.
        MapRow title = hsbc::items()[4];
        title.set("VALOR_BRUTO", N(k.gross)).set("VALOR_DOCUMENTO", N(k.document));
        // The days late go in together with the fine and interest, so a case without charges is
        // not presented as overdue by this test.
        if (k.multa + k.mora > 0)
            title.set("DIAS_ATRASO", N(2)).set("MULTA", N(k.multa)).set("VALOR_MORA", N(k.mora));
        title.set("ABATIMENTO", N(k.abatimento));
        // A second payment with its own item and title keys puts two records in the lot. With one
        // payment, a trailer that copied the last amount instead of summing would pass unnoticed.
        MapRow second = title;
        second.set("SEQUENCIAL_ITEM_PAGAMENTO", N(3996)).set("SEQUENCIAL_TITULO_PAGAR", N(39906));
        env.items = {title, second};
        const auto lines = compose(env);
        const std::string& j = lines.at(2);
        // Fatal on purpose: in any other segment the columns below hold other data, and std::stoll
        // throws on text without digits.
        ASSERT_EQ(j.substr(13, 1), "J") << k.what;
        const std::string& paid = k.paid;
        EXPECT_EQ(j.substr(101, 13), k.face) << k.what;
        EXPECT_EQ(j.substr(116, 13), k.deductions) << k.what;
        EXPECT_EQ(j.substr(131, 13), k.additions) << k.what;
        EXPECT_EQ(j.substr(154, 13), paid) << k.what;
        // Repeats the sum on the written columns themselves, apart from the table: 20000 - 2500 +
        // 500 = 18000 in the third case.
        EXPECT_EQ(std::stoll(j.substr(101, 13)) - std::stoll(j.substr(116, 13)) +
                      std::stoll(j.substr(131, 13)),
                  std::stoll(paid))
            << k.what;
        // the lot trailer: the two payments' paid fields
        EXPECT_EQ(lines.at(4).substr(7, 1), "5") << k.what;
        // The trailer's sum is 15 columns wide against 13 for a payment, so numbers are compared,
        // not text. For "charges" it is 2 x 23777 = 47554.
        EXPECT_EQ(std::stoll(lines.at(4).substr(26, 15)), 2 * std::stoll(paid)) << k.what;
    }
}

// A batch of `lots` lots of `perLot` credits each, made as they are read: one row, its key and
// lot changed for each item. It tells its size up front, as the database does, and counts the
// staged files asked for.
class ManyCredits : public FakeEnvironment {
  public:
    // The base keeps the demo's settings and folder, while its item list is emptied so that rows
    // come only from the overridden walks.
    ManyCredits(FakeEnvironment demo, int lots, int perLot)
        : FakeEnvironment(std::move(demo)), lots_(lots), perLot_(perLot) {
        row_ = hsbc::items()[0];
        items.clear();
    }
    int stagedFiles = 0;

    // The product is taken in 64 bits. It must agree with what the walks below deliver, because
    // the size is known before any row is read.
    std::optional<int64_t> itemCount() override { return int64_t{lots_} * perLot_; }
    void forEachItem(const RowFn& fn) override {
        for (int lot = 1; lot <= lots_; ++lot) walkLot(lot, fn);
    }
    void forEachLot(const RowFn& fn) override {
        for (int lot = 1; lot <= lots_; ++lot)
            fn(MapRow{{"NUMERO_LOTE", N(lot)},
                      {"FINALIDADE_DOC", T(finalidade(lot))},
                      {"MODALIDADE_PAGAMENTO", T("01")},
                      {"QTDE_LOTES", N(lots_)}});
    }
    // Finds the lot by the NUMERO_LOTE that forEachLot put in the row and ignores the filter, as
    // the generated items differ only in key and lot.
    void forEachItemOfLot(const RowView& lot, LotFilter, const RowFn& fn) override {
        walkLot(static_cast<int>(lot.value("NUMERO_LOTE").asInteger()), fn);
    }
    std::unique_ptr<StagedFile> stageFile(const std::string& path, CodePage cp) override {
        ++stagedFiles;
        return FakeEnvironment::stageFile(path, cp);
    }

  private:
    // Two characters with a leading zero, "01" to "25" here. The lot rows and the item rows both
    // use it, so an item always matches its lot.
    static std::string finalidade(int lot) {
        return lot < 10 ? "0" + std::to_string(lot) : std::to_string(lot);
    }
    void walkLot(int lot, const RowFn& fn) {
        row_.set("FINALIDADE_DOC", T(finalidade(lot)));
        for (int i = 0; i < perLot_; ++i) {
            // A million keys are set aside for each lot: item 5 of lot 2 is 2000005. Keys stay
            // distinct while perLot is at most 1,000,000, and values of this size are exact as a
            // double.
            const int64_t key = int64_t{lot} * 1'000'000 + i;
            row_.set("SEQUENCIAL_ITEM_PAGAMENTO", N(static_cast<double>(key)));
            fn(row_);
        }
    }
    int lots_, perLot_;
    MapRow row_;
};

// Past the format's counts the batch is one inconsistency, never one per record, and no file is
// left: a lot numbers at most 99,999 details, a file counts at most 999,999 records (a batch that
// may pass that is measured before any file is staged).
TEST(HsbcCnab240, BatchPastTheFormatsCountsIsOneInconsistencyBeforeAnyFile) {
    // In the case below each credit takes segments A and B, so a lot has 80,000 details, under its
    // own limit; only the file, with some 2,000,000 records, is over.
    struct Case {
        const char* what;
        int lots, perLot;
        std::string problem;
        bool stagesNone;  // a batch that may pass the file's count is measured first
    };
    const Case cases[] = {
        {"1,000,000 credits in 25 lots", 25, 40'000,
         "O arquivo passaria de 999.999 registros, o limite do seu formato: o arquivo não pode ser "
         "gerado; divida o pagamento em pagamentos menores.",
         true},
    };
    for (const auto& c : cases) {
        // The folder has to start empty, or the is_empty check at the end would say nothing about
        // this run.
        const fs::path dir = test::freshFolder("limits");
        ManyCredits env(hsbc::demo(dir), c.lots, c.perLot);
        EXPECT_EQ(runRemittance(HsbcCnab240Writer(), env).end, RunEnd::Cancelled) << c.what;
        // Comparing the whole log, not searching it, is what proves a single entry was made for a
        // million items.
        EXPECT_EQ(env.log, std::vector<std::string>{c.problem}) << c.what;
        if (c.stagesNone) {
            EXPECT_EQ(env.stagedFiles, 0) << c.what;
        }
        EXPECT_TRUE(fs::is_empty(dir)) << c.what;
        EXPECT_TRUE(env.sent.empty()) << c.what;
    }
}

// An empty batch: the header always opens the file; the check then misses a lot header.
TEST(HsbcCnab240, BatchWithoutLotsGivesHeaderAndTrailerOnly) {
    FakeEnvironment env = hsbc::demo();
    env.items.clear();
    const auto lines = compose(env);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 8), "39900000");
    // Bank 399, lot 9999 and record type 9, then no lots and two records: the header and this
    // trailer both count.
    EXPECT_EQ(lines[1].substr(0, 29), "39999999" + sp(9) + "000000" + "000002");
}

TEST(HsbcCnab240, RunCases) {
    // Expected by three cases: a credit and a title at the own bank, and modality 03 at any bank.
    const std::string account =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
    // Item n of the demo has key 3991 + n, so setCell(0, ...) is reported as "Item 3991" and
    // items[4] as "Item 3995". The refused cases end in true, false and the accepted one in false,
    // true; the empty batch has both false, as it logs nothing and still is not sent.
    const std::vector<RunCase> cases = {
        settledTitle(39901),
        {"tax numbers checked when the setting is 1",
         [](FakeEnvironment& e) {
             e.config["validar_cnpj_cpf"] = "1";
             // One item leaves one supplier to check, hence a single expected message.
             e.items.resize(1);
         },
         {"CNPJ 11.222.333/0001-81 está inválido!"},
         {},
         true,
         false},
        {"rows left by another run stop this one",
         [](FakeEnvironment& e) { e.log = {"linha antiga"}; },
         {"linha antiga"},
         {"report", kReportAndCancel},
         true,
         false},
        {"modality empty",
         setCell(0, "MODALIDADE_PAGAMENTO", T(" ")),
         {kRefused, leftOutOfTheFile("Item 3991")},
         {},
         true,
         false},
        {"tax modality has no segment",
         setCell(0, "MODALIDADE_PAGAMENTO", T("16")),
         {kRefused, leftOutOfTheFile("Item 3991")},
         {},
         true,
         false},
        {"empty service type is in no lot",
         setCell(0, "FINALIDADE_DOC", T("")),
         {kRefused, leftOutOfTheFile("Item 3991")},
         {},
         true,
         false},
        {"payee bank empty",
         setCell(0, "CODIGO_BANCO_FORNECEDOR", T(" ")),
         {"Código banco fornecedor incorreto!"},
         {},
         true,
         false},
        {"own bank credit without account digit",
         setCell(1, "DIGITO_CONTA_CORRENTE", T("")),
         {account},
         {},
         true,
         false},
        {"own bank title without agency",
         setCell(3, "CODIGO_AGENCIA_FORNECEDOR", T("")),
         {account},
         {},
         true,
         false},
        {"another bank's credit needs no account test",
         setCell(0, "CONTA_CORRENTE", T("")),
         {},
         {},
         false,
         true},
        {"cheque without agency",
         [](FakeEnvironment& e) {
             // Only the agency is asked for: modality 02 writes zeros in place of the account, as
             // the account table above shows.
             e.items[0]
                 .set("MODALIDADE_PAGAMENTO", T("02"))
                 .set("CODIGO_AGENCIA_FORNECEDOR", T(""));
         },
         {"Verifique a Agencia e dígito da Agência!"},
         {},
         true,
         false},
        {"DOC without account at any bank",
         [](FakeEnvironment& e) {
             // The same row with an empty account passes in the case "another bank's credit needs
             // no account test"; modality 03 is what makes the account compulsory.
             e.items[0].set("MODALIDADE_PAGAMENTO", T("03")).set("CONTA_CORRENTE", T(""));
         },
         {account},
         {},
         true,
         false},
        {"own bank title without wallet",
         setCell(3, "CARTEIRA", T("")),
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou "
          "31!"},
         {},
         true,
         false},
        {"own bank modality 31 without our number",
         [](FakeEnvironment& e) {
             // Bank, wallet, agency and account are all filled so that the earlier own-bank checks
             // pass and the missing number is reached. The bar-code digit keeps its old 5 although
             // the bank changed, which brings the second message: the weighted sum of the other 43
             // digits is 637, 637 mod 11 is 10, and 11 - 10 = 1.
             e.items[4].set("CODIGO_BANCO_FORNECEDOR", T("399")).set("CARTEIRA", T("2"));
             e.items[4].set("CODIGO_AGENCIA_FORNECEDOR", T("0500")).set("CONTA_CORRENTE", T("1"));
             e.items[4].set("DIGITO_CONTA_CORRENTE", T("1"));
         },
         {"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!",
          "Item 3995: o código de barras '39995104500000500002222090012345678901444440' montado "
          "dos campos do título tem dígito verificador errado (campo DIGITO_CODIGO_BARRA '5', o "
          "certo é '1')!"},
         {},
         true,
         false},
        {"title without bar-code digit",
         setCell(4, "DIGITO_CODIGO_BARRA", T("")),
         {"É necessário informar o \"Dígito do Código de Barra\" na modalidade de pagamento!"},
         {},
         true,
         false},
        {"fine with a fraction of a cent",
         setCell(0, "MULTA", N(2.005)),
         {"O valor 2,005 de MULTA tem fração de centavo!"},
         {},
         true,
         false},
        {"free field longer than its field",
         setCell(4, "CAMPO_LIVRE", T("22220900123456789014444401")),
         {"Item 3995: o campo CAMPO_LIVRE '22220900123456789014444401' do código de barras deve "
          "ter "
          "25 dígitos, só dígitos!",
          "Item 3995: campo campo_livre do registro segmento_J (posição 37, 25 caracteres) "
          "recebeu '22220900123456789014444401', maior que o campo!"},
         {},
         true,
         false},
        {"empty batch: the check misses the lot header and nothing is sent",
         [](FakeEnvironment& e) { e.items.clear(); },
         {},
         {"info: Problemas com o Header do Lote, tente gerá-lo novamente!"},
         false,
         false},
    };
    runCases(HsbcCnab240Writer(), hsbc::demo, test::freshFolder("cases"), cases);
}

// A database error while the file is written: shown at once, the half-written file removed.
class FailingLots : public FakeEnvironment {
  public:
    // Counted before the throw, so the failing walk is included. Only the first walk fails: a
    // retry would succeed and show up as 2.
    int lotWalks = 0;
    void forEachLot(const RowFn& fn) override {
        if (++lotWalks == 1) throw std::runtime_error("ORA-03113: end-of-file on channel");
        FakeEnvironment::forEachLot(fn);
    }
};

TEST(HsbcCnab240, WriteErrorRemovesTheFileAndNothingIsSent) {
    const fs::path dir = test::freshFolder("writefail");
    FailingLots env;
    // Assigns just the base part from the demo; lotWalks stays 0.
    static_cast<FakeEnvironment&>(env) = hsbc::demo(dir);
    // The error must leave runRemittance as an exception, not become a log entry, and the cleanup
    // has to be done by the time it gets here.
    EXPECT_THROW(runRemittance(HsbcCnab240Writer(), env), std::runtime_error);
    EXPECT_EQ(env.lotWalks, 1);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(env.transcript.empty());
}

}  // namespace
}  // namespace zv::remessa
