/*
 * Lays out a banded report, designed in pixels, as a Document of lines, boxes, texts and images
 * placed in millimetres. Prepare() runs a Layout, which sorts the enabled bands by type, walks the
 * master data set row by row and sends each band through render(), where its items add their
 * elements to the current page. Items read the data set's current row and the shared
 * TQRPrintContext, so where the cursor stands when a band prints decides what it shows. Totals
 * take in a row after its detail bands, and group footers print before the next row is added.
 */
#include "platform/report/quick_report.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/document_printer.h"
#include "platform/report/renderer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_decimal.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// How far a text may pass its box's edge (rounding of the measures) before it counts as cut.
constexpr double kFitToleranceMm = 0.2;

// A field's number as it is held: an amount or an integer to its last digit, a double to the 15
// digits it keeps (as FormatFloat reads it).
detail::Decimal exactNumber(const Variant& v) {
    // The raw currency value counts ten-thousandths, so 123456 with 4 decimals becomes 12.3456
    // without passing through a double.
    if (v.type() == varCurrency) return detail::toDecimal(v.AsCurrency().raw(), 4);
    // Integers go through AsInt64 because a double holds whole numbers exactly only up to
    // 9007199254740992.
    if (VarIsOrdinal(v) && v.type() != varBoolean) return detail::toDecimal(v.AsInt64(), 0);
    return detail::toDecimal(v.AsFloat());
}

}  // namespace

// Items
// ---------------------------------------------------------------------------------------------

TQRPrintable::TQRPrintable(TQRBand* band) : TComponent(band) {}
TQRPrintable::~TQRPrintable() = default;

// The cast relies on the constructor, which takes a band and passes it on as the owner.
TQRBand& TQRPrintable::Band() const {
    return *static_cast<TQRBand*>(Owner());
}

// 0 means the item asks for no room of its own: heightOf() takes the larger of this and the band's
// height, so the band keeps its designed size.
int TQRPrintable::neededHeight(const TQRPrintContext&) {
    return 0;
}

// Takes the box in millimetres, already placed on the page; the pen width is still in pixels and
// is converted here. Each side is a line of its own, so any combination can be drawn.
void TQRPrintable::printFrame(DocPage& page, double x, double y, double w, double h) const {
    const double pen = pixelsToMm(Frame.Width);
    if (Frame.DrawTop) page.Elements.push_back(DocLine{x, y, x + w, y, pen, Frame.Color});
    if (Frame.DrawBottom)
        page.Elements.push_back(DocLine{x, y + h, x + w, y + h, pen, Frame.Color});
    if (Frame.DrawLeft) page.Elements.push_back(DocLine{x, y, x, y + h, pen, Frame.Color});
    if (Frame.DrawRight) page.Elements.push_back(DocLine{x + w, y, x + w, y + h, pen, Frame.Color});
}

TQRCustomLabel::TQRCustomLabel(TQRBand* band) : TQRPrintable(band) {
    Font.Name = "Arial";
    Font.Size = 10;
    Font.Color = clBlack;
}
TQRCustomLabel::~TQRCustomLabel() = default;

DocFont TQRCustomLabel::docFont() const {
    DocFont f;
    f.Name = Font.Name;
    f.Size = Font.Size;
    f.Bold = Font.Style.count(fsBold) > 0;
    f.Italic = Font.Style.count(fsItalic) > 0;
    f.Underline = Font.Style.count(fsUnderline) > 0;
    f.Color = Font.Color;
    return f;
}

// Wraps to the box width only when the height may grow and the width is fixed; otherwise the text
// breaks just at its own line feeds. The split gives at least one line, an empty one for an empty
// text, so the height computed from it is not zero. A final line feed adds no line: "a\n" gives
// one line, "a\n\nb" gives three.
std::vector<std::string> TQRCustomLabel::lines(const TQRPrintContext& ctx) const {
    const std::string t = text(ctx);
    if (AutoStretch && WordWrap && !AutoSize) return wrapText(t, docFont(), pixelsToMm(Width));
    std::vector<std::string> out;
    std::istringstream in(t);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    if (out.empty()) out.emplace_back();
    return out;
}

