/*
 * Sets up two forms on THostForm, each with its own queries made by newQuery and its helper
 * objects held by unique_ptr.
 */
#include "include/zorvafin/duplicata_forms.h"

namespace zv {

TF_Duplicata_Graulmon::TF_Duplicata_Graulmon(TComponent* AOwner, std::string databaseName)
    : THostForm(AOwner, std::move(databaseName)),
      Q_Romaneio(newQuery("Q_Romaneio")),
      Extenso1(nullptr),
      Q_Duplicata(newQuery("Q_Duplicata")),
      Q_Quantidade(newQuery("Q_Quantidade")),
      Q_Alternativa(newQuery("Q_Alternativa")),
      extenso_(std::make_unique<TExtenso>()) {
    SetName("F_Duplicata_Graulmon");
    // Extenso1 borrows what extenso_ owns, so it must not be deleted and would dangle if extenso_
    // were reset.
    Extenso1 = extenso_.get();
}

TF_Duplicata_Fernolda::TF_Duplicata_Fernolda(TComponent* AOwner, std::string databaseName)
    : THostForm(AOwner, std::move(databaseName)),
      Extenso1(nullptr),
      Q_Titulo(newQuery("Q_Titulo")),
      RDprint1(nullptr),
      Q_Observacao(newQuery("Q_Observacao")),
      extenso_(std::make_unique<TExtenso>()),
      rdprint_(std::make_unique<TRDprint>()) {
    SetName("F_Duplicata_Fernolda");
    Extenso1 = extenso_.get();
    RDprint1 = rdprint_.get();
}

}  // namespace zv
