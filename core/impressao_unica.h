#pragma once
// The one print-once step of every job that marks what it printed (cheques, boletos,
// duplicatas): before a sheet goes to the printer its documents are committed as being printed,
// and once the printer took it their own marking and the removal of that record are one
// transaction. A job killed in between leaves the record behind; the next job of its kind names
// those documents and asks whether they came out, and never prints them again unasked.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"

namespace zv {

class DatabaseRunLock;

// One document of a sheet as the operator knows it and as its marking needs it.
struct TDocumentoEmImpressao {
    std::int64_t Chave = 0;  // the bank movement or the receivable title
    std::string Numero;      // what the marking writes: the cheque's or the boleto's number
    std::string Nominal;     // the payee the marking writes
    Currency Valor;
    std::string Descricao;  // "cheque 1001, Papelaria Central Ltda, 2.000,00"
};

class TImpressaoUnica {
  public:
    // The documents' own marking as printed, run inside the step's transaction.
    using Marcacao = std::function<void(const std::vector<TDocumentoEmImpressao>&)>;
    // Whether the database already marks the document of this key as printed.
    using JaImpresso = std::function<bool(std::int64_t)>;

    // `tipo` is the kind as recorded ("CHEQUE"), `plural` as the operator reads it ("cheques").
    TImpressaoUnica(std::string tipo, std::string plural, Marcacao marca,
                    JaImpresso jaImpresso = {});
    ~TImpressaoUnica();
    TImpressaoUnica(const TImpressaoUnica&) = delete;
    TImpressaoUnica& operator=(const TImpressaoUnica&) = delete;

    // Starts the job: refused while another job of the kind is printing; then, for what a killed
    // job left, the question. Yes: those documents are marked printed now; no: they print again;
    // cancel (what a script that was not told answers): raises naming them and nothing prints.
    // Answers the documents marked printed by the answer, which the caller leaves out of its run.
    std::vector<TDocumentoEmImpressao> inicia();

    // Before anything of the run prints: those of `documentos` the database already marks as
    // printed are named and the operator asked whether to print them again. Yes: they print; no:
    // they are left out; cancel (what a script that was not told answers): raises naming them
    // and nothing prints. Answers the keys the caller leaves out of its run.
    std::set<std::int64_t> confirmaReimpressao(
        const std::vector<TDocumentoEmImpressao>& documentos);

    // Committed before the sheet goes out: raises, printing nothing, when it cannot be recorded.
    void emImpressao(const std::vector<TDocumentoEmImpressao>& documentos);
    // After the printer took the sheet: the marking and the record's removal in one transaction. A
    // failure leaves the record, so that the next job asks.
    void impresso(const std::vector<TDocumentoEmImpressao>& documentos);
    // The printer refused the sheet: nothing of it went out and the record goes.
    void naoImpresso(const std::vector<TDocumentoEmImpressao>& documentos);

    // A sheet through the three steps: `entrega` hands it to the printer.
    void imprimeFolha(const std::vector<TDocumentoEmImpressao>& documentos,
                      const std::function<void()>& entrega);

    // The documents of the kind recorded as being printed, oldest first.
    std::vector<TDocumentoEmImpressao> pendentes() const;

  private:
    std::string tipo_;
    std::string plural_;
    Marcacao marca_;
    JaImpresso jaImpresso_;
    std::unique_ptr<DatabaseRunLock> lock_;
};

}  // namespace zv