// The result is measured from the band's top, hence Top is added: with Top 5, Height 20 and a text
// needing 59 pixels plus the extra one, it is 65. Without AutoStretch the label does not push the
// band's height.
int TQRCustomLabel::neededHeight(const TQRPrintContext& ctx) {
    if (!AutoStretch) return 0;
    const double needMm = lines(ctx).size() * lineHeightMm(docFont());
    return Top + std::max(Height, mmToPixels(needMm) + 1);
}

int TQRCustomLabel::rightEdge() const {
    return Left + Width;
}

void TQRCustomLabel::print(const TQRPrintContext& ctx, DocPage& page, double originX,
                           double originY, int bandHeight) {
    // The line breaks are settled here with the designed font. A smaller size chosen further down
    // changes the measured width and height, but the text is not wrapped again.
    const std::vector<std::string> ls = lines(ctx);
    std::string joined;
    for (std::size_t i = 0; i < ls.size(); ++i) joined += (i ? "\n" : "") + ls[i];
    DocFont font = docFont();
    double w = pixelsToMm(Width);
    // Only a TQRDBText counts as data here. The other label kinds, sums and system values
    // included, take the shrinking path whatever ShrinkToFit says.
    const auto* data = dynamic_cast<const TQRDBText*>(this);
    if (AutoSize) {
        w = textWidthMm(joined, font);
    } else {
        // A text wider than its box would be clipped at the box's edge: refused, never cut. A
        // caption is the form's own wording, set smaller until it fits; a data text only when
        // its box says so.
        const std::string campo = data && !data->DataField.empty() ? data->DataField : Name();
        const std::string documento =
            ctx.Report.ReportTitle.empty() ? std::string("relatório") : ctx.Report.ReportTitle;
        const std::string linha = std::to_string(ctx.DetailNo);
        TCaixaTexto caixa;
        caixa.Largura = w;
        caixa.Unidade = "mm";
        caixa.Folga = kFitToleranceMm;
        // Measures through references to the text and the font, so once Reduz has lowered the size
        // the next measure already sees it.
        caixa.Mede = [&] { return textWidthMm(joined, font); };
        if (!data || ShrinkToFit)
            caixa.Reduz = [&] {
                // Goes down half a point at a time and stops at 5: a size of 10 can take ten
                // steps, and 5.3 goes to 5.0 rather than 4.8. Returning false tells the caller
                // that nothing more can be gained.
                if (font.Size <= 5) return false;
                font.Size = std::max(5.0, font.Size - 0.5);
                return true;
            };
        placeText(joined, caixa, TCampoImpresso{documento, linha, campo, "linha"});
    }
    double x = originX + pixelsToMm(Left);
    // Right and centre alignment replace Left by a position within the whole band; left alignment
    // keeps Left. In a band 190 mm wide, a text of 30 mm starts at 160 when right-aligned and at
    // 80 when centred.
    if (AlignToBand) {
        const double bandW = pixelsToMm(Band().Width());
        if (Alignment == taRightJustify) x = originX + bandW - w;
        if (Alignment == taCenter) x = originX + (bandW - w) / 2;
    }
    // the box holds every line of the text, as far as the band reaches
    double h = std::max(pixelsToMm(Height), ls.size() * lineHeightMm(font));
    // never paint past the band
    h = std::min(h, pixelsToMm(bandHeight - Top));
    const double y = originY + pixelsToMm(Top);
    // The background goes in before the text so that the text lies over it. White is left out, as
    // it would add nothing on white paper but could cover elements already placed.
    if (!Transparent && colorToRgb(Color) != 0xFFFFFF)
        page.Elements.push_back(DocRect{x, y, w, h, true, Color, false});
    if (!joined.empty()) page.Elements.push_back(DocText{x, y, w, h, joined, font, Alignment});
    printFrame(page, x, y, w, h);
}

TQRLabel::TQRLabel(TQRBand* band) : TQRCustomLabel(band) {}
TQRLabel::~TQRLabel() = default;

TQRDBText::TQRDBText(TQRBand* band) : TQRCustomLabel(band) {}
TQRDBText::~TQRDBText() = default;

