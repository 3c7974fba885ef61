/*
 * Checks, for three families of fixed-width records, that named fields are read from the right
 * columns. Each case lays texts on a blank line at hand-written positions, parses that line
 * through the shape under test, and compares the fields by name. Because the positions don't come
 * from the shape tables, a wrong table entry can't agree with itself. The total lengths are
 * checked separately, over each family's list of shapes.
 */
#include "layouts/fixed_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zv::layouts {
namespace {

// A blank line with texts put at positions written by hand (1-based), not from the tables.
std::string line(int length, std::vector<std::pair<int, std::string>> at) {
    std::string l(static_cast<size_t>(length), ' ');
    // Position 18 becomes index 17. As many characters are overwritten as the text holds, so the
    // length stays put as long as the text ends within the line; a text running past the end would
    // lengthen it.
    for (const auto& [pos, text] : at) l.replace(static_cast<size_t>(pos - 1), text.size(), text);
    return l;
}

struct Case {
    // Held by reference, so the shape has to outlive the case.
    const RecordShape& shape;
    std::vector<std::pair<int, std::string>> placed;
    // Field name and its full-width text, blanks included: BWHF placed at 279 is expected back
    // with six blanks after it.
    std::vector<std::pair<const char*, const char*>> expected;
};

void check(const Case& c) {
    const ParsedRecord r = c.shape.parse(line(c.shape.length(), c.placed), 7);
    for (const auto& [field, text] : c.expected)
        EXPECT_EQ(r.text(field), text) << c.shape.name() << " " << field;
}

TEST(FixedShapes, EveryShapeIsProvedAtItsLength) {
    for (const RecordShape* s : pagfor500::allShapes()) EXPECT_EQ(s->length(), 500) << s->name();
    for (const RecordShape* s : safra400::allShapes()) EXPECT_EQ(s->length(), 400) << s->name();
    for (const RecordShape* s : unibanco500::allShapes()) EXPECT_EQ(s->length(), 500) << s->name();
}

// Neighbouring texts touch, so a shifted or wrongly sized field picks up a neighbour's characters:
// 341 fills 96-98, 01234 fills 99-103, 5 is at 104 and the account starts at 105.
TEST(FixedShapes, Pagfor500FieldsSitWhereTheFilePutsThem) {
    const Case cases[] = {
        {pagfor500::header(),
         {{1, "0"}, {68, "1"}, {106, "0"}, {495, "000001"}},
         {{"codigo_origem", "1"}, {"tipo_arquivo", "0"}, {"sequencial", "000001"}}},
        {pagfor500::detail(),
         {{3, "012345678000195"},
          {18, "FORNECEDOR"},
          {96, "341"},
          {99, "01234"},
          {104, "5"},
          {105, "0000000456789"},
          {118, "0 "},
          {120, "D123            "},
          {166, "20261218"},
          {195, "0000150050"},
          {205, "000000000150050"},
          {250, "04"},
          {264, "30"},
          {266, "20261218"},
          {279, "BWHF"},
          {416, "NF-1001"},
          {495, "000002"}},
         {{"inscricao_favorecido", "012345678000195"},
          {"banco_favorecido", "341"},
          {"agencia_favorecido", "01234"},
          {"digito_agencia_favorecido", "5"},
          {"conta_favorecido", "0000000456789"},
          {"digito_conta_favorecido", "0 "},
          {"numero_pagamento", "D123            "},
          {"data_vencimento", "20261218"},
          {"valor_documento", "0000150050"},
          {"valor_pagamento", "000000000150050"},
          {"tipo_documento", "04"},
          {"modalidade_pagamento", "30"},
          {"data_efetivacao", "20261218"},
          {"ocorrencias", "BWHF      "},
          {"sequencial", "000002"}}},
        {pagfor500::trailer(),
         {{1, "9"}, {2, "000003"}, {8, "00000000000150050"}, {495, "000003"}},
         {{"quantidade_registros", "000003"}, {"valor_total", "00000000000150050"}}},
    };
    for (const Case& c : cases) check(c);
    // This field is not among the expected texts above, so its place is checked directly: 35
    // characters from 416, ending at 450.
    EXPECT_EQ(pagfor500::detail().field("numero_titulo").first, 416);
    EXPECT_EQ(pagfor500::detail().field("numero_titulo").width, 35);
}

// The text at 127 is 16 characters long but valor must return its first 13, 3410000000150, which
// pins the field's end as well as its start.
TEST(FixedShapes, Safra400FieldsSitWhereTheFilePutsThem) {
    const Case cases[] = {
        {safra400::header(),
         {{1, "0"}, {2, "1"}, {3, "REMESSA"}, {388, "S"}, {395, "000001"}},
         {{"identificacao_arquivo", "1"}, {"literal_arquivo", "REMESSA"}}},
        {safra400::detail(),
         {{38, "D000000000000000000000123"},
          {63, "12345678000195"},
          {80, "12345678  "},
          {108, "L"},
          {109, "11"},
          {127, "3410000000150050"},
          {147, "181226"},
          {153, "0000000150050"},
          {166, "AB1"},
          {169, "CD2EF3GH4"},
          {296, "FAVORECIDO"},
          {346, "0001234"},
          {395, "000002"}},
         {{"tipo_item", "D"},
          {"sequencial_item", "000000000000000000000123"},
          {"inscricao_favorecido", "12345678000195"},
          {"numero_titulo", "12345678  "},
          {"tipo_pagamento", "L"},
          {"status", "11"},
          {"valor", "3410000000150"},
          {"data_vencimento", "181226"},
          {"valor_documento", "0000000150050"},
          {"motivo", "AB1"},
          {"nome_favorecido", "FAVORECIDO                    "}}},
        {safra400::trailer(),
         {{1, "9"}, {125, "000000000150050"}, {365, "000000000150050"}, {395, "000004"}},
         {{"valor_total", "000000000150050"}, {"valor_total_2", "000000000150050"}}},
    };
    for (const Case& c : cases) check(c);
    // Two similar names lie side by side: motivo is the three characters at 166-168, and motivos
    // starts right after it and runs to 273.
    EXPECT_EQ(safra400::detail().field("motivos").first, 169);
    EXPECT_EQ(safra400::detail().field("motivos").width, 105);
    EXPECT_EQ(safra400::detail().field("dados_pagamento").first, 346);
}

}  // namespace
}  // namespace zv::layouts
