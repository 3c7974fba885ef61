// What the payable-title list prints: the listing of the titles on screen, the payment receipts
// of the selected titles and the cheque request.

#include <memory>

#include "core/u_zorva_db.h"
#include "forms/preview_window.h"
#include "forms/report_logo.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_comum.h"
#include "payables/titulo_pagar_data_pagamento.h"
#include "platform/db/field.h"
#include "platform/report/document.h"
#include "platform/report/document_printer.h"
#include "platform/report/quick_report.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen.h"

namespace zv {

namespace {

using pagar::campo;
using pagar::rotulo;

// Shows a report that stays the caller's property. The guard frees the preview as soon as Execute
// returns or throws, so previews do not pile up under `dono` while the list window lives.
void previewRelatorio(TComponent* dono, TQuickRep& r) {
    auto* preview = new TF_Preview(dono);
    struct Libera {
        TF_Preview* p;
        ~Libera() { freeComponent(p); }
    } libera{preview};
    preview->Execute(&r);
}

}  // namespace

// Listing ---------------------------------------------------------------------------------------

std::unique_ptr<TQuickRep> TF_Titulo_Pagar::MontaListagem() {
    // The report runs over the list's own query, so it prints the rows on screen in their order
    // and moves the list's cursor. B_PrintClick puts the cursor back.
    TQuery& q = *Q_TituloPagar;
    auto r = std::make_unique<TQuickRep>(nullptr);
    r->DataSet = &q;
    r->ReportTitle = "Listagem de Títulos a Pagar";
    r->Page.Orientation = poLandscape;
    TQRBand* cab = r->CreateBand(rbPageHeader);
    cab->Height = 110;
    auto* logo = new TQRImage(cab);
    logo->Left = 1;
    logo->Top = 1;
    logo->Width = 90;
    logo->Height = 40;
    logo->Stretch = true;
    logo->Picture = companyLogoPng();
    rotulo(cab, 300, 5, "Listagem de Títulos a Pagar", true);
    // The marks show the status boxes as they were when the listing was asked for.
    int left = 300;
    for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        auto* m = new TQRCheckBox(cab);
        // The name is derived from the position by integer division: 300, 420, 540 and 660 give
        // the suffixes 1, 2, 3 and 4. Changing the start or the step of `left` changes the names.
        m->SetName("myCheckBox" + std::to_string(left / 120 - 1));
        m->Left = left;
        m->Top = 28;
        m->Checked = c->Checked();
        m->Caption = c->Caption;
        left += 120;
    }
    // An empty company box means no company was chosen, and the header says so.
    std::string empresa = Combo_Empresa->Text();
    rotulo(cab, 1, 50, "Empresa: " + (empresa.empty() ? std::string("<Todas>") : empresa));
    struct Coluna {
        const char* titulo;
        const char* campo;
        int left;
        bool valor;
    };
    // Captions, detail fields and totals are all placed from this table. Setting `valor` gives a
    // column the money mask and a total in the summary.
    const Coluna colunas[] = {
        {"Emp.", "CODIGO_EMPRESA", 1, false},
        {"Chave", "SEQUENCIAL_TITULO_PAGAR", 40, false},
        {"Esp.", "CODIGO_ESPECIE", 100, false},
        {"Número", "NUMERO_TITULO", 140, false},
        {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 240, false},
        {"Emissão", "DATA_EMISSAO", 480, false},
        {"Vencimento", "DATA_VENCIMENTO", 565, false},
        {"Vr. Original", "VALOR", 660, true},
        {"Vr. Aberto", "VALOR_ABERTO", 760, true},
        {"Vr. Atualizado", "VALOR_ATUALIZADO", 860, true},
        {"Vr.Pago", "VALOR_PAGO", 970, true},
    };
    for (const Coluna& c : colunas) rotulo(cab, c.left, 85, c.titulo, true);
    TQRBand* det = r->CreateBand(rbDetail);
    det->Height = 18;
    for (const Coluna& c : colunas) {
        TQRDBText* t = campo(det, &q, c.left, 0, c.campo, c.valor ? "##,##0.00" : "");
        // Converting one side to std::string makes this a comparison of text, where two plain
        // pointers would be compared by address.
        if (c.campo == std::string("DATA_EMISSAO") || c.campo == std::string("DATA_VENCIMENTO"))
            t->Mask = "dd/mm/yyyy";
    }
    TQRBand* soma = r->CreateBand(rbSummary);
    soma->Height = 24;
    rotulo(soma, 565, 2, "Total", true);
    // Each total stands at the left position of its column and adds up that field over the printed
    // rows.
    for (const Coluna& c : colunas) {
        if (!c.valor) continue;
        auto* s = new TQRDBSum(soma);
        s->Left = c.left;
        s->Top = 2;
        s->DataSet = &q;
        s->DataField = c.campo;
        s->Mask = "##,##0.00";
    }
    TQRBand* rod = r->CreateBand(rbPageFooter);
    rod->Height = 24;
    rotulo(rod, 1, 2, "ZORVA - Sistema de Gestão");
    rotulo(rod, 300, 2, "Emissão: " + FormatDateTime("dd/mm/yyyy hh:nn:ss", DataServidor()));
    auto* pagina = new TQRSysData(rod);
    pagina->Left = 620;
    pagina->Top = 2;
    pagina->Data = qrsPageNumber;
    pagina->Text = "Página ";
    rotulo(rod, 760, 2, "Usuário: " + UsuarioAtual());
    return r;
}