std::string TQRDBText::text(const TQRPrintContext&) const {
    // Eof and Bof together mean a data set without rows. Eof alone does not stop the reading,
    // which matters for summary bands and the last group footers: they print after the loop has
    // reached the end.
    if (!DataSet || DataField.empty() || !DataSet->Active() || (DataSet->Eof() && DataSet->Bof()))
        return {};
    const TField& f = DataSet->FieldByName(DataField);
    if (f.IsNull()) return {};
    // A mask applies to number and date fields only; other field types ignore it and fall through
    // to DisplayText().
    if (!Mask.empty()) {
        switch (f.DataType()) {
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftLargeint:
            case ftFloat:
            case ftBCD:
            case ftCurrency:
                return FormatDecimal(Mask, exactNumber(f.Value()));
            case ftDate:
            case ftTime:
            case ftDateTime:
                return FormatDateTime(Mask, f.AsDateTime());
            default:
                break;
        }
    }
    return f.DisplayText();
}

TQRMemo::TQRMemo(TQRBand* band) : TQRCustomLabel(band) {
    // With AutoSize on, lines() would not wrap and print() would take the width from the text
    // instead of the box.
    AutoSize = false;
}
TQRMemo::~TQRMemo() = default;

std::string TQRMemo::text(const TQRPrintContext&) const {
    std::string out;
    for (std::size_t i = 0; i < Lines.size(); ++i) out += (i ? "\n" : "") + Lines[i];
    return out;
}

TQRSysData::TQRSysData(TQRBand* band) : TQRCustomLabel(band) {}
TQRSysData::~TQRSysData() = default;

// Text serves as a prefix to the value. Date and time come from the moment the layout started, so
// they agree on every page even when the run crosses midnight. DetailNo counts master rows through
// the whole report and does not restart at a group.
std::string TQRSysData::text(const TQRPrintContext& ctx) const {
    switch (Data) {
        case qrsPageNumber:
            return Text + IntToStr(ctx.PageNumber);
        case qrsDate:
            return Text + DateToStr(ctx.Started);
        case qrsTime:
            return Text + TimeToStr(ctx.Started);
        case qrsDateTime:
            return Text + DateToStr(ctx.Started) + " " + TimeToStr(ctx.Started);
        case qrsReportTitle:
            return Text + ctx.Report.ReportTitle;
        case qrsDetailNo:
            return Text + IntToStr(ctx.DetailNo);
    }
    return Text;
}

// Defined here, so the header can do with a forward declaration; the destructor has to stay after
// this point, where unique_ptr sees the complete type.
struct TQRDBSum::Sum {
    detail::Decimal value;
};

TQRDBSum::TQRDBSum(TQRBand* band) : TQRCustomLabel(band), sum_(std::make_unique<Sum>()) {}
TQRDBSum::~TQRDBSum() = default;

// Called once per master row, after its detail bands have printed: a total placed on a detail band
// shows the rows before the current one. Null fields add nothing. The sum is kept in decimal, so
// amounts such as 0.10 add up without binary rounding.
void TQRDBSum::accumulate() {
    if (!DataSet || DataField.empty()) return;
    const TField& f = DataSet->FieldByName(DataField);
    if (!f.IsNull()) sum_->value = detail::add(sum_->value, exactNumber(f.Value()));
}

void TQRDBSum::reset() {
    sum_->value = {};
}

std::string TQRDBSum::text(const TQRPrintContext&) const {
    return FormatDecimal(Mask, sum_->value);
}

TQRImage::TQRImage(TQRBand* band) : TQRPrintable(band) {}
TQRImage::~TQRImage() = default;

void TQRImage::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError("Não foi possível abrir a imagem \"" + path + "\"");
    // A new buffer replaces the old one instead of refilling it, so anything still sharing the
    // previous picture keeps its bytes. If the file can't be opened, the exception above leaves
    // Picture as it was.
    Picture = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>());
}

void TQRImage::print(const TQRPrintContext&, DocPage& page, double originX, double originY, int) {
    const double x = originX + pixelsToMm(Left), y = originY + pixelsToMm(Top);
    if (Picture && !Picture->empty())
        page.Elements.push_back(DocImage{x, y, pixelsToMm(Width), pixelsToMm(Height), Picture});
    // The frame is drawn even when there is no picture.
    printFrame(page, x, y, pixelsToMm(Width), pixelsToMm(Height));
}

TQRShape::TQRShape(TQRBand* band) : TQRPrintable(band) {}
TQRShape::~TQRShape() = default;

TQRCheckBox::TQRCheckBox(TQRBand* band) : TQRPrintable(band) {
    Width = 120;
}
TQRCheckBox::~TQRCheckBox() = default;

