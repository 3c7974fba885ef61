/*
 * Builds the issued-cheque list and the cheque receipts, laying out their bands in code and
 * reading their rows with SQL over the cheque window's work table. The two Mostra functions are
 * the way in: each creates its form in a global pointer, shows it and frees it on leaving. The
 * list reads the work rows with CORRIDA = 1, the receipts those with SELECIONADO = 1, so these
 * marks must be in the table before the queries run. In both reports a UNION ALL adds the cheques
 * that pay no title, and its second half must keep the column order of the first. Each Prepara
 * sets the SQL text and must come before the preview or print.
 */
#include "banks/cheque_reports.h"

#include "banks/cheque_print.h"
#include "banks/impressao_cheque.h"
#include "core/u_zorva_db.h"
#include "platform/report/preview.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/extenso.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

// Both pointers are set only while the matching Mostra function runs, and go back to null through
// FreeAndNil.
TF_Rel_Cheque_Emitido* F_Rel_Cheque_Emitido = nullptr;
TF_Relatorio_Recibo* F_Relatorio_Recibo = nullptr;

namespace {

TQRLabel* label(TQRBand* band, const char* name, const std::string& caption, int left, int top,
                int size = 8, bool bold = false) {
    auto* l = placeOnBand<TQRLabel>(band, name, left, top, 60, 15);
    l->Caption = caption;
    l->Font.Size = size;
    l->Font.Style = bold ? TFontStyles{fsBold} : TFontStyles{};
    return l;
}

// Text that is not left-aligned needs a fixed box, so AutoSize goes off: a right-aligned amount at
// left 580 with width 90 always ends at 670. With AutoSize on, the box would follow the text and
// the column would lose its edge.
TQRDBText* campo(TQRBand* band, const char* name, TDataSet* ds, const char* field, int left,
                 int top, const std::string& mask = {}, TAlignment align = taLeftJustify,
                 int width = 60) {
    auto* t = placeOnBand<TQRDBText>(band, name, left, top, width, 15);
    t->DataSet = ds;
    t->DataField = field;
    t->Mask = mask;
    t->Font.Size = 8;
    t->Alignment = align;
    if (align != taLeftJustify) t->AutoSize = false;
    return t;
}

// `reset` decides the scope of the sum: true starts again after each print, as a group footer
// needs, and false keeps adding up to the end of the report. The field is fixed, so a dataset used
// here must have a column called VALOR.
TQRDBSum* soma(TQRBand* band, const char* name, TDataSet* ds, int left, int top, bool reset) {
    auto* s = placeOnBand<TQRDBSum>(band, name, left, top, 90, 15);
    s->DataSet = ds;
    s->DataField = "VALOR";
    s->Mask = "###,###,##0.00";
    s->ResetAfterPrint = reset;
    s->Font.Size = 8;
    s->Font.Style = {fsBold};
    s->Alignment = taRightJustify;
    s->AutoSize = false;
    return s;
}

}  // namespace

