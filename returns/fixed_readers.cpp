/*
 * Turns the records of three banks' one-line-per-record return files into rows. Each bank supplies
 * a profile of callbacks, and the entry points at the end hand that profile to runReturn with the
 * host's form. A detail callback first resolves the record's key through ctx.lookup and gives back
 * nothing when the key leads to no item, so a row is only built for a known item. RunState carries
 * what outlives a record: Bradesco's header sets `flag`, its details judge their codes by it and
 * note rejected schedulings, and its finish decides `processa` from both, so they must run in that
 * order. Unibanco uses the same state to number its records.
 */
#include "returns/fixed_readers.h"

#include <string>

#include "core/exports.h"
#include "include/zorvafin/processar_retorno.h"
#include "layouts/fixed_shapes.h"
#include "layouts/unibanco320_shapes.h"
#include "platform/db/field.h"
#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"
#include "returns/item_lookup.h"
#include "returns/return_run.h"
#include "returns/unibanco_records.h"

namespace zv {

namespace {

using namespace retorno;
namespace pagfor = layouts::pagfor500;
namespace safra = layouts::safra400;

// `first` counts from 1, as the layouts do, and is turned into a 0-based place here. It must be at
// least 1: a 0 would wrap to a huge size_t.
std::string at(const std::string& line, int first, int width) {
    return std::string(
        utf8::substr(line, static_cast<size_t>(first - 1), static_cast<size_t>(width)));
}
// A field of the record `line` holds, read on a line of any length.
std::string at(const std::string& line, const layouts::FieldDef& f) {
    return at(line, f.first, f.width);
}

bool anyOf(const Codes& c, const char* a, const char* b) {
    return c.any(a) || c.any(b);
}

// --- Bradesco 500 ------------------------------------------------------------------------

bool bradescoRemittance(const std::string& first) {
    // The first line alone tells a remittance from a return: "0" in this field means a remittance.
    return at(first, pagfor::header().field("tipo_arquivo")) == "0";
}

// Bradesco's header carries the company's communication code, a number, at 2-9, where the other
// banks' 400- and 500-position returns write their file kind and "RETORNO".
void bradescoMarks(const ReturnFile& file, const std::string& first) {
    const layouts::FieldDef& f = pagfor::header().field("codigo_comunicacao");
    const std::string code = at(first, f);
    // The width is tested as well as the digits, because a line that ends inside the field yields
    // a shorter code, which is refused too.
    if (static_cast<int>(code.size()) != f.width || !allDigits(code))
        throw EReturnFileError(file.where(1, f.first, f.last()) + " (codigo_comunicacao): '" +
                               code +
                               "' não é o código de comunicação de um retorno PAGFOR do Bradesco.");
}

// The bank's code in the header, before its name, where the bank's remittance header has it too.
void bankIn(const ReturnFile& file, const std::string& first, const RecordShape& remittanceHeader,
            int bank) {
    // Only the field's start is taken from the remittance header; the width is fixed at 3. The
    // comparison is between texts, so `bank` must be a number of three digits: 422 matches "422",
    // while 33 would become "33" and never match "033".
    const int from = remittanceHeader.field("banco").first;
    const std::string found = at(first, from, 3);
    if (found != std::to_string(bank)) refuseBank(file, from, found, bank);
}
void safraBank(const ReturnFile& file, const std::string& first) {
    bankIn(file, first, safra::header(), 422);
}
void unibancoBank(const ReturnFile& file, const std::string& first) {
    bankIn(file, first, layouts::unibanco320::header(), 409);
}

// 68/1: 1 for a file confirming schedulings, any other digit for payments.
void bradescoHeader(RunState& s, const ParsedRecord& header, const ReturnFile& file) {
    // Exactly one ASCII digit is accepted, so an empty field is refused instead of being taken for
    // a payments file. The shape is asked for the field again only to give its position in the
    // error.
    const std::string& digit = header.text("codigo_origem");
    const layouts::FieldDef& f = header.shape().field("codigo_origem");
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9')
        throw EReturnFileError(file.where(1, f.first, f.last()) + " (codigo_origem): '" + digit +
                               "' não é um dígito.");
    // '1' gives 1 and selects the scheduling caption; '0' and '2' to '9' all get the payments
    // caption, though `flag` keeps the digit itself.
    s.flag = digit[0] - '0';
    s.caption = s.flag == 1 ? kConfirmacaoAgendamento : kConfirmacaoPagamentos;
}

// The item's key in the host's Q_LocalizaPagamento, "0" when the modality has no item.
std::string itemOfModality(TF_Processar_Retorno& form, int64_t modality) {
    // The query belongs to the host's form, so it is closed before the parameter is bound and
    // again once the key is taken. Only the first row is used when several come back.
    TQuery& q = *form.Q_LocalizaPagamento;
    q.Close();
    q.ParamByName("id_titulo_pagar_modalidade").SetAsLargeInt(modality);
    q.Open();
    std::string key = "0";
    if (!q.Eof()) key = q.FieldByName("sequencial_item_pagamento").AsString();
    q.Close();
    return key;
}

// The paid amount of a record, as the trailer sums it.
int64_t bradescoAmount(const ReturnFile& file, const std::string& line, int64_t lineNumber) {
    // The field is read as 13 whole digits and 2 decimals: "000000000123456" is 1234.56, that is
    // 123456 cents. A blank amount adds 0 to the sum. It reads the same field as valorPagamento in
    // bradescoDetail, and the two must stay alike for the trailer's total to agree with the rows.
    return Reader(file, line, lineNumber, pagfor::detail())
        .cents({"valor_pagamento", 1, 13}, {"valor_pagamento", 14, 2})
        .value_or(0);
}

// The record's key is resolved in one of three ways, by its leading letter and its payment form,
// before any field is copied. A key that is malformed or finds nothing skips the record without an
// error.
std::optional<ReturnRow> bradescoDetail(LineContext& ctx) {
    const Reader r(ctx.file, ctx.line, ctx.lineNumber, pagfor::detail());
    const std::string kind = r.raw({"numero_pagamento", 1, 1});
    const bool lettered = kind == "D" || kind == "T";
    // A leading D or T is a mark and not part of the key, so the key starts at the second
    // character: "D000000000012345" has kind "D" and key "000000000012345". Without a letter the
    // whole field is the key.
    const FieldPart keyField =
        lettered ? FieldPart{"numero_pagamento", 2, 15} : FieldPart{"numero_pagamento"};
    const std::string key = r.text(keyField);
    const std::string forma = r.text({"modalidade_pagamento"});

    ReturnRow row;
    if (kind == "T") {
        // The T test comes before the payment form, so a transfer is looked up as a transfer
        // whatever its modality field says. Transfers have no modality of their own and get 0.
        const auto value = strictWholeNumber(key);
        if (!value || !ctx.lookup.transfer(*value)) return std::nullopt;
        row.idModalidade = 0;
    } else if (forma != "30") {
        // The key is the title item's number here. The modality is copied as found and stays empty
        // when the item has none.
        const auto value = strictWholeNumber(key);
        if (!value) return std::nullopt;
        const auto item = ctx.lookup.titleItem(*value);
        if (!item) return std::nullopt;
        row.idModalidade = item->idModalidade;
    } else {
        // With form 30 the key is a tracking code and is searched as text, so it need not be a
        // number.
        const auto modality = ctx.lookup.modalityByTrackingCode(key);
        if (!modality) return std::nullopt;
        row.idModalidade = *modality;
    }

    row.id = ctx.place;
    row.cgc = cut(r.text({"inscricao_favorecido"}), kTextWidth);
    row.fornecedor = cut(r.text({"nome_favorecido"}), kTextWidth);
    row.banco = r.number({"banco_favorecido"});
    row.agencia = cut(r.text({"agencia_favorecido"}), kTextWidth);
    row.digitoAgencia = cut(r.text({"digito_agencia_favorecido"}), kTextWidth);
    row.conta = r.number({"conta_favorecido"});
    row.digitoConta = cut(r.text({"digito_conta_favorecido"}), kTextWidth);
    // With form 30 the payment number comes from the host's query by modality instead of from the
    // file. The modality must therefore be settled before this line.
    row.numeroPagamento = cut(
        forma == "30" ? itemOfModality(ctx.form, row.idModalidade.value_or(0)) : key, kTextWidth);
    // Records without a D or T mark are stored as "X".
    row.tipo = lettered ? kind : "X";
    row.vencimento = r.date({"data_vencimento"}, DateForm::YearMonthDay8);
    // Here the whole part has 8 digits, against 13 in valor_pagamento; the last 2 are decimals in
    // both.
    row.valorDocumento = r.cents({"valor_documento", 1, 8}, {"valor_documento", 9, 2});
    row.valorPagamento = r.cents({"valor_pagamento", 1, 13}, {"valor_pagamento", 14, 2});
    row.tipoDocumento = r.number({"tipo_documento"});
    row.formaPagamento = r.number({"modalidade_pagamento"});
    Codes codes;
    // Five two-character codes stand side by side, starting at 1, 3, 5, 7 and 9 of the field. They
    // are kept twice: `codes` for the tests below and row.ir for the stored row.
    for (int c = 0; c < 5; ++c) {
        codes.ir[c] = r.text({"ocorrencias", 1 + 2 * c, 2});
        row.ir[c] = codes.ir[c];
    }
    row.numeroTitulo = cut(r.text({"numero_titulo"}), kTextWidth);

    const FieldPart paidOn{"data_efetivacao"};
    // Without a settlement date the record has no outcome yet: neither situacao nor pagamento is
    // set, and the codes are not judged.
    if (!r.absentDate(paidOn)) {
        bool ok;
        // A scheduling file accepts BD or HA, but a record in it that carries HF is judged as a
        // payment. With flag 1, "BD" is OK; with flag 0, "BD" alone is REJEITADO, since payments
        // need BW or HF.
        if (ctx.state.flag == 1 && !codes.any("HF")) {
            ok = anyOf(codes, "BD", "HA");
            // One rejected scheduling marks the whole run, and nothing resets it here;
            // bradescoFinish depends on it.
            if (!ok) ctx.state.rejectedScheduling = true;
        } else {
            ok = anyOf(codes, "BW", "HF");
        }
        row.situacao = ok ? "OK" : "REJEITADO";
        // A rejected record gets no payment date even though the file gives one.
        if (ok) row.pagamento = r.paidOn(paidOn, DateForm::YearMonthDay8);
    }
    row.campoTotal = campoTotal(row, true);
    return row;
}

// A scheduling file whose schedulings were all accepted leaves nothing to settle.
void bradescoFinish(RunState& s) {
    // With flag 1, a single rejected scheduling is enough to make `processa` true. Only records
    // whose item was found and that carry a settlement date can count as rejected, so a scheduling
    // file without such records ends with false. With another flag the result is true.
    s.processa = !(s.flag == 1 && !s.rejectedScheduling);
}

const LineProfile& bradescoProfile() {
    // Built on the first call and shared by all later ones, so it must hold nothing that belongs
    // to one run; that goes in RunState.
    static const LineProfile p = [] {
        LineProfile p{"/*PRG# 7327*/", pagfor::kRecordLength, "19", "1", true, 237};
        p.header = &pagfor::header();
        p.isRemittance = bradescoRemittance;
        p.checkHeader = bradescoMarks;
        p.readHeader = bradescoHeader;
        p.detail = bradescoDetail;
        p.finish = bradescoFinish;
        p.trailer = &pagfor::trailer();
        p.trailerCount = {"quantidade_registros"};
        p.trailerSums = {{"valor_total"}};
        p.amountOf = bradescoAmount;
        p.sequence = {"sequencial"};
        return p;
    }();
    return p;
}

// --- Safra 400 ---------------------------------------------------------------------------

bool safraRemittance(const std::string& first) {
    // Safra marks its remittance with "1", where Bradesco uses "0".
    return at(first, safra::header().field("identificacao_arquivo")) == "1";
}

// The places of the payee's account, amounts and paid-on by the payment kind at 108.
struct SafraPlaces {
    // The default matters: for a kind without places, safraPlaces returns an empty value, and its
    // callers still dereference this pointer.
    const RecordShape* shape = &safra::detail();  // the kind's, whose fields the places name
    FieldPart banco, agencia, conta, valorDocumento, valorPagamento, pagoEm;
    bool account = false, name = false;  // CAMPO_TOTAL's shape, none when both are false
};

// The braces below fill SafraPlaces by position, so the order here must follow the order of its
// fields. Kind C has no amount or date of payment of its own: its document amount serves for both
// amounts and the date stays empty. Kind K has no account and takes both amounts from valor_pago.
SafraPlaces safraPlaces(const std::string& kind) {
    const RecordShape* shape = safra::detailOfKind(kind);
    if (kind == "C")
        return {shape,
                {"banco_favorecido"},
                {"agencia_favorecido"},
                {"conta_favorecido"},
                {"valor_documento"},
                {"valor_documento"},
                {},
                true,
                false};
    if (kind == "L")
        return {shape,
                {"banco_favorecido"},
                {"agencia_favorecido"},
                {"conta_favorecido"},
                {"valor_documento"},
                {"valor_pago"},
                {"data_pagamento"},
                true,
                false};
    if (kind == "K")
        return {shape, {}, {}, {}, {"valor_pago"}, {"valor_pago"}, {"data_pagamento"}, false, true};
    // Other kinds keep the common detail shape with empty places, which gives amounts of 0, no
    // CAMPO_TOTAL and no outcome.
    return {};
}

// The list has gaps: "17" and "18", like every status not named here, count as accepted.
bool safraRejection(const std::string& status) {
    static const char* const list[] = {"11", "12", "13", "14", "15", "16", "19", "20", "21"};
    for (const char* s : list)
        if (status == s) return true;
    return false;
}

// What a record asks the bank to pay, as the trailer's totals sum it: its document amount where
// its payment kind keeps one, the amount to pay the remittance wrote (a partial payment of kind
// L keeps what was paid apart). A blank amount counts as 0; one that is no number is a malformed
// line.
int64_t safraAmount(const ReturnFile& file, const std::string& line, int64_t lineNumber) {
    // The line is read twice: the common shape gives the payment kind, and the kind's own shape
    // then gives the amount. For kind K the amount is valor_pago, because its valorDocumento names
    // that field.
    const Reader r(file, line, lineNumber, safra::detail());
    const SafraPlaces places = safraPlaces(r.raw({"tipo_pagamento"}));
    const Reader k(file, line, lineNumber, *places.shape);
    return places.valorDocumento.empty() ? 0 : k.cents(places.valorDocumento).value_or(0);
}

// Resolves the item first, then reads the fields common to all kinds through `r` and those that
// depend on the payment kind through `k`.
std::optional<ReturnRow> safraDetail(LineContext& ctx) {
    const Reader r(ctx.file, ctx.line, ctx.lineNumber, safra::detail());
    const std::string itemKind = r.text({"tipo_item"});
    const std::string kind = r.raw({"tipo_pagamento"});
    const std::string status = r.raw({"status"});
    // 24 digits: its leading zeros go before the number is read; no number counts as 0.
    std::string keyText = r.text({"sequencial_item"});
    // "000000000000000000012345" becomes "12345". When all digits are zeros nothing significant is
    // found and the whole text is erased; the key is then 0 and the record is skipped below.
    const size_t significant = keyText.find_first_not_of('0');
    keyText.erase(0, significant == std::string::npos ? keyText.size() : significant);
    const int64_t key = strictWholeNumber(keyText).value_or(0);

    ReturnRow row;
    if (itemKind == "T") {
        if (key <= 0 || !ctx.lookup.transfer(key)) return std::nullopt;
        row.idModalidade = 0;
        row.tipo = "T";
    } else {
        // Kind A records and kind K records with status 11 are passed over before any database
        // look-up. So although 11 is in the rejection list, it never reaches that test for a K
        // title item.
        if (key <= 0 || (kind == "K" && status == "11") || kind == "A") return std::nullopt;
        const auto item = ctx.lookup.titleItem(key);
        if (!item) return std::nullopt;
        // A missing modality becomes 0, and the next line then stores the row as "X"; only a
        // positive modality keeps the record's own item kind, cut to one character.
        row.idModalidade = item->idModalidade.value_or(0);
        row.tipo = *row.idModalidade > 0 ? cut(itemKind, 1) : "X";
    }

    row.id = ctx.place;
    row.numeroPagamento = std::to_string(key);
    row.cgc = cut(r.text({"inscricao_favorecido"}), kTextWidth);
    row.numeroTitulo = cut(r.text({"numero_titulo"}), kTextWidth);
    row.fornecedor = cut(r.text({"nome_favorecido"}), kTextWidth);
    row.vencimento = r.date({"data_vencimento"}, DateForm::DayMonthYear6In20);
    row.tipoDocumento = 0;
    row.formaPagamento = 0;

    const SafraPlaces places = safraPlaces(kind);
    const Reader k(ctx.file, ctx.line, ctx.lineNumber, *places.shape);
    row.banco = k.number(places.banco);
    row.agencia = cut(k.text(places.agencia), kTextWidth);
    row.conta = k.number(places.conta);
    // An empty amount counts as 0; one that is no number is a malformed line.
    auto amount = [&](const FieldPart& p) -> int64_t {
        // The blank test has to come first, because the next line dereferences the result of
        // `cents` without checking it.
        if (p.empty() || k.text(p).empty()) return 0;
        return *k.cents(p);
    };
    row.valorDocumento = amount(places.valorDocumento);
    row.valorPagamento = amount(places.valorPagamento);
    if (places.account) {
        // Kinds C and L give bank/branch/account without a check digit or a name; kind K goes
        // through campoTotal below.
        row.campoTotal =
            cut(shown(row.banco) + "/" + row.agencia + "/" + shown(row.conta), kTotalWidth);
    } else if (places.name) {
        row.campoTotal = campoTotal(row, false);
    }

    const bool rejected = safraRejection(status);
    if (rejected) {
        row.ir[0] = status;
        row.ir[1] = r.text({"motivo"});
        // The reasons are packed as three-character codes: "012345678" fills ir[2] to ir[4] with
        // "012", "345" and "678". The length tests keep substr within the text and drop an
        // incomplete second or third code, so "01234" gives only "012". Anything past the ninth
        // character is left out.
        const std::string reasons = r.text({"motivos"});
        if (!reasons.empty()) row.ir[2] = reasons.substr(0, 3);
        if (reasons.size() >= 6) row.ir[3] = reasons.substr(3, 3);
        if (reasons.size() >= 9) row.ir[4] = reasons.substr(6, 3);
    } else {
        row.ir[0] = "00";
    }
    // Kind C has no place for the date, so its rows never get a situacao here, even when rejected;
    // their codes in row.ir still tell.
    if (!places.pagoEm.empty() && !k.absentDate(places.pagoEm)) {
        row.situacao = rejected ? "REJEITADO" : "OK";
        if (!rejected) row.pagamento = k.paidOn(places.pagoEm, DateForm::DayMonthYear6In20);
    }
    return row;
}

// Safra and Unibanco have no header digit to tell schedulings from payments, so both use this as
// their finish and always come out as payments to be processed.
void confirmsPayments(RunState& s) {
    s.flag = 0;
    s.caption = kConfirmacaoPagamentos;
    s.processa = true;
}

const LineProfile& safraProfile() {
    static const LineProfile p = [] {
        LineProfile p{"/*PRG# 7327*/", safra::kRecordLength, "19", "1", true, 422};
        p.isRemittance = safraRemittance;
        p.checkHeader = safraBank;
        p.detail = safraDetail;
        p.finish = confirmsPayments;
        // The trailer's record number is the file's record count; both its totals sum what the
        // details ask to pay. Its surcharge and deduction sums are of fields a return's details
        // no longer carry.
        p.trailer = &safra::trailer();
        p.trailerCount = {"sequencial"};
        p.trailerSums = {{"valor_total"}, {"valor_total_2"}};
        p.amountOf = safraAmount;
        p.sequence = {"sequencial"};
        return p;
    }();
    return p;
}

// --- Unibanco 500 ------------------------------------------------------------------------

// The remittance is 320 wide, its header "REMESSA" at 3.
bool unibancoRemittance(const std::string& first) {
    // Either sign is enough: a line of 320 characters, or the literal in its place on a line of
    // any other length. The length is counted in characters, not bytes.
    const layouts::FieldDef& f = layouts::unibanco320::header().field("literal_remessa");
    return utf8::length(first) == static_cast<size_t>(layouts::unibanco320::kRecordLength) ||
           at(first, f) == f.constant;
}

// The record's sub-kind decides which shape reads it and where its account, amounts and codes
// stand, so it is found first. A record with no known sub-kind, no numeric key or no open item is
// skipped.
std::optional<ReturnRow> unibancoDetail(LineContext& ctx) {
    const unibanco::Kind* kind = unibanco::kindOf(ctx.line);
    // Counted before any test, so skipped records use up a number too: if the first record is
    // skipped and the second is kept, the kept row gets id 2.
    ++ctx.state.looked;
    if (!kind) return std::nullopt;
    const Reader r(ctx.file, ctx.line, ctx.lineNumber, *kind->shape);
    const std::string key = r.text({"chave"});
    const auto value = strictWholeNumber(key);
    if (!value) return std::nullopt;
    const auto item = ctx.lookup.titleItem(*value);
    if (!item) return std::nullopt;

    ReturnRow row;
    row.id = ctx.state.looked;
    row.numeroPagamento = cut(key, kTextWidth);
    // The title number comes from the database item, not from the record as it does for the other
    // two banks.
    row.numeroTitulo = cut(item->numeroTitulo, kTextWidth);
    row.idModalidade = item->idModalidade;
    row.tipo = "D";
    row.tipoDocumento = 0;
    row.codigoBanco = 409;
    row.fornecedor = cut(r.text({"fornecedor"}), kTextWidth);
    // A bancoFixo other than 0 stands for the bank whatever the record says; 0 means the bank is
    // read from the record.
    row.banco = kind->bancoFixo ? std::optional<int64_t>(kind->bancoFixo) : r.number(kind->banco);
    row.agencia = cut(r.text(kind->agencia), kTextWidth);
    row.digitoAgencia = cut(r.text(kind->digitoAgencia), kTextWidth);
    row.conta = r.number(kind->conta);
    row.digitoConta = cut(r.text(kind->digitoConta), kTextWidth);
    row.valorDocumento = r.cents({"valor_documento"});
    row.valorPagamento = r.cents(kind->valorPagamento);
    const std::string code = r.raw({"codigo_processamento"});
    // Either of the sub-kind's two codes marks the record as processed. The result is always 0 or
    // 1, which the dereference further down relies on.
    row.processar = code == kind->processado[0] || code == kind->processado[1] ? 1 : 0;
    for (int c = 0; c < 5; ++c) row.ir[c] = r.text(kind->codes[c]);
    row.vencimento = r.date({"vencimento"}, kind->vencimento);

    switch (kind->total) {
        case unibanco::Total::AccountAndName:
            row.campoTotal = cut(shown(row.banco) + "/" + row.agencia + "/" + shown(row.conta) +
                                     "-" + row.digitoConta + "/" + row.fornecedor,
                                 kTotalWidth);
            break;
        case unibanco::Total::Account:
            row.campoTotal = campoTotal(row, true);
            break;
        case unibanco::Total::Name:
            row.campoTotal = campoTotal(row, false);
            break;
        // Only tax types 1 and 2 get a CAMPO_TOTAL; another type leaves it as it was.
        case unibanco::Total::Tax: {
            const std::string tax = r.raw({"tipo_tributo"});
            if (tax == "1" || tax == "2")
                row.campoTotal =
                    cut(shown(row.banco) + (tax == "1" ? "/DARF/" : "/GPS/") + row.fornecedor,
                        kTotalWidth);
            break;
        }
    }

    // Sub-kind 6 carries no date of its own beside the due date, so it always reaches the test.
    if (kind->pagoEmIsDue || !r.absentDate({"pago_em"})) {
        // A first occurrence code outweighs the processing code: a record with ir[0] filled is
        // rejected even when processar is 1. With ir[0] empty and processar 0, situacao stays
        // unset. Only the first of the five codes is tested.
        if (!row.ir[0].empty()) {
            row.situacao = "REJEITADO";
        } else if (*row.processar == 1) {
            row.situacao = "OK";
            // The paid-on date is the due date where the sub-kind has no other, and both are read
            // in the sub-kind's own date form.
            row.pagamento =
                r.paidOn(kind->pagoEmIsDue ? FieldPart{"vencimento"} : FieldPart{"pago_em"},
                         kind->vencimento);
        }
    }
    return row;
}

const LineProfile& unibancoProfile() {
    static const LineProfile p = [] {
        // The trailer closes the file; what its fields count is not known here, so only its place
        // is proved.
        LineProfile p{"/*PRG #7973*/", 500, "1239", "12", true, 409};
        p.isRemittance = unibancoRemittance;
        p.checkHeader = unibancoBank;
        p.detail = unibancoDetail;
        p.finish = confirmsPayments;
        return p;
    }();
    return p;
}

}  // namespace

// The entry points differ only in the profile they pass; a change to one bank's rules belongs in
// its callbacks.
void ProcessarRetornoBradesco(TF_Processar_Retorno** form) {
    runReturn(bradescoProfile(), form);
}
void ProcessarRetornoUnibanco(TF_Processar_Retorno** form) {
    runReturn(unibancoProfile(), form);
}
void ProcessarRetornoSafra(TF_Processar_Retorno** form) {
    runReturn(safraProfile(), form);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_processar_retorno_bradesco, zv::ProcessarRetornoBradesco)
ZV_EXPORT_JOB(ex_processar_retorno_unibanco, zv::ProcessarRetornoUnibanco)
ZV_EXPORT_JOB(ex_processar_retorno_safra, zv::ProcessarRetornoSafra)
