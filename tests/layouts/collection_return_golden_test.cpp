/*
 * Pins field positions in the collection return records of two Caixa layouts and one Itaú layout.
 * Each row names a shape and lists fields with their first and last positions, counted from 1 with
 * both ends included, and the rows are passed in turn to expectGolden. The positions are written
 * out here and not read from the shapes, so a change to a layout has to be repeated in this table.
 */
#include <gtest/gtest.h>

#include "layouts/collection_shapes.h"
#include "tests/layouts/golden_fields.h"

namespace zv::layouts::collection {
namespace {

using golden::expectGolden;
using golden::Golden;

TEST(CollectionReturnGolden, EveryFieldOfTheReturnRecordsReadsItsOwnPositions) {
    // The rows leave gaps between fields, so a missing stretch is not a slip in the table. Do not
    // copy positions between the two 400-position layouts, even though many agree: ocorrência is
    // at 80 to 82 for Caixa but 109 to 110 for Itaú, and data do crédito at 294 to 299 against 296
    // to 301. Widths differ from the 240 layout too: dates take 8 positions there and 6 here, and
    // valor do documento takes 15 there and 13 here.
    const Golden cases[] = {
        {caixa240::returnRecord(),
         {{"banco", 1, 3},
          {"lote", 4, 7},
          {"tipo de registro", 8, 8},
          {"sequencial", 9, 13},
          {"segmento", 14, 14}}},
        {caixa240::returnSegmentT(),
         {{"segmento", 14, 14},
          {"ocorrência", 16, 17},
          {"nosso número", 47, 56},
          {"seu número", 59, 69},
          {"vencimento", 74, 81},
          {"valor do documento", 82, 96},
          {"tipo de inscrição do sacado", 133, 133},
          {"inscrição do sacado", 134, 148},
          {"nome do sacado", 149, 188},
          {"despesa de cobrança", 199, 213},
          {"motivos de rejeição", 214, 223}}},
        {caixa240::returnSegmentU(),
         {{"segmento", 14, 14},
          {"juros", 18, 32},
          {"desconto", 33, 47},
          {"abatimento", 48, 62},
          {"IOF", 63, 77},
          {"outras despesas", 108, 122},
          {"outros créditos", 123, 137},
          {"data do crédito", 146, 153}}},
        {caixa400::returnHeader(),
         {{"identificação", 1, 19},
          {"nome do cedente", 47, 76},
          {"código do banco", 77, 79},
          {"data do arquivo", 95, 100},
          {"número do arquivo", 390, 394},
          {"número do registro", 395, 400}}},
        {caixa400::returnDetail(),
         {{"tipo de registro", 1, 1},
          {"tipo de inscrição do cedente", 2, 3},
          {"inscrição do cedente", 4, 17},
          {"agência", 18, 21},
          {"conta", 22, 32},
          {"dígito da conta", 33, 33},
          {"seu número", 38, 62},
          {"nosso número", 63, 72},
          {"ocorrência", 80, 82},
          {"carteira", 107, 108},
          {"valor do documento", 153, 165},

          {"despesa de cobrança", 176, 188},
          {"valor do IOF", 215, 227},
          {"valor do abatimento", 228, 240},
          {"valor do desconto", 241, 253},
          {"juros", 267, 279},
          {"outros créditos", 280, 292},
          {"data do crédito", 294, 299},
          {"nome do sacado", 325, 354},
          {"número do registro", 395, 400}}},
        {itau400::returnHeader(),
         {{"identificação", 1, 19},
          {"nome do cedente", 47, 76},
          {"código do banco", 77, 79},
          {"data do arquivo", 95, 100},
          {"número do arquivo", 109, 113},
          {"número do registro", 395, 400}}},
        {itau400::returnDetail(),
         {{"tipo de registro", 1, 1},
          {"tipo de inscrição do cedente", 2, 3},
          {"inscrição do cedente", 4, 17},
          {"agência", 18, 21},
          {"conta", 24, 28},
          {"dígito da conta", 29, 29},
          {"seu número", 38, 62},
          {"nosso número", 63, 70},
          {"carteira", 83, 85},
          {"ocorrência", 109, 110},
          {"valor do documento", 153, 165},
          {"espécie", 174, 175},
          {"despesa de cobrança", 176, 188},
          {"valor do IOF", 215, 227},
          {"valor do abatimento", 228, 240},
          {"valor do desconto", 241, 253},
          {"juros", 267, 279},
          {"outros créditos", 280, 292},
          {"data do crédito", 296, 301},
          {"nome do sacado", 325, 354},
          {"número do registro", 395, 400}}},
    };
    // The rows do not depend on one another, so their order is free and a new record needs only a
    // row of its own.
    for (const Golden& g : cases) expectGolden(g);
}

}  // namespace
}  // namespace zv::layouts::collection
