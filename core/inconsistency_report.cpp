/*
 * Lays out a printed list of accounting inconsistencies and sends it to the preview or the
 * printer. The constructor builds four bands: page header, column titles, detail and page footer.
 * The titles and the detail texts both take their places from kColumns, so each value prints under
 * its title. A caller fills the blank company and period labels, binds the rows with SetDataSet
 * and then calls Imprime, whose target is chosen by DeviceType.
 */
#include "core/inconsistency_report.h"

namespace zv {

namespace {

// Creates a control of type T on the band, sets its box and returns it, so the caller only sets
// what differs. Controls derived from TQRCustomLabel also get an 8-point font and a fixed size.
template <class T>
T* item(TQRBand* band, int left, int top, int width, int height = 15) {
    T* p = new T(band);
    p->Left = left;
    p->Top = top;
    p->Width = width;
    p->Height = height;
    // Decided at compile time: for a type outside the label family the branch is discarded, so T
    // need not have Font or AutoSize.
    if constexpr (std::is_base_of_v<TQRCustomLabel, T>) {
        p->Font.Size = 8;
        // Keeps the width given by the caller, which the column layout depends on; the report
        // title turns it on again for itself.
        p->AutoSize = false;
    }
    return p;
}

// Uses the default height of 15 from item; a caption that needs another height calls item
// directly, as the 14-point title does with 22.
TQRLabel* label(TQRBand* band, const char* caption, int left, int top, int width) {
    auto* l = item<TQRLabel>(band, left, top, width);
    l->Caption = caption;
    return l;
}

// Columns: left and width of each, in title order.
struct Column {
    const char* title;
    // Dataset field name, which has to match a column of the rows given to SetDataSet.
    const char* field;
    int left, width;
};
// Columns must not overlap: left plus width stays below the next left. Documento ends at 110 + 90
// = 200 and Descrição starts at 205. The last column ends at 615 + 103 = 718, the same right edge
// as the page number in the footer.
constexpr Column kColumns[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 45},
    {"Espécie", "ESPECIE", 58, 47},
    {"Documento", "DOCUMENTO", 110, 90},
    {"Descrição", "DESCRICAO_ERRO", 205, 330},
    {"Data", "DATA", 540, 70},
    {"Chave", "CHAVE", 615, 103},
};

}  // namespace

// Builds every band and control once, with no data bound yet. Column titles and detail texts are
// created in kColumns order, and the members are set through a parallel table of pointers, so the
// report can be reused with another dataset by calling SetDataSet again.
TRelatorioInconsistenciaContabil::TRelatorioInconsistenciaContabil(TComponent* AOwner)
    : TQuickRep(AOwner) {
    SetName("Relatorio");
    ReportTitle = "Relação Inconsistências Contabilização";

    BandaCabecalho = CreateBand(rbPageHeader);
    BandaCabecalho->Height = 72;
    LabelTitulo = item<TQRLabel>(BandaCabecalho, 0, 4, 400, 22);
    LabelTitulo->Caption = "Relação Inconsistências Contabilização";
    LabelTitulo->Font.Size = 14;
    LabelTitulo->Font.Style = {fsBold};
    LabelTitulo->AutoSize = true;
    LabelTitulo->Alignment = taCenter;
    // Centres the title on the whole band instead of inside its own 400-wide box.
    LabelTitulo->AlignToBand = true;
    LabelEmpresa = label(BandaCabecalho, "Empresa:", 0, 34, 55);
    LabelEmpresa->Font.Style = {fsBold};
    // Starts blank at 60, just right of its heading, which ends at 0 + 55. The text has to be set
    // from outside before printing, and the same goes for pplbPeriodo.
    pplbEmpresa = label(BandaCabecalho, "", 60, 34, 650);
    pplbEmpresa->SetName("pplbEmpresa");
    LabelPeriodo = label(BandaCabecalho, "Período:", 0, 52, 55);
    LabelPeriodo->Font.Style = {fsBold};
    pplbPeriodo = label(BandaCabecalho, "", 60, 52, 300);
    pplbPeriodo->SetName("pplbPeriodo");

    BandaTitulos = CreateBand(rbColumnHeader);
    BandaTitulos->Height = 18;
    BandaTitulos->Frame.DrawBottom = true;
    for (const Column& c : kColumns)
        label(BandaTitulos, c.title, c.left, 2, c.width)->Font.Style = {fsBold};
    // the company code is a number: its title stands over its right edge
    static_cast<TQRLabel*>(BandaTitulos->Items()[0])->Alignment = taRightJustify;

    BandaDetalhe = CreateBand(rbDetail);
    BandaDetalhe->Height = 16;
    // Same order as kColumns: entry i receives the control for column i. Reordering, adding or
    // removing a column means changing both lists, or a member such as DBData would point at
    // another column's text.
    TQRDBText** texts[] = {&DBEmpresa, &DBEspecie, &DBDocumento, &DBDescricao, &DBData, &DBChave};
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        *texts[i] = item<TQRDBText>(BandaDetalhe, kColumns[i].left, 1, kColumns[i].width, 14);
        (*texts[i])->DataField = kColumns[i].field;
    }
    // Lines the company code up with its right-justified title.
    DBEmpresa->Alignment = taRightJustify;
    // Lets a description longer than the 330-wide column grow downwards, so it prints whole
    // instead of being cut at the band's height of 16.
    DBDescricao->AutoStretch = true;

    BandaRodape = CreateBand(rbPageFooter);
    BandaRodape->Height = 24;
    BandaRodape->Frame.DrawTop = true;
    LabelProduto = label(BandaRodape, "ZORVA ERP - Financeiro", 0, 5, 300);
    SysEmissao = item<TQRSysData>(BandaRodape, 470, 5, 130);
    SysEmissao->Data = qrsDate;
    SysEmissao->Text = "Emissão: ";
    SysPagina = item<TQRSysData>(BandaRodape, 618, 5, 100);
    SysPagina->Data = qrsPageNumber;
    SysPagina->Text = "Pag.: ";
    // The box ends at 618 + 100 = 718, so the page number stays flush with the right edge of the
    // Chave column however many digits it has.
    SysPagina->Alignment = taRightJustify;
}

TRelatorioInconsistenciaContabil::~TRelatorioInconsistenciaContabil() = default;

// Call before Imprime. The report needs the dataset to step through the rows, and each detail text
// needs it to read its own field, so both are set together.
void TRelatorioInconsistenciaContabil::SetDataSet(TDataSet* dataSet) {
    DataSet = dataSet;
    for (TQRDBText* t : {DBEmpresa, DBEspecie, DBDocumento, DBDescricao, DBData, DBChave})
        t->DataSet = dataSet;
}

// DeviceType is read at the moment of the call, so it must be set beforehand; a value other than
// dtPrinter gives the preview.
void TRelatorioInconsistenciaContabil::Imprime() {
    if (DeviceType == dtPrinter) {
        Print();
    } else {
        Preview();
    }
}

}  // namespace zv
