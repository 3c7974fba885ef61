#pragma once
// The host's return window, handed to the return-file readers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "include/zorvafin/host_form.h"
#include "platform/db/update_sql.h"
#include "platform/ui/controls.h"

namespace zv {

// The columns of Q_Retorno in their order: the host's statement makes them, a reader fills them
// by these names.
inline constexpr const char* kReturnColumns[] = {"ID",
                                                 "SITUACAO",
                                                 "CGC",
                                                 "FORNECEDOR",
                                                 "BANCO",
                                                 "AGENCIA",
                                                 "DIGITO_AGENCIA",
                                                 "CONTA_CORRENTE",
                                                 "DIGITO_CONTA_CORRENTE",
                                                 "CAMPO_TOTAL",
                                                 "NUMERO_PAGAMENTO",
                                                 "VALOR_DOCUMENTO",
                                                 "VALOR_PAGAMENTO",
                                                 "TIPO_DOCUMENTO",
                                                 "FORMA_PAGAMENTO",
                                                 "DATA_VENCIMENTO",
                                                 "DATA_PAGAMENTO",
                                                 "IR1",
                                                 "IR2",
                                                 "IR3",
                                                 "IR4",
                                                 "IR5",
                                                 "NUMERO_TITULO",
                                                 "TIPO",
                                                 "CODIGO_BANCO",
                                                 "ID_TITULO_PAGAR_MODALIDADE",
                                                 "PROCESSAR",
                                                 "AGENDAMENTO"};

// A record of the file that the work set does not settle as it stands, by its line and key.
struct ReturnNote {
    enum class Kind {
        NotFound,       // no open item has its key (none, or one already returned)
        OtherBank,      // its item was sent by a batch to another bank
        OtherBatch,     // its item is of another batch than the file's first
        AmountDiffers,  // paid, at an amount other than its item's amount to pay
        Repeated,       // its item's row came earlier in the file: kept, counted once
    };
    Kind kind;
    int64_t line;                        // 1-based
    std::string key;                     // the record's key as it was looked up
    int64_t rowId = 0;                   // its row's ID, 0 when it has none
    std::optional<int64_t> paidCents;    // what the record says was paid
    std::optional<int64_t> itemCents;    // the item's amount to pay
    int64_t earlierLine = 0;             // Repeated: the line of the first record of the item
    std::optional<int64_t> batch, bank;  // OtherBank, OtherBatch: the item's
};

// What a reader tells of its file beyond the work set.
struct ReturnAccount {
    int64_t records = 0;  // the file's records, as the reader read them
    std::vector<ReturnNote> notes;
};

class TF_Processar_Retorno : public THostForm {
  public:
    explicit TF_Processar_Retorno(TComponent* AOwner = nullptr,
                                  std::string databaseName = "Data_Base");
    ~TF_Processar_Retorno() override { Q_Retorno->SetUpdateObject(nullptr); }

    TEdit* Edit2;  // the full path of the return file
    // The work dataset: cached updates through an update object without statements, so its rows
    // never reach the database. Its statement is the host's.
    TQuery* Q_Retorno;
    TLabel* Label8;            // the file's mode
    TSpeedButton* b_processa;  // disabled until a reader enables it
    // Parameter id_titulo_pagar_modalidade: the item of a modality.
    TQuery* Q_LocalizaPagamento;
    // 1: the file confirms schedulings; 0: it confirms payments.
    int ConfirmacaoAgendamento = 0;
    // Filled by the reader's run, emptied at its start.
    ReturnAccount Conta;

  private:
    std::unique_ptr<TUpdateSQL> updateRetorno_;
};

}  // namespace zv
