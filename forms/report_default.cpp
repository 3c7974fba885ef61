/*
 * Lays out two report frames, each with a header band for logo and title and a footer band for the
 * product line, issue time and page number. The helpers in the unnamed namespace create the
 * printables on a band, so each constructor creates the band first and then fills it. The logo is
 * not loaded at construction: the BeforePrint handlers call CarregaLogotipo, and the image's Tag
 * records that the attempt has been made.
 */
#include "forms/report_default.h"

#include "forms/report_logo.h"

namespace zv {

const char* const kLinhaProduto = "ZORVA ERP - Financeiro";

void CarregaLogotipo(TQRImage& image) {
    if (!image.Enabled || image.Tag != 0) return;
    // Set before the attempt, so that a load that throws or finds no logo also counts as made.
    // While Tag stays 1, printing the same report object again keeps the first result.
    image.Tag = 1;
    try {
        auto logo = companyLogoPng();
        if (logo && !logo->empty()) image.Picture = std::move(logo);
    } catch (...) {
        // a missing or unreadable logo leaves the image empty; the report still prints
    }
}

TQRShape* horizontalRule(TQRBand* band, const char* name, int top, int width) {
    auto* s = placeOnBand<TQRShape>(band, name, 0, top, width, 4);
    s->Shape = qrsHorLine;
    return s;
}

namespace {

TQRLabel* label(TQRBand* band, const char* name, const char* caption, int left, int top, int size) {
    auto* l = placeOnBand<TQRLabel>(band, name, left, top, 60, 15);
    l->Caption = caption;
    l->Font.Size = size;
    return l;
}

TQRShape* hline(TQRBand* band, const char* name, int top) {
    return horizontalRule(band, name, top, 718);
}

TQRSysData* sysdata(TQRBand* band, const char* name, TQRSysDataType data, int left, int top) {
    auto* s = placeOnBand<TQRSysData>(band, name, left, top, 42, 15);
    s->Data = data;
    s->Font.Size = 8;
    return s;
}

// The report's title, right-aligned in the page header.
TQRLabel* titulo(TQRBand* band) {
    auto* l = label(band, "QRLabel1", "Título do Relatório", 565, 14, 14);
    l->Font.Style = {fsBold};
    // Makes room for the 14-point type; label() gives a height of 15.
    l->Height = 19;
    l->Alignment = taRightJustify;
    l->AlignToBand = true;
    return l;
}

// Issue date and time, then the page number, at the right of the page footer.
template <class R>
void emissaoEPagina(R& r) {
    // A template because the two report classes use the same member names but each declares them
    // on its own. QRBand4 must already exist, as the four printables are created on it.
    r.QRLabel5 = label(r.QRBand4, "QRLabel5", "Emissão:", 435, 14, 8);
    r.QRSysData1 = sysdata(r.QRBand4, "QRSysData1", qrsDateTime, 496, 14);
    r.QRLabel6 = label(r.QRBand4, "QRLabel6", "Página:", 624, 14, 8);
    r.QRSysData2 = sysdata(r.QRBand4, "QRSysData2", qrsPageNumber, 676, 14);
    r.QRSysData2->Alignment = taRightJustify;
    r.QRSysData2->AlignToBand = true;
}

void a4Portrait(TQuickRep& r) {
    r.Page = TQRPage{};
    r.Options.FirstPageHeader = true;
    r.Options.LastPageFooter = true;
}

}  // namespace

TF_Relatorio_Default::TF_Relatorio_Default(TComponent* AOwner) : TQuickRep(AOwner) {
    SetName("F_Relatorio_Default");
    a4Portrait(*this);
    PrintIfEmpty = false;

    QRBand2 = CreateBand(rbPageHeader);
    QRBand2->SetName("QRBand2");
    QRBand2->Height = 56;
    QRImage1 = placeOnBand<TQRImage>(QRBand2, "QRImage1", 2, 2, 146, 47);
    QRImage1->Stretch = true;
    QRLabel1 = titulo(QRBand2);
    // At 51 and 4 high, the rule ends at 55, just inside the band's height of 56.
    QRShape1 = hline(QRBand2, "QRShape1", 51);

    QRBand4 = CreateBand(rbPageFooter);
    QRBand4->SetName("QRBand4");
    QRBand4->Height = 34;
    QRShape2 = hline(QRBand4, "QRShape2", 0);
    QRLabel4 = label(QRBand4, "QRLabel4", kLinhaProduto, 1, 12, 10);
    emissaoEPagina(*this);

    BeforePrint = [this](TObject* s, bool& p) { F_Relatorio_DefaultBeforePrint(s, p); };
}

TF_Relatorio_Default::~TF_Relatorio_Default() = default;

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TObject*, bool&) {
    CarregaLogotipo();
}
void TF_Relatorio_Default::CarregaLogotipo() {
    // The zv:: is needed: inside the class the plain name finds the member, which takes no
    // argument.
    zv::CarregaLogotipo(*QRImage1);
}

TF_Relatorio_Default5::TF_Relatorio_Default5(TComponent* AOwner) : TQuickRep(AOwner) {
    SetName("F_Relatorio_Default5");
    a4Portrait(*this);
    ReportTitle = "Visualização";
    PrintIfEmpty = true;

    QRBand2 = CreateBand(rbPageHeader);
    QRBand2->SetName("QRBand2");
    QRBand2->Height = 56;
    QRLabel1 = titulo(QRBand2);
    QRImage1 = placeOnBand<TQRImage>(QRBand2, "QRImage1", 2, 2, 146, 47);
    QRImage1->Stretch = true;
    QRShape2 = hline(QRBand2, "QRShape2", 51);

    QRBand4 = CreateBand(rbPageFooter);
    QRBand4->SetName("QRBand4");
    QRBand4->Height = 34;
    QRShape1 = hline(QRBand4, "QRShape1", 0);
    QRLabel4 = label(QRBand4, "QRLabel4", "", 1, 12, 10);
    QRLabel4->Caption = std::string(" ") + kLinhaProduto;
    QRLabel4->AlignToBand = true;
    emissaoEPagina(*this);
    // Closes the footer: 30 plus the rule's height of 4 is exactly the band's 34.
    ShapeRodape = hline(QRBand4, "ShapeRodape", 30);

    BeforePrint = [this](TObject* s, bool& p) { QuickRepBeforePrint(s, p); };
    QRBand2->BeforePrint = [this](TObject* s, bool& p) { QRBand2BeforePrint(s, p); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::QuickRepBeforePrint(TObject*, bool&) {
    CarregaLogotipo();
}
// Normally finds Tag already 1 from QuickRepBeforePrint and does nothing; it loads the logo if the
// image was disabled then and has been enabled since.
void TF_Relatorio_Default5::QRBand2BeforePrint(TObject*, bool&) {
    CarregaLogotipo();
}
void TF_Relatorio_Default5::CarregaLogotipo() {
    zv::CarregaLogotipo(*QRImage1);
}

}  // namespace zv
