/*
 * Describes fixed-width payment records of four banks as tables of fields, each with a 1-based
 * first position, a width and a fill of zeros or blanks. Every shape is a function-local static:
 * the first call builds it and later calls return the same object, so a shape that extends another
 * finds its base finished whatever the order of calls. In pagfor500 and safra400 a helper adds the
 * record type and the sequence number around the listed fields, while citibank600 and unibanco500
 * spell out every position. A full field list tiles its record without gap or overlap, so widening
 * one field means renumbering those after it. The allShapes functions build the shapes they list
 * and hand them out together.
 */
#include "layouts/fixed_shapes.h"

#include <utility>

namespace zv::layouts {

namespace {

// Takes position before width and puts the name first for FieldDef. A field ends at first + width
// - 1, so Z(2, 8, ...) covers 2 to 9 and the next field must start at 10. Both numbers are ints,
// so swapping them still compiles.
FieldDef Z(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Zeros};
}
// Differs from Z only in the fill, which belongs to the place in one record and not to the field's
// name: tipo_inscricao is zero-filled in the pagfor500 header and blank-filled in its detail.
FieldDef B(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Blanks};
}

// Joins b after a, working on its own copy of a and leaving b untouched. It neither sorts nor
// checks positions, so the result is in record order only when b starts where a stops. It lets a
// braced list be joined to the result of a helper within one expression.
std::vector<FieldDef> cat(std::vector<FieldDef> a, const std::vector<FieldDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A record of `length` that opens with its type at 1 and closes with its sequence number in its
// last six positions, as every record of these files does.
RecordShape numbered(const char* name, int length, std::vector<FieldDef> fields) {
    // The type takes position 1, so a caller's list must start at 2 and must not name
    // tipo_registro itself.
    fields.insert(fields.begin(), Z(1, 1, "tipo_registro"));
    // The caller's fields must stop at length - 6. With a length of 400 the sequence number starts
    // at 395 and fills 395 to 400, so the last listed field has to end at 394; with 500 it starts
    // at 495 and that field ends at 494.
    fields.push_back(Z(length - 5, 6, "sequencial"));
    return RecordShape(name, length, std::move(fields));
}

}  // namespace

