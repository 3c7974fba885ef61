// Buttons of the detail window that open satellite windows: "G&erar Parcelas" (stores the
// title, shows the installment window, then rereads the apportionment and marks the list for a
// refresh) and the invoice tab's "&Vencimentos".

#include <memory>

#include "payables/gerar_parcelas.h"
#include "payables/titulo_pagar_detalhe.h"
#include "payables/vencimentos_nota_entrada.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/ui/dialogs.h"

namespace zv {

// A title without a value stops here. The steps then run in a fixed order: generate the
// apportionment, store the title, check the sum, open the installment window. Verifica_Rateio can
// end the click with Abort, in which case no installment window is created.
void TF_Titulo_Pagar_Detalhe::b_parcelaClick(TObject*) {
    TQuery& t = titulo();
    if (t.FieldByName("VALOR").IsNull()) {
        MessageDlg("Valor deve ser digitado !", mtError, {mbOK});
        if (DBEdit4->CanFocus()) DBEdit4->SetFocus();
        return;
    }
    GeraCustoTituloPagar();
    // Grava runs just for an unsettled title that is being edited. The second line puts a dataset
    // resting in browse state back into edit, whether or not anything was stored.
    auto salva = [&] {
        if (AtivaOuDesativa && t.FieldByName("DATA_BAIXA").IsNull() && editando()) Grava();
        if (t.State() == dsBrowse) t.Edit();
    };
    // Storing comes before Verifica_Rateio, which looks the title and its rows up in the database
    // by key.
    salva();
    Verifica_Rateio();
    // A window already registered in the global pointer is reused and stays with its owner.
    // Otherwise `dono` owns the new one.
    std::unique_ptr<TF_GerarParcelasContasPagar> dono;
    if (!F_GerarParcelasContasPagar) {
        dono = std::make_unique<TF_GerarParcelasContasPagar>();
        F_GerarParcelasContasPagar = dono.get();
    }
    TF_GerarParcelasContasPagar& j = *F_GerarParcelasContasPagar;
    j.titulo = t.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsLargeInt();
    j.vencimentoOriginal = t.FieldByName("DATA_VENCIMENTO_ORIGINAL").AsDateTime();
    j.empresaLocal = t.FieldByName("CODIGO_EMPRESA_LOCAL").Value();
    TField* razao = t.FindField("RAZAO_SOCIAL_LOCAL");
    j.razaoSocialLocal = razao ? razao->AsString() : std::string();
    j.emissao = t.FieldByName("DATA_EMISSAO").AsDateTime();
    j.Edit1->SetText("1");
    j.Label7->Caption = moneyText(t.FieldByName("VALOR").AsCurrency());
    j.cxDateEdit1->SetDate(j.vencimentoOriginal);
    j.AdrockRadioGroup1->SetItemIndex(2);
    // Declared after `dono`, so it is destroyed first: the global pointer is cleared before the
    // window is freed, even when ShowModal throws. A reused window keeps its registration.
    struct Solta {
        std::unique_ptr<TF_GerarParcelasContasPagar>& d;
        ~Solta() {
            if (d) F_GerarParcelasContasPagar = nullptr;
        }
    } solta{dono};
    j.ShowModal();
    // A zero key leaves the flag as it was, so the mark from an earlier generation is kept.
    if (j.v_new_sequencial != 0) gerou_parcela = 1;
    reabreCusto();
    PageControl1->SetActivePage(TabSheet1);
    if (DBDateEdit1->Enabled && DBDateEdit1->CanFocus()) DBDateEdit1->SetFocus();
}

}  // namespace zv

namespace zv {

// Does nothing without an open invoice query, a current row and an invoice key of at least 1.
void TF_Titulo_Pagar_Detalhe::SpeedButton6Click(TObject*) {
    if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
    const std::int64_t nota = Q_NotaEntrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsLargeInt();
    if (nota < 1) return;
    auto janela = std::make_unique<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>();
    F_Titulo_Pagar_Vencimentos_Notas_Entrada = janela.get();
    janela->pb_Sequencial_Nota_Entrada = nota;
    janela->ShowModal();
}

}  // namespace zv
