#include "returns/unibanco_records.h"

#include <utility>

#include "platform/rtl/utf8.h"

namespace zv::retorno::unibanco {

namespace {

using layouts::FieldDef;
using layouts::Fill;

FieldDef Z(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Zeros};
}
FieldDef B(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Blanks};
}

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

// Sub-kinds 0-4, 7 and 8.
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

}  // namespace

const Kind* kindOf(const std::string& line) {
    static const Kind t1{&type1(),
                         {"banco"},
                         {"agencia"},
                         {},
                         {"conta"},
                         {"digito_conta"},
                         {"valor_pagamento"},
                         {},
                         0,
                         {"17", "22"},
                         DateForm::DayMonthYear6,
                         false,
                         Total::AccountAndName};
    static const Kind t2{&type2(),
                         {"banco"},
                         {"agencia"},
                         {"digito_agencia"},
                         {"conta"},
                         {"digito_conta"},
                         {"valor_documento"},
                         {{"ocorrencias_1", 1, 2},
                          {"ocorrencias_1", 3, 2},
                          {"ocorrencias_1", 5, 2},
                          {"ocorrencias_2", 1, 2},
                          {"ocorrencias_2", 3, 2}},
                         0,
                         {"52", "52"},
                         DateForm::DayMonthYear6,
                         false,
                         Total::Account};
    static const Kind t9{&type2Sub9(),
                         {"banco"},
                         {},
                         {},
                         {},
                         {},
                         {"valor_documento"},
                         {{"ocorrencias", 1, 2},
                          {"ocorrencias", 3, 2},
                          {"ocorrencias", 6, 2},
                          {"ocorrencias", 8, 2},
                          {"ocorrencias", 10, 2}},
                         0,
                         {"52", "52"},
                         DateForm::DayMonthYear6,
                         false,
                         Total::Name};
    static const Kind t6{&type2Sub6(),
                         {},
                         {"agencia"},
                         {},
                         {"conta"},
                         {"digito_conta"},
                         {"valor_documento"},
                         {{"ocorrencias_1", 1, 2},
                          {"ocorrencias_1", 3, 2},
                          {"ocorrencias_1", 5, 2},
                          {"ocorrencias_2", 1, 2},
                          {"ocorrencias_2", 3, 2}},
                         409,
                         {"52", "52"},
                         DateForm::YearMonthDay6,
                         true,
                         Total::Tax};
    const std::string_view type = utf8::substr(line, 0, 1);
    if (type == "1") return &t1;
    const std::string_view sub = utf8::substr(line, 64, 1);
    if (sub.size() != 1) return nullptr;
    switch (sub[0]) {
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '7':
        case '8':
            return &t2;
        case '9':
            return &t9;
        case '6':
            return &t6;
        default:
            return nullptr;
    }
}

}  // namespace zv::retorno::unibanco