namespace pagfor500 {

// The reference stays good until the program ends, and callers share the one object. The language
// makes the first build thread-safe, and if building throws, the next call tries again.
const RecordShape& header() {
    // The closing reserve takes up all that is left before the sequence number: 107 + 388 - 1 =
    // 494. A field carved out of a reserve must be taken off its width, or the places after it no
    // longer meet.
    static const RecordShape s = numbered("pagfor500_header", kRecordLength,
                                          {
                                              Z(2, 8, "codigo_comunicacao"),
                                              Z(10, 1, "tipo_inscricao"),
                                              Z(11, 15, "inscricao_empresa"),
                                              B(26, 40, "nome_empresa"),
                                              Z(66, 2, "tipo_servico"),
                                              // return: 1 confirms schedulings
                                              Z(68, 1, "codigo_origem"),
                                              Z(69, 5, "numero_remessa"),
                                              Z(74, 5, "numero_retorno"),
                                              Z(79, 8, "data_gravacao"),
                                              Z(87, 6, "hora_gravacao"),
                                              B(93, 13, "reservado_1"),
                                              Z(106, 1, "tipo_arquivo"),  // 0 remittance
                                              B(107, 388, "reservado_2"),
                                          });
    return s;
}

// One shape serves both directions: the remittance's values and the places filled by the return,
// such as data_efetivacao and ocorrencias, lie in the same list. The 40 positions of informacao
// are left whole here, because their inner division varies; informationBlock gives the shape that
// divides them.
const RecordShape& detail() {
    // Widths set the largest amounts: valor_documento has ten digits, so it ends at 99,999,999.99
    // and 1,234.56 is 0000123456, while valor_pagamento has fifteen. The two are not
    // interchangeable although they are neighbours. In ocorrencias the third code of two is at 283
    // and 284, since 279 + 2 * 2 = 283.
    static const RecordShape s = numbered(
        "pagfor500_detalhe", kRecordLength,
        {
            B(2, 1, "tipo_inscricao"),
            Z(3, 15, "inscricao_favorecido"),
            B(18, 30, "nome_favorecido"),
            B(48, 40, "endereco_favorecido"),
            Z(88, 8, "cep_favorecido"),
            Z(96, 3, "banco_favorecido"),
            Z(99, 5, "agencia_favorecido"),
            B(104, 1, "digito_agencia_favorecido"),
            Z(105, 13, "conta_favorecido"),
            B(118, 2, "digito_conta_favorecido"),
            B(120, 16, "numero_pagamento"),  // kind letter and item key, or the tracking code
            Z(136, 3, "carteira"),
            Z(139, 12, "nosso_numero"),
            B(151, 15, "reservado_1"),
            Z(166, 8, "data_vencimento"),
            Z(174, 8, "data_emissao"),
            Z(182, 8, "data_desconto"),
            Z(190, 1, "zero"),
            Z(191, 4, "fator_vencimento"),
            Z(195, 10, "valor_documento"),  // reais 8, cents 2
            Z(205, 15, "valor_pagamento"),  // reais 13, cents 2
            Z(220, 15, "valor_desconto"),
            Z(235, 15, "valor_acrescimo"),
            Z(250, 2, "tipo_documento"),
            Z(252, 10, "numero_nota_fiscal"),
            B(262, 2, "serie_documento"),
            Z(264, 2, "modalidade_pagamento"),
            Z(266, 8, "data_efetivacao"),  // return: the day it was paid, year first
            B(274, 3, "moeda"),
            Z(277, 2, "situacao_agendamento"),
            B(279, 10, "ocorrencias"),  // return: five codes of two
            B(289, 1, "tipo_movimento"),
            Z(290, 2, "codigo_movimento"),
            B(292, 4, "horario_consulta_saldo"),
            B(296, 78, "reservado_2"),
            B(374, 40, "informacao"),  // one of the information blocks
            Z(414, 2, "codigo_lancamento"),
            B(416, 35, "numero_titulo"),
            B(451, 22, "reservado_3"),
            Z(473, 5, "codigo_area_empresa"),
            B(478, 1, "reservado_4"),
            Z(479, 1, "tipo_conta"),
            Z(480, 7, "conta_complementar"),
            B(487, 8, "reservado_5"),
        });
    return s;
}

// The total has seventeen digits against the fifteen of a detail's valor_pagamento, which leaves
// room for the sum of many details.
const RecordShape& trailer() {
    static const RecordShape s = numbered("pagfor500_trailer", kRecordLength,
                                          {
                                              Z(2, 6, "quantidade_registros"),
                                              Z(8, 17, "valor_total"),
                                              B(25, 470, "reservado"),
                                          });
    return s;
}

// Calling this builds all three records, so an error raised while building one comes out here and
// not at its first use. The pointers refer to the statics: the caller must not delete them, and
// they stay good after the vector is gone.
std::vector<const RecordShape*> allShapes() {
    return {&header(), &detail(), &trailer()};
}

namespace {

// Positions in a block count from 1 within the block, not within the detail. As informacao starts
// at 374, block position p is record position p + 373: finalidade, at 8, lies at 381 of the
// detail. A block has no record type or sequence number, so it does not go through numbered.
RecordShape block(const char* name, std::vector<FieldDef> fields) {
    return RecordShape(name, kInformationLength, std::move(fields));
}

}  // namespace

// Finds a block by its whole name and returns a reference into a static array, good until the
// program ends. Names that carry several numbers are one key: "informacao_03_07_08" is found,
// "informacao_03" is not. An unknown or empty name throws LayoutError, so the caller never has to
// test for a missing block.
const RecordShape& informationBlock(std::string_view wanted) {
    // The first call builds all five blocks, whichever one is asked for. Each list covers 1 to 40,
    // the width of informacao in the detail; a block that keeps this width can be laid over that
    // field without touching its neighbours.
    static const RecordShape blocks[] = {
        block("informacao_01_05", {B(1, 40, "")}),
        block("informacao_02", {B(1, 40, "instrucao")}),
        block("informacao_03_07_08",
              {
                  B(1, 1, "tipo_doc_ted"),
                  B(2, 6, "numero_doc_ted"),
                  Z(8, 2, "finalidade"),
                  Z(10, 2, "tipo_conta"),
                  B(12, 29, ""),
              }),
        block("informacao_31",
              {
                  B(1, 25, "campo_livre"),
                  B(26, 1, "digito_codigo_barra"),
                  B(27, 1, "codigo_indice"),
                  B(28, 13, ""),
              }),
        block("informacao_30",
              {
                  B(1, 25, "campo_livre"),
                  B(26, 1, "digito_codigo_barra"),
                  B(27, 1, "moeda"),
                  B(28, 2, "reconhecimento_divida"),
                  B(30, 4, "motivo_alegacao"),
                  B(34, 7, ""),
              }),
    };
    // A plain scan in array order; with two blocks of the same name the later one could never be
    // reached.
    for (const RecordShape& b : blocks)
        if (b.name() == wanted) return b;
    throw LayoutError("no information block " + std::string(wanted));
}

}  // namespace pagfor500

