#pragma once
// The page frame shared by every printed report of the library: the company logo and a title at the
// top, the product line, the issue date and time and the page number at the bottom.

#include "platform/report/quick_report.h"

namespace zv {

// A4 portrait, 10 mm margins; nothing is printed when there is no row.
class TF_Relatorio_Default : public TQuickRep {
  public:
    explicit TF_Relatorio_Default(TComponent* AOwner = nullptr);
    ~TF_Relatorio_Default() override;

    TQRBand* QRBand2;  // page header
    TQRImage* QRImage1;
    TQRLabel* QRLabel1;
    TQRShape* QRShape1;
    TQRBand* QRBand4;  // page footer
    TQRShape* QRShape2;
    TQRLabel* QRLabel4;
    TQRLabel* QRLabel5;
    TQRSysData* QRSysData1;
    TQRLabel* QRLabel6;
    TQRSysData* QRSysData2;

    void F_Relatorio_DefaultBeforePrint(TObject* Sender, bool& PrintReport);

  protected:
    void CarregaLogotipo();
};

// The newer twin: an empty report is still printed, and the logo is also loaded before the header
// band.
class TF_Relatorio_Default5 : public TQuickRep {
  public:
    explicit TF_Relatorio_Default5(TComponent* AOwner = nullptr);
    ~TF_Relatorio_Default5() override;

    TQRBand* QRBand2;  // page header
    TQRLabel* QRLabel1;
    TQRImage* QRImage1;
    TQRShape* QRShape2;
    TQRBand* QRBand4;  // page footer
    TQRShape* QRShape1;
    TQRLabel* QRLabel4;
    TQRLabel* QRLabel5;
    TQRSysData* QRSysData1;
    TQRLabel* QRLabel6;
    TQRSysData* QRSysData2;
    TQRShape* ShapeRodape;

    void QuickRepBeforePrint(TObject* Sender, bool& PrintReport);
    void QRBand2BeforePrint(TObject* Sender, bool& PrintBand);

  protected:
    void CarregaLogotipo();
};

// A printable of `band` at its place and size.
template <class T>
T* placeOnBand(TQRBand* band, const char* name, int left, int top, int width, int height) {
    T* p = new T(band);
    p->SetName(name);
    p->Left = left;
    p->Top = top;
    p->Width = width;
    p->Height = height;
    return p;
}

// A horizontal rule from the band's left edge, 4 points high.
TQRShape* horizontalRule(TQRBand* band, const char* name, int top, int width);

// The product line in the footer of every report.
extern const char* const kLinhaProduto;

// Loads the company logo into the image once per report: when the image is enabled and its tag is
// 0, the tag becomes 1 and the picture the logo; a failure to load leaves it empty and is not
// retried.
void CarregaLogotipo(TQRImage& image);

}  // namespace zv
