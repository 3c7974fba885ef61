/*
 * Runs the Real CNAB 240 writer over variations of the demo batch and checks the lines or messages
 * that come out. The first tests cut the batch down to one item, change a column or two, compose
 * the file in memory and compare fixed positions of its lines; substr counts from 0, the bank's
 * positions from 1. The last test hands a table of changes to runCases, each with the messages and
 * outcome it must give. Item numbers and amounts come from the demo batch, so a change there
 * reaches the expectations here.
 */
#include "remittance/real_cnab240.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_environments.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The environment is taken by value and moved on, so a test can build one for each call and
// nothing carries over between them.
std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(RealCnab240Writer(), std::move(env));
}

FakeEnvironment oneItem(MapRow item) {
    return withItems(real::demo(), {std::move(item)});
}

TEST(RealCnab240, LotVersionAndRecordsByModality) {
    struct Case {
        const char* modality;
        const char* version;
        std::string segments;  // position 14 of each detail line
    };
    const Case cases[] = {
        {"01", "030", "AB"}, {"10", "030", "AB"}, {"20", "010", "AB"}, {"31", "030", "J"},
        {"11", "010", "O"},  {"17", "010", "N"},  {"26", "010", "N"},  {"27", "010", "N"},
    };
    for (const auto& c : cases) {
        const auto lines = compose(oneItem(real::row(1, "D", c.modality, 10)));
        ASSERT_EQ(lines.size(), c.segments.size() + 4) << c.modality;
        EXPECT_EQ(lines[1].substr(13, 3), c.version) << c.modality;
        std::string segments;
        for (size_t i = 2; i + 2 < lines.size(); ++i) segments += lines[i].substr(13, 1);
        EXPECT_EQ(segments, c.segments) << c.modality;
    }
}

TEST(RealCnab240, VehicleComplementAndPlates) {
    // The IPVA item, the seventh of the batch, is turned into modality 26. The plate field takes
    // only the digits, zero-filled to 7: abc-1d23 gives 0000123. Offset 162 holds 1 here, where
    // the demo file has a blank for modality 25.
    MapRow dpvat = real::items()[6];
    dpvat.set("MODALIDADE_PAGAMENTO", T("26")).set("PLACA", T("abc-1d23"));
    const auto lines = compose(oneItem(dpvat));
    EXPECT_EQ(lines.at(2).substr(132, 2), "26");
    EXPECT_EQ(lines.at(2).substr(154, 7), "0000123");
    EXPECT_EQ(lines.at(2).substr(162, 1), "1");
    EXPECT_EQ(lines.at(2).substr(163, 67), sp(67));

    dpvat.set("PLACA", T("1234"));
    EXPECT_EQ(compose(oneItem(dpvat)).at(2).substr(154, 7), "0001234");
}

// The bar code keeps the document amount; the bank is asked for the approved VALOR_BRUTO.
TEST(RealCnab240, TitleWithDocumentAmountPaysTheApprovedAmount) {
    MapRow title = real::items()[7];
    // The factor 1045 and the 198.00 given here must reach the 44 digits as they are, instead of
    // being worked out from the due date and VALOR_BRUTO as in the demo file.
    titleBarCode(title, "1", "1045", 198.00, "1111090012345678901333330");
    const auto lines = compose(oneItem(title));
    EXPECT_EQ(lines.at(2).substr(17, 44),
              "237"
              "9"
              "1"
              "1045"
              "0000019800"
              "1111090012345678901333330");
    EXPECT_EQ(lines.at(2).substr(152, 15), "000000000018000");
}

