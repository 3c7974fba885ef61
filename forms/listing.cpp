/*
 * Turns grid columns into a printed listing, with a header label and a data text for each column
 * that fits. listingColumns copies a grid's columns into plain rows, CriaRelatorio decides which
 * of them to print and how to align them, and TListingBuilder places them one at a time. The
 * builder turns the page to landscape when portrait is too narrow and names the columns it had to
 * drop in the footer. Columns are added to what the bands already hold, so a second CriaRelatorio
 * on the same form would add a second set.
 */
#include "forms/listing.h"

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

// Keeps references to the report and its bands, so they must outlive the builder. The two heights
// must equal those the bands were created with, since the items are sized from them.
TListingBuilder::TListingBuilder(TQuickRep& report, TQRBand& header, TQRBand& detail,
                                 TQRBand& footer, std::vector<TQRPrintable*> footerItems,
                                 int headerHeight, int detailHeight, int detailFontSize)
    : report_(report),
      header_(header),
      detail_(detail),
      footer_(footer),
      footerItems_(std::move(footerItems)),
      headerHeight_(headerHeight),
      detailHeight_(detailHeight),
      detailFontSize_(detailFontSize) {}

// Adds one column, or returns false after removing it again and noting its caption when it does
// not fit even in landscape.
bool TListingBuilder::AdicionaColuna(const TListingColumn& column, TAlignment labelAlignment,
                                     TAlignment textAlignment, TDataSet* dataSet) {
    auto* label = header_.AddPrintable<TQRLabel>();
    label->AutoSize = false;
    label->Caption = column.Caption;
    label->Width = column.Width;
    label->Top = 2;
    // With a header of 18 this gives 14, which starting at 2 leaves 2 free below. The detail text
    // does the same with 1: 14 becomes 12.
    label->Height = headerHeight_ - 4;
    label->Font.Size = 8;
    label->Font.Style = {fsBold};
    label->Alignment = labelAlignment;
    label->Transparent = true;

    auto* text = detail_.AddPrintable<TQRDBText>();
    text->AutoSize = false;
    text->DataSet = dataSet;
    text->DataField = column.FieldName;
    text->Width = label->Width;
    // The label's Left is not set here. Copying it keeps the data under its caption.
    text->Left = label->Left;
    text->Top = 1;
    text->Height = detailHeight_ - 2;
    text->Font.Size = detailFontSize_;
    text->Alignment = textAlignment;

    const int right = text->Left + text->Width;
    // If the column ends at 780 and the portrait band is 718 wide, the page is turned. This
    // happens at most once per portrait page, so the footer items are shifted only once.
    if (detail_.Width() < right && report_.Page.Orientation == poPortrait) {
        report_.Page.Orientation = poLandscape;
        for (TQRPrintable* p : footerItems_) p->Left += kDeslocamentoRodapePaisagem;
    }
    // The width is read again because the orientation may just have changed. If the column still
    // does not fit, label and text go together so that header and detail stay paired; the page
    // remains in landscape.
    if (detail_.Width() < right) {
        freeComponent(label);
        freeComponent(text);
        noteOmitted(column.Caption);
        return false;
    }
    return true;
}

void TListingBuilder::noteOmitted(const std::string& caption) {
    omitted_.push_back(caption.empty() ? std::string("(sem título)") : caption);
    // The label is made at the first omission, so a complete listing keeps its footer height. It
    // takes the old bottom as its Top and the band grows by 14: from 30 to 44, the label fills 30
    // to 44.
    if (!omittedLabel_) {
        omittedLabel_ = new TQRLabel(&footer_);
        omittedLabel_->SetName("QRLabelColunasOmitidas");
        omittedLabel_->Left = 1;
        omittedLabel_->Top = footer_.Height;
        omittedLabel_->Height = 14;
        omittedLabel_->Font.Size = 7;
        omittedLabel_->Font.Style = {fsItalic};
        footer_.Height += 14;
    }
    // Rebuilt from the full list each time, so after dropping A and then B the label ends in "A,
    // B".
    std::string text = "Colunas não impressas por falta de espaço: ";
    for (std::size_t i = 0; i < omitted_.size(); ++i) text += (i ? ", " : "") + omitted_[i];
    omittedLabel_->Caption = text;
}

namespace {

// Creates and sets up a band in one expression, so the constructors can use it in their
// initialisers, when the report base already exists.
TQRBand* band(TQuickRep& r, TQRBandType type, const char* name, int height, TColor color) {
    TQRBand* b = r.CreateBand(type);
    b->SetName(name);
    b->Height = height;
    b->Color = color;
    return b;
}

}  // namespace

// builder_ dereferences both bands, so they must be declared before it in the class. The 18 and 14
// passed to it repeat the band heights and have to change with them.
TF_Listagem::TF_Listagem(TComponent* AOwner)
    : TF_Relatorio_Default(AOwner),
      ColumnHeaderBand1(band(*this, rbColumnHeader, "ColumnHeaderBand1", 18, clSilver)),
      DetailBand1(band(*this, rbDetail, "DetailBand1", 14, clWhite)),
      builder_(*this, *ColumnHeaderBand1, *DetailBand1, *QRBand4,
               {QRLabel5, QRSysData1, QRLabel6, QRSysData2}, 18, 14, 9) {
    SetName("F_Listagem");
    QRShape1->Enabled = false;
    QRShape2->Enabled = false;
    QRBand4->Frame.DrawTop = true;
    QRBand2->Height = 49;
    QRImage1->Height = 41;
    QRLabel1->Left = 565;
    // These are portrait positions. The builder moves the four items in its list when the page
    // turns, so their distances to each other are kept.
    QRLabel5->Left = 435;
    QRSysData1->Left = 496;
    QRLabel6->Left = 624;
    QRSysData2->Left = 676;
    QRSysData2->Width = 42;
    QRSysData2->AutoSize = false;
    QRSysData2->AlignToBand = false;
}

