/*
 * Composes files with BradescoCnab240Writer and checks them record by record. Most tests take one
 * demo item, change some columns, wrap it with oneItem and read back a record through recordOf,
 * which parses the composed line with the writer's own layout, so expectations name fields instead
 * of offsets. The whole demo batch is compared with lines written by hand, which guards against a
 * layout that is wrong both in writing and in parsing. The remaining tests call validateItem
 * without composing, read the hand-written lines through the file layout, and check the layout
 * tables themselves.
 */
#include "remittance/bradesco_cnab240.h"

#include <gtest/gtest.h>

#include "demo_environments.h"

namespace zv::remessa {
namespace {

using namespace testing;

// The caller keeps `state`, since the counters, written keys and problems are read from it after
// the call. The sink lives only for this call, and its lines are returned by value.
std::vector<std::string> compose(FakeEnvironment& env, ComposeState& state) {
    LinesSink sink;
    BradescoCnab240Writer().compose(env, sink, state);
    return sink.lines;
}

// The three columns set here overwrite whatever the caller put in them. A test that needs another
// TIPO must therefore set it on `env.items[0]` of the returned environment.
FakeEnvironment oneItem(MapRow item) {
    FakeEnvironment env = bradescoDemo();
    item.set("FINALIDADE_DOC", T("01")).set("TIPO", T("D")).set("SEQUENCIAL_ITEM_PAGAMENTO", N(1));
    env.items = {item};
    return env;
}

// The record of `name` at line `n` (1-based) of the file of one item.
ParsedRecord recordOf(FakeEnvironment env, int n, const char* layout) {
    ComposeState state;
    const auto lines = compose(env, state);
    return BradescoCnab240Writer::layout(layout).parse(lines.at(static_cast<size_t>(n - 1)), n);
}

TEST(BradescoCnab240, DemoBatchGivesTheHandWrittenFile) {
    FakeEnvironment env = bradescoDemo();
    ComposeState state;
    const auto lines = compose(env, state);
    const auto golden = demoGoldenLines();
    // The sizes must agree before the loop, which indexes both lists by the same `i`.
    ASSERT_EQ(lines.size(), golden.size());
    for (size_t i = 0; i < golden.size(); ++i) {
        // A hand-typed line of the wrong width would make the comparison below misleading, so the
        // expected text is checked first.
        ASSERT_EQ(golden[i].size(), 240u) << "golden line " << i + 1;
        EXPECT_EQ(lines[i], golden[i]) << "line " << i + 1;
    }
    EXPECT_EQ(state.QtdeRegistrosArquivo, 32);
    EXPECT_EQ(state.QtdeRegistrosConferidos, 16);
    EXPECT_EQ(state.QtdeRegistrosRemessa, 16);
    // One key for each payment; FileLayoutFindsItemsForTheCheck finds the same seven in the
    // hand-written lines.
    EXPECT_EQ(state.writtenKeys.size(), 7u);
}

TEST(BradescoCnab240, PercentDiscountAndDailyDiscountReachSegmentJ) {
    MapRow t = demoItems()[1];  // title, payment date 18/12/2026, today 15/12/2026
    t.set("VALOR_BRUTO", N(200))
        .set("TIPO_DESCONTO", T("P"))
        .set("DESCONTO", N(10))
        .set("DATA_DESCONTO1", D(2026, 12, 18))
        .set("ABATIMENTO", N(5))
        .set("DESCONTO_DIARIO", N(0))
        .set("MULTA", N(3))
        .set("TAXA_BOLETO", N(1.5));
    const ParsedRecord j = recordOf(oneItem(t), 3, "segmento_J");
    EXPECT_EQ(j.text("valor_desconto"), "000000000002500");  // 10 % of 200 + 5
    // 3.00 of MULTA plus 1.50 of TAXA_BOLETO. Amounts are written in cents, filled with zeros on
    // the left.
    EXPECT_EQ(j.text("valor_acrescimo"), "000000000000450");
    EXPECT_EQ(j.text("valor_titulo"), "000000000022050");  // 200 - 4.50 + 25
    // The payment is the gross amount as stored. The title value is worked back from it, so that
    // title minus discount plus additions gives the payment: 220.50 - 25.00 + 4.50 = 200.00.
    EXPECT_EQ(j.text("valor_pagamento"), "000000000020000");

    t.set("TIPO", T("T"));  // a transfer gets neither additions nor discounts
    MapRow transfer = t;
    FakeEnvironment env = oneItem(transfer);
    // oneItem has just put TIPO back to D, so the T counts only when set on the finished
    // environment.
    env.items[0].set("TIPO", T("T"));
    const ParsedRecord jt = recordOf(env, 3, "segmento_J");
    EXPECT_EQ(jt.text("valor_titulo"), "000000000020000");
}

// With VALOR_DOCUMENTO at zero the code carries the gross amount, 123.45 as 0000012345. The due
// date 22/02/2025 gives factor 1000. The fifth digit is the modulo 11 check digit: with weights 2
// to 9 from the right, the other 43 digits sum to 688, which leaves 6, and 11 - 6 = 5.
TEST(BradescoCnab240, BarCodeWithoutDocumentValueIsBuiltWithFactorAndCheckDigit) {
    MapRow t = demoItems()[1];
    t.set("VALOR_DOCUMENTO", N(0))
        .set("CODIGO_BANCO_FORNECEDOR", T("341"))
        .set("DATA_VENCIMENTO_ORIGINAL", D(2025, 2, 22))
        .set("VALOR_BRUTO", N(123.45))
        .set("CAMPO_LIVRE", T("1234567890123456789012345"));
    const ParsedRecord j = recordOf(oneItem(t), 3, "segmento_J");
    EXPECT_EQ(j.text("codigo_barras"),
              "34195"
              "1000"
              "0000012345"
              "1234567890123456789012345");
}

TEST(BradescoCnab240, BillWithoutFgtsHasNoSegmentW) {
    MapRow b = demoItems()[4];
    b.set("PAGAMENTO_FGTS", N(0))
        .set("CODIGO_BARRA_BOLETO", T("85870000012345670001000020261218000000000012"));
    FakeEnvironment env = oneItem(b);
    ComposeState state;
    const auto lines = compose(env, state);
    // An FGTS bill would have a sixth line, the W after the O.
    ASSERT_EQ(lines.size(), 5u);  // header, lot header, O, lot trailer, trailer
    const auto o = BradescoCnab240Writer::layout("segmento_O").parse(lines[2], 3);
    EXPECT_EQ(o.text("codigo_barras"), "85870000012345670001000020261218000000000012");
    // The lot trailer counts itself and the lot header besides the O record: 1 + 1 + 1 = 3.
    EXPECT_EQ(BradescoCnab240Writer::layout("trailer_lote")
                  .parse(lines[3], 4)
                  .number("quantidade_registros"),
              3);
}

// A bar code is never cut to its field: two more digits are a problem of the item.
TEST(BradescoCnab240, BarCodeLongerThanItsFieldIsRefused) {
    MapRow b = demoItems()[4];
    b.set("PAGAMENTO_FGTS", N(0))
        .set("CODIGO_BARRA_BOLETO", T("8587000001234567000100002026121800000000001299"));
    FakeEnvironment env = oneItem(b);
    ComposeState state;
    // In this dry run the refusal is read from `state.problems`. The message must quote all 46
    // digits, so that the user sees the value as stored and not a shortened one.
    state.dryRun = true;
    compose(env, state);
    ASSERT_EQ(state.problems.size(), 1u);
    EXPECT_NE(state.problems[0].message.find(
                  "campo codigo_barras do registro segmento_O (posição 18, 44 caracteres) recebeu "
                  "'8587000001234567000100002026121800000000001299', maior que o campo!"),
              std::string::npos)
        << state.problems[0].message;
}

// The cases on `simples` build on each other: each set() changes the same row, so a column keeps
// its value until a later step replaces it. Their order matters.
TEST(BradescoCnab240, TaxLayoutsBySegmentNModality) {
    MapRow simples = demoItems()[5];
    simples.set("MODALIDADE_PAGAMENTO", T("18"))
        .set("VALOR_BRUTO", N(600))
        .set("VALOR_RECEITA_BRUTA_ACUMULADA", N(10000));
    // The fine and interest are parts of the payment: the principal is 587,50, its share 5.875 %.
    const auto fined = recordOf(oneItem(simples), 3, "segmento_N_darf_simples");
    EXPECT_EQ(fined.text("valor_principal"), "000000000058750");
    EXPECT_EQ(fined.text("valor_multa"), "000000000001000");
    EXPECT_EQ(fined.text("valor_juros"), "000000000000250");
    // The field holds hundredths of a percent: 587.50 / 10,000.00 is 5.875 %, or 587.5 hundredths,
    // rounded to 588.
    EXPECT_EQ(fined.text("percentual"), "0000588");

    // Without fine, interest and other entities the principal is the whole 600.00, and 600.00 /
    // 10,000.00 gives 6.00 %.
    simples.set("MULTA", N(0)).set("VALOR_MORA", N(0)).set("VALOR_OUTRAS_ENTIDADES", N(0));
    const auto s = recordOf(oneItem(simples), 3, "segmento_N_darf_simples");
    EXPECT_EQ(s.text("percentual"), "0000600");
    EXPECT_EQ(s.text("receita_bruta"), "000000001000000");

    // No revenue means no share can be computed; the field must be zero and the division must not
    // happen.
    simples.set("VALOR_RECEITA_BRUTA_ACUMULADA", N(0));
    EXPECT_EQ(recordOf(oneItem(simples), 3, "segmento_N_darf_simples").text("percentual"),
              "0000000");

    // 1.00 / 8.00 is 12.5 %, written as 1250.
    simples.set("VALOR_BRUTO", N(1)).set("VALOR_RECEITA_BRUTA_ACUMULADA", N(8));  // 1250.0
    EXPECT_EQ(recordOf(oneItem(simples), 3, "segmento_N_darf_simples").text("percentual"),
              "0001250");
    simples.set("VALOR_BRUTO", N(0.01)).set("VALOR_RECEITA_BRUTA_ACUMULADA", N(800));  // 0.125 -> 0
    EXPECT_EQ(recordOf(oneItem(simples), 3, "segmento_N_darf_simples").text("percentual"),
              "0000000");

    MapRow gare = demoItems()[5];
    gare.set("MODALIDADE_PAGAMENTO", T("22"))
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("123.456.789.012"))
        .set("CODIGO_DIVIDA_ATIVA", T("9-8"))
        .set("NUMERO_PARCELA_NOTIFICACAO", T(""))
        .set("EXERCICIO", T("122026"));
    const auto g = recordOf(oneItem(gare), 3, "segmento_N_gare");
    EXPECT_EQ(g.text("modalidade"), "22");
    EXPECT_EQ(g.text("inscricao_estadual"), "123456789012");
    EXPECT_EQ(g.text("divida_ativa"), "0000000000098");
    // The same 2.50 and 10.00 as in the DARF Simples, but GARE gives these two fields 14 digits
    // instead of 15.
    EXPECT_EQ(g.text("valor_juros"), "00000000000250");
    EXPECT_EQ(g.text("valor_multa"), "00000000001000");