TEST(RealCnab240, RunCases) {
    const auto darf = itemAt(2);
    const std::vector<RunCase> cases = {
        settledTitle(35603),
        {"tax numbers checked when the setting is 1",
         [](FakeEnvironment& e) {
             // The leading space is deliberate: the setting must still be read as 1.
             e.config["validar_cnpj_cpf"] = " 1";
             e.items.resize(1);
             // The number ends in 80 where the demo's ends in 81, so its last check digit is
             // wrong. The total and the count are brought down to the one item left, of 1,000.00,
             // which leaves the tax number as the only fault to report.
             e.items[0].set("CGC_FORNECEDOR", T("11222333000180")).set("VALOR_TOTAL", N(1000));
             e.items[0].set("QTD_PAGAMENTOS", N(1));
         },
         {"CNPJ 11222333000180 está inválido!"},
         {},
         true,
         false},
        {"setting that is no number",
         [](FakeEnvironment& e) { e.config["validar_cnpj_cpf"] = "sim"; },
         {},
         {"error: A configuração validar_cnpj_cpf deve ser um número inteiro (0 ou 1), mas vale "
          "'sim'! "
          "Corrija a configuração antes de gerar a remessa."},
         true,
         false},
        {"setting 0: no check",
         [](FakeEnvironment& e) { e.config["validar_cnpj_cpf"] = "0"; },
         {},
         {},
         false,
         true},
        {"modality empty",
         [&](FakeEnvironment& e) { darf(e).set("MODALIDADE_PAGAMENTO", T("")); },
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!",
          leftOutOfTheFile("Item 3563")},
         {},
         true,
         false},
        {"modality 19 has no complement",
         [&](FakeEnvironment& e) { darf(e).set("MODALIDADE_PAGAMENTO", T("19")); },
         {kRefused, leftOutOfTheFile("Item 3563")},
         {},
         true,
         false},
        {"unlisted modality is not paid as a credit",
         [&](FakeEnvironment& e) { darf(e).set("MODALIDADE_PAGAMENTO", T("41")); },
         {kRefused, leftOutOfTheFile("Item 3563")},
         {},
         true,
         false},
        {"DARJ is not in this file",
         [&](FakeEnvironment& e) { darf(e).set("MODALIDADE_PAGAMENTO", T("21")); },
         {kRefused, leftOutOfTheFile("Item 3563")},
         {},
         true,
         false},
        {"empty service type",
         [&](FakeEnvironment& e) { darf(e).set("FINALIDADE_DOC", T(" ")); },
         {kRefused, leftOutOfTheFile("Item 3563")},
         {},
         true,
         false},
        {"payee agency longer than its field",
         [](FakeEnvironment& e) { e.items[0].set("CODIGO_AGENCIA_FORNECEDOR", T("123456")); },
         {"Item 3561: campo agencia_favorecido do registro segmento_A (posição 24, 5 caracteres) "
          "recebeu '123456', maior que o campo!"},
         {},
         true,
         false},
        {"payee account longer than its field",
         [](FakeEnvironment& e) { e.items[0].set("CONTA_CORRENTE", T("1234567890123")); },
         {"Item 3561: campo conta_favorecido do registro segmento_A (posição 30, 12 caracteres) "
          "recebeu '1234567890123', maior que o campo!"},
         {},
         true,
         false},
        {"fine with a fraction of a cent",
         [](FakeEnvironment& e) { e.items[0].set("MULTA", N(2.005)); },
         {"O valor 2,005 de MULTA tem fração de centavo!"},
         {},
         true,
         false},
        {"DARF Simples without accumulated revenue",
         [](FakeEnvironment& e) { e.items[4].set("VALOR_RECEITA_BRUTA_ACUMULADA", N(0)); },
         {},
         {},
         false,
         true},
        {"rows left by another run do not stop this one",
         [](FakeEnvironment& e) { e.log = {"linha antiga"}; },
         {},
         {},
         false,
         true},
    };
    // real::demo is passed as a function, not as a built environment, since the cases change what
    // they are given, down to dropping items.
    runCases(RealCnab240Writer(), real::demo, test::freshFolder("cases"), cases);
}

}  // namespace
}  // namespace zv::remessa
