/*
 * Gathers the choices for splitting a payable title into installments and hands them to
 * GeraParcelas. The fields the opener sets must be filled before the window is shown, because the
 * click handlers copy them into the controls. The two radio groups decide which controls are
 * visible, and Pedido reads the controls back into one PedidoParcelas. B_OKClick builds that
 * request, asks for confirmation, generates, and leaves the last new key in v_new_sequencial,
 * which stays 0 until a run succeeds.
 */
#include "payables/gerar_parcelas.h"

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar = nullptr;

using form_parts::make;

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(TComponent* AOwner)
    : TF_Single_Form(AOwner) {
    SetName("F_GerarParcelasContasPagar");
    Caption = "Gerar Parcelas Contas Pagar";
    Edit1 = make<TEdit>(this, this, "Edit1");
    Edit1->SetText("1");
    Edit1->OnExit = [this](TObject* s) { Edit1Exit(s); };
    Label4 = make<TLabel>(this, this, "Label4", "Valor Parcela");
    Label7 = make<TLabel>(this, this, "Label7");
    AdrockRadioGroup1 = make<TRadioGroup>(this, this, "AdrockRadioGroup1");
    // The item's index is cast to ModoVencimento in Pedido and tested in AdrockRadioGroup1Click,
    // so the order of these texts is part of the logic.
    AdrockRadioGroup1->Items = {"Data Fixa", "Dia Fixo", "Projeção Dias"};
    cxDateEdit1 = make<TcxDateEdit>(this, this, "cxDateEdit1");
    Edit2 = make<TEdit>(this, this, "Edit2");
    Edit2->SetText("30");
    edtDiaFixo = make<TEdit>(this, this, "edtDiaFixo");
    AdrockRadioGroup1->OnClick = [this](TObject* s) { AdrockRadioGroup1Click(s); };
    // The click handler touches cxDateEdit1, edtDiaFixo and Edit2, so the item is set once all
    // three exist.
    AdrockRadioGroup1->SetItemIndex(2);
    Panel2 = make<TPanel>(this, this, "Panel2");
    EditEmpresaLocal = make<TEdit>(this, Panel2, "EditEmpresaLocal");
    EditEmpresaLocal->OnExit = [this](TObject* s) { EditEmpresaLocalExit(s); };
    B_Local = make<TSpeedButton>(this, Panel2, "B_Local");
    Label10 = make<TLabel>(this, Panel2, "Label10");
    cxDateEdit2 = make<TcxDateEdit>(this, Panel2, "cxDateEdit2");
    cxRadioGroup1 = make<TRadioGroup>(this, this, "cxRadioGroup1");
    cxRadioGroup1->Items = {"Manter  Origem", "Previsão"};
    cxRadioGroup1->OnClick = [this](TObject* s) { cxRadioGroup1Click(s); };
    cxRadioGroup1->SetItemIndex(0);
    B_OK = make<TSpeedButton>(this, this, "B_OK", "&OK");
    B_OK->Hint = "Grava e fecha a tela";
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
}

TF_GerarParcelasContasPagar::~TF_GerarParcelasContasPagar() {
    // The global may point to another instance by now, so it is cleared only when it still points
    // to this one.
    if (F_GerarParcelasContasPagar == this) F_GerarParcelasContasPagar = nullptr;
}

void TF_GerarParcelasContasPagar::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    std::int64_t n = 0;
    if (TryStrToInt64(Trim(Edit1->Text()), n))
        Edit1->SetText(n == 0 ? std::string() : std::to_string(n));  // "####": no digit for 0
    v_new_sequencial = 0;
    // Each showing starts from the kept origin. The handler is called outright so that Panel2 is
    // hidden whatever the group held before, which makes the next choice of a forecast refill it.
    cxRadioGroup1->SetItemIndex(0);
    cxRadioGroup1Click(cxRadioGroup1);
}

void TF_GerarParcelasContasPagar::Edit1Exit(TObject*) {
    if (Trim(Edit1->Text()).empty()) {
        MessageDlg("Digite a quantidade de parcelas !", mtError, {mbOK});
        if (Edit1->CanFocus()) Edit1->SetFocus();
        Abort();
    }
    Label4->Visible = true;
    Label7->Visible = true;
}

void TF_GerarParcelasContasPagar::AdrockRadioGroup1Click(TObject*) {
    const int modo = AdrockRadioGroup1->ItemIndex();
    cxDateEdit1->Visible = modo == 0;
    if (modo == 0) cxDateEdit1->SetDate(vencimentoOriginal);
    edtDiaFixo->Visible = modo == 1;
    Edit2->Visible = modo == 2;
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click(TObject*) {
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    // True only when the panel goes from hidden to shown, so a second click on the forecast item
    // does not overwrite what the user has typed.
    const bool aparece = previsao && !Panel2->Visible;
    Panel2->Visible = previsao;
    if (aparece) {
        EditEmpresaLocal->SetText(VarToStr(empresaLocal));
        Label10->Caption = razaoSocialLocal;
        cxDateEdit2->SetDate(emissao);
    }
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(TObject*) {
    if (Trim(EditEmpresaLocal->Text()).empty()) return;
    std::int64_t codigo = 0;
    // A text that is no number empties the caption, so the name of the previous company does not
    // linger.
    Label10->Caption = TryStrToInt64(Trim(EditEmpresaLocal->Text()), codigo)
                           ? VarToStr(BuscaCampo("ZORVA_FIS.EMPRESA", "Razao_social",
                                                 "CODIGO_EMPRESA", Variant(codigo)))
                           : std::string();
}

PedidoParcelas TF_GerarParcelasContasPagar::Pedido() const {
    PedidoParcelas p;
    p.titulo = titulo;
    p.quantidade = StrToInt(Trim(Edit1->Text()));
    p.modo = static_cast<ModoVencimento>(AdrockRadioGroup1->ItemIndex());
    p.inicio = cxDateEdit1->Date();
    // Edit2 is hidden in the other modes and its text may be anything there; StrToInt would throw
    // on it.
    if (p.modo == ModoVencimento::ProjecaoDias) p.dias = StrToInt(Trim(Edit2->Text()));
    p.previsao = cxRadioGroup1->ItemIndex() == 1;
    std::int64_t local = 0;
    if (p.previsao && TryStrToInt64(Trim(EditEmpresaLocal->Text()), local)) p.empresaLocal = local;
    p.emissao = cxDateEdit2->Date();
    return p;
}

void TF_GerarParcelasContasPagar::B_OKClick(TObject*) {
    PedidoParcelas p = Pedido();  // a count that is not a number fails before the question
    if (MessageDlg("Confirma a criação das parcelas?", mtInformation, {mbYes, mbNo}) != mrYes) {
        if (Edit1->CanFocus()) Edit1->SetFocus();
        return;
    }
    // Reset before the run, so that a refused one does not leave the key of an earlier one.
    v_new_sequencial = 0;
    std::vector<std::int64_t> chaves;
    try {
        chaves = GeraParcelas(p);
    } catch (const EParcelaRecusada& e) {
        MessageDlg(e.Message(), mtWarning, {mbOK});
        Abort();
    }
    v_new_sequencial = chaves.back();
    MessageDlg("Parcelas geradas com sucesso !", mtInformation, {mbOK});
    if (Edit1->CanFocus()) Edit1->SetFocus();
}

}  // namespace zv