namespace safra400 {

namespace {

// Positions 2-142 of every detail, as the remittance writes them and the return keeps them.
std::vector<FieldDef> detailStart() {
    // Starts at 2 because numbered supplies position 1, and ends at 140 + 3 - 1 = 142, so whatever
    // is joined to it must begin at 143. A change here moves both the return detail and the three
    // remittance details. It returns a fresh vector each time, which callers may extend freely.
    return {
        Z(2, 2, "tipo_inscricao"),
        Z(4, 14, "cnpj_empresa"),
        Z(18, 8, "codigo_empresa"),
        B(26, 3, "reservado_1"),
        Z(29, 7, "agencia"),
        B(36, 2, "reservado_2"),
        B(38, 1, "tipo_item"),         // "D" title item, "T" transfer
        Z(39, 24, "sequencial_item"),  // the item key
        Z(63, 14, "inscricao_favorecido"),
        B(77, 3, "tipo_documento"),
        B(80, 10, "numero_titulo"),
        Z(90, 1, "codigo_1"),
        B(91, 16, "reservado_3"),
        B(107, 1, "tipo_favorecido"),
        B(108, 1, "tipo_pagamento"),  // C, L, K, A
        Z(109, 2, "status"),          // the remittance's form indicator; return: status
        Z(111, 10, "sequencial_titulo"),
        Z(121, 6, "data_vencimento_remessa"),
        Z(127, 13, "valor"),  // return, kind C: 127/3 the payee's bank
        B(140, 3, "modalidade"),
    };
}

// A remittance detail: its start, its group's own stretch of 143-360, the payment (361-383),
// and the group's tail up to the sequence number.
RecordShape remittanceDetail(const char* name, std::vector<FieldDef> group,
                             std::vector<FieldDef> tail) {
    // The pieces are appended in record order: start to 142, group 143 to 360, payment 361 to 383,
    // tail 384 to 394. The group must therefore be exactly 218 positions wide and the tail exactly
    // 11, as the fixed payment fields do not shift to fit them.
    std::vector<FieldDef> f = detailStart();
    f.insert(f.end(), group.begin(), group.end());
    f.push_back(Z(361, 6, "data_pagamento"));
    f.push_back(Z(367, 13, "valor_pagamento"));
    f.push_back(B(380, 4, "moeda_pagamento"));
    f.insert(f.end(), tail.begin(), tail.end());
    return numbered(name, kRecordLength, std::move(f));
}

// The payee's name at 264-293 and the blanks that follow it to 347.
std::vector<FieldDef> payeeName(int blanks) {
    // The argument is the number of blanks, not their end: 54 runs from 294 to 347, while the bill
    // detail passes 10 and stops at 303 to leave 304 to 347 for its bar code.
    return {B(264, 30, "nome_favorecido"), B(294, blanks, "")};
}

}  // namespace

// numero_remessa ends at 394, right before the sequence number at 395; both are six digits wide
// and adjoin, so a shift of one position would mix their digits.
const RecordShape& header() {
    static const RecordShape s = numbered("safra400_header", kRecordLength,
                                          {
                                              Z(2, 1, "identificacao_arquivo"),  // 1 remittance
                                              B(3, 7, "literal_arquivo"),
                                              Z(10, 2, "codigo_servico"),
                                              B(12, 15, "literal_servico"),
                                              Z(27, 8, "codigo_empresa"),
                                              B(35, 1, "tipo_empresa"),
                                              B(36, 2, "reservado_1"),
                                              Z(38, 7, "agencia"),
                                              B(45, 2, "reservado_2"),
                                              B(47, 30, "nome_empresa"),
                                              Z(77, 3, "banco"),
                                              B(80, 15, "nome_banco"),
                                              Z(95, 6, "data_gravacao"),
                                              B(101, 287, "reservado_3"),
                                              B(388, 1, "tipo_processamento"),
                                              Z(389, 6, "numero_remessa"),
                                          });
    return s;
}

// The return's detail, in the form common to all kinds. From 143 on it departs from the remittance
// details: there the payment date starts at 361, here 346 to 394 is one undivided field that the
// kind shapes split. The 105 positions of motivos hold 35 reasons of three, besides the one in
// motivo.
const RecordShape& detail() {
    static const RecordShape s =
        numbered("safra400_detalhe", kRecordLength,
                 cat(detailStart(),
                     {
                         B(143, 4, "reservado_4"),
                         Z(147, 6, "data_vencimento"),
                         Z(153, 13, "valor_documento"),
                         B(166, 3, "motivo"),
                         // Further reasons, three characters each (kind L's payment lies here).
                         B(169, 105, "motivos"),
                         B(274, 22, "reservado_5"),
                         B(296, 30, "nome_favorecido"),
                         B(326, 20, "reservado_6"),
                         // The payment of kinds C, L and K (detailOfKind).
                         B(346, 49, "dados_pagamento"),
                     }));
    return s;
}

// Kind C: the payee's bank where the remittance had its amount, and its branch and account.
const RecordShape& detailKindC() {
    static const RecordShape s("safra400_detalhe_tipo_c", detail(),
                               {
                                   Z(127, 3, "banco_favorecido"),
                                   Z(130, 10, "reservado_valor"),
                                   B(346, 7, "agencia_favorecido"),
                                   B(353, 10, "conta_favorecido"),
                                   B(363, 32, "reservado_7"),
                               });
    return s;
}

// Kind L: the amount paid and the payee's bank, branch and account among the reasons' places,
// and the paid-on date.
const RecordShape& detailKindL() {
    static const RecordShape s("safra400_detalhe_tipo_l", detail(),
                               {
                                   B(169, 49, "motivos_l"),
                                   Z(218, 13, "valor_pago"),
                                   B(231, 16, "reservado_motivos_1"),
                                   Z(247, 3, "banco_favorecido"),
                                   B(250, 7, "agencia_favorecido"),
                                   B(257, 3, "reservado_motivos_2"),
                                   B(260, 10, "conta_favorecido"),
                                   B(270, 4, "reservado_motivos_3"),
                                   B(346, 39, "reservado_7"),
                                   Z(385, 6, "data_pagamento"),
                                   B(391, 4, "reservado_8"),
                               });
    return s;
}

// Kind K: the amount, asked and paid, and the paid-on date.
const RecordShape& detailKindK() {
    static const RecordShape s("safra400_detalhe_tipo_k", detail(),
                               {
                                   B(346, 12, "reservado_7"),
                                   Z(358, 13, "valor_pago"),
                                   Z(371, 6, "data_pagamento"),
                                   B(377, 18, "reservado_8"),
                               });
    return s;
}

// Picks the shape for a return detail from its tipo_pagamento, which is at 108 in every kind and
// so can be read through detail() first. The match is exact, one capital letter. Any other value,
// "A" and blank included, gives a null pointer, which the caller must test before use.
const RecordShape* detailOfKind(std::string_view kind) {
    if (kind == "C") return &detailKindC();
    if (kind == "L") return &detailKindL();
    if (kind == "K") return &detailKindK();
    return nullptr;
}

// The payee's branch and account are zero-filled here, while the return's kinds C and L have them
// blank-filled, so the same account can come back padded differently from how it was sent. The
// group closes at 348 + 13 - 1 = 360, right before the payment date.
const RecordShape& creditDetail() {
    static const RecordShape s =
        remittanceDetail("safra400_detalhe_credito",
                         cat(
                             {
                                 Z(143, 3, "banco_favorecido"),
                                 Z(146, 7, "agencia_favorecido"),
                                 Z(153, 3, "zeros_conta"),
                                 Z(156, 10, "conta_favorecido"),
                                 B(166, 20, ""),
                                 Z(186, 7, "agencia_empresa_2"),
                                 B(193, 16, ""),
                                 Z(209, 8, "ispb"),
                                 B(217, 31, ""),
                                 Z(248, 16, ""),
                             },
                             cat(payeeName(54), {Z(348, 13, "")})),
                         {B(384, 8, ""), B(392, 1, "digito_agencia_favorecido"), B(393, 2, "")});
    return s;
}

// Has the same outline as the credit detail but names no payee bank or account: those places are
// only filled, with zeros or blanks as listed. Their widths still count, since they hold the name
// at 264 and the payment at 361.
const RecordShape& chequeDetail() {
    static const RecordShape s = remittanceDetail(
        "safra400_detalhe_cheque",
        cat({Z(143, 23, ""), B(166, 20, ""), Z(186, 7, ""), B(193, 55, ""), Z(248, 16, "")},
            cat(payeeName(54), {Z(348, 13, "")})),
        {B(384, 11, "")});
    return s;
}

// The deductions are at 251 and the additions at 348. The trailer has its totals the other way
// round, additions at 249 and deductions at 346, so pair them by name and never by nearness of
// position. The bar code's 44 digits take the place of blanks in the other two remittance details.
const RecordShape& billDetail() {
    static const RecordShape s = remittanceDetail(
        "safra400_detalhe_cobranca",
        cat(
            {
                Z(143, 3, "banco_favorecido"),
                Z(146, 20, ""),
                B(166, 20, ""),
                Z(186, 7, "agencia_empresa_2"),
                Z(193, 16, "nosso_numero"),
                B(209, 39, ""),
                Z(248, 3, "banco_cobranca"),
                Z(251, 13, "valor_deducoes"),
            },
            cat(payeeName(10), {Z(304, 44, "codigo_barras"), Z(348, 13, "valor_acrescimos")})),
        {B(384, 11, "")});
    return s;
}

// Totals are fifteen digits wide, two more than the detail amounts they sum. The grand total has
// two places, 125 and 365, under two names, so a writer has to set both.
const RecordShape& trailer() {
    static const RecordShape s = numbered("safra400_trailer", kRecordLength,
                                          {
                                              B(2, 123, "reservado_1"),
                                              Z(125, 15, "valor_total"),
                                              B(140, 109, "reservado_2"),
                                              Z(249, 15, "total_acrescimos"),
                                              B(264, 82, "reservado_3"),
                                              Z(346, 15, "total_deducoes"),
                                              B(361, 4, "reservado_4"),
                                              Z(365, 15, "valor_total_2"),
                                              B(380, 15, "reservado_5"),
                                          });
    return s;
}

// The kind shapes are built from detail(), whose static is finished before theirs whichever is
// asked for first, so the order of this list is free. A new shape has to be added here by hand to
// be built and returned with the others.
std::vector<const RecordShape*> allShapes() {
    return {&header(),       &detail(),       &detailKindC(), &detailKindL(), &detailKindK(),
            &creditDetail(), &chequeDetail(), &billDetail(),  &trailer()};
}

}  // namespace safra400