// The mark is written as text ("[X]" or "[ ]") so that it reads the same in every renderer.
void TQRCheckBox::print(const TQRPrintContext&, DocPage& page, double originX, double originY,
                        int) {
    // Takes just the size and the bold style from the item's font. Unlike the labels, the text
    // goes in without a width check and without a frame.
    DocText t;
    t.Left = originX + pixelsToMm(Left);
    t.Top = originY + pixelsToMm(Top);
    t.Width = pixelsToMm(Width);
    t.Height = pixelsToMm(Height);
    t.Text = (Checked ? "[X] " : "[ ] ") + Caption;
    t.Font.Size = Font.Size;
    t.Font.Bold = Font.Style.count(fsBold) > 0;
    page.Elements.push_back(t);
}

// The shape is drawn from the item's box: single lines run through its middle, paired lines along
// its edges. A rectangle is filled unless BrushClear is set, and its outline is drawn either way.
void TQRShape::print(const TQRPrintContext&, DocPage& page, double originX, double originY, int) {
    const double x = originX + pixelsToMm(Left), y = originY + pixelsToMm(Top);
    const double w = pixelsToMm(Width), h = pixelsToMm(Height), pen = pixelsToMm(PenWidth);
    switch (Shape) {
        case qrsRectangle:
            page.Elements.push_back(
                DocRect{x, y, w, h, !BrushClear, BrushColor, true, pen, PenColor});
            break;
        case qrsHorLine:
            page.Elements.push_back(DocLine{x, y + h / 2, x + w, y + h / 2, pen, PenColor});
            break;
        case qrsVertLine:
            page.Elements.push_back(DocLine{x + w / 2, y, x + w / 2, y + h, pen, PenColor});
            break;
        case qrsTopAndBottom:
            page.Elements.push_back(DocLine{x, y, x + w, y, pen, PenColor});
            page.Elements.push_back(DocLine{x, y + h, x + w, y + h, pen, PenColor});
            break;
        case qrsRightAndLeft:
            page.Elements.push_back(DocLine{x, y, x, y + h, pen, PenColor});
            page.Elements.push_back(DocLine{x + w, y, x + w, y + h, pen, PenColor});
            break;
    }
}

// Bands
// ---------------------------------------------------------------------------------------------

TQRBand::TQRBand(TQuickRep* report, TQRBandType type) : TComponent(report), BandType(type) {}
TQRBand::~TQRBand() = default;

TQuickRep& TQRBand::Report() const {
    return *static_cast<TQuickRep*>(Owner());
}

int TQRBand::Width() const {
    return Report().BandWidth();
}

// The order of the components is kept, and it is also the order in which render() adds the items
// to the page.
std::vector<TQRPrintable*> TQRBand::Items() const {
    std::vector<TQRPrintable*> out;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* p = dynamic_cast<TQRPrintable*>(Components(i))) out.push_back(p);
    }
    return out;
}

// Gives the left position for an item appended to the band: 1 in an empty band, otherwise 10
// pixels past the furthest right edge. Items ending at 80 and 130 give 140.
int TQRBand::nextLeft() const {
    const auto items = Items();
    if (items.empty()) return 1;
    int right = 0;
    for (const TQRPrintable* p : items) right = std::max(right, p->rightEdge());
    return right + 10;
}

// Report
// --------------------------------------------------------------------------------------------

TQuickRep::TQuickRep(TComponent* owner) : TComponent(owner) {}
TQuickRep::~TQuickRep() = default;

// Each measure is converted to pixels by itself before the subtraction, so any rounding happens
// per measure and not once on the difference.
int TQuickRep::BandWidth() const {
    return mmToPixels(Page.Width()) - mmToPixels(Page.LeftMargin) - mmToPixels(Page.RightMargin);
}

std::vector<TQRBand*> TQuickRep::Bands() const {
    std::vector<TQRBand*> out;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* b = dynamic_cast<TQRBand*>(Components(i))) out.push_back(b);
    }
    return out;
}

TQRBand* TQuickRep::CreateBand(TQRBandType type) {
    return new TQRBand(this, type);
}

