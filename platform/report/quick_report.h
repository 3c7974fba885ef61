#pragma once
// The banded report: a report component owning bands, each band owning its printable items, laid
// out over the rows of a data set into a Document. Positions and sizes of bands and items are in
// the layout's pixels (96 per inch); the report's page and margins in millimetres.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/component.h"
#include "platform/ui/graphics.h"

namespace zv {

class TDataSet;
class TField;
class TQuickRep;
class TQRBand;

// Sender is the band, item or report about to print; clearing PrintIt skips it.
using TQRBeforePrintEvent = std::function<void(TObject* Sender, bool& PrintIt)>;

inline constexpr double kReportPixelsPerInch = 96;
inline double pixelsToMm(double px) {
    return px * 25.4 / kReportPixelsPerInch;
}
inline int mmToPixels(double mm) {
    return static_cast<int>(mm * kReportPixelsPerInch / 25.4 + 0.5);
}

struct TQRFrame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    TColor Color = clBlack;
    int Width = 1;  // pixels
};

// What the layout hands an item while a band is being printed.
struct TQRPrintContext {
    TQuickRep& Report;
    int PageNumber;
    TDateTime Started;
    int DetailNo;
};

class TQRPrintable : public TComponent {
  public:
    explicit TQRPrintable(TQRBand* band);
    ~TQRPrintable() override;

    TQRBand& Band() const;

    int Left = 0;
    int Top = 0;
    int Width = 65;
    int Height = 17;
    bool Enabled = true;
    TQRFrame Frame;
    TQRBeforePrintEvent BeforePrint;

    // Height of the band the item needs in this run; only stretching texts make a band grow.
    virtual int neededHeight(const TQRPrintContext& ctx);
    // Adds the item's elements; origin is the band's top-left corner in millimetres.
    virtual void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
                       int bandHeight) = 0;
    // The right edge the item occupies, for placing new items beside it.
    virtual int rightEdge() const { return Left + Width; }

  protected:
    void printFrame(DocPage& page, double x, double y, double w, double h) const;
};

// A text item: label, data text, system data, memo, sum.
class TQRCustomLabel : public TQRPrintable {
  public:
    explicit TQRCustomLabel(TQRBand* band);
    ~TQRCustomLabel() override;

    TFont Font;
    TAlignment Alignment = taLeftJustify;
    // Right or centre alignment measured against the whole band instead of the item's box.
    bool AlignToBand = false;
    // The width follows the text.
    bool AutoSize = true;
    // The text wraps within the width and the item (and its band) grows to hold every line.
    bool AutoStretch = false;
    // A data text wider than its box is set smaller until it fits (as a caption always is),
    // instead of being refused.
    bool ShrinkToFit = false;
    bool WordWrap = true;
    bool Transparent = true;
    TColor Color = clWhite;

    // The text the item prints now.
    virtual std::string text(const TQRPrintContext& ctx) const = 0;

    int neededHeight(const TQRPrintContext& ctx) override;
    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;
    int rightEdge() const override;

    DocFont docFont() const;

  private:
    std::vector<std::string> lines(const TQRPrintContext& ctx) const;
};

class TQRLabel : public TQRCustomLabel {
  public:
    explicit TQRLabel(TQRBand* band);
    ~TQRLabel() override;
    std::string Caption;
    std::string text(const TQRPrintContext&) const override { return Caption; }
};

// A field of the current record, shown with its display mask when one is set (a FormatFloat mask
// for numbers, a FormatDateTime mask for dates), else as the field displays itself.
class TQRDBText : public TQRCustomLabel {
  public:
    explicit TQRDBText(TQRBand* band);
    ~TQRDBText() override;
    TDataSet* DataSet = nullptr;
    std::string DataField;
    std::string Mask;
    std::string text(const TQRPrintContext& ctx) const override;
};

// Several lines of fixed text.
class TQRMemo : public TQRCustomLabel {
  public:
    explicit TQRMemo(TQRBand* band);
    ~TQRMemo() override;
    std::vector<std::string> Lines;
    std::string text(const TQRPrintContext&) const override;
};

enum TQRSysDataType { qrsPageNumber, qrsDate, qrsTime, qrsDateTime, qrsReportTitle, qrsDetailNo };

// Text followed by a value of the run: page number, the date and time the run started, the title.
class TQRSysData : public TQRCustomLabel {
  public:
    explicit TQRSysData(TQRBand* band);
    ~TQRSysData() override;
    TQRSysDataType Data = qrsPageNumber;
    std::string Text;
    std::string text(const TQRPrintContext& ctx) const override;
};

// Running sum of a numeric field over the detail rows printed since it was last reset; a sum in a
// group footer resets after it prints (ResetAfterPrint), one in the summary runs over the whole
// report.
class TQRDBSum : public TQRCustomLabel {
  public:
    explicit TQRDBSum(TQRBand* band);
    ~TQRDBSum() override;
    TDataSet* DataSet = nullptr;
    std::string DataField;
    std::string Mask = "#,##0.00";
    bool ResetAfterPrint = true;
    void accumulate();
    void reset();
    std::string text(const TQRPrintContext& ctx) const override;

