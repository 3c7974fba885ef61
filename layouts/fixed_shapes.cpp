#include "layouts/fixed_shapes.h"

#include <utility>

namespace zv::layouts {

namespace {

FieldDef Z(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Zeros};
}
FieldDef B(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Blanks};
}

}  // namespace

namespace pagfor500 {

const RecordShape& header() {
    static const RecordShape s("pagfor500_header", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),
                                   Z(2, 8, "codigo_comunicacao"),
                                   Z(10, 1, "tipo_inscricao"),
                                   Z(11, 15, "inscricao_empresa"),
                                   B(26, 40, "nome_empresa"),
                                   Z(66, 2, "tipo_servico"),
                                   Z(68, 1, "codigo_origem"),  // return: 1 confirms schedulings
                                   Z(69, 5, "numero_remessa"),
                                   Z(74, 5, "numero_retorno"),
                                   Z(79, 8, "data_gravacao"),
                                   Z(87, 6, "hora_gravacao"),
                                   B(93, 13, "reservado_1"),
                                   Z(106, 1, "tipo_arquivo"),  // 0 remittance
                                   B(107, 388, "reservado_2"),
                                   Z(495, 6, "sequencial"),
                               });
    return s;
}

const RecordShape& detail() {
    static const RecordShape s(
        "pagfor500_detalhe", kRecordLength,
        {
            Z(1, 1, "tipo_registro"),
            Z(2, 1, "tipo_inscricao"),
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
            Z(289, 1, "tipo_movimento"),
            Z(290, 2, "codigo_movimento"),
            B(292, 4, "horario_consulta_saldo"),
            B(296, 78, "reservado_2"),
            B(374, 40, "informacoes_complementares"),
            Z(414, 2, "codigo_lancamento"),
            B(416, 35, "numero_titulo"),
            B(451, 22, "reservado_3"),
            Z(473, 5, "codigo_area_empresa"),
            B(478, 1, "reservado_4"),
            Z(479, 1, "tipo_conta"),
            Z(480, 7, "conta_complementar"),
            B(487, 8, "reservado_5"),
            Z(495, 6, "sequencial"),
        });
    return s;
}

const RecordShape& trailer() {
    static const RecordShape s("pagfor500_trailer", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),
                                   Z(2, 6, "quantidade_registros"),
                                   Z(8, 17, "valor_total"),
                                   B(25, 470, "reservado"),
                                   Z(495, 6, "sequencial"),
                               });
    return s;
}

std::vector<const RecordShape*> allShapes() {
    return {&header(), &detail(), &trailer()};
}

}  // namespace pagfor500

namespace safra400 {

const RecordShape& header() {
    static const RecordShape s("safra400_header", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),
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
                                   Z(395, 6, "sequencial"),
                               });
    return s;
}

const RecordShape& detail() {
    static const RecordShape s(
        "safra400_detalhe", kRecordLength,
        {
            Z(1, 1, "tipo_registro"),
            Z(2, 2, "tipo_inscricao"),
            Z(4, 14, "inscricao_empresa"),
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
            B(107, 1, "tipo_pessoa"),
            B(108, 1, "tipo_pagamento"),  // C, L, K, A
            Z(109, 2, "status"),          // the remittance's form indicator; return: status
            Z(111, 10, "sequencial_titulo"),
            Z(121, 6, "data_vencimento_remessa"),
            Z(127, 13, "valor"),  // return, kind C: 127/3 the payee's bank
            B(140, 3, "modalidade"),
            B(143, 4, "reservado_4"),
            Z(147, 6, "data_vencimento"),
            Z(153, 13, "valor_documento"),
            B(166, 3, "motivo"),
            // Further reasons, three characters each; kind L keeps its paid amount (50/13),
            // bank (79/3), branch (82/7) and account (92/10) here.
            B(169, 105, "motivos"),
            B(274, 22, "reservado_5"),
            B(296, 30, "nome_favorecido"),
            B(326, 20, "reservado_6"),
            // Kind C: branch (1/7) and account (8/10); kind K: amount (13/13) and paid-on
            // (26/6); kind L: paid-on (40/6).
            B(346, 49, "dados_pagamento"),
            Z(395, 6, "sequencial"),
        });
    return s;
}

const RecordShape& trailer() {
    static const RecordShape s("safra400_trailer", kRecordLength,
                               {
                                   Z(1, 1, "tipo_registro"),
                                   B(2, 123, "reservado_1"),
                                   Z(125, 15, "valor_total"),
                                   B(140, 109, "reservado_2"),
                                   Z(249, 15, "total_acrescimos"),
                                   B(264, 82, "reservado_3"),
                                   Z(346, 15, "total_deducoes"),
                                   B(361, 4, "reservado_4"),
                                   Z(365, 15, "valor_total_2"),
                                   B(380, 15, "reservado_5"),
                                   Z(395, 6, "sequencial"),
                               });
    return s;
}

std::vector<const RecordShape*> allShapes() {
    return {&header(), &detail(), &trailer()};
}

}  // namespace safra400

namespace unibanco500 {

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

std::vector<const RecordShape*> allShapes() {
    return {&type1(), &type2(), &type2Sub9(), &type2Sub6()};
}

}  // namespace unibanco500

}  // namespace zv::layouts
