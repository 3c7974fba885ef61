#pragma once
// The payment-date prompt and the payment receipts of the selected titles, in the layout the
// configuration names.

#include <memory>
#include <string>
#include <vector>

#include "forms/base_forms.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/rtl/extenso.h"
#include "platform/ui/controls.h"

namespace zv {

class TQuickRep;
class TQRBand;

enum class LayoutRecibo { A, B, C, D, E, F };

// The layout of configuration IMPRIME_RECIBO_PAGAR: "LAYOUT_B" ... "LAYOUT_F", else A.
LayoutRecibo layoutRecibo(const std::string& valor);
// Layouts C and D ask for the payment date.
bool pedeDataPagamento(LayoutRecibo layout);

class TF_Titulo_Pagar_DataPagamento : public TFilter {
  public:
    explicit TF_Titulo_Pagar_DataPagamento(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_DataPagamento() override;

    TLabel* Label2;
    TMaskEdit* data_pagamento;
    TExtenso Extenso1;

    std::unique_ptr<TQuery> Q_Empresa_Report;
    std::unique_ptr<TQuery> Q_Firma;
    std::unique_ptr<TQuery> Q_Recibo;
    std::unique_ptr<TQuery> Q_Pagamento;
    std::unique_ptr<TQuery> Q_FormaPagamento;
    std::unique_ptr<TQuery> Q_HistoricoPagamento;
    std::unique_ptr<TQuery> Q_Recibo_layoutA;

    Currency v_valor_titulo;
    std::string v_lista_valor_liquidado = "N";

    void B_OKClick(TObject* Sender) override;
    void Q_ReciboBeforeOpen(TDataSet& DataSet);
    void Q_FormaPagamentoBeforeOpen(TDataSet& DataSet);

    // The report of a layout over the queries as they are open.
    std::unique_ptr<TQuickRep> MontaRecibo(LayoutRecibo layout);
    // "(" + the amount in words + ")".
    std::string PorExtenso(Currency valor);

  private:
    struct ViaRecibo;
    void montaReciboLayoutA(TQuickRep& r);
    // The copy `via` (0 or 1) of a supplier's receipt, on the detail band.
    ViaRecibo montaVia(TQRBand* d, int via, LayoutRecibo layout, bool duasVias);
    // Before each supplier's receipt prints: its company, amounts, reference and forms.
    void preencheVias(const std::vector<ViaRecibo>& vias, LayoutRecibo layout, bool valorDoDia);
    void reabreEmpresas(const Variant& empresa);
    std::string pagamentosDoDia(const Variant& fornecedor, LayoutRecibo layout,
                                std::vector<std::string>& formas,
                                std::vector<std::string>& observacoes);
    std::vector<std::string> formasPagamento();
};

extern TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento;

}  // namespace zv