namespace citibank600 {

// Does not use numbered: the type is three characters at 1 to 3 and the sequence number lies
// inside the record, at 41 to 48. The last field ends at 499 + 102 - 1 = 600. The payee's account
// has two places, conta_favorecido at 324 and conta_citibank at 434, the latter for payees at bank
// 745.
const RecordShape& pay() {
    static const RecordShape s("PAY", kPayLength,
                               {
                                   B(1, 3, "tipo_registro"),
                                   B(4, 3, "codigo_pais"),
                                   Z(7, 10, "conta_empresa"),
                                   Z(17, 6, "data_pagamento"),
                                   Z(23, 3, "camara"),
                                   Z(26, 15, "numero_pagamento"),
                                   Z(41, 8, "sequencial"),
                                   Z(49, 14, "inscricao_favorecido"),
                                   B(63, 3, "moeda"),
                                   B(66, 10, ""),
                                   Z(76, 15, "valor_documento"),
                                   Z(91, 6, ""),
                                   B(97, 30, ""),
                                   B(127, 30, ""),
                                   Z(157, 6, ""),
                                   Z(163, 2, "tipo_documento"),
                                   B(165, 2, "forma_pagamento"),
                                   B(167, 80, "nome_favorecido"),
                                   B(247, 30, "endereco"),
                                   B(277, 15, "cidade"),
                                   B(292, 2, "uf"),
                                   Z(294, 8, "cep"),
                                   Z(302, 11, ""),
                                   Z(313, 3, "banco_favorecido"),
                                   Z(316, 4, "agencia_favorecido"),
                                   B(320, 4, ""),
                                   Z(324, 15, "conta_favorecido"),
                                   B(339, 1, ""),
                                   B(340, 2, "tipo_conta"),
                                   B(342, 30, ""),
                                   B(372, 15, ""),
                                   B(387, 2, ""),
                                   Z(389, 10, ""),
                                   Z(399, 20, ""),
                                   Z(419, 15, ""),
                                   Z(434, 10, "conta_citibank"),  // a payee at bank 745
                                   B(444, 2, "indicador_citibank"),
                                   Z(446, 3, "filial"),
                                   Z(449, 50, "linha_digitavel"),
                                   B(499, 102, ""),
                               });
    return s;
}

// Far shorter than the payment record: its fields end at 64 + 37 - 1 = 100, hence a length
// constant of its own. Code that cuts a file into records cannot assume one length for both. The
// number of payments has two places, at 4 and at 49.
const RecordShape& trl() {
    static const RecordShape s("TRL", kTrlLength,
                               {
                                   B(1, 3, "tipo_registro"),
                                   Z(4, 15, "quantidade_pagamentos"),
                                   Z(19, 15, "valor_total"),
                                   Z(34, 15, ""),
                                   Z(49, 15, "quantidade_pagamentos_2"),
                                   B(64, 37, ""),
                               });
    return s;
}

}  // namespace citibank600

