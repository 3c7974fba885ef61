/*
 * Builds the position maps of the collection files: the 400-character remittance and return
 * records of Itaú and Caixa, and Caixa's 240-character ones. Small helpers turn a 1-based first
 * position, a width and a fill into one field, and the public functions gather such fields, in
 * position order, into a RecordShape. Each shape is a function-local static, so it is built on the
 * first call and the same object is handed out from then on. The Caixa 400 shapes start from the
 * Itaú ones and list just the ranges that differ, so an edit to an Itaú record can reach Caixa's
 * too. The fields of a record cover it from 1 to its last position with no gap or overlap, and an
 * edit has to keep that: a field made wider takes its extra positions from a neighbour.
 */
#include "layouts/collection_shapes.h"

#include <string>
#include <string_view>
#include <utility>

namespace zv::layouts::collection {

namespace {

using Fields = std::vector<FieldDef>;

// K a constant (as wide as its text), B blanks and Z zeros (fillers), N a number, X a text,
// XR a text standing to the right, ZR digits standing to the left with zeros after them.
FieldDef K(int first, std::string_view text, std::string name = {}) {
    // The width is the text's size, so K(1, "104") covers 1-3, and a longer constant runs into the
    // next field unless that one moves. size() counts bytes, not letters: an accented letter takes
    // two in UTF-8, so the constants keep to ASCII, as "COBRANCA" does. The text is copied into
    // the field, so the view need not outlive the call.
    return {std::move(name), first, static_cast<int>(text.size()), Fill::Blanks, std::string(text)};
}
FieldDef B(int first, int width) {
    // With no name and no constant, the field just holds its places. It has the same fill as X, so
    // a filler that starts to carry data becomes an X of the same position and width, with a name.
    return {{}, first, width, Fill::Blanks};
}
FieldDef Z(int first, int width) {
    // The zero-filled twin of B: it differs from N only in having no name.
    return {{}, first, width, Fill::Zeros};
}
FieldDef N(int first, int width, std::string name) {
    // Every amount, date and count below that isn't fixed is an N. Widths differ between the
    // formats: dates have 6 digits in the 400 records and 8 in the 240 ones, amounts 13 and 15.
    return {std::move(name), first, width, Fill::Zeros};
}
FieldDef X(int first, int width, std::string name) {
    return {std::move(name), first, width, Fill::Blanks};
}
FieldDef XR(int first, int width, std::string name) {
    // Used for the two-letter state: a single letter would stand in the second place with a blank
    // before it, where X would put it first.
    return {std::move(name), first, width, Fill::BlanksLeft};
}
FieldDef ZR(int first, int width, std::string name) {
    // Used for the postal code, whose first digits matter most: "12345" in 8 places becomes
    // "12345000", where the fill of N would move the digits to the end and make another code of
    // them.
    return {std::move(name), first, width, Fill::ZerosRight};
}

Fields cat(Fields a, const Fields& b) {
    // The first list is taken by value and extended, so the caller's own list stays as it was when
    // it passes a named one. The order is kept, a before b, so the part with the lower positions
    // goes first.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

namespace itau400 {

// The account takes 31-38 here: a fixed "00", five digits and the check digit. The record number
// is the constant "000001" because the header is the first line of the file; the detail and the
// trailer carry theirs as a number in the same 395-400.
const RecordShape& header() {
    // Initialisation of a local static happens once, even with several threads calling, and the
    // object lives until the program ends, so callers may keep the reference or its address.
    static const RecordShape s("cabeçalho da remessa Itaú 400", 400,
                               {
                                   K(1, "01REMESSA01"),
                                   X(12, 15, "serviço"),
                                   N(27, 4, "agência"),
                                   K(31, "00"),
                                   N(33, 5, "conta"),
                                   X(38, 1, "dígito da conta"),
                                   B(39, 8),
                                   X(47, 30, "nome do cedente"),
                                   N(77, 3, "código do banco"),
                                   X(80, 15, "nome do banco"),
                                   N(95, 6, "data do arquivo"),
                                   B(101, 294),
                                   K(395, "000001", "número do registro"),
                               });
    return s;
}

// One title per line. The agency and account stand at 18-29, not at 27-38 as in the header, so
// positions can't be carried over from one to the other. Amounts are 13 digits wide and dates 6.
// The blanks and zeros between named fields are part of the layout: a field that grows must take
// its places from them, as 71-83 and 87-107 show on both sides of the 3-digit "carteira" at 84-86.
const RecordShape& detail() {
    static const RecordShape s("detalhe da remessa Itaú 400", 400,
                               {
                                   K(1, "1", "tipo de registro"),
                                   N(2, 2, "tipo de inscrição do cedente"),
                                   N(4, 14, "inscrição do cedente"),
                                   N(18, 4, "agência"),
                                   K(22, "00"),
                                   N(24, 5, "conta"),
                                   X(29, 1, "dígito da conta"),
                                   B(30, 8),
                                   X(38, 25, "seu número"),
                                   N(63, 8, "nosso número"),
                                   Z(71, 13),
                                   N(84, 3, "carteira"),
                                   B(87, 21),
                                   K(108, "I"),
                                   N(109, 2, "ocorrência"),
                                   X(111, 10, "número do documento"),
                                   N(121, 6, "vencimento"),
                                   N(127, 13, "valor do documento"),
                                   N(140, 3, "banco cobrador"),
                                   K(143, "00000"),
                                   N(148, 2, "espécie"),
                                   X(150, 1, "aceite"),
                                   N(151, 6, "data do documento"),
                                   B(157, 4),
                                   N(161, 13, "juros"),
                                   N(174, 6, "data do desconto"),
                                   N(180, 13, "valor do desconto"),
                                   N(193, 13, "valor do IOF"),
                                   N(206, 13, "valor do abatimento"),
                                   N(219, 2, "tipo de inscrição do sacado"),
                                   N(221, 14, "inscrição do sacado"),
                                   X(235, 30, "nome do sacado"),
                                   B(265, 10),
                                   X(275, 40, "endereço do sacado"),
                                   X(315, 12, "bairro do sacado"),
                                   ZR(327, 8, "CEP do sacado"),
                                   X(335, 15, "cidade do sacado"),
                                   XR(350, 2, "estado do sacado"),
                                   B(352, 43),
                                   N(395, 6, "número do registro"),
                               });
    return s;
}

// Blanks fill all but the type and the record number: 1 + 393 + 6 = 400.
const RecordShape& trailer() {
    static const RecordShape s(
        "trailer da remessa Itaú 400", 400,
        {K(1, "9", "tipo de registro"), B(2, 393), N(395, 6, "número do registro")});
    return s;
}

// The return's records as read: only the fields taken are named, the rest are fillers.
const RecordShape& returnHeader() {
    // The first 19 characters are one constant, where the remittance header has an 11-character
    // constant and a service text after it. The record number is a number here, not the fixed
    // "000001" of the remittance.
    static const RecordShape s("cabeçalho do retorno Itaú 400", 400,
                               {
                                   K(1, "02RETORNO01COBRANCA", "identificação"),
                                   B(20, 27),
                                   X(47, 30, "nome do cedente"),
                                   N(77, 3, "código do banco"),
                                   B(80, 15),
                                   N(95, 6, "data do arquivo"),
                                   B(101, 8),
                                   N(109, 5, "número do arquivo"),
                                   B(114, 281),
                                   N(395, 6, "número do registro"),
                               });
    return s;
}

// Close to the remittance detail up to position 70, then different: "carteira" starts at 83
// instead of 84 and the document's value at 153 instead of 127. The own number (38-62) and the
// bank's number (63-70) keep the same places in both, so a title can be looked for by the same
// widths. A filler here means only that the field isn't taken, not that the line is blank there.
const RecordShape& returnDetail() {
    static const RecordShape s("detalhe do retorno Itaú 400", 400,
                               {
                                   K(1, "1", "tipo de registro"),
                                   N(2, 2, "tipo de inscrição do cedente"),
                                   N(4, 14, "inscrição do cedente"),
                                   N(18, 4, "agência"),
                                   B(22, 2),
                                   N(24, 5, "conta"),
                                   X(29, 1, "dígito da conta"),
                                   B(30, 8),
                                   X(38, 25, "seu número"),
                                   N(63, 8, "nosso número"),
                                   B(71, 12),
                                   N(83, 3, "carteira"),
                                   B(86, 23),
                                   N(109, 2, "ocorrência"),
                                   B(111, 42),
                                   N(153, 13, "valor do documento"),
                                   B(166, 8),
                                   N(174, 2, "espécie"),
                                   N(176, 13, "despesa de cobrança"),
                                   B(189, 26),
                                   N(215, 13, "valor do IOF"),
                                   N(228, 13, "valor do abatimento"),
                                   N(241, 13, "valor do desconto"),
                                   B(254, 13),
                                   N(267, 13, "juros"),
                                   N(280, 13, "outros créditos"),
                                   B(293, 3),
                                   N(296, 6, "data do crédito"),
                                   B(302, 23),
                                   X(325, 30, "nome do sacado"),
                                   B(355, 40),
                                   N(395, 6, "número do registro"),
                               });
    return s;
}

}  // namespace itau400

namespace caixa240 {

namespace {

// The payee's account in the headers and in segment P: agency, account and their digits.
Fields account(int first) {
    // Twenty positions from first: 5 + 1 + 12 + 1 + 1. So account(53) covers 53-72, account(54)
    // covers 54-73 and account(18) covers 18-37, and the next field has to start at first + 20.
    return {
        N(first, 5, "agência"),
        N(first + 5, 1, "dígito da agência"),
        N(first + 6, 12, "conta"),
        N(first + 18, 1, "dígito da conta"),
        N(first + 19, 1, "dígito da agência e conta"),
    };
}

// Positions 1-17 of every remittance detail segment.
Fields segmentStart(std::string_view segment) {
    // The segment must be a single letter: K takes its width from the text, so two letters would
    // cover 14-15 and collide with the blank at 15. The lot is fixed at "0001", as in the lot's
    // header and trailer, so a remittance holds one lot. The sequence number and the movement are
    // left for the writer to fill.
    return {
        K(1, "104", "banco"),  K(4, "0001", "lote"),       K(8, "3", "tipo de registro"),
        N(9, 5, "sequencial"), K(14, segment, "segmento"), B(15, 1),
        N(16, 2, "movimento"),
    };
}

RecordShape shape(const char* name, Fields fields) {
    // Fixes the length at 240, so the Caixa records can't disagree on it. The list is taken by
    // value and moved on, which spares a second copy of the fields.
    return RecordShape(name, 240, std::move(fields));
}

}  // namespace

// The lot is "0000" because this record stands outside the lot; the file's trailer has "9999" in
// the same places. The company's registration has 14 digits here and 15 in the lot header, which
// is why the account block starts at 53 here and at 54 there.
const RecordShape& fileHeader() {
    // The inner cat joins the fields up to 52 with the account at 53-72, and the outer one adds
    // those from 73 on.
    static const RecordShape s = shape("cabeçalho do arquivo Caixa 240",
                                       cat(cat(
                                               {
                                                   K(1, "104", "banco"),
                                                   K(4, "0000", "lote"),
                                                   K(8, "0", "tipo de registro"),
                                                   B(9, 9),
                                                   N(18, 1, "tipo de inscrição do cedente"),
                                                   N(19, 14, "inscrição do cedente"),
                                                   N(33, 16, "código do cedente"),
                                                   B(49, 4),
                                               },
                                               account(53)),
                                           {
                                               X(73, 30, "nome do cedente"),
                                               X(103, 30, "nome do banco"),
                                               B(133, 10),
                                               K(143, "1", "remessa"),
                                               N(144, 8, "data do arquivo"),
                                               N(152, 6, "hora do arquivo"),
                                               N(158, 6, "número do arquivo"),
                                               K(164, "030", "versão do leiaute"),
                                               K(167, "00000"),
                                               B(172, 20),
                                               X(192, 20, "uso da empresa"),
                                               B(212, 29),
                                           }));
    return s;
}

// The extra digit of the registration (19-33) shifts what follows by one position against the file
// header: the company's code goes from 33 to 34, the account from 53 to 54, the name from 73 to
// 74. The file number and the date have 8 digits each at 184-199, where the file header has 6 for
// the number. A change to the account block moves both headers and segment P together.
const RecordShape& lotHeader() {
    static const RecordShape s =
        shape("cabeçalho do lote Caixa 240", cat(cat(
                                                     {
                                                         K(1, "104", "banco"),
                                                         K(4, "0001", "lote"),
                                                         K(8, "1", "tipo de registro"),
                                                         K(9, "R", "operação"),
                                                         K(10, "01", "serviço"),
                                                         K(12, "00"),
                                                         K(14, "020", "versão do leiaute"),
                                                         B(17, 1),
                                                         N(18, 1, "tipo de inscrição do cedente"),
                                                         N(19, 15, "inscrição do cedente"),
                                                         N(34, 16, "código do cedente"),
                                                         B(50, 4),
                                                     },
                                                     account(54)),
                                                 {
                                                     X(74, 30, "nome do cedente"),
                                                     B(104, 40),
                                                     B(144, 40),
                                                     N(184, 8, "número do arquivo"),
                                                     N(192, 8, "data do arquivo"),
                                                     B(200, 41),
                                                 }));
    return s;
}

// The title itself: numbers, due date, amounts, interest, discount and protest. After the 17
// shared positions and the account at 18-37, the fields run from 38 to 240. The own number at
// 63-73 is numeric here, so it is filled with zeros and has no room for letters; the 25-character
// text at 196-220 does. The modality, the collecting agency and the currency are constants, so a
// writer has nothing to supply for them.
const RecordShape& segmentP() {
    static const RecordShape s =
        shape("segmento P Caixa 240",
              cat(cat(segmentStart("P"), account(18)), {
                                                           B(38, 9),
                                                           N(47, 11, "nosso número"),
                                                           K(58, "111", "modalidade"),
                                                           N(61, 2, "emissão e distribuição"),
                                                           N(63, 11, "seu número"),
                                                           B(74, 4),
                                                           N(78, 8, "vencimento"),
                                                           N(86, 15, "valor do documento"),
                                                           K(101, "00000", "agência cobradora"),
                                                           B(106, 1),
                                                           N(107, 2, "espécie"),
                                                           X(109, 1, "aceite"),
                                                           N(110, 8, "data do documento"),
                                                           N(118, 1, "código dos juros"),
                                                           N(119, 8, "data dos juros"),
                                                           N(127, 15, "juros"),
                                                           N(142, 1, "código do desconto"),
                                                           N(143, 8, "data do desconto"),
                                                           N(151, 15, "valor do desconto"),
                                                           N(166, 15, "valor do IOF"),
                                                           N(181, 15, "valor do abatimento"),
                                                           X(196, 25, "identificação do título"),
                                                           N(221, 1, "código de protesto"),
                                                           N(222, 2, "dias para protesto"),
                                                           N(224, 1, "código de baixa"),
                                                           N(225, 3, "dias para baixa"),
                                                           K(228, "09", "moeda"),
                                                           B(230, 11),
                                                       }));
    return s;
}

// The payer that goes with a segment P, sharing its first 17 positions through segmentStart. The
// guarantor's registration type is the constant "0" and the 15 places after it are zeros, so no
// guarantor can be sent with this shape; the rest, 170-240, is blank.
const RecordShape& segmentQ() {
    static const RecordShape s =
        shape("segmento Q Caixa 240",
              cat(segmentStart("Q"), {
                                         N(18, 1, "tipo de inscrição do sacado"),
                                         N(19, 15, "inscrição do sacado"),
                                         X(34, 40, "nome do sacado"),
                                         X(74, 40, "endereço do sacado"),
                                         X(114, 15, "bairro do sacado"),
                                         ZR(129, 8, "CEP do sacado"),
                                         X(137, 15, "cidade do sacado"),
                                         XR(152, 2, "estado do sacado"),
                                         K(154, "0", "tipo de inscrição do avalista"),
                                         Z(155, 15),
                                         B(170, 71),
                                     }));
    return s;
}

// Only the record count at 18-23 is left to fill. The count and total places after it are unnamed
// zeros, so no totals go out in them: 24-29 and 30-46, then 70-75 and 76-92, each a pair of 6 and
// 17 digits.
const RecordShape& lotTrailer() {
    static const RecordShape s =
        shape("trailer do lote Caixa 240", {
                                               K(1, "104", "banco"),
                                               K(4, "0001", "lote"),
                                               K(8, "5", "tipo de registro"),
                                               B(9, 9),
                                               N(18, 6, "quantidade de registros"),
                                               Z(24, 6),
                                               Z(30, 17),
                                               B(47, 23),
                                               Z(70, 6),
                                               Z(76, 17),
                                               B(93, 148),
                                           });
    return s;
}

// The lot count is the constant "000001", which agrees with the fixed lot "0001" of the other
// records. A file with a second lot would need this constant, the lot headers, the segments and
// the lot trailers changed together.
const RecordShape& fileTrailer() {
    static const RecordShape s =
        shape("trailer do arquivo Caixa 240", {
                                                  K(1, "104", "banco"),
                                                  K(4, "9999", "lote"),
                                                  K(8, "9", "tipo de registro"),
                                                  B(9, 9),
                                                  K(18, "000001", "quantidade de lotes"),
                                                  N(24, 6, "quantidade de registros"),
                                                  B(30, 211),
                                              });
    return s;
}

// The return's records as read.
const RecordShape& returnFileHeader() {
    // Bank and record type are read as numbers, not held to constants as in the remittance header,
    // so this shape by itself doesn't tell one bank's file from another's. The account is spelled
    // out instead of using account(53), because position 72, its last digit, isn't taken. Position
    // 143, the constant "1" of the remittance, is a number here.
    static const RecordShape s = shape("cabeçalho do arquivo de retorno Caixa 240",
                                       {
                                           N(1, 3, "banco"),
                                           B(4, 4),
                                           N(8, 1, "tipo de registro"),
                                           B(9, 9),
                                           N(18, 1, "tipo de inscrição do cedente"),
                                           N(19, 14, "inscrição do cedente"),
                                           N(33, 16, "código do cedente"),
                                           B(49, 4),
                                           N(53, 5, "agência"),
                                           N(58, 1, "dígito da agência"),
                                           N(59, 12, "conta"),
                                           N(71, 1, "dígito da conta"),
                                           B(72, 1),
                                           X(73, 30, "nome do cedente"),
                                           B(103, 40),
                                           N(143, 1, "código de retorno"),
                                           B(144, 97),
                                       });
    return s;
}

// What the detail records have in common, enough to tell what a line is: the record type at 8 and
// the segment letter at 14. The rest, 15-240, is one filler; the shapes for T and U name the
// fields that follow and leave the bank, the lot and the sequence number to this one.
const RecordShape& returnRecord() {
    static const RecordShape s =
        shape("registro de retorno Caixa 240", {
                                                   N(1, 3, "banco"),
                                                   N(4, 4, "lote"),
                                                   N(8, 1, "tipo de registro"),
                                                   N(9, 5, "sequencial"),
                                                   X(14, 1, "segmento"),
                                                   B(15, 226),
                                               });
    return s;
}

// The operation and the service (9-11) are read as one text of three characters, where the
// remittance lot header has "R" at 9 and "01" at 10-11. The file number and date stand at 184-199
// in both.
const RecordShape& returnLotHeader() {
    static const RecordShape s =
        shape("cabeçalho do lote de retorno Caixa 240", {
                                                            B(1, 8),
                                                            X(9, 3, "operação e serviço"),
                                                            B(12, 172),
                                                            N(184, 8, "número do arquivo"),
                                                            N(192, 8, "data do arquivo"),
                                                            B(200, 41),
                                                        });
    return s;
}

// The return's counterpart of segment P, with its own positions: the due date is at 74 instead of
// 78, the value at 82 instead of 86, and the own number is a text at 59-69 instead of a number at
// 63-73. The bank's number starts at 47 in both, but 10 digits are read here against the 11 sent,
// and position 57 falls into the filler. The rejection reasons are taken as one text of ten
// characters.
const RecordShape& returnSegmentT() {
    static const RecordShape s =
        shape("segmento T de retorno Caixa 240", {
                                                     B(1, 13),
                                                     X(14, 1, "segmento"),
                                                     B(15, 1),
                                                     N(16, 2, "ocorrência"),
                                                     B(18, 29),
                                                     N(47, 10, "nosso número"),
                                                     B(57, 2),
                                                     X(59, 11, "seu número"),
                                                     B(70, 4),
                                                     N(74, 8, "vencimento"),
                                                     N(82, 15, "valor do documento"),
                                                     B(97, 36),
                                                     N(133, 1, "tipo de inscrição do sacado"),
                                                     N(134, 15, "inscrição do sacado"),
                                                     X(149, 40, "nome do sacado"),
                                                     B(189, 10),
                                                     N(199, 15, "despesa de cobrança"),
                                                     X(214, 10, "motivos de rejeição"),
                                                     B(224, 17),
                                                 });
    return s;
}

// The amounts and the credit date of a title, each amount with 15 digits. It carries no number of
// the title among its named fields, so a reader has to tie it to a segment T by other means, such
// as the order of the lines.
const RecordShape& returnSegmentU() {
    static const RecordShape s =
        shape("segmento U de retorno Caixa 240", {
                                                     B(1, 13),
                                                     X(14, 1, "segmento"),
                                                     B(15, 3),
                                                     N(18, 15, "juros"),
                                                     N(33, 15, "desconto"),
                                                     N(48, 15, "abatimento"),
                                                     N(63, 15, "IOF"),
                                                     B(78, 30),
                                                     N(108, 15, "outras despesas"),
                                                     N(123, 15, "outros créditos"),
                                                     B(138, 8),
                                                     N(146, 8, "data do crédito"),
                                                     B(154, 87),
                                                 });
    return s;
}

}  // namespace caixa240

// Caixa's 400-character records are Itaú's with the places where they differ.
namespace caixa400 {

// The account grows to 11 digits and its check digit moves from 38 to 42; with the blanks at 43-46
// the three replace exactly Itaú's 31-46. The file number takes the last five places of Itaú's
// blank 101-394, which leaves 289 blanks before it. Replacements have to fill the range they
// displace in this way, or the record no longer adds up to 400.
const RecordShape& header() {
    static const RecordShape s("cabeçalho da remessa Caixa 400", itau400::header(),
                               {
                                   N(31, 11, "conta"),
                                   X(42, 1, "dígito da conta"),
                                   B(43, 4),
                                   B(101, 289),
                                   N(390, 5, "número do arquivo"),
                               });
    return s;
}

// The account starts at 22 here, not at 31 as in the header, and takes over Itaú's "00" along with
// it. Occurrence, kind and acceptance turn into constants, so this shape sends "01", "09" and "N"
// whatever the title. Z(161, 58) covers interest, discount date, discount, IOF and rebate (13 + 6
// + 13 + 13 + 13), so none of them can be sent. The payer's name gains the ten blanks after it and
// runs to 274. At 111-120 only the field's name changes.
const RecordShape& detail() {
    static const RecordShape s("detalhe da remessa Caixa 400", itau400::detail(),
                               {
                                   N(22, 11, "conta"),
                                   X(33, 1, "dígito da conta"),
                                   B(34, 2),
                                   K(36, "00"),
                                   N(63, 10, "nosso número"),
                                   N(73, 1, "dígito do nosso número"),
                                   B(74, 3),
                                   X(77, 30, "instruções"),
                                   N(107, 2, "carteira"),
                                   K(109, "01", "ocorrência"),
                                   X(111, 10, "seu número (documento)"),
                                   K(148, "09", "espécie"),
                                   K(150, "N", "aceite"),
                                   Z(161, 58),
                                   X(235, 40, "nome do sacado"),
                                   Z(352, 16),
                                   B(368, 22),
                                   K(390, "0000"),
                                   K(394, "1"),
                               });
    return s;
}

// The same positions as Itaú's, under a name of its own; the empty list replaces nothing.
const RecordShape& trailer() {
    static const RecordShape s("trailer da remessa Caixa 400", itau400::trailer(), {});
    return s;
}

// The file number moves from 109-113 to 390-394, so Itaú's three fields at 101-394 become a blank
// of 289 and a number of 5.
const RecordShape& returnHeader() {
    static const RecordShape s("cabeçalho do retorno Caixa 400", itau400::returnHeader(),
                               {B(101, 289), N(390, 5, "número do arquivo")});
    return s;
}

// The occurrence has three digits at 80-82 instead of two at 109-110, and the filler at 109-152
// covers the old place so that the record has one occurrence only. The kind of title isn't taken:
// B(166, 10) covers it and the 8 blanks before it. The credit date starts two places earlier, at
// 294, so the filler before it shrinks from 3 to 1 and the one after it grows from 23 to 25, and
// the payer's name stays at 325.
const RecordShape& returnDetail() {
    static const RecordShape s("detalhe do retorno Caixa 400", itau400::returnDetail(),
                               {
                                   N(22, 11, "conta"),
                                   X(33, 1, "dígito da conta"),
                                   B(34, 4),
                                   N(63, 10, "nosso número"),
                                   B(73, 7),
                                   N(80, 3, "ocorrência"),
                                   B(83, 24),
                                   N(107, 2, "carteira"),
                                   B(109, 44),
                                   B(166, 10),
                                   B(293, 1),
                                   N(294, 6, "data do crédito"),
                                   B(300, 25),
                               });
    return s;
}

}  // namespace caixa400

// The shapes of the three namespaces, 5 of Itaú, 11 of Caixa 240 and 5 of Caixa 400. The call
// builds those not yet built, so going through the list exercises every constructor. A new shape
// isn't found by itself and has to be added here. The pointers refer to the statics: they stay
// valid while the program runs and must not be deleted.
std::vector<const RecordShape*> allShapes() {
    return {
        &itau400::header(),          &itau400::detail(),           &itau400::trailer(),
        &itau400::returnHeader(),    &itau400::returnDetail(),     &caixa240::fileHeader(),
        &caixa240::lotHeader(),      &caixa240::segmentP(),        &caixa240::segmentQ(),
        &caixa240::lotTrailer(),     &caixa240::fileTrailer(),     &caixa240::returnFileHeader(),
        &caixa240::returnRecord(),   &caixa240::returnLotHeader(), &caixa240::returnSegmentT(),
        &caixa240::returnSegmentU(), &caixa400::header(),          &caixa400::detail(),
        &caixa400::trailer(),        &caixa400::returnHeader(),    &caixa400::returnDetail(),
    };
}

}  // namespace zv::layouts::collection
