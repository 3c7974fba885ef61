#pragma once
// The options each remittance writer takes at the run's variation points, one row per writer.

#include <string>
#include <string_view>

namespace zv::remessa {

enum class TaxNumberCheck { WhenConfigured, Never };                            // V1
enum class ExistingFile { AskUntilFree, AskOnce };                              // V2
enum class CancelNotice { InfoBox, PlainMessage };                              // V3
enum class LogAtStart { Empty, Keep };                                          // V4
enum class LotFilter { None, ModalityFirst, FinalidadeFirst };                  // V5
enum class EmptyFileQuery { EndAfterValidation, EndBeforeWriting, WriteFile };  // V7

struct WriterProfile {
    std::string_view exportSuffix;  // after "ex_gera_pagamento_eletronico_"
    std::string_view writerName;    // GeraPagamentoEletronico...
    std::string_view programTag;    // "/*PRG #nnnn*/" in every SQL text of the writer
    TaxNumberCheck taxNumbers;
    ExistingFile existingFile;    // a chosen name is tested again under either option
    std::string_view extension;   // ".REM" / ".TXT"
    std::string_view doneSuffix;  // final message: "Arquivo " + path + doneSuffix
    CancelNotice cancelNotice;
    LogAtStart logAtStart;
    LotFilter lots;
    bool keepsRunTotals;
    EmptyFileQuery emptyFileQuery;
};

// nullptr when no writer has the suffix.
const WriterProfile* writerProfile(std::string_view exportSuffix);

}  // namespace zv::remessa
