/*
 * Builds the fixed-width record layouts of a payment remittance as tables of fields, each with a
 * start, a width, a fill and sometimes a fixed text. Small helpers return the runs of fields that
 * several records share, and each record joins those runs with fields of its own. Positions count
 * from 1 and are written out by hand, so every field must start right after the one before it,
 * from 1 to 320. A shape is built on the first call of its function and the same object is handed
 * out afterwards; detail picks one by modality code.
 */
#include "layouts/unibanco320_shapes.h"

#include <string>
#include <utility>

#include "platform/rtl/utf8.h"

namespace zv::layouts::unibanco320 {

namespace {

using Fields = std::vector<FieldDef>;

// Both numbers are in characters: Z(83, 6) covers 83 to 88, so its neighbour starts at 89.
FieldDef Z(int first, int width, std::string name = {}) {
    return {std::move(name), first, width, Fill::Zeros};
}
// Without a name the field only reserves blanks, which still have to be listed to keep the
// positions contiguous.
FieldDef B(int first, int width, std::string name = {}) {
    return {std::move(name), first, width, Fill::Blanks};
}
// A text every record of the layout carries in this place.
FieldDef K(int first, std::string text, std::string name = {}) {
    // The width comes from the text, counted in characters and not in UTF-8 bytes. "REMESSA" at 3
    // is 7 wide and ends at 9, so the next field starts at 10; changing a text's length means
    // moving what follows it.
    const int width = static_cast<int>(utf8::length(text));
    return {std::move(name), first, width, Fill::Blanks, std::move(text)};
}

// The first run is taken by value and grown, the second is copied, so the shared field constants
// stay unchanged. Arguments must come in order of position.
Fields cat(Fields a, const Fields& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

RecordShape shape(const char* name, Fields fields) {
    return RecordShape(name, kRecordLength, std::move(fields));
}

// The paying company's agency, account and digit from `at`.
Fields companyAccount(int at, const std::string& suffix = {}) {
    // The block takes 11 positions: from 2 it fills 2 to 12, from 13 it fills 13 to 23. The suffix
    // keeps the names distinct when one record repeats the block, as modality 30 does.
    return {Z(at, 4, "agencia_empresa" + suffix), Z(at + 4, 6, "conta_empresa" + suffix),
            Z(at + 10, 1, "digito_conta_empresa" + suffix)};
}

Fields typeTwoStart() {
    return cat({B(1, 1, "tipo_registro")}, companyAccount(2));
}

// Positions 51-67: the payment's kind and form, the clearing, the purpose and the amount; a
// record without a purpose has a constant at 54.
Fields operation(bool purpose) {
    // Position 54 keeps its name and width either way; only the fill differs.
    return {B(51, 1, "tipo_pagamento"), B(52, 1, "forma_pagamento"), Z(53, 1, "camara"),
            purpose ? Z(54, 1, "finalidade") : B(54, 1, "finalidade"),
            Z(55, 13, "valor_pagamento")};
}

Fields dates() {
    return {Z(83, 6, "data_geracao"), Z(89, 6, "data_pagamento")};
}

// These definitions are copied into several records, so changing one changes each record that uses
// it. kSequence closes every shape at 315 to 320.
const FieldDef kControl = Z(263, 18, "campo_controle");
const FieldDef kSequence = Z(315, 6, "sequencial");
const FieldDef kPayeeName = B(95, 30, "nome_favorecido");
const FieldDef kTitleNumber = B(220, 15, "numero_titulo");

// Positions 248-280 of the records other than the credits 01 and 02: `at248` (the item's
// reference or zeros), "01", two blanks and the control field.
Fields toControl(FieldDef at248) {
    // The field passed in must start at 248 and be 11 wide, because the constant after it starts
    // at 259.
    return {std::move(at248), K(259, "01"), B(261, 2), kControl};
}
Fields zerosToControl() {
    return toControl(K(248, "00000000000"));
}

Fields payeeBank() {
    return {Z(33, 4, "banco_favorecido"), Z(37, 4, "agencia_favorecido")};
}

Fields payeeAddress() {
    return {B(125, 30, "endereco_favorecido"), B(155, 15, "cidade_favorecido"),
            B(170, 2, "uf_favorecido"), Z(172, 5, "cep_favorecido")};
}

// Positions 68-124 of the payments to a payee: the item's reference, the dates and the payee.
Fields referenceDatesAndPayee() {
    return cat(cat({Z(68, 15, "seu_numero")}, dates()), {kPayeeName});
}

// The start of the credits 01, 02 and 04 and the purchase order 03 to 67: the bank, agency and
// account of the payee after the blanks of 13 (or the postal code complement at 30), and the
// operation.
Fields payeeStart(bool postalComplement, FieldDef account, bool purpose) {
    // Both branches fill 13 to 32 (17 + 3 or 20), so the bank starts at 33. The account is a
    // parameter because its fill varies: modality 04 wants blanks, the others zeros. It must cover
    // 41 to 50.
    Fields f = typeTwoStart();
    if (postalComplement)
        f = cat(f, {B(13, 17), B(30, 3, "complemento_cep")});
    else
        f.push_back(B(13, 20));
    return cat(cat(cat(f, payeeBank()), {std::move(account)}), operation(purpose));
}

// Positions 220-306 of modalities 01 and 02.
Fields creditTail() {
    // Here 261 is a fixed zero followed by one blank, where toControl puts two blanks, so that
    // helper cannot stand in for this stretch.
    return {kTitleNumber,
            K(235, "14"),
            B(237, 11),
            K(248, "00000000000"),
            K(259, "01"),
            K(261, "0"),
            B(262, 1),
            kControl,
            Z(281, 2, "tipo_inscricao_favorecido"),
            Z(283, 14, "cnpj_favorecido"),
            B(297, 10)};
}

// Positions 69-136 of the tax records after the contributor kind at 68.
Fields contributor(int periodWidth) {
    // The period's width decides where the caller goes on: 8 ends at 136 and the amounts start at
    // 137, while 6 ends at 134 and modality 07 continues at 135.
    return cat(cat({Z(69, 14, "id_contribuinte")}, dates()),
               {B(95, 30, "nome_contribuinte"), B(125, 4, "codigo_receita"),
                Z(129, periodWidth, "exercicio")});
}

// Positions 137-237 of the tax records 05 and 06: the principal, the fine and the interest.
Fields taxAmounts() {
    // After the interest ends at 175, blanks of 40, 4 and 15 lead up to the constant at 235.
    return {Z(137, 13, "valor_principal"),
            Z(150, 13, "valor_multa"),
            Z(163, 13, "valor_juros"),
            B(176, 40),
            B(216, 4),
            B(220, 15),
            K(235, "14"),
            B(237, 1, "tipo_tributo")};
}

Fields taxTail() {
    // The tax records carry the item's reference here at 248, since their position 68 holds the
    // contributor or document kind.
    return cat(toControl(Z(248, 11, "seu_numero")), {B(281, 30), B(311, 4), kSequence});
}

const RecordShape& modality01() {
    // The static local keeps one object until the program ends, so references and pointers to it
    // can be held. This record has two five-digit postal code fields, at 172 and 307, which need
    // different names.
    static const RecordShape s = shape(
        "unibanco320_detalhe_01",
        cat(cat(payeeStart(true, Z(41, 10, "conta_favorecido"), true), referenceDatesAndPayee()),
            cat(cat(payeeAddress(), {B(177, 20), B(197, 20, "agencia_banco"), K(217, "000")}),
                cat(creditTail(), {Z(307, 5, "cep_favorecido_2"), B(312, 1),
                                   B(313, 1, "digito_agencia_favorecido"),
                                   B(314, 1, "digito_conta_favorecido"), kSequence}))));
    return s;
}

const RecordShape& modality02() {
    // No address here: 95 blanks run from 125 to 219, and 307 holds a blank-filled purpose code
    // where modality 01 has digits.
    static const RecordShape s = shape(
        "unibanco320_detalhe_02",
        cat(cat(payeeStart(false, Z(41, 10, "conta_favorecido"), true), referenceDatesAndPayee()),
            cat(cat({B(125, 95)}, creditTail()),
                {B(307, 5, "codigo_finalidade"), B(312, 2), B(314, 1, "digito_conta_favorecido"),
                 kSequence})));
    return s;
}

const RecordShape& modality03() {
    // The only record that asks for the operation without a purpose. It has a second reference
    // field at 281, 20 wide against the 15 of the one at 68.
    static const RecordShape s = shape(
        "unibanco320_detalhe_03",
        cat(cat(payeeStart(false, Z(41, 10, "conta_favorecido"), false), referenceDatesAndPayee()),
            cat(cat({B(125, 95), Z(220, 15, "numero_oc"), K(235, "14"), B(237, 5, "codigo_servico"),
                     Z(242, 6, "data_vencimento")},
                    zerosToControl()),
                {Z(281, 20, "seu_numero_2"), B(301, 13), B(314, 1, "digito_conta_favorecido"),
                 kSequence})));
    return s;
}

const RecordShape& modality04() {
    // The payee's account is filled with blanks here, unlike in 01 to 03, and 18 blanks from 297
    // to 314 leave no place for an account digit.
    static const RecordShape s = shape(
        "unibanco320_detalhe_04",
        cat(cat(payeeStart(true, B(41, 10, "conta_favorecido"), true), referenceDatesAndPayee()),
            cat(cat(payeeAddress(), {B(177, 43), kTitleNumber, K(235, "14"), B(237, 11)}),
                cat(zerosToControl(), {Z(281, 2, "tipo_inscricao_favorecido"),
                                       Z(283, 14, "cnpj_favorecido"), B(297, 18), kSequence}))));
    return s;
}

const RecordShape& modality05() {
    // The contributor kind at 68 is blank-filled here but zero-filled in modality 06, so the two
    // fields are not interchangeable.
    static const RecordShape s =
        shape("unibanco320_detalhe_05",
              cat(cat(cat(typeTwoStart(),
                          {B(13, 20), Z(33, 13, "receita_bruta"), Z(46, 5, "percentual")}),
                      cat(operation(true), {B(68, 1, "tipo_contribuinte")})),
                  cat(cat(contributor(8), taxAmounts()), cat({B(238, 10)}, taxTail()))));
    return s;
}

const RecordShape& modality06() {
    // The due date at 240 is 8 wide and ends at 247, just before the reference. The dates at 83
    // and 89 have 6 positions, so one date format cannot serve both.
    static const RecordShape s =
        shape("unibanco320_detalhe_06",
              cat(cat(cat(typeTwoStart(), {B(13, 20), Z(33, 17, "referencia"), B(50, 1)}),
                      cat(operation(true), {Z(68, 1, "tipo_contribuinte")})),
                  cat(cat(contributor(8), taxAmounts()),
                      cat({B(238, 2), Z(240, 8, "data_vencimento")}, taxTail()))));
    return s;
}

const RecordShape& modality07() {
    // With a period of 6 the amounts start at 135, two positions earlier than in 05 and 06. The
    // blanks of 40 and 6 from 174 bring the record back in step at 220.
    static const RecordShape s = shape(
        "unibanco320_detalhe_07",
        cat(cat(cat(typeTwoStart(), {B(13, 38)}),
                cat(operation(true), {Z(68, 1, "tipo_documento")})),
            cat(contributor(6), cat(
                                    {
                                        Z(135, 13, "valor_bruto"),
                                        Z(148, 13, "valor_deducoes"),
                                        Z(161, 13, "valor_acrescimos"),
                                        B(174, 40),
                                        B(214, 6),
                                        B(220, 15),
                                        K(235, "14"),
                                        B(237, 1, "tipo_tributo"),
                                        B(238, 10),
                                    },
                                    taxTail()))));
    return s;
}

const RecordShape& modality31() {
    // Positions 125 to 168 hold a bar code in parts: 3 + 1 + 1 + 4 + 10 + 25 = 44. The payee's
    // agency and account come at 281 and 286, not at 37 and 41.
    static const RecordShape s =
        shape("unibanco320_detalhe_31",
              cat(cat(cat(cat(typeTwoStart(), {B(13, 20), Z(33, 4, "banco_favorecido"), B(37, 14)}),
                          cat(operation(true), referenceDatesAndPayee())),
                      {
                          Z(125, 3, "banco_codigo_barras"),
                          B(128, 1, "moeda"),
                          Z(129, 1, "digito_codigo_barras"),
                          Z(130, 4, "fator_vencimento"),
                          Z(134, 10, "valor_codigo_barras"),
                          B(144, 25, "campo_livre"),
                          B(169, 3),
                          B(172, 5),
                          B(177, 20),
                          B(197, 20, "nosso_numero"),
                          B(217, 3),
                          kTitleNumber,
                          K(235, "14"),
                          B(237, 5),
                          Z(242, 6, "data_vencimento"),
                      }),
                  cat(zerosToControl(), {Z(281, 5, "agencia_favorecido"),
                                         Z(286, 15, "conta_favorecido"), B(301, 14), kSequence})));
    return s;
}

// Type "1": the bank's own title, with the company's account three times.
const RecordShape& modality30() {
    // This record has neither the operation block nor the control field. The zeros at 116 set
    // their own width, so all 13 are needed to reach 129.
    static const RecordShape s = shape(
        "unibanco320_detalhe_30", cat(cat(cat({B(1, 1, "tipo_registro")}, companyAccount(2)),
                                          cat(companyAccount(13, "_2"), companyAccount(24, "_3"))),
                                      {
                                          K(35, "01"),
                                          B(37, 7),
                                          Z(44, 25, "seu_numero"),
                                          K(69, "14"),
                                          K(71, "01"),
                                          Z(73, 11, "nosso_numero"),
                                          Z(84, 6, "data_pagamento"),
                                          Z(90, 13, "valor_documento"),
                                          Z(103, 13, "valor_juros"),
                                          K(116, "0000000000000"),
                                          Z(129, 13, "valor_deducoes"),
                                          Z(142, 13, "valor_pagamento"),
                                          Z(155, 13, "valor_acrescimos"),
                                          B(168, 147),
                                          kSequence,
                                      }));
    return s;
}

}  // namespace

const RecordShape& header() {
    // The three constants adjoin: 3 to 9, 10 to 11 and 12 to 25. The spaces inside "CONTAS A
    // PAGAR" count, giving 14 characters and placing the company's account at 26.
    static const RecordShape s =
        shape("unibanco320_header",
              cat(cat({B(1, 1, "tipo_registro"), B(2, 1, "operacao"),
                       K(3, "REMESSA", "literal_remessa"), K(10, "08"), K(12, "CONTAS A PAGAR")},
                      companyAccount(26)),
                  {B(37, 30, "nome_empresa"), B(67, 18, "banco"), Z(85, 6, "data_geracao"),
                   B(91, 224), kSequence}));
    return s;
}

const RecordShape& trailer() {
    // The totals end at 26, and 288 blanks carry the record to 314.
    static const RecordShape s =
        shape("unibanco320_trailer",
              {B(1, 1, "tipo_registro"), Z(2, 6, "quantidade_pagamentos"), Z(8, 13, "valor_total"),
               Z(21, 6, "quantidade_registros"), B(27, 288), kSequence});
    return s;
}

const RecordShape* detail(std::string_view m) {
    // The code is compared as exact text, so "1" finds nothing and the caller must test for
    // nullptr. The pointer refers to a static object and must not be deleted.
    if (m == "01") return &modality01();
    if (m == "02") return &modality02();
    if (m == "03") return &modality03();
    if (m == "04") return &modality04();
    if (m == "05") return &modality05();
    if (m == "06") return &modality06();
    if (m == "07") return &modality07();
    if (m == "30") return &modality30();
    if (m == "31") return &modality31();
    return nullptr;
}

std::vector<const RecordShape*> allShapes() {
    // Calling this builds every shape not yet built. A new modality has to be added both here and
    // in detail.
    return {&header(),     &modality01(), &modality02(), &modality03(),
            &modality04(), &modality05(), &modality06(), &modality07(),
            &modality30(), &modality31(), &trailer()};
}

}  // namespace zv::layouts::unibanco320
