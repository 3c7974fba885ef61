/*
 * Checks the Santander CNAB 240 records at two levels. The first three tests alter the rows of the
 * demo environment, compose the lines and compare whole lines or slices cut by column. The last
 * one hands a table of altered batches to runCases together with the messages each should give.
 * Expected text is joined field by field, so a wrong width shifts everything after it. Layout
 * positions count from 1, while substr counts from 0.
 */
#include "remittance/santander_cnab240.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_environments.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Takes the environment by value, so a test can compose, change its own copy and compose again.
std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(SantanderCnab240Writer(), std::move(env));
}

// Lots open at their first listed row: a lot of no such row leaves no trace, and the file
// trailer counts the lots the file holds.
TEST(SantanderCnab240, LotsWithoutListedRowsLeaveNoRecord) {
    // The widths 3 + 4 + 1 + 9 + 6 + 6 + 211 make 240. The counts read no lots and one record,
    // which is the trailer itself.
    const std::string emptyFileTrailer =
        std::string("033") + "9999" + "9" + sp(9) + "000000" + "000001" + sp(211);
    FakeEnvironment none = santander::demo();
    none.items.clear();
    // Even the file header is absent here, because it is written only once a lot opens.
    EXPECT_EQ(compose(none), std::vector<std::string>{emptyFileTrailer});

    FakeEnvironment env = santander::demo();
    MapRow unlisted = santander::row(9, "D", "99", 10.00);
    env.items = {env.items[0], unlisted};  // modalities 01 and 99: two lots in Q_Lote
    const auto lines = compose(env);
    // File header, lot header, two records for the payment, lot trailer and file trailer; the row
    // of modality 99 adds nothing.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].substr(0, 8), "03300000");
    EXPECT_EQ(lines[1].substr(0, 8), "03300011");
    EXPECT_EQ(lines[4].substr(0, 8), "03300015");
    EXPECT_EQ(lines[5], std::string("033") + "9999" + "9" + sp(9) + "000001" + "000006" + sp(211));

    // The unlisted lot first: the file header still opens the file at the first lot.
    env.items = {unlisted, env.items[0]};
    // The braced list was copied before the assignment, so its second entry is still the listed
    // row; from here on items[0] is the unlisted one.
    env.items[0].set("FINALIDADE_DOC", T("00"));
    const auto first = compose(env);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0].substr(0, 8), "03300000");
    // The lot keeps number 0002, its place in the batch, although the lot before it wrote nothing:
    // a skipped lot uses up a number.
    EXPECT_EQ(first[1].substr(0, 13), "0330002" + std::string("1C0101"));
}

// Positions 111-230 of segment N by lot modality.
TEST(SantanderCnab240, TaxSegmentsByModality) {
    struct Case {
        const char* modality;
        std::string positions111to230;
    };
    const std::string head = std::string("0462") + sp(2) + "01" + "12345678000195";
    // The municipality 3550308 is cut to its first five digits, and the RENAVAM loses its dots.
    const std::string vehicle = std::string("2026") + "123456789" + "SP" + "35503" + "0000123";
    // Each expectation has to fill 120 characters. For 25 that is 22 + 2 + 27 + 1 + 12 + 55 + 1;
    // 26 has one more digit before 000012345678 and therefore no closing blank.
    const Case cases[] = {
        // The GARE's revenue is the 400.00 paid less its interest 2.00 and fine 8.00.
        {"22", head + "22" + "18122026" + "110042490114" + "0000000000321" + "122026" +
                   "0000000000345" + "000000000039000" + "00000000000200" + "00000000000800" +
                   sp(1)},
        {"25", head + "25" + vehicle + "3" + "000012345678" + sp(55) + sp(1)},
        {"26", head + "26" + vehicle + "5" + "1" + "000012345678" + sp(55)},
        {"27", head + "27" + vehicle + "5" + "000012345678" + sp(55) + sp(1)},
    };
    // One row carries the fields of all four modalities, so the modality picks the layout; only
    // EXERCICIO differs, with a month in front of the year for 22.
    for (const auto& c : cases) {
        MapRow tax = santander::row(1, "D", c.modality, 400.00);
        contributor(tax, "Industria Zorva", "0462", "1", "12.345.678/0001-95", "2026");
        tax.set("EXERCICIO", T(std::string(c.modality) == "22" ? "122026" : "2026"))
            .set("INSCRICAO_ESTADUAL_TRIBUTO", T("110.042.490.114"))
            .set("CODIGO_DIVIDA_ATIVA", T("32-1"))
            .set("NUMERO_PARCELA_NOTIFICACAO", T("3/45"))
            .set("VALOR_MORA", N(2.00))
            .set("MULTA", N(8.00))
            .set("RENAVAM", T("123.456.789"))
            .set("NOVO_RENAVAM", T("0001-2345678"))
            .set("UNIDADE_FEDERATIVA", T("SP"))
            .set("CODIGO_MUNICIPIO", T("3550308"))
            .set("PLACA", T("abc-1d23"))
            .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
        FakeEnvironment env = santander::demo();
        env.items = {tax};
        const auto lines = compose(env);
        ASSERT_EQ(lines.size(), 6u) << c.modality;  // header, lot header, N, B, trailers
        ASSERT_EQ(lines[2].size(), 240u) << c.modality;
        // Position 111 is offset 110, and likewise the segment letter checked below sits at
        // position 14, offset 13.
        EXPECT_EQ(lines[2].substr(110, 120), c.positions111to230) << c.modality;
        EXPECT_EQ(lines[3].substr(13, 1), "B") << c.modality;
    }
}

