// The detail window's tab "Modalidade Pagamento": the title's modality rows on TabSheet4, tied
// to what the window does for the title (its save, net value, settlements and supplier).

#include "core/u_zorva_db.h"
#include "payables/modalidade_titulo.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/ui/component.h"

namespace zv {

void TF_Titulo_Pagar_Detalhe::abreAbaModalidade() {
    if (modalidades_) {
        modalidades_->Abre();
        return;
    }
    TLigacoesTitulo lig;
    lig.Grava = [this] { Grava(); };
    lig.Calcula_Valor_Liquido = [this] { Calcula_Valor_Liquido(); };
    lig.ValorLiquidoCalculado = [this] { return ValorLiquidoCalculado(); };
    lig.ValorBrutoBaixado = [this] { return ValorBrutoBaixado(); };
    lig.ReabreBaixa = [this] {
        Q_Baixa->Close();
        if (!sql_baixa.empty()) Q_Baixa->SQL().SetText(sql_baixa);
        Q_Baixa->ParamByName("SEQUENCIAL")
            .SetValue(titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
        Q_Baixa->ParamByName("HOJE").SetAsDateTime(DataServidor().datePart());
        Q_Baixa->Open();
    };
    lig.CodigoFornecedor = [this] { return DBEdit2->Text(); };
    lig.edtFavorecido = dynamic_cast<TControl*>(FindComponent("edtFavorecido"));
    lig.btnFavorecido = dynamic_cast<TControl*>(FindComponent("btnFavorecido"));

    // The tab's own buttons take the place of the ones the locks were first given.
    for (TSpeedButton* b : {SpeedButton2, SpeedButton3}) freeComponent(b);
    modalidades_ = std::make_unique<TModalidadesTitulo>(this, TabSheet4, titulo(), std::move(lig));
    SpeedButton2 = modalidades_->SpeedButton2;
    SpeedButton3 = modalidades_->SpeedButton3;
    AoMostrarModalidade = [](TF_Titulo_Pagar_Detalhe& j) { j.modalidades_->Abre(); };
    modalidades_->Abre();
}

}  // namespace zv
