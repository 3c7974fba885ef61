/*
 * Describes seven kinds of CNAB 240 bank return, saying where each segment's fields lie and how
 * the occurrence codes decide a payment's outcome, and hands the description to runReturn. The
 * bank maps mostly start as copies of the generic ones and override some fields, so a change to a
 * generic map reaches the banks built on it. Profiles are constant and built once; what changes
 * during a run is kept in RunState, where the header, candidate and status hooks leave what the
 * finish hook needs to settle the mode and whether processing is enabled.
 */
#include "returns/cnab240_readers.h"

#include <iterator>

#include "core/exports.h"
#include "platform/rtl/utf8.h"
#include "returns/return_run.h"

namespace zv {

namespace {

using namespace retorno;
namespace cnab = layouts::cnab240;

// --- where the fields lie -----------------------------------------------------------------

SegmentMap genericA() {
    SegmentMap m;
    m.segment = 'A';
    m.shape = &cnab::segmentA();
    m.key = {"seu_numero"};
    m.fornecedor = {"nome_favorecido"};
    m.banco = {"banco_favorecido"};
    m.agencia = {"agencia_favorecido"};
    m.digitoAgencia = {"digito_agencia_favorecido"};
    m.conta = {"conta_favorecido"};
    m.digitoConta = {"digito_conta_favorecido"};
    // Both amounts come from what the bank really paid; documentAndPaidA replaces the first with
    // the amount sent.
    m.valorDocumento = m.valorPagamento = {"valor_real_pagamento"};
    m.vencimento = {"data_pagamento"};
    m.pagoEm = {"data_real_pagamento"};
    m.lotAmount = {"valor_pagamento"};  // the amount sent; the bank's return adds what it paid
    m.total = TotalShape::Account;
    return m;
}

SegmentMap genericJ() {
    SegmentMap m;
    m.segment = 'J';
    m.shape = &cnab::segmentJ();
    m.key = {"seu_numero"};
    m.fornecedor = {"nome_favorecido"};
    // The numbers are a start counted from 1 and a length: 1, 3 takes the first three characters
    // of the bar code.
    m.banco = {"codigo_barras", 1, 3};
    m.valorDocumento = m.valorPagamento = {"valor_pagamento"};
    m.vencimento = {"data_vencimento"};
    m.pagoEm = {"data_pagamento"};
    m.lotAmount = {"valor_pagamento"};
    m.total = TotalShape::Name;
    return m;
}

// Branch and account of a concessionaire's bank inside its bar code.
SegmentMap genericO() {
    SegmentMap m;
    m.segment = 'O';
    m.shape = &cnab::segmentO();
    m.key = {"seu_numero"};
    m.fornecedor = {"nome_concessionaria"};
    m.banco = {"codigo_barras", 1, 3};
    // The two parts are adjacent: characters 21 to 24 are the branch and 25 to 31 the account.
    m.agencia = {"codigo_barras", 21, 4};
    m.conta = {"codigo_barras", 25, 7};
    m.valorDocumento = m.valorPagamento = {"valor_pagamento"};
    m.vencimento = {"data_vencimento"};
    m.pagoEm = {"data_pagamento"};
    m.lotAmount = {"valor_pagamento"};
    m.total = TotalShape::AccountWhenBank;
    // The same number as realProfile's bank; itauO replaces it with Itaú's 341.
    m.accountBank = 356;
    return m;
}

// A segment of one amount and one date, the file's bank in its first positions.
SegmentMap oneAmountAndDate(char segment, const RecordShape& shape, const char* fornecedor,
                            TotalShape total) {
    SegmentMap m;
    m.segment = segment;
    // Only the address is kept, so the shape must outlive the map; a temporary passed here would
    // leave a dangling pointer.
    m.shape = &shape;
    m.key = {"seu_numero"};
    m.fornecedor = {fornecedor};
    m.banco = {"banco"};
    // One field plays three roles. A caller whose lot trailer sums something else has to change
    // lotAmount afterwards, as santanderI does.
    m.valorDocumento = m.valorPagamento = m.lotAmount = {"valor_pagamento"};
    m.vencimento = m.pagoEm = {"data_pagamento"};
    m.total = total;
    return m;
}

SegmentMap genericN() {
    return oneAmountAndDate('N', cnab::segmentN(), "nome_contribuinte", TotalShape::Account);
}

// Itaú and Santander: the document amount apart from the paid one.
SegmentMap documentAndPaidA() {
    // The paid amount stays the generic one: a payment sent for 100.00 and settled at 98.00 gives
    // 100.00 as document amount and 98.00 as paid.
    SegmentMap m = genericA();
    m.valorDocumento = {"valor_pagamento"};
    return m;
}

// Here the title's face amount is the document amount, while the paid amount and the lot sum still
// come from the payment field.
SegmentMap documentAndPaidJ() {
    SegmentMap m = genericJ();
    m.valorDocumento = {"valor_titulo"};
    return m;
}

SegmentMap itauO() {
    SegmentMap m = genericO();
    // Field names are looked up in the shape, so the shape and the names that differ in it have to
    // change together. The offsets for bank, branch and account stay those of the bar code.
    m.shape = &cnab::itauSegmentO();
    m.fornecedor = {"nome_contribuinte"};
    m.banco = {"linha_digitavel", 1, 3};
    m.agencia = {"linha_digitavel", 21, 4};
    m.conta = {"linha_digitavel", 25, 7};
    m.accountBank = 341;
    return m;
}

// Each tax form keeps its amounts and dates in places of its own, 14 digits wide: the document
// amount is the tax itself (the vehicle forms' revenue), the paid one the form's total.
SegmentMap itauNForm(const char* form) {
    SegmentMap m = genericN();
    m.shape = &cnab::itauSegmentNForm(form);
    // A std::string makes the comparisons below compare text; on the bare pointers they would
    // compare addresses.
    const std::string f = form;
    // Form "07" takes its document amount from the revenue field, form "05" from the payment
    // field.
    m.valorDocumento = {f == "07" || f == "08" ? "valor_receita" : "valor_pagamento"};
    // The lot amount is the form's total, fines and interest included, because that is the sum
    // itauTotals checks in a tax lot's trailer.
    m.valorPagamento = m.lotAmount = {"valor_total"};
    // The GPS has no due date: its payment date stands for both.
    m.vencimento = {f == "01" ? "data_pagamento" : "data_vencimento"};
    m.pagoEm = {"data_pagamento"};
    return m;
}

// Picks the map for one segment N line from the form code the line itself carries, so a single lot
// can mix forms.
const SegmentMap& itauNOf(const ReturnFile& file, const std::string& line, int64_t lineNumber) {
    // Built on the first call and then shared, which keeps the returned references valid. The
    // order must match that of codes below, since one index serves both arrays.
    static const SegmentMap forms[] = {itauNForm("01"), itauNForm("02"), itauNForm("03"),
                                       itauNForm("05"), itauNForm("07"), itauNForm("08")};
    static const char* const codes[] = {"01", "02", "03", "05", "07", "08"};
    // Offset 17 counts from 0, so these are columns 18 and 19, the ones the error message names.
    const std::string_view form = utf8::substr(line, 17, 2);
    for (size_t i = 0; i < std::size(codes); ++i)
        if (form == codes[i]) return forms[i];
    // A code such as "04" has no map, and reading its amounts through another form's would take
    // them from the wrong columns; the error gives the line and columns instead.
    throw EReturnFileError(file.where(lineNumber, 18, 19) + " (tributo): '" + std::string(form) +
                           "' não é um tributo do segmento N (01, 02, 03, 05, 07 ou 08).");
}

SegmentMap itauN() {
    SegmentMap m = genericN();
    m.shape = &cnab::itauSegmentN();
    // The fields set by genericN cannot fit every tax form, so itauNOf supplies the map once the
    // line is known.
    m.formOf = itauNOf;
    return m;
}

SegmentMap santanderI() {
    SegmentMap m =
        oneAmountAndDate('I', cnab::santanderSegmentI(), "nome_favorecido", TotalShape::Name);
    m.lotAmount = {};  // the face amount; the lot trailer sums the payment amounts
    return m;
}

SegmentMap santanderJ() {
    SegmentMap m = documentAndPaidJ();
    // The bank comes from the record's own first field here, not from the bar code as in the
    // generic J.
    m.banco = {"banco"};
    return m;
}

SegmentMap santanderO() {
    SegmentMap m = genericO();
    m.banco = {"banco"};
    // Emptied because the generic map would cut a branch and an account out of the bar code; the
    // total is then shaped by name alone.
    m.agencia = m.conta = {};
    m.total = TotalShape::Name;
    return m;
}

// HSBC: keys of 16, transfers keyed by them on J lines too; amounts in reais and cents.
SegmentMap hsbcA() {
    SegmentMap m = genericA();
    m.shape = &cnab::hsbcSegmentA();
    // One field is the key for ordinary payments and for transfers alike; on J lines the two lie
    // in different fields.
    m.key = m.transferKey = {"seu_numero"};
    m.digitoAgencia = {};
    // The amount is split into 11 digits of reais and 2 of cents: "0000000123456" gives
    // 00000001234 and 56, that is 1,234.56. The lot amount below takes the field whole.
    m.valorDocumento = m.valorPagamento = {"valor_pagamento", 1, 11};
    m.centavosDocumento = m.centavosPagamento = {"valor_pagamento", 12, 2};
    m.lotAmount = {"valor_pagamento"};
    m.vencimento = m.pagoEm = {"data_vencimento"};
    return m;
}

SegmentMap hsbcJ() {
    SegmentMap m = genericJ();
    m.shape = &cnab::hsbcSegmentJ();
    // The record's own number is kept apart as well, since a transfer on a J line is keyed from
    // the payee's name.
    m.numero = {"seu_numero"};
    m.banco = {"banco_favorecido"};
    // A transfer's key lies inside the payee's name, which is read whole as well.
    m.transferKey = {"nome_favorecido", 13, 16};
    // The bank pays, and answers with, the amount at 155; its lot trailer sums that field.
    m.valorDocumento = m.valorPagamento = {"valor_pagamento", 1, 11};
    m.centavosDocumento = m.centavosPagamento = {"valor_pagamento", 12, 2};
    m.lotAmount = {"valor_pagamento"};
    return m;
}

SegmentMap realA() {
    SegmentMap m = genericA();
    // Unlike the generic A, both amounts and the payment date come from the fields as sent, not
    // from the bank's "real" ones.
    m.valorDocumento = m.valorPagamento = {"valor_pagamento"};
    m.pagoEm = {"data_pagamento"};
    return m;
}

// Real's J asks for the amount to pay at 153, the one its lot trailer sums.
SegmentMap realJ() {
    return genericJ();
}

// --- mode, status and end rules -----------------------------------------------------------

Verdict genericStatus(RunState&, const Codes& c) {
    // Only the first code counts. "00" and "BD" are both Ok, and the second value, 0 or 1, tells
    // them apart.
    if (c.ir[0] == "00") return {Status::Ok, 0};
    if (c.ir[0] == "BD") return {Status::Ok, 1};
    return {Status::Rejected, 0};
}

Verdict realStatus(RunState&, const Codes& c) {
    // Accepts the same two codes as genericStatus but gives them one and the same verdict.
    return {c.ir[0] == "00" || c.ir[0] == "BD" ? Status::Ok : Status::Rejected};
}

void enableAtEnd(RunState& s) {
    // Set whatever the statuses were, so a file holding nothing but rejections is enabled too.
    s.processa = true;
}

void itauCandidate(RunState& s, const Codes& c) {
    // Flag and caption follow the latest candidate and may change from record to record;
    // sawPayment, once set, stays set, and itauFinish decides by it.
    if (c.any("00")) {
        s.flag = 0;
        s.caption = kConfirmacaoPagamentos;
        s.sawPayment = true;
    } else {
        s.flag = 1;
        s.caption = kConfirmacaoAgendamento;
    }
}

Verdict itauStatus(RunState& s, const Codes& c) {
    if (c.any("00") || c.any("BD")) return {Status::Ok};
    // Remembered for itauFinish: without it, a file with rejections and no payment would not be
    // enabled.
    s.rejectedScheduling = true;
    return {Status::Rejected};
}

void itauFinish(RunState& s) {
    s.flag = s.sawPayment ? 0 : 1;
    // A file with only "BD" records ends with flag 1 and processing off; one payment or one
    // rejection turns it on.
    s.processa = s.sawPayment || s.rejectedScheduling;
    s.caption = s.flag == 0 ? kConfirmacaoPagamentos : kConfirmacaoAgendamento;
}

void santanderCandidate(RunState& s, const Codes& c) {
    // Only takes note; flag and caption wait for santanderFinish, so the order of the records does
    // not matter.
    if (c.any("00")) s.sawPayment = true;
}

Verdict santanderStatus(RunState&, const Codes& c) {
    // "BD" alone is a rejection here, whereas Itaú accepts it.
    return {c.any("00") ? Status::Ok : Status::Rejected};
}

void santanderFinish(RunState& s) {
    s.flag = s.sawPayment ? 0 : 1;
    s.caption = s.sawPayment ? kConfirmacaoPagamentos : kConfirmacaoAgendamento;
    // Rejections do not enable processing, unlike in itauFinish: at least one "00" among the
    // candidates is needed.
    s.processa = s.sawPayment;
}

// The file header's 181/1: 1 for a remittance's consistency report.
void hsbcHeader(RunState& s, const ParsedRecord&, const ReturnFile& file) {
    // The first line is read again through HSBC's own header layout, which has the mode field; the
    // record passed in is ignored. Line index 0 is line number 1 in messages.
    const ParsedRecord header = cnab::hsbcReturnFileHeader().readInPlace(file.line(0), 1);
    const FieldPart mode{"consistencia"};
    const std::string digit = mode.text(header);
    // Exactly one ASCII digit is required before the subtraction below, which would turn a blank
    // or a letter into a meaningless flag.
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') {
        const int at = mode.first(header.shape());
        throw EReturnFileError(file.where(1, at, at) + " (" + mode.field + "): '" + digit +
                               "' não é um dígito.");
    }
    s.flag = digit[0] - '0';
    // Digits other than 1 are accepted and treated as a payment return.
    s.caption = s.flag == 1 ? kConsistenciaArquivo : kConfirmacaoPagamentos;
}

Verdict hsbcStatus(RunState& s, const Codes& c) {
    // Depends on the flag hsbcHeader took from the file header, so the header must be read before
    // any status is asked for. In a consistency report "BD" is the good answer; in a payment
    // return it is a rejection and only "00" passes.
    if (s.flag == 1) {
        if (c.ir[0] == "BD") return {Status::Ok};
        s.rejectedScheduling = true;
        return {Status::Rejected};
    }
    return {c.ir[0] == "00" ? Status::Ok : Status::Rejected};
}

void hsbcFinish(RunState& s) {
    // Off in one case only: a consistency report in which nothing was rejected. A payment return
    // is enabled whatever its statuses.
    s.processa = !(s.flag == 1 && !s.rejectedScheduling);
}

// --- the profiles -------------------------------------------------------------------------

// The lot's sum of amounts at 24-41 of its trailer.
std::vector<LotTotal> febrabanTotal() {
    // The 0 stands where a segment letter would go, so this entry is not tied to one segment;
    // Itaú's list adds entries for N and O.
    return {{0, &cnab::lotTrailer(), {{"somatorio_valores"}}}};
}

// Itaú's tax and bill lots repeat the sum in a second field of their own trailer forms.
std::vector<LotTotal> itauTotals() {
    // A tax lot's principal sum (24-37) leaves out the fines and interest its details add.
    return {{'N', &cnab::itauLotTrailerTax(), {{"valor_total"}}},
            {'O', &cnab::itauLotTrailerBill(), {{"valor_total"}, {"valor_pagamento"}}},
            {0, &cnab::itauLotTrailer(), {{"valor_total"}}}};
}

// Shared by three returns that differ in key form, bank number and J52 rule. No hook here changes
// the mode, so flag and caption stay at their starting values. Designated initialisers must keep
// the order of ReturnProfile's fields.
ReturnProfile genericProfile(KeyForm key, int bank, J52Rule j52) {
    return {.programTag = "/*PRG #8027*/",
            .key = key,
            .segments = {genericA(), genericJ(), genericO(), genericN()},
            .bank = bank,
            .j52 = j52,
            .startFlag = 0,
            .startCaption = kConfirmacaoPagamentos,
            .status = genericStatus,
            .finish = enableAtEnd,
            .lotTotals = febrabanTotal()};
}

const ReturnProfile& cnab240Profile() {
    // A function-local static is built on first use, once even with several threads, and lives on
    // for the reference returned.
    static const ReturnProfile p = genericProfile(KeyForm::Digits, 0, J52Rule::Marker);
    return p;
}

const ReturnProfile& brasilProfile() {
    static const ReturnProfile p = genericProfile(KeyForm::Digits, 1, J52Rule::Marker);
    return p;
}

const ReturnProfile& bradescoCnab240Profile() {
    static const ReturnProfile p = genericProfile(KeyForm::DigitsOrZero, 237, J52Rule::Code);
    return p;
}

const ReturnProfile& itauProfile() {
    // No starting caption is needed, because itauFinish sets flag and caption even when the file
    // had no candidate.
    static const ReturnProfile p{
        .programTag = "/*PRG# 7327*/",
        .key = KeyForm::Trimmed,
        .segments = {documentAndPaidA(), documentAndPaidJ(), itauO(), itauN()},
        .bank = 341,
        .j52 = J52Rule::ReadEach,
        .startFlag = 1,
        .candidate = itauCandidate,
        .status = itauStatus,
        .finish = itauFinish,
        .lotTotals = itauTotals()};
    return p;
}

const ReturnProfile& santanderProfile() {
    static const ReturnProfile p{
        .programTag = "",
        .key = KeyForm::Digits,
        .segments = {documentAndPaidA(), santanderI(), santanderJ(), santanderO(), genericN()},
        .bank = 33,
        .startFlag = 1,
        .candidate = santanderCandidate,
        .status = santanderStatus,
        .finish = santanderFinish,
        .lotTotals = febrabanTotal()};
    return p;
}

const ReturnProfile& hsbcProfile() {
    // There is no candidate hook or starting flag, since the mode comes from the file header. One
    // code per record is enough, as hsbcStatus looks only at the first.
    static const ReturnProfile p{
        .programTag = "/*PRG# 7328*/",
        .key = KeyForm::Trimmed,
        .segments = {hsbcA(), hsbcJ()},
        .bank = 399,
        .codeCount = 1,
        .lotKind = true,
        .readHeader = hsbcHeader,
        .status = hsbcStatus,
        .finish = hsbcFinish,
        .lotTotals = {{0, &cnab::hsbcLotTrailer(), {{"somatorio_valores"}}}}};
    return p;
}

const ReturnProfile& realProfile() {
    // Mode and end rule are those of genericProfile; the A map, the status rule, the key form and
    // the J52 rule differ.
    static const ReturnProfile p{.programTag = "/*PRG #7967*/",
                                 .key = KeyForm::Trimmed,
                                 .segments = {realA(), realJ(), genericO(), genericN()},
                                 .bank = 356,
                                 .j52 = J52Rule::ReadEach,
                                 .startFlag = 0,
                                 .startCaption = kConfirmacaoPagamentos,
                                 .status = realStatus,
                                 .finish = enableAtEnd,
                                 .lotTotals = febrabanTotal()};
    return p;
}

}  // namespace

