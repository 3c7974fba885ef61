#pragma once
// Printed listings of a grid on screen: one column of the report for each column of the grid, built
// at run time. Columns that together exceed the portrait width turn the page to landscape once; a
// column that does not fit even then is left out, and the page footer names it.

#include <string>
#include <vector>

#include "forms/report_default.h"
#include "platform/db/field.h"

namespace zv {

class TDataSet;
class TDBGrid;
class TcxGridDBTableView;

// A grid column as the listing sees it.
struct TListingColumn {
    std::string Caption;
    int Width = 64;
    std::string FieldName;
    TAlignment TitleAlignment = taLeftJustify;
    TAlignment Alignment = taLeftJustify;
    bool Visible = true;
    TFieldType FieldType = ftUnknown;
};

// How far the footer's issue and page items move at the switch to landscape.
inline constexpr int kDeslocamentoRodapePaisagem = 328;

// The part both listings share: adding columns to their two bands.
class TListingBuilder {
  public:
    TListingBuilder(TQuickRep& report, TQRBand& header, TQRBand& detail, TQRBand& footer,
                    std::vector<TQRPrintable*> footerItems, int headerHeight, int detailHeight,
                    int detailFontSize);

    // Adds one column; false when it was left out for want of width.
    bool AdicionaColuna(const TListingColumn& column, TAlignment labelAlignment,
                        TAlignment textAlignment, TDataSet* dataSet);
    const std::vector<std::string>& ColunasOmitidas() const { return omitted_; }

  private:
    void noteOmitted(const std::string& caption);

    TQuickRep& report_;
    TQRBand& header_;
    TQRBand& detail_;
    TQRBand& footer_;
    std::vector<TQRPrintable*> footerItems_;
    int headerHeight_;
    int detailHeight_;
    int detailFontSize_;
    std::vector<std::string> omitted_;
    TQRLabel* omittedLabel_ = nullptr;
};

class TF_Listagem : public TF_Relatorio_Default {
  public:
    explicit TF_Listagem(TComponent* AOwner = nullptr);
    ~TF_Listagem() override;

    TQRBand* ColumnHeaderBand1;
    TQRBand* DetailBand1;

    // Visible columns only; the label takes the title's alignment, the data text the column's.
    void CriaRelatorio(TDBGrid* Grid);
    void CriaRelatorio(TDataSet* dataSet, const std::vector<TListingColumn>& columns);
    const std::vector<std::string>& ColunasOmitidas() const { return builder_.ColunasOmitidas(); }

  private:
    TListingBuilder builder_;
};

enum class TListingSource { DataGrid, TableView, BandedView };

class TF_Listagem5 : public TF_Relatorio_Default5 {
  public:
    explicit TF_Listagem5(TComponent* AOwner = nullptr);
    ~TF_Listagem5() override;

    TQRBand* DetailBand1;
    TQRBand* ColumnHeaderBand1;

    // Data grid: every column; table view: every column; banded view: visible columns only.
    // Alignment by the field's type (see alinhamentoPorTipo).
    void CriaRelatorio(TDBGrid* Grid);
    void CriaRelatorio(TcxGridDBTableView* cxGridTV);
    void CriaRelatorio(TDataSet* dataSet, const std::vector<TListingColumn>& columns,
                       TListingSource source);
    const std::vector<std::string>& ColunasOmitidas() const { return builder_.ColunasOmitidas(); }

  private:
    TListingBuilder builder_;
};

// The columns of a grid or a view, with the types of their fields.
std::vector<TListingColumn> listingColumns(const TDBGrid& grid);
std::vector<TListingColumn> listingColumns(const TcxGridDBTableView& view);

// Right-justified for numbers; the grid views also right-justify text and date-time fields.
TAlignment alinhamentoPorTipo(TFieldType type, TListingSource source);

}  // namespace zv
