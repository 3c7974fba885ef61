/*
 * Builds the printed payment history of one title and shows it in the preview window. The print
 * button first makes sure there are settlements, then notes which currency panels are visible and
 * hands both to the builder. The builder lays out header, detail, summary and footer bands: the
 * detail band runs over the window's open settlement query, and the header reads the current
 * title. The report refers to those live datasets, so they must stay open until the preview
 * closes. Summary amounts and the currency symbol are read once and printed as fixed text.
 */
#include "payables/titulo_pagar_historico_impressao.h"

#include "core/u_zorva_db.h"
#include "forms/preview_window.h"
#include "forms/report_logo.h"
#include "payables/titulo_pagar_comum.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

// The second section gives negative amounts their minus sign. Zero uses the first section and
// prints with two decimals instead of blank.
const char* const kValor = "#,0.00;-#,0.00";

// The shared label and field, placed in millimetres and at a point size.
TQRLabel* rotulo(TQRBand* b, double esquerdaMm, double topoMm, const std::string& texto, int pt,
                 bool negrito = false) {
    TQRLabel* l = pagar::rotulo(b, mmToPixels(esquerdaMm), mmToPixels(topoMm), texto, negrito);
    l->Font.Size = pt;
    return l;
}

// A text right-aligned so that it ends at `direitaMm`.
template <class T>
T* aDireita(T* item, double direitaMm, double larguraMm) {
    // Automatic sizing is switched off before the width is set, since otherwise the box would
    // follow its text and the right edge would move. With a right edge of 63 and a width of 20,
    // the box starts at 43 mm.
    item->AutoSize = false;
    item->Alignment = taRightJustify;
    item->Left = mmToPixels(direitaMm - larguraMm);
    item->Width = mmToPixels(larguraMm);
    return item;
}

TQRDBText* campo(TQRBand* b, TDataSet* d, double esquerdaMm, double topoMm, const std::string& nome,
                 int pt, const std::string& mascara = {}) {
    TQRDBText* t = pagar::campo(b, d, mmToPixels(esquerdaMm), mmToPixels(topoMm), nome, mascara);
    t->Font.Size = pt;
    return t;
}

void linha(TQRBand* b, double topoMm) {
    auto* s = new TQRShape(b);
    // The band is the owner of the shape, so it is not deleted here. The width is the band's at
    // the time of the call.
    s->Shape = qrsHorLine;
    s->Left = 0;
    s->Top = mmToPixels(topoMm);
    s->Width = b->Width();
    s->Height = 1;
}

std::string valor(const Variant& v) {
    // A null amount prints as zero, which is what the summary shows for a missing settled or open
    // value.
    return FormatCurr(kValor, VarIsClear(v) ? Currency() : v.AsCurrency());
}

}  // namespace

