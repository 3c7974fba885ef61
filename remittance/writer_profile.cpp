/*
 * Keeps one constant row of options for each remittance writer and finds a row by the suffix of
 * its export. The rows live in static storage, so the pointer a lookup returns stays valid for the
 * whole run and is not the caller's to free. A writer's differences from the others are data here,
 * read by whoever holds the row.
 */
#include "remittance/writer_profile.h"

namespace zv::remessa {

namespace {

using enum TaxNumberCheck;
using enum ExistingFile;
using enum CancelNotice;
using enum LogAtStart;
using enum LotFilter;
using enum EmptyFileQuery;

// Shared by the rows except "santander", which has ".TXT" and a closing text without the space
// before the exclamation mark.
constexpr const char* kRem = ".REM";
constexpr const char* kDone = " gerado !";

// Values are matched to WriterProfile's fields by position. The enum classes stop a swap between
// options at compile time, but two neighbouring texts exchanged would still compile.
const WriterProfile kProfiles[] = {
    {"bradesco", "GeraPagamentoEletronicoBradesco", "/*PRG #7326*/", WhenConfigured, AskOnce, kRem,
     kDone, PlainMessage, Keep, None, true, EndAfterValidation},
    {"bradesco_v2", "GeraPagamentoEletronicoBradescoV2", "/*PRG #7326*/", WhenConfigured, AskOnce,
     kRem, kDone, InfoBox, Keep, None, true, EndAfterValidation},
    {"safra", "GeraPagamentoEletronicoSafra", "/*PRG #7326*/", WhenConfigured, AskOnce, kRem, kDone,
     InfoBox, Keep, None, true, EndAfterValidation},
    {"brasil", "GeraPagamentoEletronicoBrasil", "/*PRG #7863*/", Never, AskUntilFree, kRem, kDone,
     InfoBox, Keep, ModalityFirst, false, WriteFile},
    {"citibank", "GeraPagamentoEletronicoCitiBank", "/*PRG #7977*/", WhenConfigured, AskUntilFree,
     kRem, kDone, InfoBox, Keep, None, true, EndBeforeWriting},
    {"hsbc", "GeraPagamentoEletronicoHSBC", "/*PRG #7325*/", WhenConfigured, AskOnce, kRem, kDone,
     InfoBox, Keep, FinalidadeFirst, true, WriteFile},
    {"itau", "GeraPagamentoEletronicoItau", "/*PRG #7990*/", WhenConfigured, AskUntilFree, kRem,
     kDone, InfoBox, Keep, FinalidadeFirst, true, WriteFile},
    {"real", "GeraPagamentoEletronicoReal", "/*PRG #7863*/", WhenConfigured, AskUntilFree, kRem,
     kDone, InfoBox, Empty, FinalidadeFirst, true, WriteFile},
    {"unibanco", "GeraPagamentoEletronicoUnibanco", "/*PRG #7968*/", WhenConfigured, AskUntilFree,
     kRem, kDone, InfoBox, Empty, None, true, EndBeforeWriting},
    {"santander", "GeraPagamentoEletronicoSantander", "/*PRG #7990*/", WhenConfigured, AskUntilFree,
     ".TXT", " gerado!", InfoBox, Keep, FinalidadeFirst, true, WriteFile},
    {"bradescocnab240", "GeraPagamentoEletronicoBradescoCNAB240", "/*PRG #7863*/", Never,
     AskUntilFree, kRem, kDone, InfoBox, Keep, ModalityFirst, false, WriteFile},
    {"cnab240", "GeraPagamentoEletronicoCNAB240", "/*PRG #7863*/", Never, AskUntilFree, kRem, kDone,
     InfoBox, Keep, ModalityFirst, false, WriteFile},
};

}  // namespace

// The match is exact and case-sensitive, so "bradesco" does not find "bradesco_v2".
const WriterProfile* writerProfile(std::string_view suffix) {
    // Bound by reference: the address returned must be the table row's, not that of a loop copy.
    for (const auto& p : kProfiles)
        if (p.exportSuffix == suffix) return &p;
    return nullptr;
}

}  // namespace zv::remessa