// Like the entry points after it, only pairs a profile with the shared run and passes the form
// pointer on untouched.
void ProcessarRetornoCNAB240(TF_Processar_Retorno** form) {
    runReturn(cnab240Profile(), form);
}
void ProcessarRetornoBrasil(TF_Processar_Retorno** form) {
    runReturn(brasilProfile(), form);
}
void ProcessarRetornoBradescoCNAB240(TF_Processar_Retorno** form) {
    runReturn(bradescoCnab240Profile(), form);
}
void ProcessarRetornoItau(TF_Processar_Retorno** form) {
    runReturn(itauProfile(), form);
}
void ProcessarRetornoSantander(TF_Processar_Retorno** form) {
    runReturn(santanderProfile(), form);
}
void ProcessarRetornoHSBC(TF_Processar_Retorno** form) {
    runReturn(hsbcProfile(), form);
}
void ProcessarRetornoREAL(TF_Processar_Retorno** form) {
    runReturn(realProfile(), form);
}

}  // namespace zv

// The exported names are written out apart from the function names, so a C++ function can be
// renamed without changing what callers look up.
ZV_EXPORT_JOB(ex_processar_retorno_cnab240, zv::ProcessarRetornoCNAB240)
ZV_EXPORT_JOB(ex_processar_retorno_brasil, zv::ProcessarRetornoBrasil)
ZV_EXPORT_JOB(ex_processar_retorno_bradescocnab240, zv::ProcessarRetornoBradescoCNAB240)
ZV_EXPORT_JOB(ex_processar_retorno_itau, zv::ProcessarRetornoItau)
ZV_EXPORT_JOB(ex_processar_retorno_santander, zv::ProcessarRetornoSantander)
ZV_EXPORT_JOB(ex_processar_retorno_hsbc, zv::ProcessarRetornoHSBC)
ZV_EXPORT_JOB(ex_processar_retorno_real, zv::ProcessarRetornoREAL)