namespace {

// Carries the state of a single run: the cursor y_ in millimetres, the current page, the open
// groups and the sums. printBand() is the path that may break a page; place() and endPage() draw
// headers, titles and footers without breaking, which keeps newPage() from calling itself. Use one
// object per run, since run() moves the document out.
class Layout {
  public:
    // The enabled bands are collected once, before the report's BeforePrint runs, so switching a
    // header, detail or summary band on or off in that handler does not alter this list. Sums on
    // disabled bands are not collected and don't accumulate. Groups nest in band order, the
    // outermost first.
    explicit Layout(TQuickRep& rep) : rep_(rep), ctx_{rep, 0, Now(), 0} {
        for (TQRBand* b : rep.Bands()) {
            if (!b->Enabled) continue;
            byType_[b->BandType].push_back(b);
            for (TQRPrintable* p : b->Items()) {
                if (auto* s = dynamic_cast<TQRDBSum*>(p)) sums_.push_back(s);
            }
        }
        for (TQRBand* g : byType_[rbGroupHeader]) groups_.push_back(Group{g, {}, false});
    }

    Document run() {
        doc_.Title = rep_.ReportTitle;
        bool printReport = true;
        if (rep_.BeforePrint) rep_.BeforePrint(&rep_, printReport);
        // A refused report comes back as a document with a title and no pages, as does an empty
        // data set without PrintIfEmpty.
        if (!printReport) return std::move(doc_);
        for (TQRDBSum* s : sums_) s->reset();
        TDataSet* ds = rep_.DataSet;
        if (ds) {
            if (!ds->Active()) ds->Open();
            ds->First();
            if (ds->Eof() && !rep_.PrintIfEmpty) return std::move(doc_);
        }
        newPage();
        if (ds) {
            bool first = true;
            while (!ds->Eof()) {
                // Breaks come before the row is counted and added: the old group's footers show
                // totals without this row, and a new group's header still sees the previous
                // DetailNo.
                groupBreaks(first);
                first = false;
                ++ctx_.DetailNo;
                for (TQRBand* b : byType_[rbDetail]) printBand(*b);
                // Adding the row before the sub-details lets totals on those bands include the
                // current master row.
                for (TQRDBSum* s : sums_) s->accumulate();
                for (TQRBand* b : byType_[rbSubDetail]) printSubDetail(*b);
                ds->Next();
            }
            // The last groups have no following row to break them, so they are closed here;
            // without any row, none was opened.
            if (!first) closeGroups(0);
        } else {
            for (TQRBand* b : byType_[rbDetail]) printBand(*b);
            // without a master data set a sub-detail without rows of its own prints once
            for (TQRBand* b : byType_[rbSubDetail])
                if (!b->DataSet) printBand(*b);
        }
        for (TQRBand* b : byType_[rbSummary]) printBand(*b);
        endPage(true);
        return std::move(doc_);
    }

  private:
    struct Group {
        TQRBand* header;
        std::string key;
        bool open;
    };

    // The lowest position body bands may reach. Footers count with their designed Height, the same
    // that endPage() renders, so both agree. A page of 297 mm with a 10 mm margin and 15 mm of
    // footers gives 272. The room is also kept on a last page whose footer is switched off.
    double bottomLimit() const {
        double footer = 0;
        for (TQRBand* b : byType_.at(rbPageFooter)) footer += pixelsToMm(b->Height);
        return rep_.Page.Length() - rep_.Page.BottomMargin - footer;
    }

    void newPage() {
        ++ctx_.PageNumber;
        // page_ points into the document and is renewed with each page; don't keep the old pointer
        // across this call.
        page_ = &doc_.addPage(rep_.Page.Width(), rep_.Page.Length());
        y_ = rep_.Page.TopMargin;
        const bool firstPage = ctx_.PageNumber == 1;
        if (!firstPage || rep_.Options.FirstPageHeader) {
            for (TQRBand* b : byType_[rbPageHeader]) {
                if (b->FirstPageOnly && !firstPage) continue;
                place(*b);
            }
        }
        if (firstPage) {
            for (TQRBand* b : byType_[rbTitle]) place(*b);
        }
        for (TQRBand* b : byType_[rbColumnHeader]) place(*b);
        // Headers and titles do not count as body. A band that doesn't fit straight after them
        // prints where it is, because another new page would offer it no better place.
        pageHasBody_ = false;
    }