std::unique_ptr<TQuickRep> MontaHistoricoPagamento(TF_Titulo_Pagar_Detalhe& detalhe,
                                                   const LinhasLiquidado& linhas) {
    // References into the window, not copies: printing moves through `baixas`, and `t` stays on
    // the title being shown.
    TQuery& baixas = *detalhe.Q_Baixa;
    TQuery& t = *detalhe.MainTable;
    auto r = std::make_unique<TQuickRep>(nullptr);
    r->DataSet = &baixas;
    r->ReportTitle = "Histórico Pagamento";
    r->Page.Orientation = poPortrait;
    r->Page.TopMargin = r->Page.BottomMargin = r->Page.LeftMargin = r->Page.RightMargin = 6.35;
    // The printable width of the page in millimetres: 210 less two margins of 6.35 gives 197.3.
    // The title and the page number end at this edge.
    const double largura = 210 - 2 * 6.35;

    TQRBand* cab = r->CreateBand(rbPageHeader);
    cab->Height = mmToPixels(44.7);
    auto* logo = new TQRImage(cab);
    logo->Left = 0;
    logo->Top = 0;
    logo->Width = mmToPixels(42.9);
    logo->Height = mmToPixels(14.8);
    logo->Stretch = true;
    try {
        logo->Picture = companyLogoPng();
    } catch (...) {
        // Without a logo the history prints all the same.
    }
    aDireita(rotulo(cab, 0, 2, "Histórico Pagamento", 14, true), largura, 80);
    linha(cab, 16.9);
    const struct {
        const char* rotulo;
        const char* campo;
        double x, y;
        const char* mascara;
    } dados[] = {{"Empresa:", "RAZAO_SOCIAL_EMPRESA", 0, 18.5, ""},
                 {"Fornecedor:", "RAZAO_SOCIAL_FORNECEDOR", 0, 22.5, ""},
                 {"Vencimento:", "DATA_VENCIMENTO", 0, 26.5, "dd/mm/yyyy"},
                 {"N° Título:", "NUMERO_TITULO", 70, 26.5, ""},
                 {"Valor:", "VALOR", 130, 26.5, kValor}};
    // The value stands 18 mm to the right of its caption, so the amount captioned at 130 begins at
    // 148.
    for (const auto& d : dados) {
        rotulo(cab, d.x, d.y, d.rotulo, 8);
        campo(cab, &t, d.x + 18, d.y, d.campo, 8, d.mascara);
    }
    linha(cab, 36.5);
    linha(cab, 43.5);
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x;  // left edge, or right edge when `direita`
        bool direita;
        const char* mascara;
    };
    // One table drives both the captions and the detail fields, which keeps them aligned. For
    // right-aligned columns `x` is the right edge: "Bruto" at 63 fills 43 to 63 mm.
    const Coluna colunas[] = {
        {"Conc.", "CONCILIADO", 0, false, ""},
        {"Data", "DATA", 8, false, "dd/mm/yyyy"},
        {"Tipo", "CODIGO_TIPO_BAIXA", 30, true, ""},
        {"Moeda", "CIFRA", 33, false, ""},
        {"Bruto", "VALOR_BRUTO", 63, true, kValor},
        {"Acréscimos", "ACRESCIMOS", 83, true, kValor},
        {"Descontos", "DESCONTOS", 103, true, kValor},
        {"Líquido", "VALOR_LIQUIDO", 123, true, kValor},
        {"Banco", "CODIGO_BANCO", 126, false, ""},
        {"Agência", "CODIGO_AGENCIA", 137, false, ""},
        {"Conta", "NUMERO_CONTA", 150, false, ""},
        {"Documento", "DOCUMENTO", 165, false, ""},
        {"Usuário", "USUARIO", 185, false, ""},
    };
    for (const Coluna& c : colunas) {
        TQRLabel* l = rotulo(cab, c.x, 38.5, c.titulo, 8);
        // The label is first placed with its left edge at `x`, then aDireita moves it so that it
        // ends there.
        if (c.direita) aDireita(l, c.x, 20);
    }

    TQRBand* det = r->CreateBand(rbDetail);
    det->Height = mmToPixels(3.4);
    // The settlement's currency is the title's.
    const std::string cifra = detalhe.CifraIndice(t.FieldByName("CODIGO_INDICE").Value());
    for (const Coluna& c : colunas) {
        // The symbol is the same for all rows, so it prints as a plain label and is not looked up
        // in the settlements.
        if (std::string(c.campo) == "CIFRA") {
            rotulo(det, c.x, 0, cifra, 7);
            continue;
        }
        // Columns this settlement set does not carry print blank.
        if (!baixas.FindField(c.campo)) continue;
        TQRDBText* f = campo(det, &baixas, c.x, 0, c.campo, 7, c.mascara);
        if (c.direita) aDireita(f, c.x, 20);
    }

    // Settled totals in the national and the first foreign currency.
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(AbreConsulta(
        q,
        "SELECT /*PRG #4044*/ "
        "ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR,\n"
        "         TRUNC(SYSDATE)) VALOR_LIQUIDADO, T.CODIGO_INDICE,\n"
        "       (SELECT MOEDA_ESTRANGEIRA1 FROM ZORVA.CONFIG_ZORVA) MOEDA_ESTRANGEIRA1\n"
        "  FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQ",
        {{"SEQ", Variant(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsLargeInt())}}));
    Variant liquidado = q->IsEmpty() ? Variant(Null()) : q->Fields(0).Value();
    // The title counts as foreign just when its currency index equals the configured first foreign
    // currency. A null on either side, or no row at all, makes it national.
    bool estrangeiro = !q->IsEmpty() && !q->Fields(1).IsNull() && !q->Fields(2).IsNull() &&
                       q->Fields(1).AsInteger() == q->Fields(2).AsInteger();
    // The settled amount goes to one side and the other gets zero. For a foreign title with 300
    // settled, the national line reads 0 and the foreign one 300.
    const Variant liquidadoN = estrangeiro ? Variant(0.0) : liquidado;
    const Variant liquidadoE = estrangeiro ? liquidado : Variant(0.0);
    // Taken from the settlement row that is current while the report is being built.
    const Variant aberto =
        baixas.IsEmpty() ? Variant(Null()) : baixas.FieldByName("VALOR_ABERTO").Value();

    TQRBand* soma = r->CreateBand(rbSummary);
    soma->Height = mmToPixels(34.9);
    // Adds one summary line: a bold caption ending at 125.3 mm and its amount ending at 155.3 mm.
    auto resumo = [&](double alturaMm, const std::string& legenda, const std::string& v) {
        aDireita(rotulo(soma, 0, alturaMm, legenda, 7, true), 125.3, 30);
        aDireita(rotulo(soma, 0, alturaMm, v, 7), 155.3, 28);
    };
    resumo(9.26, "Original", valor(t.FieldByName("VALOR").Value()));
    resumo(13.49, "Atualizado", valor(t.FieldByName("VALOR_LIQUIDO").Value()));
    // With one currency visible, the settled line takes its caption from `linhas`. With both, two
    // settled lines print and the open value moves down from 21.96 to 26.19 mm. If neither is
    // visible, this first branch still prints the national line.
    if (!linhas.estrangeira) {
        resumo(17.73, linhas.rotuloNacional, valor(liquidadoN));
        resumo(21.96, "Em Aberto", valor(aberto));
    } else if (!linhas.nacional) {
        resumo(17.73, linhas.rotuloEstrangeira, valor(liquidadoE));
        resumo(21.96, "Em Aberto", valor(aberto));
    } else {
        resumo(17.73, "Liquidado", valor(liquidadoN));
        resumo(21.96, "Liquidado", valor(liquidadoE));
        resumo(26.19, "Em Aberto", valor(aberto));
    }

    TQRBand* rod = r->CreateBand(rbPageFooter);
    rod->Height = mmToPixels(8);
    linha(rod, 0.5);
    rotulo(rod, 0, 1.5, "ZORVA - Sistema de Gestão", 7);
    rotulo(rod, 80, 1.5, "Emissão : " + FormatDateTime("dd/mm/yyyy hh:nn:ss", DataServidor()), 7);
    auto* pagina = new TQRSysData(rod);
    pagina->Data = qrsPageNumber;
    pagina->Text = "Página ";
    pagina->Font.Size = 7;
    pagina->Top = mmToPixels(1.5);
    aDireita(pagina, largura, 30);
    return r;
}

void TF_Titulo_Pagar_Detalhe::b_imprimirClick(TObject*) {
    // The builder expects open settlements, so an empty history ends here with a message and a
    // silent Abort.
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty()) {
        MessageDlg("Não há Dados para Imprimir! ", mtInformation, {mbOK});
        Abort();
    }
    LinhasLiquidado linhas;
    // Visibility is copied from the screen, while the captions keep their default text.
    linhas.nacional = pMoedaNacional->Visible;
    linhas.estrangeira = pMoedaEstrangeira->Visible;
    std::unique_ptr<TQuickRep> r = MontaHistoricoPagamento(*this, linhas);
    auto* preview = new TF_Preview(this);
    // Frees the preview on leaving, even after an exception. It is declared after `r`, so the
    // preview is gone before the report it displays is destroyed.
    struct Libera {
        TF_Preview* p;
        ~Libera() { freeComponent(p); }
    } libera{preview};
    preview->Execute(r.get());
}

}  // namespace zv
