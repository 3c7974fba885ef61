/*
 * Checks the 240-character record shapes by reading lines whose contents were placed by hand. A
 * helper starts from a blank line and writes texts at fixed positions, a shape parses that line,
 * and the test compares the named fields with the expected text. One test goes through the whole
 * list of shapes for length and consistency, another samples fields of the general layout and of
 * several banks' variants, and the last reads parts of a field. Since the positions are literals,
 * a field that moves in the tables shows up here as a wrong value.
 */
#include "layouts/cnab240_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zv::layouts::cnab240 {
namespace {

// A 240-blank line with texts put at positions written by hand (1-based), not from the tables.
std::string line(std::vector<std::pair<int, std::string>> at) {
    std::string l(240, ' ');
    // Position 231 becomes offset 230, so "00BD" there fills offsets 230 to 233. As many
    // characters are removed as are put in, which keeps the line at 240 as long as the text ends
    // by position 240; a longer one would stretch the line. Where two texts overlap, the later one
    // wins.
    for (const auto& [pos, text] : at) l.replace(static_cast<size_t>(pos - 1), text.size(), text);
    return l;
}

TEST(Cnab240Shapes, EveryShapeIsProvedAt240) {
    const auto all = allShapes();
    // The count is fixed on purpose of the check: adding or dropping a shape in allShapes fails
    // here until the number is changed as well.
    EXPECT_EQ(all.size(), 86u);
    for (const RecordShape* s : all) {
        EXPECT_EQ(s->length(), 240) << s->name();
        EXPECT_EQ(RecordShape::verify(s->name(), s->length(), s->fields()), "");
    }
}

// Each record kind against a hand-placed line: the fields the readers and writers name.
TEST(Cnab240Shapes, NamedFieldsSitWhereTheBankFilePutsThem) {
    // placed holds what goes into the line, by position; expected holds what comes out, by field
    // name. The two need not match one to one: a text may be placed without being checked.
    struct Case {
        const RecordShape& shape;
        std::vector<std::pair<int, std::string>> placed;
        std::vector<std::pair<const char*, std::string>> expected;
    };
    // Expected values have the full width of the field, blanks included: "HSBC     1" is 10
    // characters and comes back as 20, and " 5" keeps its leading blank. Neighbouring values
    // differ, such as 150050 for the payment and 150051 for the real payment, so swapped fields
    // would fail. The bank variants really do move things: tipo_movimento is three characters wide
    // in itauSegmentA, and the Itaú headers have digito_conta at 72, not 71. The itauSegmentN row
    // expects no values, so in the loop it only has to parse.
    const Case cases[] = {
        {fileHeader(),
         {{1, "237"}, {8, "0"}, {143, "2"}, {172, "HSBC     1"}},
         {{"banco", "237"},
          {"tipo_registro", "0"},
          {"codigo_remessa", "2"},
          {"reservado_banco", "HSBC     1          "}}},
        {lotHeader(),
         {{8, "1"}, {10, "50"}, {12, "41"}},
         {{"tipo_servico", "50"}, {"forma_lancamento", "41"}}},
        {segmentA(),
         {{14, "A"},
          {21, "341"},
          {24, "01234"},
          {29, "5"},
          {30, "000000456789"},
          {42, "0"},
          {44, "ACME"},
          {74, "D17"},
          {94, "18122026"},
          {120, "000000000150050"},
          {155, "19122026"},
          {163, "000000000150051"},
          {231, "00BD"}},
         {{"segmento", "A"},
          {"banco_favorecido", "341"},
          {"agencia_favorecido", "01234"},
          {"digito_agencia_favorecido", "5"},
          {"conta_favorecido", "000000456789"},
          {"digito_conta_favorecido", "0"},
          {"data_pagamento", "18122026"},
          {"valor_pagamento", "000000000150050"},
          {"data_real_pagamento", "19122026"},
          {"valor_real_pagamento", "000000000150051"},
          {"ocorrencias", "00BD      "}}},
        {segmentJ(),
         {{18, "23791"},
          {62, "CEDENTE"},
          {92, "10122026"},
          {100, "000000000001000"},
          {145, "11122026"},
          {153, "000000000000990"},
          {183, "D2"}},
         {{"data_vencimento", "10122026"},
          {"valor_titulo", "000000000001000"},
          {"data_pagamento", "11122026"},
          {"valor_pagamento", "000000000000990"}}},
        {segmentJ52(), {{14, "J"}, {18, "52"}}, {{"registro_opcional", "52"}}},
        {segmentO(),
         {{92, "01122026"}, {100, "02122026"}, {108, "000000000004321"}, {123, "D5"}},
         {{"data_vencimento", "01122026"},
          {"data_pagamento", "02122026"},
          {"valor_pagamento", "000000000004321"}}},
        {segmentN(),
         {{18, "D6"}, {58, "CONTRIBUINTE"}, {88, "03122026"}, {96, "000000000000777"}},
         {{"nome_contribuinte", "CONTRIBUINTE                  "},
          {"data_pagamento", "03122026"},
          {"valor_pagamento", "000000000000777"}}},
        {lotTrailer(),
         {{18, "000004"}, {24, "000000000000150050"}},
         {{"quantidade_registros", "000004"}, {"somatorio_valores", "000000000000150050"}}},
        {fileTrailer(),
         {{18, "000001"}, {24, "000006"}},
         {{"quantidade_lotes", "000001"}, {"quantidade_registros", "000006"}}},
        {itauSegmentO(),
         {{66, "LUZ"}, {96, "04122026"}, {122, "000000000000555"}, {137, "05122026"}, {175, "D8"}},
         {{"data_vencimento", "04122026"},
          {"valor_pagamento", "000000000000555"},
          {"data_pagamento", "05122026"}}},
        {itauSegmentN(), {{166, "CONTRIBUINTE ITAU"}, {196, "D9"}}, {}},
        {segmentB(),
         {{15, "CPF"},
          {18, "1"},
          {19, "12345678901"},
          {118, "01002"},
          {123, "000"},
          {126, "SP"},
          {136, "000000000150050"},
          {226, "0"}},
         {{"tipo_chave", "CPF"},
          {"tipo_inscricao_favorecido", "1"},
          {"inscricao_favorecido", "12345678901   "},
          {"cep_favorecido", "01002"},
          {"complemento_cep_favorecido", "000"},
          {"uf_favorecido", "SP"},
          {"valor_documento", "000000000150050"},
          {"aviso", "0"}}},
        {bradescoSegmentA(),
         {{218, "01"}, {225, "PP"}, {230, "0"}},
         {{"finalidade_doc", "01"}, {"tipo_conta", "PP"}, {"aviso", "0"}}},
        {bradescoSegmentBPix(),
         {{33, "QR"}, {63, "INFO"}, {128, "CHAVE"}},
         {{"qrcode_ou_endereco", "QR" + std::string(28, ' ')},
          {"informacao_pix", "INFO" + std::string(61, ' ')},
          {"chave_pix", "CHAVE" + std::string(94, ' ')}}},
        {bradescoSegmentJ52Pix(),
         {{132, "QRCODE"}, {211, "KEY"}},
         {{"pix_qrcode", "QRCODE" + std::string(73, ' ')},
          {"chave_pix", "KEY" + std::string(27, ' ')}}},
        {itauFileHeader(),
         {{15, "080"}, {72, "7"}, {158, "000000000"}},
         {{"versao_leiaute", "080"}, {"digito_conta", "7"}, {"uso_banco_zeros", "000000000"}}},
        {itauLotHeader(),
         {{72, "7"}, {173, "00000"}},
         {{"digito_conta", "7"}, {"numero", "00000"}}},
        {itauSegmentA(),
         {{15, "000"}, {42, " 5"}, {105, "60701190"}, {113, "04"}, {204, "12345678000195"}},
         {{"tipo_movimento", "000"},
          {"digito_conta_favorecido", " 5"},
          {"ispb", "60701190"},
          {"forma_iniciacao", "04"},
          {"inscricao_favorecido", "12345678000195"}}},
        {itauSegmentB(),
         {{118, "01002000"}, {128, "A@B.COM"}},
         {{"cep_favorecido", "01002000"},
          {"chave_pix_ou_email", "A@B.COM" + std::string(93, ' ')}}},
        {itauSegmentBTax(),
         {{128, "11222233333"}, {139, "00000000000579"}, {153, "00000000000700"}},
         {{"telefone", "11222233333"},
          {"valor_acrescimos", "00000000000579"},
          {"valor_honorario", "00000000000700"}}},
        {itauSegmentJ(),
         {{18, "341"}, {21, "9"}, {22, "1"}, {23, "1000"}, {27, "0000012345"}, {37, "LIVRE"}},
         {{"banco_barras", "341"},
          {"moeda_barras", "9"},
          {"digito_barras", "1"},
          {"fator_vencimento", "1000"},
          {"valor_barras", "0000012345"},
          {"campo_livre", "LIVRE" + std::string(20, ' ')}}},
        {itauSegmentJ52Pix(),
         {{15, "000"}, {18, "52"}, {132, "QR"}, {209, "KEY"}},
         {{"tipo_movimento", "000"},
          {"registro_opcional", "52"},
          {"pix_qrcode", "QR" + std::string(75, ' ')},
          {"chave_pix", "KEY" + std::string(29, ' ')}}},
        {itauLotTrailerTax(),
         {{24, "00000000122135"},
          {38, "00000000002000"},
          {52, "00000000001321"},
          {66, "00000000122135"}},
         {{"valor_principal", "00000000122135"},
          {"valor_outras", "00000000002000"},
          {"valor_acrescimos", "00000000001321"},
          {"valor_total", "00000000122135"}}},
        {itauLotTrailerBill(),
         {{24, "000000000000012345"}, {42, "000000000012345"}},
         {{"valor_total", "000000000000012345"}, {"valor_pagamento", "000000000012345"}}},
        {itauSegmentNForm("02"),
         {{18, "02"},
          {20, "0220"},
          {39, "31102026"},
          {64, "00000000123456"},
          {106, "00000000122135"},
          {120, "30112026"},
          {128, "18122026"},
          {166, "ZORVA"}},
         {{"tributo", "02"},
          {"codigo_receita", "0220"},
          {"periodo_apuracao", "31102026"},
          {"valor_pagamento", "00000000123456"},
          {"valor_total", "00000000122135"},
          {"data_vencimento", "30112026"},
          {"data_pagamento", "18122026"}}},
        {itauSegmentNForm("08"),
         {{43, "123456789"}, {66, "3"}, {95, "00000000009300"}},
         {{"renavam", "123456789"}, {"opcao_pagamento", "3"}, {"valor_total", "00000000009300"}}},
        {santanderSegmentI(),
         {{33, "FAVORECIDO"}, {113, "000000000000321"}, {128, "06122026"}, {136, "D10"}},
         {{"valor_pagamento", "000000000000321"}, {"data_pagamento", "06122026"}}},
    };
    for (const Case& c : cases) {
        const ParsedRecord r = c.shape.parse(line(c.placed), 1);
        // The shape and field names are added to the message because many rows share field names,
        // and a bare mismatch would not tell which record it came from.
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(r.text(field), value) << c.shape.name() << "." << field;
    }
    // Forms "02" and "08" are read above; a code without a form raises instead of falling back to
    // the general segment.
    EXPECT_THROW(itauSegmentNForm("04"), LayoutError);
    // The name starts at 166 and the next field at 196, so its 17 characters come back padded to
    // 30.
    const ParsedRecord n = itauSegmentN().parse(line({{166, "CONTRIBUINTE ITAU"}, {196, "D9"}}), 1);
    EXPECT_EQ(n.text("nome_contribuinte"), "CONTRIBUINTE ITAU             ");
    EXPECT_EQ(n.text("seu_numero"), "D9                  ");
}

TEST(Cnab240Shapes, PartsOfANamedFieldReadTheirOwnPositions) {
    const ParsedRecord j =
        segmentJ().parse(line({{18, "35691"}, {38, "0987"}, {42, "6543210"}}), 1);
    // The numbers are a start within the field, counted from 1, and a length: 1 and 3 take "356"
    // out of "35691". The extra parentheses are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ((FieldPart{"codigo_barras", 1, 3}.text(j)), "356");
    EXPECT_EQ((FieldPart{"codigo_barras", 21, 4}.text(j)), "0987");
    EXPECT_EQ((FieldPart{"codigo_barras", 25, 7}.text(j)), "6543210");
    // first turns the start within the field into a position in the record: codigo_barras begins
    // at 18, so 18 + 21 - 1 = 38, which is where "0987" was placed.
    EXPECT_EQ((FieldPart{"codigo_barras", 21, 4}.first(segmentJ())), 38);

    const ParsedRecord a = segmentA().parse(line({{120, "000000001234567"}}), 1);
    // Of the 15 digits 000000001234567, characters 3 to 13 are 00000012345, and the two that
    // follow are 67.
    EXPECT_EQ((FieldPart{"valor_pagamento", 3, 11}.text(a)), "00000012345");
    EXPECT_EQ((FieldPart{"valor_pagamento", 14, 2}.text(a)), "67");
    // With no start or length given, the part is the whole field, 120 to 134.
    EXPECT_EQ((FieldPart{"valor_pagamento"}.length(segmentA())), 15);
    // Three characters from 14 would end at 16, one past the field's 15. The part is refused and
    // not cut short or continued into the next field.
    EXPECT_THROW((FieldPart{"valor_pagamento", 14, 3}.text(a)), LayoutError);
}

}  // namespace
}  // namespace zv::layouts::cnab240
