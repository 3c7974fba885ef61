/*
 * Picks the table that tells a reader of one return line where each value sits and how to read it.
 * The tables are static constants, built when kindOf is first called and never changed, so a
 * caller may keep the pointer it gets. Kind is filled by position: the values must follow the
 * order of its members, and empty braces leave a part without a field name.
 */
#include "returns/unibanco_records.h"

#include "layouts/fixed_shapes.h"
#include "platform/rtl/utf8.h"

namespace zv::retorno::unibanco {

namespace shapes = layouts::unibanco500;

const Kind* kindOf(const std::string& line) {
    static const Kind t1{&shapes::type1(),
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
    // Five two-character codes come from two fields: three from ocorrencias_1, starting at 1, 3
    // and 5, and two from ocorrencias_2. processado has two slots, so a single code is written
    // twice.
    static const Kind t2{&shapes::type2(),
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
    // The codes share one field and leave a gap: they start at 1, 3, 6, 8 and 10, so position 5
    // belongs to none of them.
    static const Kind t9{&shapes::type2Sub9(),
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
    // No bank field is named here, so 409 stands in bancoFixo instead. The due date is in
    // year-month-day order, unlike the other three tables.
    static const Kind t6{&shapes::type2Sub6(),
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
    // Index 64 counts from 0 and is position 65 of the record. The first character is compared
    // only with "1", so the caller must keep other record types away.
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
