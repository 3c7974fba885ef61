/*
 * Pins the field positions of the 240-character bank return records by comparing the shapes with a
 * second table written out by hand. Each row pairs a shape with its expected fields, given as
 * name, first position and last position, counted from 1 with both ends included. Small helpers
 * build the stretches that several records share, and the rows add what is particular to each
 * record. The finished rows go one by one to expectGolden. Because the positions are repeated here
 * and not taken from the shapes, a deliberate layout change has to be made in both places.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layouts/cnab240_shapes.h"
#include "tests/layouts/golden_fields.h"

namespace zv::layouts::cnab240 {
namespace {

using golden::At;
using golden::expectGolden;
using golden::Golden;

// 1-8 of every record.
std::vector<At> control(std::vector<At> rest) {
    // These three fields take 3 + 4 + 1 = 8 positions, so whatever the caller passes in rest has
    // to begin at position 9. The order is kept: control fields first, then rest as given.
    std::vector<At> all{{"banco", 1, 3}, {"lote", 4, 7}, {"tipo_registro", 8, 8}};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// 1-17 of the detail segments that carry a movement.
std::vector<At> detail(std::vector<At> rest) {
    // Adds nine positions (5 + 1 + 1 + 2) after the control fields, so a segment's own list begins
    // at 18. Only the segment rows use it; headers and trailers call control directly, since their
    // positions 9 to 17 are laid out differently.
    return control([&] {
        // The lambda is called on the spot, which lets the list be built with statements inside
        // the argument of control. Capturing rest by reference is sound because the call ends
        // before detail returns.
        std::vector<At> all{{"sequencial", 9, 13},
                            {"segmento", 14, 14},
                            {"tipo_movimento", 15, 15},
                            {"codigo_instrucao", 16, 17}};
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    }());
}

// 18-102 of the file and lot headers.
std::vector<At> company() {
    // The widths are 1 + 14 + 20 + 5 + 1 + 12 + 1 + 1 + 30 = 85, which is exactly 18 to 102. A row
    // that uses this block must therefore fill 9 to 17 before it and go on at 103. Three rows
    // share it, the two file headers and the lot header, so an edit here changes what is expected
    // of all of them.
    return {
        {"tipo_inscricao", 18, 18}, {"inscricao_empresa", 19, 32},    {"convenio", 33, 52},
        {"agencia", 53, 57},        {"digito_agencia", 58, 58},       {"conta", 59, 70},
        {"digito_conta", 71, 71},   {"digito_agencia_conta", 72, 72}, {"nome_empresa", 73, 102}};
}

// Joins two lists in the order given and leaves the caller's lists alone, since a is a copy.
// Nested calls put the company block in the middle of a record: for a file header, position 9 to
// 17, then 18 to 102, then 103 to 240.
std::vector<At> cat(std::vector<At> a, const std::vector<At>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In each row the fields cover 1 to 240 with no gap and no overlap, fillers and reserved stretches
// included. Keep it so when editing: if one field grows, its neighbour has to shrink. Segment A
// shows the pattern, with valor_pagamento ending at 134 and nosso_numero starting at 135.
TEST(Cnab240ReturnGolden, EveryFieldOfTheReturnRecordsReadsItsOwnPositions) {
    // The HSBC rows cut up stretches that the general rows keep whole. In the file header,
    // reservado_banco at 172 to 191 becomes 9 + 1 + 10 positions, with consistencia alone at 181.
    // In segment J the 44 positions of codigo_barras become 3 + 1 + 1 + 4 + 10 + 25, and the 15 of
    // valor_titulo become 2 + 13. The extra list in that row describes a part of a field: starting
    // at character 13 of nome_favorecido, which begins at 62, gives 62 + 13 - 1 = 74, and 16
    // characters end at 89.
    const Golden cases[] = {
        {segmentA(), detail({{"camara", 18, 20},
                             {"banco_favorecido", 21, 23},
                             {"agencia_favorecido", 24, 28},
                             {"digito_agencia_favorecido", 29, 29},
                             {"conta_favorecido", 30, 41},
                             {"digito_conta_favorecido", 42, 42},
                             {"digito_agencia_conta_favorecido", 43, 43},
                             {"nome_favorecido", 44, 73},
                             {"seu_numero", 74, 93},
                             {"data_pagamento", 94, 101},
                             {"moeda", 102, 104},
                             {"quantidade_moeda", 105, 119},
                             {"valor_pagamento", 120, 134},
                             {"nosso_numero", 135, 154},
                             {"data_real_pagamento", 155, 162},
                             {"valor_real_pagamento", 163, 177},
                             {"informacao_2", 178, 217},
                             {"finalidade_doc", 218, 219},
                             {"finalidade_ted", 220, 224},
                             {"finalidade_complementar", 225, 226},
                             {"uso_febraban", 227, 229},
                             {"aviso", 230, 230},
                             {"ocorrencias", 231, 240}})},
        {segmentJ(), detail({{"codigo_barras", 18, 61},
                             {"nome_favorecido", 62, 91},
                             {"data_vencimento", 92, 99},
                             {"valor_titulo", 100, 114},
                             {"valor_desconto", 115, 129},
                             {"valor_acrescimo", 130, 144},
                             {"data_pagamento", 145, 152},
                             {"valor_pagamento", 153, 167},
                             {"quantidade_moeda", 168, 182},
                             {"seu_numero", 183, 202},
                             {"nosso_numero", 203, 222},
                             {"codigo_moeda", 223, 224},
                             {"uso_febraban", 225, 230},
                             {"ocorrencias", 231, 240}})},
        {segmentO(), detail({{"codigo_barras", 18, 61},
                             {"nome_concessionaria", 62, 91},
                             {"data_vencimento", 92, 99},
                             {"data_pagamento", 100, 107},
                             {"valor_pagamento", 108, 122},
                             {"seu_numero", 123, 142},
                             {"nosso_numero", 143, 162},
                             {"uso_febraban", 163, 230},
                             {"ocorrencias", 231, 240}})},
        {segmentN(), detail({{"seu_numero", 18, 37},
                             {"nosso_numero", 38, 57},
                             {"nome_contribuinte", 58, 87},
                             {"data_pagamento", 88, 95},
                             {"valor_pagamento", 96, 110},
                             {"informacoes_tributo", 111, 230},
                             {"ocorrencias", 231, 240}})},
        {fileHeader(),
         control(cat(cat({{"uso_febraban_1", 9, 17}}, company()), {{"nome_banco", 103, 132},
                                                                   {"uso_febraban_2", 133, 142},
                                                                   {"codigo_remessa", 143, 143},
                                                                   {"data_geracao", 144, 151},
                                                                   {"hora_geracao", 152, 157},
                                                                   {"numero_sequencial", 158, 163},
                                                                   {"versao_leiaute", 164, 166},
                                                                   {"densidade", 167, 171},
                                                                   {"reservado_banco", 172, 191},
                                                                   {"reservado_empresa", 192, 211},
                                                                   {"uso_febraban_3", 212, 240}}))},
        {hsbcReturnFileHeader(),
         control(cat(cat({{"uso_febraban_1", 9, 17}}, company()), {{"nome_banco", 103, 132},
                                                                   {"uso_febraban_2", 133, 142},
                                                                   {"codigo_remessa", 143, 143},
                                                                   {"data_geracao", 144, 151},
                                                                   {"hora_geracao", 152, 157},
                                                                   {"numero_sequencial", 158, 163},
                                                                   {"versao_leiaute", 164, 166},
                                                                   {"densidade", 167, 171},
                                                                   {"reservado_banco", 172, 180},
                                                                   {"consistencia", 181, 181},
                                                                   {"reservado_banco_2", 182, 191},
                                                                   {"reservado_empresa", 192, 211},
                                                                   {"uso_febraban_3", 212, 240}}))},
        // The bar code by its parts, the amounts of 13 digits after two blanks; a transfer's key
        // inside the payee's name.
        {hsbcSegmentJ(),
         detail({{"banco_favorecido", 18, 20},     {"moeda", 21, 21},
                 {"digito_codigo_barras", 22, 22}, {"fator_vencimento", 23, 26},
                 {"valor_codigo_barras", 27, 36},  {"campo_livre", 37, 61},
                 {"nome_favorecido", 62, 91},      {"data_vencimento", 92, 99},
                 {"uso_banco_1", 100, 101},        {"valor_titulo", 102, 114},
                 {"uso_banco_2", 115, 116},        {"valor_desconto", 117, 129},
                 {"uso_banco_3", 130, 131},        {"valor_acrescimo", 132, 144},
                 {"data_pagamento", 145, 152},     {"uso_banco_4", 153, 154},
                 {"valor_pagamento", 155, 167},    {"uso_banco_5", 168, 169},
                 {"quantidade_moeda", 170, 182},   {"seu_numero", 183, 202},
                 {"uso_banco_6", 203, 224},        {"aviso", 225, 225},
                 {"uso_banco_7", 226, 230},        {"ocorrencias", 231, 240}}),
         {{"nome_favorecido", 74, 89, 13, 16}}},
        {lotHeader(), control(cat(cat({{"operacao", 9, 9},
                                       {"tipo_servico", 10, 11},
                                       {"forma_lancamento", 12, 13},
                                       {"versao_lote", 14, 16},
                                       {"uso_febraban_1", 17, 17}},
                                      company()),
                                  {{"mensagem", 103, 142},
                                   {"endereco", 143, 172},
                                   {"numero", 173, 177},
                                   {"complemento", 178, 192},
                                   {"cidade", 193, 212},
                                   {"cep", 213, 217},
                                   {"complemento_cep", 218, 220},
                                   {"uf", 221, 222},
                                   {"forma_pagamento", 223, 224},
                                   {"uso_febraban_2", 225, 230},
                                   {"ocorrencias", 231, 240}}))},
        {lotTrailer(), control({{"uso_febraban_1", 9, 17},
                                {"quantidade_registros", 18, 23},
                                {"somatorio_valores", 24, 41},
                                {"quantidade_moeda", 42, 59},
                                {"numero_aviso", 60, 65},
                                {"uso_febraban_2", 66, 230},
                                {"ocorrencias", 231, 240}})},
        {fileTrailer(), control({{"uso_febraban_1", 9, 17},
                                 {"quantidade_lotes", 18, 23},
                                 {"quantidade_registros", 24, 29},
                                 {"quantidade_contas", 30, 35},
                                 {"uso_febraban_2", 36, 240}})},
    };
    // A new return shape is covered only once it has a row in the table above; nothing here goes
    // through the shapes by itself.
    for (const Golden& g : cases) expectGolden(g);
}

}  // namespace
}  // namespace zv::layouts::cnab240
