#pragma once
// The host's duplicata windows, handed to the two duplicata printers.

#include <memory>
#include <string>

#include "include/zorvafin/host_form.h"
#include "include/zorvafin/rdprint.h"
#include "platform/rtl/extenso.h"
#include "platform/rtl/output_file.h"

namespace zv {

// Graulmon: duplicatas of the selected invoices written to a text file for the printer port.
class TF_Duplicata_Graulmon : public THostForm {
  public:
    explicit TF_Duplicata_Graulmon(TComponent* AOwner = nullptr,
                                   std::string databaseName = "Data_Base");
    ~TF_Duplicata_Graulmon() override = default;

    TQuery* Q_Romaneio;     // positioned on the current shipment list: SEQUENCIAL_ROMANEIO
    TExtenso* Extenso1;     // the amount in words
    TQuery* Q_Duplicata;    // the worker rebuilds its statement from SQLBase and opens it
    TQuery* Q_Quantidade;   // parameter SEQUENCIAL_ROMANEIO: column QUANTIDADE
    TQuery* Q_Alternativa;  // its SQL text is the alternative base statement
    std::string Extenso;    // the amount in words and its three printed lines
    std::string Linha1;
    std::string Linha2;
    std::string Linha3;
    std::string SQLBase;  // the base statement of Q_Duplicata
    // The text file the duplicatas are written to, while the worker writes it: through the
    // output file, so that it is under its name only when whole.
    std::unique_ptr<OutputFile> Arquivo;

  private:
    std::unique_ptr<TExtenso> extenso_;
};

// Fernolda: duplicatas of the selected titles printed through the text-mode printer.
class TF_Duplicata_Fernolda : public THostForm {
  public:
    explicit TF_Duplicata_Fernolda(TComponent* AOwner = nullptr,
                                   std::string databaseName = "Data_Base");
    ~TF_Duplicata_Fernolda() override = default;

    TExtenso* Extenso1;
    TQuery* Q_Titulo;  // the worker replaces its statement and opens it
    TRDprint* RDprint1;
    TQuery* Q_Observacao;  // the worker replaces its statement
    std::string Extenso;
    std::string Linha1;
    std::string Linha2;
    std::string Linha3;
    // Kept by the window between calls: the special conditions are asked once per window.
    std::string CondicoesEspeciais;
    bool CondicoesPerguntadas = false;

  private:
    std::unique_ptr<TExtenso> extenso_;
    std::unique_ptr<TRDprint> rdprint_;
};

}  // namespace zv
