/*
 * Sets up two forms on THostForm: one holds the queries, the other a file dialog and two checker
 * objects.
 */
#include "include/zorvafin/enviar_pagamento_banco.h"

namespace zv {

TF_Enviar_Pagamento_Banco::TF_Enviar_Pagamento_Banco(TComponent* AOwner, std::string databaseName)
    : THostForm(AOwner, std::move(databaseName)),
      Q_Pagamento(newQuery("Q_Pagamento")),
      Q_Parametro(newQuery("Q_Parametro")),
      Q_Arquivo(newQuery("Q_Arquivo")),
      Q_Remessa(newQuery("Q_Remessa")),
      Q_Lote(newQuery("Q_Lote")) {
    SetName("F_Enviar_Pagamento_Banco");
}

TF_Enviar_Pagamento_Banco_Senha::TF_Enviar_Pagamento_Banco_Senha(TComponent* AOwner,
                                                                 std::string databaseName)
    : THostForm(AOwner, std::move(databaseName)),
      OpenDialog1(new TOpenDialog(this)),
      checkCGC_(std::make_unique<TCheckCGC>()),
      checkCPF_(std::make_unique<TCheckCPF>()) {
    SetName("F_Enviar_Pagamento_Banco_Senha");
    // The form, passed as owner, frees the dialog, so no delete belongs here.
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->DefaultExt = "REM";
    // These two plain pointers borrow from the unique_ptr members and stay valid just as long as
    // those do.
    CheckCGC1 = checkCGC_.get();
    CheckCPF1 = checkCPF_.get();
}

}  // namespace zv