void TF_Titulo_Pagar::B_PrintClick(TObject* Sender) {
    // A call with another sender is ignored.
    if (Sender != B_Print) return;
    TQuery& q = *Q_TituloPagar;
    std::unique_ptr<TQuickRep> r = MontaListagem();
    // Taken before printing runs through the list. The window is disabled meanwhile, so the clerk
    // cannot move the query the report is reading.
    TBookmark aqui = q.GetBookmark();
    Enabled = false;
    // Enables the window and returns to the remembered row even when the preview throws. The
    // bookmark is used just if the query is still open and still knows it.
    struct Reabilita {
        TF_Titulo_Pagar* w;
        TQuery& q;
        TBookmark b;
        ~Reabilita() {
            w->Enabled = true;
            if (b && q.Active() && q.BookmarkValid(b)) q.GotoBookmark(b);
        }
    } reabilita{this, q, aqui};
    previewRelatorio(this, *r);
}

// Receipts ----------------------------------------------------------------------------------------

void TF_Titulo_Pagar::B_ReciboClick(TObject*) {
    // Collects the marked titles, asks for a payment date where the layout needs one, opens the
    // receipt queries and previews the result. Most checks end the click with a message before a
    // report is built.
    TQuery& q = *Q_TituloPagar;
    if (!q.Active() || q.IsEmpty()) return;
    std::vector<TBookmark> marcadas = DBGrid1->SelectedRows();
    // The current row must be among the marked ones, because the company, the proposed date and
    // the title number in the message come from it.
    if (marcadas.empty() || !DBGrid1->CurrentRowSelected()) {
        MessageDlg("ATENÇÃO: É necessário selecionar o(s) Título(s) !", mtInformation, {mbOK});
        if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
        return;
    }
    TF_Titulo_Pagar_DataPagamento& f = *F_Titulo_Pagar_DataPagamento;
    // List 0 is emptied before it is filled, so titles of an earlier print do not slip into this
    // one.
    LimpaClausulaIn(0);
    TBookmark aqui = q.GetBookmark();
    for (const TBookmark& b : marcadas) {
        q.GotoBookmark(b);
        InsereClausulaIn(0, Variant(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger()));
    }
    // The loop leaves the cursor on the last marked row, so the clerk's row is restored before its
    // company is read.
    q.GotoBookmark(aqui);
    Variant empresa = q.FieldByName("codigo_empresa").Value();
    // Both queries are closed before the parameter changes and reopened for the current title's
    // company.
    for (TQuery* e : {f.Q_Empresa_Report.get(), f.Q_Firma.get()}) {
        e->Close();
        e->ParamByName("CODIGO_EMPRESA").SetValue(empresa);
        e->Open();
    }
    LayoutRecibo layout = layoutRecibo(VarToStr(ValorConfiguracao("IMPRIME_RECIBO_PAGAR")));
    if (pedeDataPagamento(layout)) {
        // Finds the latest payment of the current title, whether paid singly or through an
        // invoice. MAX without matching rows still returns one row holding null, which is why the
        // field is tested and not IsEmpty.
        TQuery* u = nullptr;
        std::unique_ptr<TQuery> ultima(AbreConsulta(
            u,
            "SELECT MAX(D) FROM (SELECT P.DATA_PAGAMENTO D FROM ZORVA_FIN.PAGAMENTO_TITULO P, "
            "ZORVA_FIN.TIPO_BAIXA B WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQ AND "
            "B.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA AND B.PAGAR = 1 AND B.TIPO IN ('B', 'C', "
            "'D') UNION ALL SELECT F.DATA_PAGAMENTO FROM ZORVA_FIN.PAGAMENTO_FATURA F, "
            "ZORVA_FIN.TIPO_BAIXA B WHERE F.SEQUENCIAL_TITULO_PAGAR = :SEQ AND "
            "B.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA AND B.PAGAR = 1 AND B.TIPO IN ('B', 'C', "
            "'D'))",
            {{"SEQ", q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
        if (u->Fields(0).IsNull()) {
            MessageDlg("Não existe Pagamento nesta data!", mtWarning, {mbOK});
            return;
        }
        // The latest payment date is proposed and the clerk may change it. Closing the window with
        // anything but OK ends without printing.
        f.data_pagamento->SetText(FormatDateTime("dd/mm/yyyy", u->Fields(0).AsDateTime()));
        if (f.ShowModal() != mrOk) return;
    }
    // Layout A needs just its own query. The other layouts also open the payments and need an
    // amount to print.
    if (layout == LayoutRecibo::A) {
        f.Q_Recibo_layoutA->Close();
        f.Q_Recibo_layoutA->Open();
    } else {
        f.Q_Recibo->Close();
        f.Q_Recibo->Open();
        f.Q_Pagamento->Close();
        // Q_Recibo has to be open by now, since the supplier is taken from its first row. Without
        // a receipt row the parameter is null.
        f.Q_Pagamento->ParamByName("CODIGO_FORNECEDOR")
            .SetValue(f.Q_Recibo->IsEmpty() ? Variant(Null())
                                            : f.Q_Recibo->FieldByName("CODIGO_FORNECEDOR").Value());
        f.Q_Pagamento->ParamByName("LISTA_VALOR_LIQUIDADO").SetAsString(f.v_lista_valor_liquidado);
        f.Q_Pagamento->Open();
        TField& pago = f.Q_Pagamento->FieldByName("VALOR_PAGO");
        // A missing, zero or negative paid amount ends the click with a message naming the current
        // title.
        if (pago.IsNull() || pago.AsCurrency() <= 0) {
            MessageDlg("Não existe pagamento para o título " +
                           q.FieldByName("numero_titulo").AsString() + "!",
                       mtWarning, {mbOK});
            return;
        }
    }
    std::unique_ptr<TQuickRep> r = f.MontaRecibo(layout);
    previewRelatorio(this, *r);
}

// Cheque request ----------------------------------------------------------------------------------

void TF_Titulo_Pagar::b_solicitacaoClick(TObject*) {
    TQuery& q = *Q_TituloPagar;
    if (!q.Active() || q.IsEmpty()) return;
    // Asked before anything is collected, so cancelling leaves the selection, the value list and
    // the titles untouched.
    if (!PrintDialog1->Execute()) return;
    std::vector<int> chaves;
    Enabled = false;
    // The keys are gathered by moving the list through the marked rows, with the window disabled
    // meanwhile. The cursor then goes to the first row.
    for (const TBookmark& b : DBGrid1->SelectedRows()) {
        q.GotoBookmark(b);
        chaves.push_back(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsInteger());
    }
    q.First();
    Enabled = true;
    if (chaves.empty()) return;
    // The keys reach both statements through the value list, never as SQL text.
    const int kChave = 13;
    // Emptied before filling, so leftover keys are neither printed nor marked. Both statements
    // below spell the list number out as 13, so a change of kChave has to be made there too.
    LimpaClausulaIn(kChave);
    for (int c : chaves) InsereClausulaIn(kChave, Variant(c));
    bool impresso = false;
    {
        TQuery rel("Data_Base");
        // Late interest is the daily rate times the days since the due date: 2.50 a day and 4 days
        // late give 10. The discount is a percentage of the value: 5 on 1000 gives 50. A null
        // rate, value or discount counts as zero.
        rel.SQL().SetText(
            "SELECT V.*, NVL(V.MORA_DIARIA, 0) * (TRUNC(SYSDATE) - TRUNC(V.DATA_VENCIMENTO)) "
            "VALOR_MORA,\n       NVL(V.VALOR, 0) * NVL(V.DESCONTO, 0) / 100 VALOR_DESCONTO\n"
            "  FROM ZORVA_FIN.V_TITULO_PAGAR V\n WHERE V.SEQUENCIAL_TITULO_PAGAR IN (SELECT "
            "NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 13)\n ORDER BY V.SEQUENCIAL_TITULO_PAGAR");
        rel.Open();
        TQuickRep r(nullptr);
        r.DataSet = &rel;
        r.ReportTitle = "Solicitação de Cheque";
        TQRBand* cab = r.CreateBand(rbPageHeader);
        rotulo(cab, 1, 2, "Solicitação de Cheque", true);
        TQRBand* det = r.CreateBand(rbDetail);
        campo(det, &rel, 1, 0, "NUMERO_TITULO");
        campo(det, &rel, 120, 0, "RAZAO_SOCIAL");
        campo(det, &rel, 420, 0, "DATA_VENCIMENTO", "dd/mm/yyyy");
        campo(det, &rel, 520, 0, "VALOR", "##,##0.00");
        campo(det, &rel, 620, 0, "VALOR_MORA", "##,##0.00");
        campo(det, &rel, 720, 0, "VALOR_DESCONTO", "##,##0.00");
        // On the printer and with the copies chosen in the dialog.
        printDocument(r.Prepare(), {PrintDialog1->PrinterName, PrintDialog1->Copies});
        // Reached just when printDocument returns. If it throws, the exception leaves the method
        // and the titles stay unmarked.
        impresso = true;
    }
    // Marked only once the request went to the printer.
    if (!impresso) return;
    // Marks the same titles that were printed, because it reads the same list. That is why the
    // list is cleared after this statement and not right after printing.
    TQuery marca("Data_Base");
    marca.SQL().SetText(
        "UPDATE ZORVA_FIN.TITULO_PAGAR SET PEDIDO_CHEQUE = 1 WHERE SEQUENCIAL_TITULO_PAGAR IN "
        "(SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 13)");
    marca.ExecSQL();
    LimpaClausulaIn(kChave);
}

}  // namespace zv