TF_Listagem::~TF_Listagem() = default;

// Prints the visible columns with the alignments set in the grid. A null dataset is still assigned
// to the report, but no columns are added.
void TF_Listagem::CriaRelatorio(TDataSet* dataSet, const std::vector<TListingColumn>& columns) {
    DataSet = dataSet;
    if (!dataSet) return;
    for (const TListingColumn& c : columns) {
        if (c.Visible) builder_.AdicionaColuna(c, c.TitleAlignment, c.Alignment, dataSet);
    }
}

// As in TF_Listagem, the bands must be initialised before builder_, and 20 and 17 must match their
// heights.
TF_Listagem5::TF_Listagem5(TComponent* AOwner)
    : TF_Relatorio_Default5(AOwner),
      DetailBand1(band(*this, rbDetail, "DetailBand1", 17, clWhite)),
      ColumnHeaderBand1(band(*this, rbColumnHeader, "ColumnHeaderBand1", 20, clSilver)),
      builder_(*this, *ColumnHeaderBand1, *DetailBand1, *QRBand4,
               {QRLabel5, QRSysData1, QRLabel6, QRSysData2}, 20, 17, 8) {
    SetName("F_Listagem5");
    QRShape2->Enabled = false;
    ShapeRodape->Enabled = false;
    QRBand2->Height = 66;
    QRImage1->Height = 61;
    QRLabel1->Top = 40;
    QRLabel5->Left = 393;
    QRSysData1->Left = 451;
    // The casts give the list a single element type; the items are of different classes and the
    // loop type could not be deduced otherwise.
    for (TQRPrintable* p :
         {static_cast<TQRPrintable*>(QRLabel4), static_cast<TQRPrintable*>(QRLabel5),
          static_cast<TQRPrintable*>(QRSysData1), static_cast<TQRPrintable*>(QRLabel6),
          static_cast<TQRPrintable*>(QRSysData2)}) {
        p->Top = 4;
    }
}

TF_Listagem5::~TF_Listagem5() = default;

// Hidden columns are copied too, with their flag, and the caller decides about them. A column
// without a field gets ftUnknown, which alinhamentoPorTipo aligns left.
std::vector<TListingColumn> listingColumns(const TDBGrid& grid) {
    std::vector<TListingColumn> out;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TColumn* c = grid.Columns(i);
        const TField* f = c->Field();
        out.push_back(TListingColumn{c->Title.Caption, c->Width, c->FieldName, c->Title.Alignment,
                                     c->Alignment, c->Visible, f ? f->DataType() : ftUnknown});
    }
    return out;
}

// Same result for a table view, where the cell alignment comes from the column's Properties and
// the field name from its DataBinding.
std::vector<TListingColumn> listingColumns(const TcxGridDBTableView& view) {
    std::vector<TListingColumn> out;
    for (int i = 0; i < view.ColumnCount(); ++i) {
        const TcxGridDBColumn* c = view.Columns(i);
        const TField* f = c->Field();
        out.push_back(TListingColumn{c->Caption, c->Width, c->DataBinding.FieldName,
                                     c->HeaderAlignmentHorz, c->Properties.Alignment, c->Visible,
                                     f ? f->DataType() : ftUnknown});
    }
    return out;
}

namespace {
// A grid without a data source gives a null dataset, on which CriaRelatorio stops before adding
// columns.
TDataSet* dataSetOf(TDataSource* source) {
    return source ? source->DataSet() : nullptr;
}
}  // namespace

void TF_Listagem::CriaRelatorio(TDBGrid* Grid) {
    if (!Grid) return;
    CriaRelatorio(dataSetOf(Grid->DataSource()), listingColumns(*Grid));
}

void TF_Listagem5::CriaRelatorio(TDBGrid* Grid) {
    if (!Grid) return;
    CriaRelatorio(dataSetOf(Grid->DataSource()), listingColumns(*Grid), TListingSource::DataGrid);
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView* cxGridTV) {
    if (!cxGridTV) return;
    CriaRelatorio(dataSetOf(cxGridTV->DataController.DataSource), listingColumns(*cxGridTV),
                  TListingSource::TableView);
}

// Numbers go right for all sources. Text and date-time go left from a DataGrid but right from a
// TableView or BandedView, while ftDate falls to the default and goes left.
TAlignment alinhamentoPorTipo(TFieldType type, TListingSource source) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftLargeint:
            return taRightJustify;
        case ftString:
        case ftDateTime:
            return source == TListingSource::DataGrid ? taLeftJustify : taRightJustify;
        default:
            return taLeftJustify;
    }
}

// Aligns by field type and ignores the alignments stored in the columns; caption and data share
// the same one.
void TF_Listagem5::CriaRelatorio(TDataSet* dataSet, const std::vector<TListingColumn>& columns,
                                 TListingSource source) {
    DataSet = dataSet;
    if (!dataSet) return;
    for (const TListingColumn& c : columns) {
        // The Visible flag is looked at only for a BandedView. From the other sources hidden
        // columns are printed as well.
        if (source == TListingSource::BandedView && !c.Visible) continue;
        const TAlignment a = alinhamentoPorTipo(c.FieldType, source);
        builder_.AdicionaColuna(c, a, a, dataSet);
    }
}

}  // namespace zv
