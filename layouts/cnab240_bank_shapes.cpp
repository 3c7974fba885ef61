// The CNAB 240 records of the banks whose writers keep positions of their own, each told as its
// differences from the FEBRABAN record where it is one.

#include "layouts/cnab240_shape_fields.h"
#include "layouts/cnab240_shapes.h"

namespace zv::layouts::cnab240 {

using namespace shape_fields;

namespace {

// Two characters of the account's digit, one in each of 71 and 72.
Fields brasilAccountDigit() {
    return {B(71, 1, "digito_conta_1"), B(72, 1, "digito_conta_2")};
}

}  // namespace

const RecordShape& brasilFileHeader() {
    static const RecordShape s =
        variant("header_arquivo_brasil", fileHeader(),
                cat(brasilAccountDigit(), {B(212, 14, "uso_febraban_3"), Z(226, 3, "ocorrencias"),
                                           B(229, 12, "uso_febraban_4")}));
    return s;
}

const RecordShape& brasilLotHeader() {
    static const RecordShape s = variant("header_lote_brasil", lotHeader(), brasilAccountDigit());
    return s;
}

const RecordShape& brasilSegmentA() {
    // The payee's bank, agency and account are blank in a payment order (modality 10); the
    // account's digit of two characters in 42-43.
    static const RecordShape s = variant("segmento_A_brasil", segmentA(),
                                         {
                                             B(21, 3, "banco_favorecido"),
                                             B(24, 5, "agencia_favorecido"),
                                             B(30, 12, "conta_favorecido"),
                                             B(42, 1, "digito_conta_favorecido_1"),
                                             B(43, 1, "digito_conta_favorecido_2"),
                                         });
    return s;
}

// Banco do Brasil names its index code after the column it comes from.
const RecordShape& brasilSegmentJ() {
    static const RecordShape s =
        variant("segmento_J_brasil", segmentJ(), {Z(223, 2, "codigo_indice")});
    return s;
}

const RecordShape& brasilLotTrailer() {
    static const RecordShape s =
        variant("trailer_lote_brasil", lotTrailer(), {B(60, 6, "numero_aviso")});
    return s;
}

const RecordShape& realFileHeader() {
    static const RecordShape s = variant("header_arquivo_real", fileHeader(), brasilAccountDigit());
    return s;
}

const RecordShape& realSegmentA() {
    // The title's due date in 94-101.
    static const RecordShape s = variant("segmento_A_real", segmentA(),
                                         {
                                             B(42, 1, "digito_conta_favorecido_1"),
                                             B(43, 1, "digito_conta_favorecido_2"),
                                             Z(94, 8, "data_vencimento"),
                                         });
    return s;
}

const RecordShape& realSegmentJ() {
    // No index code: 223-224 blank.
    static const RecordShape s =
        variant("segmento_J_real", segmentJ(), {B(223, 2, "codigo_moeda")});
    return s;
}

const RecordShape& genericSegmentA() {
    // The clearing's service type and the TED's purpose, both numeric, in 218-224.
    static const RecordShape s = variant("segmento_A_generico", bradescoSegmentA(),
                                         {Z(218, 2, "tipo_servico"), Z(220, 5, "finalidade_ted")});
    return s;
}

const RecordShape& genericSegmentB() {
    // Zeros in 227-232 and the payee bank's ISPB in 233-240.
    static const RecordShape s =
        variant("segmento_B_generico", segmentB(), {Z(227, 6, "uso_banco"), B(233, 8, "ispb")});
    return s;
}

const RecordShape& genericSegmentW() {
    // The bank's W: the seal from 179 on, blanks to the end.
    static const RecordShape s =
        variant("segmento_W_generico", segmentW(),
                {Z(179, 9, "lacre"), Z(188, 2, "digito_lacre"), B(190, 51, "uso_banco")});
    return s;
}

namespace {

// Santander's headers: the agreement and the digits zero-filled.
Fields santanderCompany() {
    return {Z(33, 20, "convenio"), Z(58, 1, "digito_agencia"), Z(71, 1, "digito_conta")};
}

}  // namespace

const RecordShape& santanderFileHeader() {
    static const RecordShape s =
        variant("header_arquivo_santander", fileHeader(), santanderCompany());
    return s;
}

const RecordShape& santanderLotHeader() {
    static const RecordShape s = variant("header_lote_santander", lotHeader(),
                                         cat(santanderCompany(), {Z(173, 5, "numero")}));
    return s;
}

const RecordShape& santanderSegmentA() {
    static const RecordShape s =
        variant("segmento_A_santander", segmentA(), {Z(135, 20, "nosso_numero")});
    return s;
}

const RecordShape& santanderSegmentB() {
    // The CEP in one field of 8; the hour of the file and a history code after the amounts.
    static const RecordShape s = variant("segmento_B_santander", segmentB(),
                                         {
                                             Z(118, 8, "cep_favorecido"),
                                             Z(211, 4, "hora"),
                                             B(215, 11, "uso_banco"),
                                             B(226, 4, "codigo_historico"),
                                             B(230, 1, "aviso"),
                                         });
    return s;
}

const RecordShape& santanderSegmentJ() {
    static const RecordShape s = variant("segmento_J_santander", segmentJ(),
                                         {
                                             Z(168, 15, "valor_nominal"),
                                             Z(203, 20, "identificacao_empresa"),
                                             B(223, 2, "codigo_moeda"),
                                         });
    return s;
}

const RecordShape& santanderSegmentO() {
    static const RecordShape s =
        variant("segmento_O_santander", segmentO(),
                {Z(18, 44, "codigo_barras"), Z(143, 20, "identificacao_empresa")});
    return s;
}

const RecordShape& fileTrailerWithoutAccounts() {
    static const RecordShape s =
        variant("trailer_arquivo_sem_contas", fileTrailer(), {B(30, 6, "uso_banco")});
    return s;
}

namespace {

// HSBC's headers: the company's identification in 33-38, blanks to 52.
Fields hsbcCompany() {
    return {Z(33, 6, "identificacao_empresa"), B(39, 14, "uso_banco_1")};
}

}  // namespace

const RecordShape& hsbcFileHeader() {
    static const RecordShape s =
        variant("header_arquivo_hsbc", fileHeader(),
                cat(hsbcCompany(),
                    {B(172, 3, "reservado_banco"), B(175, 3, "ano"), B(178, 14, "uso_banco_2")}));
    return s;
}

const RecordShape& hsbcLotHeader() {
    static const RecordShape s =
        variant("header_lote_hsbc", lotHeader(),
                cat(hsbcCompany(), {B(223, 1, "aviso"), B(224, 17, "uso_banco_2")}));
    return s;
}

const RecordShape& hsbcSegmentA() {
    // A reference of 16, the amount in 13 digits, the notice at 135.
    static const RecordShape s = variant("segmento_A_hsbc", segmentA(),
                                         {
                                             B(18, 3, "camara"),
                                             B(74, 16, "seu_numero"),
                                             B(90, 4, "uso_banco_1"),
                                             Z(94, 8, "data_vencimento"),
                                             B(105, 17, "uso_banco_2"),
                                             Z(122, 13, "valor_pagamento"),
                                             B(135, 1, "aviso"),
                                             B(136, 94, "uso_banco_3"),
                                             B(230, 1, "finalidade_ted"),
                                         });
    return s;
}

const RecordShape& hsbcSegmentB() {
    // The address alone, its CEP blank-filled.
    static const RecordShape s = variant("segmento_B_hsbc", segmentB(),
                                         {B(118, 5, "cep_favorecido"), B(128, 103, "uso_banco")});
    return s;
}

const RecordShape& hsbcSegmentD() {
    // The INSS payment of a credit lot.
    static const RecordShape s =
        shape("segmento_D_hsbc", cat(detailStart(), {
                                                        B(15, 25, "uso_banco_1"),
                                                        Z(40, 14, "inscricao_favorecido"),
                                                        Z(54, 4, "codigo_pagamento_inss"),
                                                        Z(58, 6, "competencia"),
                                                        Z(64, 15, "valor_tributo"),
                                                        Z(79, 15, "valor_outras_entidades"),
                                                        Z(94, 15, "valor_acrescimos"),
                                                        B(109, 122, "uso_banco_2"),
                                                        B(231, 10, "ocorrencias"),
                                                    }));
    return s;
}

const RecordShape& hsbcSegmentJ() {
    // The bar code by its parts; each amount of 13 digits after two blanks, in the interbank slots:
    // face value, deductions, additions, then the amount paid at 155.
    static const RecordShape s =
        variant("segmento_J_hsbc", segmentJ(),
                {
                    Z(18, 3, "banco_favorecido"),     Z(21, 1, "moeda"),
                    B(22, 1, "digito_codigo_barras"), Z(23, 4, "fator_vencimento"),
                    Z(27, 10, "valor_codigo_barras"), B(37, 25, "campo_livre"),
                    B(100, 2, "uso_banco_1"),         Z(102, 13, "valor_titulo"),
                    B(115, 2, "uso_banco_2"),         Z(117, 13, "valor_desconto"),
                    B(130, 2, "uso_banco_3"),         Z(132, 13, "valor_acrescimo"),
                    B(153, 2, "uso_banco_4"),         Z(155, 13, "valor_pagamento"),
                    B(168, 2, "uso_banco_5"),         Z(170, 13, "quantidade_moeda"),
                    B(203, 22, "uso_banco_6"),        B(225, 1, "aviso"),
                    B(226, 5, "uso_banco_7"),
                });
    return s;
}

const RecordShape& hsbcReturnFileHeader() {
    // The bank's reserve holds, at 181, whether the file reports a remittance's consistency.
    static const RecordShape s = variant("header_arquivo_retorno_hsbc", fileHeader(),
                                         {
                                             B(172, 9, "reservado_banco"),
                                             B(181, 1, "consistencia"),
                                             B(182, 10, "reservado_banco_2"),
                                         });
    return s;
}

const RecordShape& hsbcLotTrailer() {
    // The lot's sum in 15 digits from 27.
    static const RecordShape s = variant(
        "trailer_lote_hsbc", lotTrailer(),
        {B(24, 3, "uso_banco_1"), Z(27, 15, "somatorio_valores"), B(42, 189, "uso_banco_2")});
    return s;
}

const RecordShape& hsbcTitleLotTrailer() {
    // A title lot's trailer carries the zeros of its currency quantity at 43.
    static const RecordShape s = variant(
        "trailer_lote_titulos_hsbc", hsbcLotTrailer(),
        {B(42, 1, "uso_banco_2"), Z(43, 15, "quantidade_moeda"), B(58, 173, "uso_banco_3")});
    return s;
}

std::vector<const RecordShape*> bankShapes() {
    return {&brasilFileHeader(),   &brasilLotHeader(),     &brasilSegmentA(),
            &brasilSegmentJ(),     &brasilLotTrailer(),    &realFileHeader(),
            &realSegmentA(),       &realSegmentJ(),        &genericSegmentA(),
            &genericSegmentB(),    &genericSegmentW(),     &santanderFileHeader(),
            &santanderLotHeader(), &santanderSegmentA(),   &santanderSegmentB(),
            &santanderSegmentJ(),  &santanderSegmentO(),   &fileTrailerWithoutAccounts(),
            &hsbcFileHeader(),     &hsbcLotHeader(),       &hsbcSegmentA(),
            &hsbcSegmentB(),       &hsbcSegmentD(),        &hsbcSegmentJ(),
            &hsbcLotTrailer(),     &hsbcTitleLotTrailer(), &hsbcReturnFileHeader()};
}

}  // namespace zv::layouts::cnab240
