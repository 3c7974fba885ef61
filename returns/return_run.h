#pragma once
// The run every CNAB 240 return reader shares: read the file once, refuse a remittance, read the
// items of the file's keys ahead, walk the lot headers and detail segments, look each item up,
// build the rows of the whole file, and only then fill the host's work dataset. A reader is a
// profile: where its fields lie and its rules.

#include <optional>
#include <string>
#include <vector>

#include "layouts/cnab240_shapes.h"
#include "returns/return_file.h"
#include "returns/return_row.h"

namespace zv {
class TF_Processar_Retorno;
}

namespace zv::retorno {

inline constexpr const char* kConfirmacaoPagamentos = "Confirmação de Pagamentos";
inline constexpr const char* kConfirmacaoAgendamento = "Confirmação de Agendamento";
inline constexpr const char* kConsistenciaArquivo = "Consistência de Arquivo";
inline constexpr const char* kArquivoRemessa =
    "Atenção! Não pode ser processado no Retorno um arquivo de Remessa!";

// How the key field becomes the looked-up number and the NUMERO_PAGAMENTO shown.
enum class KeyForm {
    Digits,        // its digits; shown with their leading zeros
    DigitsOrZero,  // its digits, 0 when there are none; shown as the number
    Trimmed,       // the trimmed text must be a number; shown as trimmed
};

enum class TotalShape {
    Account,          // BANCO/AGENCIA-DIGITO_AGENCIA/CONTA_CORRENTE-DIGITO_CONTA_CORRENTE
    Name,             // BANCO/FORNECEDOR
    AccountWhenBank,  // account fields and shape only for the bank `accountBank`, else name
};

// Where one segment's fields lie; an empty part leaves its column empty.
struct SegmentMap {
    char segment = 0;
    const RecordShape* shape = nullptr;
    // A segment of several forms: the map of this line's form (a malformed line when none).
    const SegmentMap& (*formOf)(const ReturnFile&, const std::string& line,
                                int64_t lineNumber) = nullptr;
    FieldPart key;
    FieldPart numero;       // NUMERO_PAGAMENTO when it is not the key field
    FieldPart transferKey;  // the key on lines of a transfer lot
    FieldPart fornecedor, banco, agencia, digitoAgencia, conta, digitoConta;
    FieldPart valorDocumento, valorPagamento;
    // Split amounts: the parts above are the whole reais, these the two-digit cents.
    FieldPart centavosDocumento, centavosPagamento;
    FieldPart vencimento, pagoEm;
    // The amount the lot trailer sums for this segment; empty: the segment does not carry it,
    // and the total of a lot that holds it is not checked.
    FieldPart lotAmount;
    TotalShape total = TotalShape::Account;
    int accountBank = 0;
};

// A lot trailer form that carries the sum of its lot's amounts, in one field or more.
struct LotTotal {
    char segment = 0;  // the form of the lots that hold this segment; 0: of every other lot
    const RecordShape* trailer = nullptr;
    std::vector<FieldPart> sums;
};

// The bank's occurrence codes of a record, blanks removed.
struct Codes {
    std::string ir[5];
    bool any(const char* code) const;
};

enum class Status { Ok, Rejected };
struct Verdict {
    Status status;
    std::optional<int> agendamento{};
};

// What the rules decide for the host as the run goes.
struct RunState {
    int flag = 0;             // ConfirmacaoAgendamento
    std::string caption;      // Label8; empty leaves it
    bool sawPayment = false;  // a candidate had a code "00"
    bool rejectedScheduling = false;
    bool processa = false;  // b_processa at the end
    int64_t looked = 0;     // look-ups made, found or not
};

// Which segment J lines are the optional J-52 complement, passed over without a look-up.
enum class J52Rule {
    Marker,    // 15/1 blank and "52" at 18/2
    Code,      // "52" at 18/2, whatever stands at 15/1
    ReadEach,  // none: every J line is looked up
};

struct ReturnProfile {
    const char* programTag;  // opens the look-up statements (may be empty)
    KeyForm key;
    std::vector<SegmentMap> segments;
    int bank = 0;  // the bank whose files the reader reads (1/3 of the file header); 0 any
    J52Rule j52 = J52Rule::Marker;
    int startFlag = -1;  // set before the file header is looked at; -1 leaves the flag
    const char* startCaption = nullptr;
    int codeCount = 5;  // how many of IR1..IR5 the layout carries
    bool lotKind =
        false;  // the lot header's service type gives TIPO ("50": transfers) and TIPO_DOCUMENTO
    void (*readHeader)(RunState&, const ParsedRecord& header, const ReturnFile&) = nullptr;
    void (*candidate)(RunState&, const Codes&) = nullptr;  // before each candidate's look-up
    Verdict (*status)(RunState&, const Codes&) = nullptr;
    void (*finish)(RunState&) = nullptr;
    std::vector<LotTotal> lotTotals{};  // empty: the lot trailers carry no total
};

// A header whose bank (`found`, at `first` of line 1, three positions) is not the reader's.
[[noreturn]] void refuseBank(const ReturnFile& file, int first, const std::string& found, int bank);

// One reader's run on the host's return form (the address of the host's variable).
void runReturn(const ReturnProfile& profile, TF_Processar_Retorno** form);

class ItemLookup;

// A detail line of a file with one record per line, as the reader's rules see it.
struct LineContext {
    const ReturnFile& file;
    const std::string& line;
    int64_t lineNumber;
    int64_t place;  // the record's place after the header
    RunState& state;
    ItemLookup& lookup;
    TF_Processar_Retorno& form;
};

// A file of one record per line, its record type at position 1 (the 500- and 400-position
// returns): header "0" first, then the reader's records, proved as they are read.
struct LineProfile {
    const char* programTag;
    int recordLength;
    const char* bodyTypes;    // record types allowed after the header
    const char* detailTypes;  // the ones the reader reads; the others are passed over
    bool trailerEnds;         // the "9" is the last line: a line after it, or none, is malformed
    int bank = 0;             // the bank whose files the reader reads
    const RecordShape* header = nullptr;
    // A remittance offered as a return, told from the first line before its length is proved.
    bool (*isRemittance)(const std::string& first) = nullptr;
    // Another bank's file, told from its header's marks just after: refused by the reader.
    void (*checkHeader)(const ReturnFile&, const std::string& first) = nullptr;
    void (*readHeader)(RunState&, const ParsedRecord& header, const ReturnFile&) = nullptr;
    // The row of a detail line, or nothing when its item is not looked up or not found.
    std::optional<ReturnRow> (*detail)(LineContext&) = nullptr;
    void (*finish)(RunState&) = nullptr;
    // The trailer's shape, its field counting every record of the file (header and trailer
    // included; empty: not checked) and the fields that sum `amountOf` over the detail lines.
    const RecordShape* trailer = nullptr;
    FieldPart trailerCount{};
    std::vector<FieldPart> trailerSums{};
    int64_t (*amountOf)(const ReturnFile&, const std::string& line, int64_t lineNumber) = nullptr;
    // Where every record of the file carries its own number, its line's place in the file, as
    // the trailer's shape declares it (empty: the records carry none).
    FieldPart sequence{};
};

void runReturn(const LineProfile& profile, TF_Processar_Retorno** form);

}  // namespace zv::retorno