namespace unibanco500 {

// Written out in full because the record ends in data: valor_pagamento fills 488 to 500, where
// numbered would put a sequence number. The key is ten digits at 273, a place and width that none
// of the type 2 shapes uses.
const RecordShape& type1() {
    static const RecordShape s("unibanco_tipo_1", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),
                                   B(2, 163, "reservado_1"),
                                   B(165, 30, "fornecedor"),
                                   Z(195, 4, "agencia"),
                                   Z(199, 6, "conta"),
                                   B(205, 1, "digito_conta"),
                                   B(206, 9, "reservado_2"),
                                   Z(215, 3, "banco"),
                                   B(218, 55, "reservado_3"),
                                   Z(273, 10, "chave"),
                                   B(283, 93, "reservado_4"),
                                   Z(376, 2, "codigo_processamento"),
                                   Z(378, 6, "pago_em"),
                                   B(384, 15, "reservado_5"),
                                   Z(399, 6, "vencimento"),
                                   Z(405, 13, "valor_documento"),
                                   B(418, 70, "reservado_6"),
                                   Z(488, 13, "valor_pagamento"),
                               });
    return s;
}

// The general form of a type 2 record. Its subtipo at 65 has the same place in the shapes for
// subtypes 9 and 6, so it can be read through this shape before choosing the one for the rest. The
// occurrence codes lie in two separate stretches, 384 to 389 and 400 to 403.
const RecordShape& type2() {
    static const RecordShape s("unibanco_tipo_2", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),    B(2, 42, "reservado_1"),
                                   Z(44, 4, "banco"),           Z(48, 4, "agencia"),
                                   Z(52, 10, "conta"),          B(62, 3, "reservado_2"),
                                   B(65, 1, "subtipo"),         Z(66, 13, "valor_documento"),
                                   Z(79, 15, "chave"),          B(94, 12, "reservado_3"),
                                   B(106, 30, "fornecedor"),    B(136, 117, "reservado_4"),
                                   Z(253, 6, "vencimento"),     B(259, 65, "reservado_5"),
                                   B(324, 1, "digito_agencia"), B(325, 1, "digito_conta"),
                                   B(326, 25, "reservado_6"),   Z(351, 6, "pago_em"),
                                   B(357, 19, "reservado_7"),   Z(376, 2, "codigo_processamento"),
                                   B(378, 6, "reservado_8"),    B(384, 6, "ocorrencias_1"),
                                   B(390, 10, "reservado_9"),   B(400, 4, "ocorrencias_2"),
                                   B(404, 97, "reservado_10"),
                               });
    return s;
}