    void endPage(bool last) {
        if (last && !rep_.Options.LastPageFooter) return;
        double y = bottomLimit();
        for (TQRBand* b : byType_[rbPageFooter]) {
            bool print = true;
            if (b->BeforePrint) b->BeforePrint(b, print);
            // A refused footer takes no space: the ones after it move up.
            if (!print) continue;
            render(*b, y, b->Height);
            y += pixelsToMm(b->Height);
        }
    }

    // Stretching items are measured against the current row, so the data set must already stand on
    // the row to be printed. The items' own BeforePrint handlers run later, in render(), and a
    // text they change no longer affects this height.
    int heightOf(TQRBand& b) {
        int h = b.Height;
        for (TQRPrintable* p : b.Items()) {
            if (p->Enabled) h = std::max(h, p->neededHeight(ctx_));
        }
        return h;
    }

    // Page furniture: printed where the cursor is, without page breaks of its own.
    void place(TQRBand& b) {
        bool print = true;
        if (b.BeforePrint) b.BeforePrint(&b, print);
        if (!print) return;
        const int h = heightOf(b);
        render(b, y_, h);
        y_ += pixelsToMm(h);
    }

    void printBand(TQRBand& b) {
        bool print = true;
        // Runs before the measuring, so the handler may change the band's height or texts. It also
        // runs before a page break and still sees the old page. A refused band returns here and
        // leaves its sums running, even those with ResetAfterPrint.
        if (b.BeforePrint) b.BeforePrint(&b, print);
        if (!print) return;
        const int h = heightOf(b);
        const double hm = pixelsToMm(h);
        // a band taller than a whole page is printed cut rather than looping on new pages
        if ((b.ForceNewPage && pageHasBody_) || (y_ + hm > bottomLimit() + 1e-9 && pageHasBody_)) {
            endPage(false);
            newPage();
        }
        render(b, y_, h);
        y_ += hm;
        pageHasBody_ = true;
        for (TQRPrintable* p : b.Items()) {
            if (auto* s = dynamic_cast<TQRDBSum*>(p); s && s->ResetAfterPrint) s->reset();
        }
    }

    // Goes through the band's own data set from its first row again for each master row; which
    // rows belong to that master row is up to the data set.
    void printSubDetail(TQRBand& b) {
        if (!b.DataSet) return;
        if (!b.DataSet->Active()) b.DataSet->Open();
        for (b.DataSet->First(); !b.DataSet->Eof(); b.DataSet->Next()) printBand(b);
    }

    void render(TQRBand& b, double y, int h) {
        const double x = rep_.Page.LeftMargin;
        const double w = pixelsToMm(b.Width());
        const double hm = pixelsToMm(h);
        // The page receives background, items and then the band's frame, so the frame lies on top
        // of what the items drew.
        if (colorToRgb(b.Color) != 0xFFFFFF)
            page_->Elements.push_back(DocRect{x, y, w, hm, true, b.Color, false});
        for (TQRPrintable* p : b.Items()) {
            if (!p->Enabled) continue;
            bool print = true;
            if (p->BeforePrint) p->BeforePrint(p, print);
            if (print) p->print(ctx_, *page_, x, y, h);
        }
        const double pen = pixelsToMm(b.Frame.Width);
        if (b.Frame.DrawTop) page_->Elements.push_back(DocLine{x, y, x + w, y, pen, b.Frame.Color});
        if (b.Frame.DrawBottom)
            page_->Elements.push_back(DocLine{x, y + hm, x + w, y + hm, pen, b.Frame.Color});
        if (b.Frame.DrawLeft)
            page_->Elements.push_back(DocLine{x, y, x, y + hm, pen, b.Frame.Color});
        if (b.Frame.DrawRight)
            page_->Elements.push_back(DocLine{x + w, y, x + w, y + hm, pen, b.Frame.Color});
    }

    // Expression is looked up as a field name, not evaluated. Without one the key stays empty, so
    // the group opens at the first row and afterwards breaks only along with a group outside it.
    std::string keyOf(const Group& g) const {
        if (g.header->Expression.empty() || !rep_.DataSet) return {};
        return rep_.DataSet->FieldByName(g.header->Expression).AsString();
    }