  private:
    // Exact: a column of amounts adds up to the cent however many rows it has.
    struct Sum;
    std::unique_ptr<Sum> sum_;
};

class TQRImage : public TQRPrintable {
  public:
    explicit TQRImage(TQRBand* band);
    ~TQRImage() override;
    // PNG bytes; empty prints nothing.
    std::shared_ptr<const std::vector<std::uint8_t>> Picture;
    bool Stretch = false;
    void LoadFromFile(const std::string& path);
    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;
};

enum TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine, qrsTopAndBottom, qrsRightAndLeft };

class TQRShape : public TQRPrintable {
  public:
    explicit TQRShape(TQRBand* band);
    ~TQRShape() override;
    TQRShapeType Shape = qrsRectangle;
    int PenWidth = 1;
    TColor PenColor = clBlack;
    TColor BrushColor = clWhite;
    bool BrushClear = true;
    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;
};

// A check-box mark with its caption at its right.
class TQRCheckBox : public TQRPrintable {
  public:
    explicit TQRCheckBox(TQRBand* band);
    ~TQRCheckBox() override;
    bool Checked = false;
    std::string Caption;
    TFont Font;
    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;
};

enum TQRBandType {
    rbTitle,
    rbPageHeader,
    rbColumnHeader,
    rbGroupHeader,
    rbDetail,
    rbSubDetail,
    rbGroupFooter,
    rbSummary,
    rbPageFooter
};

class TQRBand : public TComponent {
  public:
    TQRBand(TQuickRep* report, TQRBandType type);
    ~TQRBand() override;

    TQuickRep& Report() const;
    TQRBandType BandType;
    int Height = 40;
    bool Enabled = true;
    TColor Color = clWhite;
    TQRFrame Frame;
    // A page header printed on the first page only.
    bool FirstPageOnly = false;
    // The band starts a new page (detail, group header).
    bool ForceNewPage = false;
    TQRBeforePrintEvent BeforePrint;

    // Group header: the field whose change of value starts a group, and its footer band.
    std::string Expression;
    // Group header: the group starts on a new page when it would not fit on the rest of this one
    // (a group taller than a page still starts where it is).
    bool KeepTogether = false;
    TQRBand* FooterBand = nullptr;
    // Sub-detail: its rows, printed in full after each master row.
    TDataSet* DataSet = nullptr;

    // Width of the band: the page's printable width.
    int Width() const;
    // Items in the order they were created.
    std::vector<TQRPrintable*> Items() const;
    // Creates an item placed 10 pixels right of the rightmost item already in the band (the first
    // at 1).
    template <class T>
    T* AddPrintable() {
        const int left = nextLeft();
        T* item = new T(this);
        item->Left = left;
        return item;
    }

  private:
    int nextLeft() const;
};

enum TPrinterOrientation { poPortrait, poLandscape };

struct TQRPage {
    double PaperWidth = 210;  // portrait paper size, millimetres
    double PaperLength = 297;
    TPrinterOrientation Orientation = poPortrait;
    double TopMargin = 10;
    double BottomMargin = 10;
    double LeftMargin = 10;
    double RightMargin = 10;
    double Width() const { return Orientation == poPortrait ? PaperWidth : PaperLength; }
    double Length() const { return Orientation == poPortrait ? PaperLength : PaperWidth; }
};

struct TQROptions {
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
};

class TQuickRep : public TComponent {
  public:
    explicit TQuickRep(TComponent* owner = nullptr);
    ~TQuickRep() override;

    TQRPage Page;
    TQROptions Options;
    TDataSet* DataSet = nullptr;
    std::string ReportTitle;
    // With no row a report prints nothing unless this is set.
    bool PrintIfEmpty = true;
    TQRBeforePrintEvent BeforePrint;

    // Band width in layout pixels: the paper less the margins.
    int BandWidth() const;
    std::vector<TQRBand*> Bands() const;
    TQRBand* CreateBand(TQRBandType type);

    // Runs the report over its data set into pages. The data set is opened when closed and read
    // from its first row; its position is not restored.
    Document Prepare();
    // The last prepared pages.
    const Document& Prepared() const { return prepared_; }
    int PageCount() const { return static_cast<int>(prepared_.Pages.size()); }

    // Prepares and shows the pages in the preview window.
    void Preview();
    // Prepares and prints on the default printer, without a dialog.
    void Print();
    // Prepares and writes a PDF file.
    void ExportToPDF(const std::string& path);

  private:
    Document prepared_;
};

// Shows the report in the preview window (defined with it, in preview.cpp); returns when the user
// closes it.
void previewReport(TQuickRep& report);

}  // namespace zv
