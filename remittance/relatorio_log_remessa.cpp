/*
 * Builds and previews the report of problems logged by a remittance run. The constructor lays out
 * the bands and prepares a query limited to kLinhasRelatorioLogRemessa rows, without opening it.
 * mostraRelatorioLogRemessa then creates the form in the global pointer, fills in the captions,
 * counts the whole log, turns the summary band on if rows are left over, opens the query and shows
 * the preview. The form lives only for the length of that call.
 */
#include "remittance/relatorio_log_remessa.h"

#include <algorithm>

#include "platform/db/field.h"
#include "platform/rtl/format.h"

namespace zv {

TF_Relatorio_Log_Remessa_Pagfor* F_Relatorio_Log_Remessa_Pagfor = nullptr;

namespace {

// The caption starts as the component's own name, a placeholder that mostraRelatorioLogRemessa
// replaces before the preview.
TQRLabel* caption(TQRBand* band, const char* name, int left, int top, int width) {
    auto* l = placeOnBand<TQRLabel>(band, name, left, top, width, 15);
    l->Caption = name;
    l->Font.Name = "Arial";
    l->Font.Size = 9;
    l->Font.Style = {fsBold};
    l->AutoSize = false;
    return l;
}

TQRLabel* heading(TQRBand* band, const char* name, const char* text, int left) {
    auto* l = placeOnBand<TQRLabel>(band, name, left, 2, 60, 14);
    l->Caption = text;
    l->Font.Name = "Arial";
    l->Font.Size = 8;
    return l;
}

TQRDBText* column(TQRBand* band, TQuery* q, const char* name, const char* field, int left,
                  int width) {
    auto* t = placeOnBand<TQRDBText>(band, name, left, 2, width, 14);
    t->DataSet = q;
    t->DataField = field;
    t->Font.Name = "Arial";
    t->Font.Size = 8;
    t->AutoSize = false;
    return t;
}

}  // namespace

TF_Relatorio_Log_Remessa_Pagfor::TF_Relatorio_Log_Remessa_Pagfor(TComponent* AOwner)
    : TF_Relatorio_Default(AOwner), query_(std::make_unique<TQuery>("Data_Base")) {
    SetName("F_Relatorio_Log_Remessa_Pagfor");
    // Q_Relatorio only borrows the query; query_ owns it and frees it with the form.
    Q_Relatorio = query_.get();
    Q_Relatorio->Name = "Q_Relatorio";
    // The outer joins keep a log row whose title or supplier is not found. The supplier is reached
    // through the title, so a row without a title has no RAZAO_SOCIAL either, but its key,
    // CODIGO_FORNECEDOR and OBSERVACAO still print because they come from L.*.
    for (const char* line :
         {"SELECT L.*,", "              P.NUMERO_TITULO,", "              F.RAZAO_SOCIAL",
          "FROM  ZORVA_FIN.LOG_REMESSA_PAGFOR L,", "            ZORVA_FIN.TITULO_PAGAR P,",
          "            ZORVA_MAT.FORNECEDOR F",
          "WHERE L.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR (+)",
          "AND P.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR (+)"})
        Q_Relatorio->SQL().Add(line);
    // A batch whose every item is wrong would otherwise print a book: the rest is counted.
    Q_Relatorio->SQL().Add("AND ROWNUM <= " + std::to_string(kLinhasRelatorioLogRemessa));
    DataSet = Q_Relatorio;

    // QRBand2, QRLabel1 and QRSysData2 are inherited from the base form, so they are adjusted
    // here, not created.
    QRBand2->Height = 111;
    QRLabel1->Caption = "Inconsistências Arquivo Remessa Pag-For";
    QRLabel1->Left = 371;
    QRLabel1->Width = 347;
    QRLabel2 = caption(QRBand2, "QRLabel2", 4, 54, 459);
    QRLabel11 = caption(QRBand2, "QRLabel11", 4, 73, 285);
    QRLabel3 = caption(QRBand2, "QRLabel3", 4, 92, 245);
    QRShape3 = horizontalRule(QRBand2, "QRShape3", 108, 746);
    QRSysData2->Left = 688;

    QRBand1 = CreateBand(rbColumnHeader);
    QRBand1->SetName("QRBand1");
    QRBand1->Height = 20;
    QRLabel7 = heading(QRBand1, "QRLabel7", "Chave", 5);
    QRLabel8 = heading(QRBand1, "QRLabel8", "Título", 69);
    QRLabel9 = heading(QRBand1, "QRLabel9", "Fornecedor", 134);
    QRLabel10 = heading(QRBand1, "QRLabel10", "Observação", 395);
    QRShape4 = horizontalRule(QRBand1, "QRShape4", 18, 746);

    QRBand3 = CreateBand(rbDetail);
    QRBand3->SetName("QRBand3");
    QRBand3->Height = 19;
    QRDBText1 = column(QRBand3, Q_Relatorio, "QRDBText1", "SEQUENCIAL_TITULO_PAGAR", 5, 57);
    QRDBText2 = column(QRBand3, Q_Relatorio, "QRDBText2", "NUMERO_TITULO", 70, 57);
    // Code and name share the "Fornecedor" heading at 134: the right-aligned code ends at 134 + 36
    // = 170, the name runs from 175 to 390, and "Observação" starts at 395.
    QRDBText3 = column(QRBand3, Q_Relatorio, "QRDBText3", "CODIGO_FORNECEDOR", 134, 36);
    QRDBText3->Alignment = taRightJustify;
    QRDBText4 = column(QRBand3, Q_Relatorio, "QRDBText4", "RAZAO_SOCIAL", 175, 215);
    QRDBText5 = column(QRBand3, Q_Relatorio, "QRDBText5", "OBSERVACAO", 395, 315);
    // A text longer than its column wraps onto more lines of its row and a number is set smaller,
    // so that every row prints whole, never past its column.
    for (TQRDBText* numero : {QRDBText1, QRDBText3}) numero->ShrinkToFit = true;
    for (TQRDBText* texto : {QRDBText2, QRDBText4, QRDBText5}) texto->AutoStretch = true;

    QRBandResto = CreateBand(rbSummary);
    QRBandResto->SetName("QRBandResto");
    QRBandResto->Height = 24;
    QRBandResto->Enabled = false;
    QRLabelResto = caption(QRBandResto, "QRLabelResto", 5, 6, 700);
}

TF_Relatorio_Log_Remessa_Pagfor::~TF_Relatorio_Log_Remessa_Pagfor() = default;

std::string textoInconsistenciasNaoListadas(int64_t n) {
    return "Mais " + FormatThousands(n) +
           (n == 1 ? " inconsistência não listada" : " inconsistências não listadas") +
           " uma a uma: o relatório mostra as primeiras " +
           FormatThousands(kLinhasRelatorioLogRemessa) + ".";
}

void mostraRelatorioLogRemessa(TComponent* owner, const std::string& empresa,
                               const std::string& numeroPagamento, const std::string& dataPagamento,
                               int64_t naoGravadas) {
    F_Relatorio_Log_Remessa_Pagfor = new TF_Relatorio_Log_Remessa_Pagfor(owner);
    // Declared right after the form is created, so an exception in the count, the reopening or the
    // preview also deletes the form and clears the global.
    struct Release {
        ~Release() {
            delete F_Relatorio_Log_Remessa_Pagfor;
            F_Relatorio_Log_Remessa_Pagfor = nullptr;
        }
    } release;
    auto& r = *F_Relatorio_Log_Remessa_Pagfor;
    r.QRLabel2->Caption = "Empresa: " + empresa;
    r.QRLabel3->Caption = "Data Pagamento: " + dataPagamento;
    r.QRLabel11->Caption = "Número Pagamento: " + numeroPagamento;
    // Counts the log table by itself, because Q_Relatorio stops at its row limit and cannot tell
    // how many rows lie beyond it.
    TQuery count("Data_Base");
    count.SQL().Add("SELECT COUNT(*) FROM ZORVA_FIN.LOG_REMESSA_PAGFOR");
    count.Open();
    const int64_t rows = count.Fields(0).AsLargeInt();
    // With 1200 rows logged and 30 never logged, 200 + 30 = 230 are announced. With 40 rows, max
    // turns -960 into 0, so naoGravadas alone decides whether the band prints.
    const int64_t resto = std::max<int64_t>(0, rows - kLinhasRelatorioLogRemessa) + naoGravadas;
    r.QRBandResto->Enabled = resto > 0;
    r.QRLabelResto->Caption = textoInconsistenciasNaoListadas(resto);
    r.Q_Relatorio->Close();
    r.Q_Relatorio->Open();
    r.Preview();
}

}  // namespace zv
