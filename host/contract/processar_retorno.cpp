/*
 * Sets up the form that processes a return file: its visible controls, a query with cached
 * updates, and a second query that finds a payment item.
 */
#include "include/zorvafin/processar_retorno.h"

namespace zv {

TF_Processar_Retorno::TF_Processar_Retorno(TComponent* AOwner, std::string databaseName)
    : THostForm(AOwner, std::move(databaseName)),
      Edit2(new TEdit(this)),
      Q_Retorno(newQuery("Q_Retorno")),
      Label8(new TLabel(this)),
      b_processa(new TSpeedButton(this)),
      Q_LocalizaPagamento(newQuery("Q_LocalizaPagamento")),
      updateRetorno_(std::make_unique<TUpdateSQL>()) {
    SetName("F_Processar_Retorno");
    Caption = "Processar Arquivo Retorno";

    Edit2->SetName("Edit2");
    Edit2->SetParent(this);

    updateRetorno_->Name = "UpdateSQL_Retorno";
    Q_Retorno->SetCachedUpdates(true);
    // Cached edits wait in memory until they are applied, and then go through this object, which
    // updateRetorno_ owns.
    Q_Retorno->SetUpdateObject(updateRetorno_.get());

    Label8->SetName("Label8");
    Label8->SetParent(this);
    Label8->Alignment = taCenter;
    Label8->Caption = "Confirmação de Agendamento";

    b_processa->SetName("b_processa");
    b_processa->SetParent(this);
    b_processa->Caption = "&Processa Retorno";
    // Starts disabled, and nothing in this constructor enables it.
    b_processa->Enabled = false;

    Q_LocalizaPagamento->SQL().Add("select sequencial_item_pagamento");
    Q_LocalizaPagamento->SQL().Add("  from zorva_fin.item_pagamento_eletronico");
    // The parameter needs a value before the query is opened.
    Q_LocalizaPagamento->SQL().Add(
        " where id_titulo_pagar_modalidade = :id_titulo_pagar_modalidade");
}

}  // namespace zv