TEST(SantanderCnab240, DarfSimplesWithoutRevenueWritesZeroPercent) {
    MapRow simples = santander::row(1, "D", "18", 150.00);
    contributor(simples, "Industria Zorva", "6106", "2", "12.345.678/0001-95", "");
    FakeEnvironment env = santander::demo();
    env.items = {simples};
    auto lines = compose(env);
    ASSERT_EQ(lines.size(), 6u);
    // With no revenue to divide by, both the revenue and the percentage are written as zeros
    // instead of the row being refused.
    EXPECT_EQ(lines[2].substr(132, 77), std::string("18") + "18122026" + zeros(15) + "0000000" +
                                            "000000000015000" + zeros(15) + zeros(15));

    // 150.00 of 2,500.00 is 6 %; the revenue is written as cents in nine digits.
    env.items[0].set("VALOR_RECEITA_BRUTA_ACUMULADA", N(2500.00));
    lines = compose(env);
    // Offset 142 is 132 plus the ten characters of "18" and the date. The slice holds 15 digits of
    // revenue and 7 of percentage with two decimals, so 6 % reads 0000600.
    EXPECT_EQ(lines[2].substr(142, 22), "000000000250000" + std::string("0000600"));
}

TEST(SantanderCnab240, RunCases) {
    const auto credit = itemAt(0), bill = itemAt(4);
    // The lambdas hold credit and bill by reference, so both must outlive the runCases call. A
    // code too long for its field, such as 0180 in three characters, is expected to be reported,
    // not cut.
    const std::vector<RunCase> cases = {
        settledTitle(33001),
        {"title row without modality logs both modality messages",
         [&](FakeEnvironment& e) { credit(e).set("MODALIDADE_PAGAMENTO", T("")); },
         {"Modalidade/Lançamento de pagamento inválida ou não preenchida!",
          "Modalidade de pagamento inválida ou não preenchida!", leftOutOfTheFile("Item 3301")},
         {},
         true,
         false},
        {"title row without service type",
         [&](FakeEnvironment& e) { credit(e).set("FINALIDADE_DOC", T(" ")); },
         {"\"Tipo de Serviço\" inválido ou não preenchido!", leftOutOfTheFile("Item 3301")},
         {},
         true,
         false},
        {"a lot whose only row has no segment in the layout",
         [&](FakeEnvironment& e) { credit(e).set("MODALIDADE_PAGAMENTO", T("41")); },
         {leftOutOfTheFile("Item 3301")},
         {},
         true,
         false},
        {"bill without its bar code",
         [&](FakeEnvironment& e) { bill(e).set("CODIGO_BARRA_BOLETO", T(" ")); },
         {"\"Pagamento\" obriga que seja informado o código de barras do boleto!"},
         {},
         true,
         false},
        {"clearing code longer than its field",
         [&](FakeEnvironment& e) { credit(e).set("CODIGO_COMPENSACAO", T("0180")); },
         {"Item 3301: campo camara do registro segmento_A (posição 18, 3 caracteres) recebeu "
          "'0180', maior que o campo!"},
         {},
         true,
         false},
        {"invalid CNPJ with the check switched on",
         [](FakeEnvironment& e) { e.config["validar_cnpj_cpf"] = "1"; },
         {"CNPJ  está inválido!", "CNPJ  está inválido!", "CNPJ  está inválido!",
          "CNPJ  está inválido!"},
         {},
         true,
         false},
    };
    runCases(SantanderCnab240Writer(), santander::demo, test::freshFolder("cases"), cases);
}

}  // namespace
}  // namespace zv::remessa