std::string NomeMesMaiusculo(int mes) {
    static const char* const nomes[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                        "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                        "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
    // A month outside 1 to 12 gives an empty text instead of reading past the table.
    return mes >= 1 && mes <= 12 ? nomes[mes - 1] : std::string();
}

// Gives, for example, "RECIFE, 05 de MARÇO de 2024": the city is put in upper case here, the month
// comes from the table already so, and day and year are filled with zeros to 2 and 4 digits.
std::string LocalDataRecibo(const std::string& cidade, TDateTime data) {
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(data, ano, mes, dia);
    return AnsiUpperCase(cidade) + ", " + FormatFloat("00", dia) + " de " + NomeMesMaiusculo(mes) +
           " de " + FormatFloat("0000", ano);
}

// ------------------------------------------------------------------------------------------------

TF_Rel_Cheque_Emitido::TF_Rel_Cheque_Emitido(TComponent* AOwner)
    : TF_Relatorio_Default(AOwner), Q_Relacao(std::make_unique<TQuery>()) {
    SetName("F_Rel_Cheque_Emitido");
    ReportTitle = "Relação Cheques Emitidos";
    // Letter paper in millimetres: 8.5 × 25.4 = 215.9 and 11 × 25.4 = 279.4.
    Page.PaperWidth = 215.9;
    Page.PaperLength = 279.4;
    DataSet = Q_Relacao.get();
    QRLabel1->Caption = "Relação Cheques Emitidos";
    // The band with the bank's name prints on the first page only; the column headings are on a
    // band of their own.
    QRBand2->FirstPageOnly = true;
    QRBand4->Enabled = false;
    QRL_Banco = label(QRBand2, "QRL_Banco", "Banco: ", 200, 50, 8, true);
    TQRBand* colunas = CreateBand(rbColumnHeader);
    colunas->Height = 18;
    // Left edges shared by the headings and the detail fields, so changing one entry moves both.
    // Entries here, in `titulos` and in `nomes` go together by index.
    const int x[] = {0, 90, 170, 250, 320, 390, 610};
    const char* titulos[] = {"Cta. Contabil", "No. Título", "No. Tit. Banco", "Data",
                             "Cheque",        "Favorecido", "Valor"};
    const char* nomes[] = {"QRT_Conta",  "QRT_Titulo",     "QRT_TituloBanco", "QRT_Data",
                           "QRT_Cheque", "QRT_Favorecido", "QRT_Valor"};
    for (int i = 0; i < 7; ++i) label(colunas, nomes[i], titulos[i], x[i], 2, 8, true);

    QRGroupFornecedor = CreateBand(rbGroupHeader);
    // A new group starts when this value changes from one row to the next, so the groups depend on
    // the order the query returns. Prepara sorts by date before this code, so one supplier can
    // head more than one group.
    QRGroupFornecedor->Expression = "CODIGO_FORNECEDOR";
    QRGroupFornecedor->Height = 18;
    label(QRGroupFornecedor, "QRL_Fornecedor", "Fornecedor", 0, 2, 8, true);
    campo(QRGroupFornecedor, "QRT_RazaoFornecedor", Q_Relacao.get(), "RAZAO_SOCIAL_FORNECEDOR", 70,
          2);

    QRDetalhe = CreateBand(rbDetail);
    QRDetalhe->Height = 16;
    TQuery* q = Q_Relacao.get();
    campo(QRDetalhe, "QRD_Conta", q, "CODIGO_CONTA_CONTABIL", x[0], 0);
    campo(QRDetalhe, "QRD_Titulo", q, "NUMERO_TITULO", x[1], 0);
    campo(QRDetalhe, "QRD_TituloBanco", q, "NUMERO_TITULO_BANCO", x[2], 0);
    campo(QRDetalhe, "QRD_Data", q, "DATA", x[3], 0, "dd/mm/yyyy");
    campo(QRDetalhe, "QRD_Cheque", q, "DOCUMENTO", x[4], 0);
    campo(QRDetalhe, "QRD_Favorecido", q, "NOMINAL", x[5], 0);
    // The box runs from 610 - 30 = 580 to 670, the same as both sums below, so amounts and totals
    // share a right edge.
    campo(QRDetalhe, "QRD_Valor", q, "VALOR", x[6] - 30, 0, "###,###,##0.00", taRightJustify, 90);

    QRFooterFornecedor = CreateBand(rbGroupFooter);
    QRFooterFornecedor->Height = 20;
    // Ties the footer to the group, so the supplier's sum prints when the group closes.
    QRGroupFornecedor->FooterBand = QRFooterFornecedor;
    soma(QRFooterFornecedor, "QRS_Fornecedor", q, x[6] - 30, 2, true);

    QRSumario = CreateBand(rbSummary);
    QRSumario->Height = 22;
    label(QRSumario, "QRL_Total", "Total", x[5], 4, 8, true);
    // Not reset, so it totals the whole list.
    soma(QRSumario, "QRS_Total", q, x[6] - 30, 4, false);
}

TF_Rel_Cheque_Emitido::~TF_Rel_Cheque_Emitido() = default;

void TF_Rel_Cheque_Emitido::Prepara(TF_Impressao_Cheque_Pelvarin& janela) {
    QRL_Banco->Caption = "Banco: " + janela.L_NomeBanco->Caption;
    // A table name cannot be a bound parameter, so it is joined into the text. Both halves of the
    // union use this same subquery and so look at the same cheques.
    const std::string execucao =
        "(SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM " + janela.WorkCheque() + " WHERE CORRIDA = 1)";
    Q_Relacao->Close();
    Q_Relacao->SQL().Clear();
    // The first half gives one row per title paid, with the client's data where no supplier is
    // found. The second adds cheques with no payment tied to a title, using supplier code 0 and
    // the payee as the name. UNION ALL keeps equal rows, so two titles with the same data both
    // count in the sums. ORDER BY 11, 4, 1 means date, supplier code and cheque number; these are
    // positions, so a column added in the middle changes the sort.
    Q_Relacao->SQL().Add(
        "SELECT /*PRG# 3466*/ M.DOCUMENTO,"
        " CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN C.CODIGO_CONTA_CONTABIL"
        " ELSE F.CODIGO_CONTA_CONTABIL END CODIGO_CONTA_CONTABIL,"
        " CASE WHEN F.CODIGO_FORNECEDOR IS NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL END"
        " RAZAO_SOCIAL_FORNECEDOR,"
        " CASE WHEN F.CODIGO_FORNECEDOR IS NULL THEN T.CODIGO_CLIENTE ELSE T.CODIGO_FORNECEDOR END"
        " CODIGO_FORNECEDOR,"
        " M.NOMINAL, P.VALOR_LIQUIDO VALOR, T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO,"
        " T.NUMERO_TITULO_BANCO, T.DATA_VENCIMENTO, M.DATA"
        " FROM ZORVA_FIN.MOVIMENTO_BANCARIO M"
        " JOIN ZORVA_FIN.PAGAMENTO_TITULO P"
        " ON P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO"
        " JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"
        " LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
        " LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE"
        " WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO IN " +
        execucao +
        " UNION ALL"
        " SELECT M.DOCUMENTO, '0', M.NOMINAL, 0, M.NOMINAL, M.VALOR, 0, '', '', NULL, M.DATA"
        " FROM ZORVA_FIN.MOVIMENTO_BANCARIO M"
        " WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO IN " +
        execucao +
        " AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P"
        " WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO"
        " AND P.SEQUENCIAL_TITULO_PAGAR > 0)"
        " ORDER BY 11, 4, 1");
    // Sets the labels of the heading band to size 8, inherited ones included; the cast passes over
    // items that are not labels.
    for (TQRPrintable* p : QRBand2->Items())
        if (auto* l = dynamic_cast<TQRCustomLabel*>(p)) l->Font.Size = 8;
}

// ------------------------------------------------------------------------------------------------

TF_Recibo_Cheque::TF_Recibo_Cheque(TComponent* AOwner)
    : TQuickRep(AOwner), Q_Recibo(std::make_unique<TQuery>()) {
    SetName("F_Recibo_Cheque");
    ReportTitle = "Recibo";
    DataSet = Q_Recibo.get();
    // Without rows there is no receipt, not even a blank form.
    PrintIfEmpty = false;
    QRDetalhe = CreateBand(rbDetail);
    // The whole receipt is this one tall band, so each row of the query prints one receipt.
    QRDetalhe->Height = 520;
    TQuery* q = Q_Recibo.get();
    TQRBand* b = QRDetalhe;
    label(b, "QRL_Recibo", "R E C I B O", 300, 10, 14, true);
    QRL_RecebemosDe = label(b, "QRL_RecebemosDe", "", 20, 50, 10);
    QRL_Importancia = label(b, "QRL_Importancia", "", 20, 75, 10);
    // The amount in words can be long: the width stays fixed at 680 and the label grows downwards.
    QRL_Importancia->AutoStretch = true;
    QRL_Importancia->AutoSize = false;
    QRL_Importancia->Width = 680;
    QRL_Importancia->Height = 34;
    campo(b, "QRD_RazaoSocial", q, "RAZAO_SOCIAL", 20, 125);
    campo(b, "QRD_Endereco", q, "ENDERECO", 20, 142);
    campo(b, "QRD_Cidade", q, "CIDADE", 20, 159);
    campo(b, "QRD_UF", q, "UF", 250, 159);
    label(b, "QRL_CGC", "CNPJ/CPF", 20, 176);
    campo(b, "QRD_CGC", q, "CGC", 80, 176);
    label(b, "QRL_Referente", "Referente a:", 20, 205);
    auto* rel = campo(b, "QRD_Relacao", q, "RELACAO_TITULOS", 100, 205);
    rel->AutoStretch = true;
    rel->AutoSize = false;
    rel->Width = 600;
    rel->Height = 34;
    // One entry per amount line: its label, the query column and its height on the band. The lines
    // are 17 apart, so a new one must shift those below it, and its column must exist in both
    // halves of the query.
    const struct {
        const char* nome;
        const char* texto;
        const char* campo;
        int top;
    } valores[] = {{"QRL_ValorBruto", "VALOR............... R$", "VALOR_BRUTO", 260},
                   {"QRL_Acrescimo1", "ACRÉSCIMOS.......... R$", "ACRESCIMO1", 277},
                   {"QRL_Acrescimo2", ".....................R$", "ACRESCIMO2", 294},
                   {"QRL_Desconto1", "DESCONTOS........... R$", "DESCONTO1", 311},
                   {"QRL_Desconto2", ".....................R$", "DESCONTO2", 328},
                   {"QRL_Liquido", "LÍQUIDO............. R$", "VALOR_LIQUIDO", 345}};
    for (const auto& v : valores) {
        label(b, v.nome, v.texto, 20, v.top);
        // The "_V" suffix keeps the value's name different from that of its label. The box from
        // 180 to 280 lines up the amounts on the right.
        campo(b, (std::string(v.nome) + "_V").c_str(), q, v.campo, 180, v.top, "##,###,##0.00",
              taRightJustify, 100);
    }
    label(b, "QRL_NumeroCheque", "NUMERO DO CHEQUE:", 20, 380);
    campo(b, "QRD_Documento", q, "DOCUMENTO", 140, 380);
    label(b, "QRL_Banco", "Banco: ", 300, 380);
    campo(b, "QRD_NomeBanco", q, "NOME_BANCO", 340, 380);
    QRL_LocalData = label(b, "QRL_LocalData", "", 20, 420, 10);
    label(b, "QRL_Assinatura", "______________________________________", 380, 480);
    // These texts depend on the current row, so they are filled as each receipt is about to print
    // and not once in Prepara. The words come from LIQUIDO, the cheque's own amount, not from
    // VALOR_LIQUIDO, the sum of its payments.
    QRDetalhe->BeforePrint = [this](TObject*, bool&) {
        TQuery& r = *Q_Recibo;
        QRL_RecebemosDe->Caption =
            "Recebemos de " + AnsiUpperCase(r.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString());
        TExtenso extenso;
        QRL_Importancia->Caption =
            "A Importância de :" +
            AnsiUpperCase(extenso.GetExtenso(r.FieldByName("LIQUIDO").AsCurrency()));
        QRL_LocalData->Caption = LocalDataRecibo(r.FieldByName("CIDADE_EMPRESA").AsString(),
                                                 r.FieldByName("DATA").AsDateTime());
    };
}

TF_Recibo_Cheque::~TF_Recibo_Cheque() = default;

void TF_Recibo_Cheque::Prepara(TF_Impressao_Cheque_Pelvarin& janela) {
    const std::string selecao = "(SELECT SEQUENCIAL_MOVIMENTO_BANCARIO FROM " +
                                janela.WorkCheque() + " WHERE SELECIONADO = 1)";
    const Variant obrigaBanco = ValorConfiguracao("OBRIGATORIO_BANCO_PAGAR");
    // A setting that is null counts as not required; the null test comes first so that AsFloat is
    // not reached then.
    const bool soComBanco = !VarIsNull(obrigaBanco) && obrigaBanco.AsFloat() == 1;
    // Goes from the cheque's account to its agency and bank. These are inner joins, so a cheque
    // whose account does not lead to a bank gets no receipt. Both halves of the union use it and
    // must call the movement M.
    const std::string banco =
        " JOIN ZORVA_FIN.CONTA_CORRENTE CC"
        " ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE"
        " JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"
        " JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO";
    Q_Recibo->Close();
    Q_Recibo->SQL().Clear();
    // The first half adds up the payments of a cheque per payee: two titles of 100 and 50 for one
    // payee give one receipt of 150. Titles of origin 'F' always enter; other origins enter unless
    // their species is 'REC', and NVL keeps those without a species, which a comparison with NULL
    // would drop. The bank condition applies to this half alone. The second half takes cheques
    // with no payment at all, so one whose payments were all filtered out above does not come back
    // through it.
    Q_Recibo->SQL().Add(
        "SELECT /*PRG# 3466*/ M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.CODIGO_ESPECIE_MOVIMENTO,"
        " M.DOCUMENTO, M.DATA, SUM(P.VALOR_BRUTO) VALOR_BRUTO, SUM(P.ACRESCIMO1) ACRESCIMO1,"
        " SUM(P.ACRESCIMO2) ACRESCIMO2, SUM(P.DESCONTO1) DESCONTO1, SUM(P.DESCONTO2) DESCONTO2,"
        " SUM(P.VALOR_LIQUIDO) VALOR_LIQUIDO, M.VALOR LIQUIDO,"
        " ZORVA_FIN.DESCRICAO_TITULO(T.SEQUENCIAL_TITULO_PAGAR) RAZAO_SOCIAL,"
        " F.ENDERECO || ' ' || F.NUMERO ENDERECO, F.UF, F.CIDADE, F.CGC,"
        " E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CIDADE CIDADE_EMPRESA,"
        " ZORVA_FIN.F_TITULOS_PAGOS_CHEQUE(M.SEQUENCIAL_MOVIMENTO_BANCARIO) RELACAO_TITULOS,"
        " B.CODIGO_BANCO || ' - ' || B.NOME NOME_BANCO"
        " FROM ZORVA_FIN.MOVIMENTO_BANCARIO M"
        " JOIN ZORVA_FIN.PAGAMENTO_TITULO P"
        " ON P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO"
        " JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"
        " LEFT JOIN ZORVA_FIN.ESPECIE_TITULO ES"
        " ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
        " LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
        " LEFT JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA" +
        banco + " WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO IN " + selecao +
        " AND M.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND T.CODIGO_EMPRESA = :EMPRESA"
        " AND (T.ORIGEM = 'F' OR (T.ORIGEM IS NOT NULL AND T.ORIGEM <> 'F'"
        " AND NVL(ES.CODIGO_ESPECIE, ' ') <> 'REC'))" +
        std::string(soComBanco ? " AND T.CODIGO_BANCO IS NOT NULL" : "") +
        " GROUP BY M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO,"
        " M.DATA, M.VALOR, ZORVA_FIN.DESCRICAO_TITULO(T.SEQUENCIAL_TITULO_PAGAR), F.ENDERECO,"
        " F.NUMERO, F.UF, F.CIDADE, F.CGC, E.RAZAO_SOCIAL, E.CIDADE, B.CODIGO_BANCO, B.NOME"
        " UNION ALL"
        " SELECT M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, M.DATA,"
        " M.VALOR, 0, 0, 0, 0, M.VALOR, M.VALOR, M.NOMINAL, '', '', '', '',"
        " E.RAZAO_SOCIAL, E.CIDADE,"
        " ZORVA_FIN.F_TITULOS_PAGOS_CHEQUE(M.SEQUENCIAL_MOVIMENTO_BANCARIO),"
        " B.CODIGO_BANCO || ' - ' || B.NOME"
        " FROM ZORVA_FIN.MOVIMENTO_BANCARIO M" +
        banco +
        " JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = :EMPRESA"
        " WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO IN " +
        selecao +
        " AND M.SEQUENCIAL_CONTA_CORRENTE = :CONTA"
        " AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P"
        " WHERE P.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO)"
        " ORDER BY 3, 4");
    // Each name appears twice in the SQL and is set once here by name. The second half has no
    // title to give the company, so :EMPRESA supplies it.
    Q_Recibo->ParamByName("CONTA").SetAsLargeInt(janela.seq_conta);
    Q_Recibo->ParamByName("EMPRESA").SetValue(EmpresaAtual());
}

// ------------------------------------------------------------------------------------------------

TF_Relatorio_Recibo::TF_Relatorio_Recibo(TComponent* AOwner) : TF_Print_Form(AOwner) {
    SetName("F_Relatorio_Recibo");
    Caption = "Impressão de Recibos";
    B_Visualiza->OnClick = [this](TObject*) { Executa(false); };
    B_Imprime->OnClick = [this](TObject*) { Executa(true); };
    // Assigning OnShow replaces the handler, so FormShow is called by hand. The buttons are
    // enabled after it, so that they end up enabled whatever FormShow does to them.
    OnShow = [this](TObject* s) {
        FormShow(s);
        B_Visualiza->Enabled = true;
        B_Imprime->Enabled = true;
    };
}

TF_Relatorio_Recibo::~TF_Relatorio_Recibo() = default;

void TF_Relatorio_Recibo::Executa(bool imprime) {
    if (!PrintDialog1->Execute()) return;
    // The window is reached through its global pointer, so it must exist for as long as this form
    // is open.
    TF_Impressao_Cheque_Pelvarin& janela = *F_Impressao_Cheque_Pelvarin;
    // Must come before the test of Selecionados and before Prepara, whose query reads the
    // SELECIONADO marks.
    janela.MarcaSelecionados();
    if (imprime && !PrintDialog1->Execute()) return;
    // The report has no owner; the unique_ptr frees it on every way out, also when Print or
    // Preview raises.
    auto recibo = std::make_unique<TF_Recibo_Cheque>(nullptr);
    if (janela.Selecionados.empty()) return;
    recibo->Prepara(janela);
    if (imprime)
        recibo->Print();
    else
        recibo->Preview();
}

void MostraRelacaoChequesEmitidos(TF_Impressao_Cheque_Pelvarin& janela) {
    F_Rel_Cheque_Emitido = new TF_Rel_Cheque_Emitido(Application);
    // Frees the form and clears the global on leaving, also when Prepara or Preview raises. It is
    // declared after the form is created, so a failing constructor leaves it nothing to free.
    struct Release {
        ~Release() { FreeAndNil(F_Rel_Cheque_Emitido); }
    } release;
    F_Rel_Cheque_Emitido->Prepara(janela);
    F_Rel_Cheque_Emitido->Preview();
}

// The argument has no name because it is not used: Executa finds the window through
// F_Impressao_Cheque_Pelvarin, so passing another window here has no effect.
void MostraRecibosCheque(TF_Impressao_Cheque_Pelvarin&) {
    Application->CreateForm(F_Relatorio_Recibo);
    struct Release {
        ~Release() { FreeAndNil(F_Relatorio_Recibo); }
    } release;
    // The guard frees the form as soon as ShowModal returns, so nothing may keep a pointer to it
    // past that point.
    F_Relatorio_Recibo->ShowModal();
}

}  // namespace zv