    MapRow darj = demoItems()[5];
    darj.set("MODALIDADE_PAGAMENTO", T("21"))
        .set("INSCRICAO_ESTADUAL_TRIBUTO", T("12.345.678"))
        .set("NUMERO_TITULO", T("DOC-77"))
        .set("EXERCICIO", T("122026"));
    const auto dj = recordOf(oneItem(darj), 3, "segmento_N_darj");
    EXPECT_EQ(dj.text("inscricao_estadual"), "12345678");  // from position 133: no tax code
    EXPECT_EQ(dj.shape().field("inscricao_estadual").first, 133);
    // Only the digits of DOC-77 are kept, filled with zeros to 16.
    EXPECT_EQ(dj.text("documento_origem"), "0000000000000077");
    EXPECT_EQ(dj.text("periodo_parcela"), "122026");
}

// One row of the rule table: the columns to change on a valid credit and the exact messages
// expected, in order. Empty `messages` means that the item must pass.
struct ValidationCase {
    const char* what;
    std::vector<std::pair<const char*, CellValue>> changes;
    std::vector<std::string> messages;
};

// Pairs of rows show where a rule ends: A-123/4 is refused as a credit's title number, while
// 12-34/5 passes because - and / are tolerated. One item may break several rules, and then all its
// messages are expected, as in the bank 237 title with three.
TEST(BradescoCnab240, ValidationRules) {
    const char* fullAccount =
        "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!";
    const ValidationCase cases[] = {
        {"clean credit", {}, {}},
        {"no modality",
         {{"MODALIDADE_PAGAMENTO", T(" ")}},
         {"Modalidade de pagamento inválida ou não preenchida!"}},
        {"credit without account digit", {{"DIGITO_CONTA_CORRENTE", T("")}}, {fullAccount}},
        {"savings credit without agency digit",
         {{"MODALIDADE_PAGAMENTO", T("05")}, {"DIGITO_AGENCIA_FORNECEDOR", T(" ")}},
         {fullAccount}},
        {"DOC without bank and agency",
         {{"MODALIDADE_PAGAMENTO", T("03")},
          {"CODIGO_BANCO_FORNECEDOR", T("")},
          {"CODIGO_AGENCIA_FORNECEDOR", T("")}},
         {"Código banco fornecedor incorreto!",
          "Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"}},
        {"order payment without agency digit",
         {{"MODALIDADE_PAGAMENTO", T("02")}, {"DIGITO_AGENCIA_FORNECEDOR", T("")}},
         {"Verifique a Agencia e dígito da Agência!"}},
        {"credit title number not a number",
         {{"TIPO_DOCUMENTO", T("01")}, {"NUMERO_TITULO", T("A-123/4")}},
         {"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título "
          "não é válido!"}},
        {"credit title number with - and /",
         {{"TIPO_DOCUMENTO", T("03")}, {"NUMERO_TITULO", T("12-34/5")}},
         {}},
        {"bank 237 title without wallet, our number and factor",
         {{"MODALIDADE_PAGAMENTO", T("31")},
          {"CODIGO_BANCO_FORNECEDOR", T("237")},
          {"CARTEIRA", T("")},
          {"NOSSO_NUMERO", T("1234")},
          {"CAMPO_LIVRE", T("1234567890123456789012345")},
          {"DIGITO_CODIGO_BARRA", T("1")},
          {"CODIGO_INDICE", T("09")},
          {"FATOR_VENCIMENTO", T("")}},
         {"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!",
          "A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!",
          "O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento "
          "31!"}},
        {"other bank title reads the free field",
         {{"MODALIDADE_PAGAMENTO", T("31")},
          {"CAMPO_LIVRE", T("12345")},
          {"DIGITO_CODIGO_BARRA", T("1")},
          {"CODIGO_INDICE", T("09")},
          {"FATOR_VENCIMENTO", T("1000")}},
         {"Título NF-1001, item 1: o campo CAMPO_LIVRE '12345' do código de barras deve ter 25 "
          "dígitos, só dígitos!"}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that no change reaches the next one.
        MapRow item = demoItems()[0];
        for (const auto& [col, v] : c.changes) item.set(col, v);
        std::vector<std::string> problems;
        BradescoCnab240Writer().validateItem(item, {}, problems);
        // Comparing whole lists also fails the case when an extra message appears or the order
        // changes.
        EXPECT_EQ(problems, c.messages) << c.what;
    }
}

TEST(BradescoCnab240, FileLayoutFindsItemsForTheCheck) {
    const auto golden = demoGoldenLines();
    const FileLayout& layout = BradescoCnab240Writer().fileLayout();
    std::vector<std::string> keys;
    int64_t cents = 0;
    // Kept across iterations: a detail record does not tell its lot's modality, so the last one
    // seen is passed to itemOf.
    std::string modality;
    for (size_t i = 0; i < golden.size(); ++i) {
        const RecordShape* shape = layout.identify(golden[i]);
        // Must stop the test here, since the next line uses the pointer.
        ASSERT_NE(shape, nullptr) << i + 1;
        const ParsedRecord r = shape->parse(golden[i], static_cast<int64_t>(i + 1));
        // The text is empty for records that give no modality, and those must not erase the
        // current one.
        if (auto m = layout.lotModality(r); !m.empty()) modality = m;
        if (auto item = layout.itemOf(r, modality)) {
            keys.push_back(item->key);
            cents += item->cents;
        }
    }
    // The keys come in file order, which follows the lots: D5, D6 and D7 stand before D2.
    EXPECT_EQ(keys, (std::vector<std::string>{"D1", "D5", "D6", "D7", "D2", "D3", "D4"}));
    // The sum of the seven payments in cents, 5,254.96.
    EXPECT_EQ(cents, 525496);
}

TEST(Layout, EveryBradescoTableIs240Long) {
    const auto all = BradescoCnab240Writer::allLayouts();
    // A new layout must be added to allLayouts() and to this count, or the width check below would
    // miss it.
    EXPECT_EQ(all.size(), 18u);
    for (const auto* l : all) {
        EXPECT_EQ(l->length(), 240) << l->name();
        // verify gives an empty text when it finds nothing wrong; otherwise the text shows up in
        // the failure.
        EXPECT_EQ(RecordShape::verify(l->name(), l->length(), l->fields()), "");
    }
}

}  // namespace
}  // namespace zv::remessa