    // Footers of the groups from `level` inwards, innermost first.
    void closeGroups(std::size_t level) {
        // Counts down to level itself: with three groups and level 1 it closes 2, then 1, and
        // leaves 0 open.
        for (std::size_t i = groups_.size(); i-- > level;) {
            if (!groups_[i].open) continue;
            groups_[i].open = false;
            if (groups_[i].header->FooterBand && groups_[i].header->FooterBand->Enabled) {
                printBand(*groups_[i].header->FooterBand);
            }
        }
    }

    // The outermost group whose key changed takes all the inner ones with it, even if their keys
    // are equal. With state outside city, a new state closes city and then state, then opens state
    // and then city.
    void groupBreaks(bool first) {
        std::size_t changed = groups_.size();
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            if (first || keyOf(groups_[i]) != groups_[i].key) {
                changed = i;
                break;
            }
        }
        if (changed == groups_.size()) return;
        // Values are read before the footers print: the footers belong to the previous rows, whose
        // sums are already complete.
        if (!first) {
            // Steps back one row so that fields in the footers read the last row of the group
            // being closed, then returns to the row that opens the next.
            rep_.DataSet->Prior();
            closeGroups(changed);
            rep_.DataSet->Next();
        }
        for (std::size_t i = changed; i < groups_.size(); ++i) {
            groups_[i].key = keyOf(groups_[i]);
            groups_[i].open = true;
            if (groups_[i].header->KeepTogether && pageHasBody_) {
                const double h = groupHeight(i);
                const double room = bottomLimit() - rep_.Page.TopMargin;
                // Moves the group to a new page only if it could fit there. With the limit at 272,
                // a top margin of 10 and y_ at 200, a height of 90 moves, while one of 300 exceeds
                // the room of 262 and starts where it is.
                if (y_ + h > bottomLimit() + 1e-9 && h <= room) {
                    endPage(false);
                    newPage();
                }
            }
            printBand(*groups_[i].header);
        }
    }

    // Height of the group opening at the current row: its header, the detail bands of each of its
    // rows and its footer, as laid out (before any print step changes them).
    double groupHeight(std::size_t level) {
        TDataSet* ds = rep_.DataSet;
        Group& g = groups_[level];
        double h = pixelsToMm(heightOf(*g.header));
        if (g.header->FooterBand && g.header->FooterBand->Enabled)
            h += pixelsToMm(heightOf(*g.header->FooterBand));
        // A one-way data set can't return from the scan, so just the header and footer are
        // measured.
        if (!ds || ds->IsUniDirectional()) return h;
        TBookmark here = ds->GetBookmark();
        ds->DisableControls();
        // Detail heights are taken anew at each row because stretched texts differ from row to
        // row. The bookmark then restores the row before controls are enabled again, so bound
        // controls don't follow the scan.
        for (; !ds->Eof() && keyOf(g) == g.key; ds->Next())
            for (TQRBand* b : byType_[rbDetail]) h += pixelsToMm(heightOf(*b));
        ds->GotoBookmark(here);
        ds->EnableControls();
        return h;
    }

    TQuickRep& rep_;
    TQRPrintContext ctx_;
    Document doc_;
    DocPage* page_ = nullptr;
    double y_ = 0;
    bool pageHasBody_ = false;
    // Every band type gets an entry up front because bottomLimit() is const and uses at(), which
    // throws for a missing key. Group footers are listed here but print through their header's
    // FooterBand.
    std::map<TQRBandType, std::vector<TQRBand*>> byType_{
        {rbTitle, {}},       {rbPageHeader, {}}, {rbColumnHeader, {}},
        {rbGroupHeader, {}}, {rbDetail, {}},     {rbSubDetail, {}},
        {rbGroupFooter, {}}, {rbSummary, {}},    {rbPageFooter, {}}};
    std::vector<Group> groups_;
    std::vector<TQRDBSum*> sums_;
};

}  // namespace

// Each call lays the report out from the first row again and replaces the stored document.
Document TQuickRep::Prepare() {
    prepared_ = Layout(*this).run();
    return prepared_;
}

void TQuickRep::Preview() {
    previewReport(*this);
}

// Prepares again even after a preview, so the output reflects the data at this moment; the same
// holds for ExportToPDF().
void TQuickRep::Print() {
    Prepare();
    printDocument(prepared_);
}

void TQuickRep::ExportToPDF(const std::string& path) {
    Prepare();
    renderPdf(prepared_, path);
}

}  // namespace zv
