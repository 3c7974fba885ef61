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

std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(HsbcCnab240Writer(), std::move(env));
}

// Amounts come from whole cents: the regional decimal separator never reaches the file.
TEST(HsbcCnab240, AmountsDoNotDependOnTheDecimalSeparator) {
    const TFormatSettings saved = FormatSettings;
    for (char separator : {'.', ','}) {
        FormatSettings.DecimalSeparator = separator;
        FormatSettings.ThousandSeparator = separator == '.' ? ',' : '.';
        EXPECT_EQ(compose(hsbc::demo()), hsbc::goldenLines()) << "separator " << separator;
    }
    FormatSettings = saved;
}

TEST(HsbcCnab240, CepIsSplitAfterItsDigits) {
    for (const char* cep : {"13010-000", "13010000", " 13010 000"}) {
        FakeEnvironment env = hsbc::demo();
        env.items.resize(1);
        env.items[0].set("CEP_FORNECEDOR", T(cep));
        EXPECT_EQ(compose(env).at(3).substr(117, 8), "13010000") << cep;
    }
    FakeEnvironment env = hsbc::demo();
    env.items.resize(1);
    env.items[0].set("CEP_FORNECEDOR", T("1301"));
    EXPECT_EQ(compose(env).at(3).substr(117, 8), "1301    ");
}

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
        EXPECT_EQ(lines.at(2).substr(23, 20), c.agencyAndAccount) << c.modality;
        // header, lot header, A, B (and D for 34), lot trailer, trailer
        EXPECT_EQ(lines.size(), std::string(c.modality) == "34" ? 7u : 6u) << c.modality;
    }
    FakeEnvironment env = hsbc::demo();
    env.items.resize(1);
    env.items[0].set("DIGITO_CONTA_CORRENTE_HSBC", T(""));
    EXPECT_EQ(compose(env).at(2).substr(41, 1), " ");
}

TEST(HsbcCnab240, TitleDiscountOrSurchargeField) {
    FakeEnvironment env = hsbc::demo();
    MapRow title = hsbc::items()[4];
    title.set("DIAS_ATRASO", N(2)).set("MULTA", N(4.00)).set("VALOR_MORA", N(1.00));
    env.items = {title};
    const std::string j = compose(env).at(2);
    EXPECT_EQ(j.substr(101, 13), "0000000050000");  // the approved 500.00, charges and all
    EXPECT_EQ(j.substr(116, 13), zeros(13));
    EXPECT_EQ(j.substr(131, 13), "0000000000500");
}

// An empty batch: the header always opens the file; the check then misses a lot header.
TEST(HsbcCnab240, BatchWithoutLotsGivesHeaderAndTrailerOnly) {
    FakeEnvironment env = hsbc::demo();
    env.items.clear();
    const auto lines = compose(env);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 8), "39900000");
    EXPECT_EQ(lines[1].substr(0, 29), "39999999" + sp(9) + "000000" + "000002");
}

TEST(HsbcCnab240, RunCases) {
    const std::string account =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
    const std::vector<RunCase> cases = {
        settledTitle(39901),
        {"tax numbers checked when the setting is 1",
         [](FakeEnvironment& e) {
             e.config["validar_cnpj_cpf"] = "1";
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
    int lotWalks = 0;
    void forEachLot(const RowFn& fn) override {
        if (++lotWalks == 1) throw std::runtime_error("ORA-03113: end-of-file on channel");
        FakeEnvironment::forEachLot(fn);
    }
};

TEST(HsbcCnab240, WriteErrorRemovesTheFileAndNothingIsSent) {
    const fs::path dir = test::freshFolder("writefail");
    FailingLots env;
    static_cast<FakeEnvironment&>(env) = hsbc::demo(dir);
    EXPECT_THROW(runRemittance(HsbcCnab240Writer(), env), std::runtime_error);
    EXPECT_EQ(env.lotWalks, 1);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(env.transcript.empty());
}

}  // namespace
}  // namespace zv::remessa
