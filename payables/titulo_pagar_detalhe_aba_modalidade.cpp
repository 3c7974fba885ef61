// The detail window's tab "Modalidade Pagamento": the title's modality rows on TabSheet4, tied
// to what the window does for the title (its save, net value, settlements and supplier).

#include "payables/modalidade_titulo.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/ui/component.h"

namespace zv {

void TF_Titulo_Pagar_Detalhe::abreAbaModalidade() {
    if (modalidades_) {
        modalidades_->Abre();
        return;
    }
    // The tab's own buttons take the place of the ones the locks were first given.
    for (TSpeedButton* b : {SpeedButton2, SpeedButton3}) freeComponent(b);
    modalidades_ = std::make_unique<TModalidadesTitulo>(this, TabSheet4, titulo(), ligacoes());
    SpeedButton2 = modalidades_->SpeedButton2;
    SpeedButton3 = modalidades_->SpeedButton3;
    AoMostrarModalidade = [](TF_Titulo_Pagar_Detalhe& j) { j.modalidades_->Abre(); };
    modalidades_->Abre();
}

}  // namespace zv