// Shares only some places with type2(): the key moves from 79 to 231 and the paid-on date from 351
// to 100. Read through the general shape, those fields would yield parts of reserved text. The
// occurrence offsets are uneven: the third code, at 6 in the field, is at 383 in the record, with
// position 382 left between the pairs.
const RecordShape& type2Sub9() {
    static const RecordShape s("unibanco_tipo_2_9", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),
                                   B(2, 42, "reservado_1"),
                                   Z(44, 4, "banco"),
                                   B(48, 17, "reservado_2"),
                                   B(65, 1, "subtipo"),
                                   Z(66, 13, "valor_documento"),
                                   B(79, 21, "reservado_3"),
                                   Z(100, 6, "pago_em"),
                                   B(106, 30, "fornecedor"),
                                   B(136, 95, "reservado_4"),
                                   Z(231, 15, "chave"),
                                   B(246, 7, "reservado_5"),
                                   Z(253, 6, "vencimento"),
                                   B(259, 117, "reservado_6"),
                                   Z(376, 2, "codigo_processamento"),
                                   B(378, 11, "ocorrencias"),  // codes at 1, 3, 6, 8 and 10
                                   B(389, 112, "reservado_7"),
                               });
    return s;
}

// Here 351 holds the due date, year first, where type2() has the paid-on date, and this shape has
// no paid-on field at all. The key is eleven digits at 357, against fifteen in the other type 2
// shapes, so keys should be compared with their width in mind.
const RecordShape& type2Sub6() {
    static const RecordShape s("unibanco_tipo_2_6", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),
                                   Z(2, 4, "agencia"),
                                   Z(6, 6, "conta"),
                                   B(12, 1, "digito_conta"),
                                   B(13, 30, "fornecedor"),
                                   B(43, 22, "reservado_1"),
                                   B(65, 1, "subtipo"),
                                   Z(66, 13, "valor_documento"),
                                   B(79, 255, "reservado_2"),
                                   B(334, 1, "tipo_tributo"),  // 1 DARF, 2 GPS
                                   B(335, 16, "reservado_3"),
                                   Z(351, 6, "vencimento"),  // year first
                                   Z(357, 11, "chave"),
                                   B(368, 8, "reservado_4"),
                                   Z(376, 2, "codigo_processamento"),
                                   B(378, 6, "reservado_5"),
                                   B(384, 6, "ocorrencias_1"),
                                   B(390, 10, "reservado_6"),
                                   B(400, 4, "ocorrencias_2"),
                                   B(404, 97, "reservado_7"),
                               });
    return s;
}

// Builds all four shapes and returns pointers to their statics, which the caller does not own.
std::vector<const RecordShape*> allShapes() {
    return {&type1(), &type2(), &type2Sub9(), &type2Sub6()};
}

}  // namespace unibanco500

}  // namespace zv::layouts
