#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace zv {

// The grid suite's editors: a windowed frame holding one inner text edit, with the read-only
// switch in Properties and the colour in Style.

class TcxCustomEdit;

struct TcxEditProperties {
    bool ReadOnly = false;
    TAlignment Alignment = taLeftJustify;
};

struct TcxEditStyle {
    TColor Color = clWindow;
    TFont Font;
};

struct TcxDataBinding {
    TDataSource* DataSource = nullptr;
    std::string DataField;
};

// The text area inside an editor; it follows the editor's Properties.ReadOnly.
class TcxCustomInnerTextEdit : public TCustomEdit {
  public:
    TcxCustomInnerTextEdit(TComponent* AOwner, TcxCustomEdit& editor);
    ~TcxCustomInnerTextEdit() override;
    TcxCustomEdit& Editor() const { return *editor_; }

  protected:
    bool canType() const override;
    void Change() override;

  private:
    TcxCustomEdit* editor_;
};

class TcxCustomEdit : public TCustomControl {
  public:
    explicit TcxCustomEdit(TComponent* AOwner = nullptr, bool withInnerEdit = true);
    ~TcxCustomEdit() override;

    // The inner text edit, nullptr for editors without one (check boxes, radio groups).
    TcxCustomInnerTextEdit* InnerEdit() const { return inner_; }
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    // The value the editor holds (Null when empty).
    virtual Variant EditValue() const;
    virtual void SetEditValue(const Variant& v);

    // Data binding (the DB editors); unbound editors keep their own value.
    TcxDataBinding DataBinding;
    void Bind(TDataSource* ds, const std::string& field);

    // Typing goes to the inner edit.
    void KeyPress(TKeyChar& Key) override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    void DoExit() override;

    TcxEditProperties Properties;
    TcxEditStyle Style;
    TNotifyEvent OnChange;
    TNotifyEvent OnEditValueChanged;

  protected:
    friend class TcxCustomInnerTextEdit;
    // Text of the inner edit changed by typing.
    virtual void textTyped();
    // Value shown from the field / written to it.
    virtual void showField(TField& f);
    virtual void writeField(TField& f);
    bool bound() const { return link_.DataSource() != nullptr; }
    bool beginEdit();
    TFieldDataLink link_;
    bool showing_ = false;

  private:
    TcxCustomInnerTextEdit* inner_ = nullptr;
};

class TcxCustomTextEdit : public TcxCustomEdit {
  public:
    using TcxCustomEdit::TcxCustomEdit;
    ~TcxCustomTextEdit() override;
};

class TcxTextEdit : public TcxCustomTextEdit {
  public:
    using TcxCustomTextEdit::TcxCustomTextEdit;
    ~TcxTextEdit() override;
};

class TcxDBTextEdit : public TcxCustomTextEdit {
  public:
    using TcxCustomTextEdit::TcxCustomTextEdit;
    ~TcxDBTextEdit() override;
};

class TcxCustomMaskEdit : public TcxCustomTextEdit {
  public:
    using TcxCustomTextEdit::TcxCustomTextEdit;
    ~TcxCustomMaskEdit() override;
};

class TcxMaskEdit : public TcxCustomMaskEdit {
  public:
    using TcxCustomMaskEdit::TcxCustomMaskEdit;
    ~TcxMaskEdit() override;
};

class TcxDBMaskEdit : public TcxCustomMaskEdit {
  public:
    using TcxCustomMaskEdit::TcxCustomMaskEdit;
    ~TcxDBMaskEdit() override;
};

// Dates are typed and shown as short dates.
class TcxCustomDateEdit : public TcxCustomMaskEdit {
  public:
    using TcxCustomMaskEdit::TcxCustomMaskEdit;
    ~TcxCustomDateEdit() override;
    // 0 when empty.
    TDateTime Date() const;
    void SetDate(TDateTime d);
    Variant EditValue() const override;
    void SetEditValue(const Variant& v) override;

  protected:
    void showField(TField& f) override;
    void writeField(TField& f) override;
};

class TcxDateEdit : public TcxCustomDateEdit {
  public:
    using TcxCustomDateEdit::TcxCustomDateEdit;
    ~TcxDateEdit() override;
};

class TcxDBDateEdit : public TcxCustomDateEdit {
  public:
    using TcxCustomDateEdit::TcxCustomDateEdit;
    ~TcxDBDateEdit() override;
};

// Numbers typed with the process's decimal separator.
class TcxCustomNumberEdit : public TcxCustomMaskEdit {
  public:
    using TcxCustomMaskEdit::TcxCustomMaskEdit;
    ~TcxCustomNumberEdit() override;
    double Value() const;
    void SetValue(double v);
    Variant EditValue() const override;
    void SetEditValue(const Variant& v) override;
    int DecimalPlaces = 2;
};

class TcxCustomCalcEdit : public TcxCustomNumberEdit {
  public:
    using TcxCustomNumberEdit::TcxCustomNumberEdit;
    ~TcxCustomCalcEdit() override;
};
class TcxCalcEdit : public TcxCustomCalcEdit {
  public:
    using TcxCustomCalcEdit::TcxCustomCalcEdit;
    ~TcxCalcEdit() override;
};
class TcxDBCalcEdit : public TcxCustomCalcEdit {
  public:
    using TcxCustomCalcEdit::TcxCustomCalcEdit;
    ~TcxDBCalcEdit() override;
};

class TcxCustomCurrencyEdit : public TcxCustomNumberEdit {
  public:
    using TcxCustomNumberEdit::TcxCustomNumberEdit;
    ~TcxCustomCurrencyEdit() override;
};
class TcxCurrencyEdit : public TcxCustomCurrencyEdit {
  public:
    using TcxCustomCurrencyEdit::TcxCustomCurrencyEdit;
    ~TcxCurrencyEdit() override;
};
class TcxDBCurrencyEdit : public TcxCustomCurrencyEdit {
  public:
    using TcxCustomCurrencyEdit::TcxCustomCurrencyEdit;
    ~TcxDBCurrencyEdit() override;
};

class TcxCustomSpinEdit : public TcxCustomNumberEdit {
  public:
    explicit TcxCustomSpinEdit(TComponent* AOwner = nullptr) : TcxCustomNumberEdit(AOwner) {
        DecimalPlaces = 0;
    }
    ~TcxCustomSpinEdit() override;
    double MinValue = 0;
    double MaxValue = 0;
};
class TcxSpinEdit : public TcxCustomSpinEdit {
  public:
    using TcxCustomSpinEdit::TcxCustomSpinEdit;
    ~TcxSpinEdit() override;
};
class TcxDBSpinEdit : public TcxCustomSpinEdit {
  public:
    using TcxCustomSpinEdit::TcxCustomSpinEdit;
    ~TcxDBSpinEdit() override;
};

class TcxCustomMemo : public TcxCustomEdit {
  public:
    using TcxCustomEdit::TcxCustomEdit;
    ~TcxCustomMemo() override;
    void KeyPress(TKeyChar& Key) override;
};
class TcxMemo : public TcxCustomMemo {
  public:
    using TcxCustomMemo::TcxCustomMemo;
    ~TcxMemo() override;
};
class TcxDBMemo : public TcxCustomMemo {
  public:
    using TcxCustomMemo::TcxCustomMemo;
    ~TcxDBMemo() override;
};

// Check box: ValueChecked / ValueUnchecked are what the field stores.
class TcxCustomCheckBox : public TcxCustomEdit {
  public:
    explicit TcxCustomCheckBox(TComponent* AOwner = nullptr);
    ~TcxCustomCheckBox() override;
    bool Checked() const { return checked_; }
    void SetChecked(bool c);
    // What a user click does (unless read-only).
    virtual void Toggle();
    Variant EditValue() const override;
    void SetEditValue(const Variant& v) override;
    std::string ValueChecked = "1";
    std::string ValueUnchecked = "0";

  protected:
    void showField(TField& f) override;
    void writeField(TField& f) override;

  private:
    bool checked_ = false;
};
class TcxCheckBox : public TcxCustomCheckBox {
  public:
    using TcxCustomCheckBox::TcxCustomCheckBox;
    ~TcxCheckBox() override;
};
class TcxDBCheckBox : public TcxCustomCheckBox {
  public:
    using TcxCustomCheckBox::TcxCustomCheckBox;
    ~TcxDBCheckBox() override;
};

// Radio group: item i stores Values[i] (or its caption when Values is empty).
class TcxCustomRadioGroup : public TcxCustomEdit {
  public:
    explicit TcxCustomRadioGroup(TComponent* AOwner = nullptr);
    ~TcxCustomRadioGroup() override;
    int ItemIndex() const { return itemIndex_; }
    // A user choice (unless read-only); runs OnClick and OnChange.
    void Choose(int index);
    void SetItemIndex(int index);
    Variant EditValue() const override;
    void SetEditValue(const Variant& v) override;
    std::vector<std::string> Items;
    std::vector<std::string> Values;

  protected:
    void showField(TField& f) override;
    void writeField(TField& f) override;

  private:
    int itemIndex_ = -1;
};
class TcxRadioGroup : public TcxCustomRadioGroup {
  public:
    using TcxCustomRadioGroup::TcxCustomRadioGroup;
    ~TcxRadioGroup() override;
};
class TcxDBRadioGroup : public TcxCustomRadioGroup {
  public:
    using TcxCustomRadioGroup::TcxCustomRadioGroup;
    ~TcxDBRadioGroup() override;
};

// The grid suite's grid ---------------------------------------------------------------------

class TcxGrid;
class TcxGridDBTableView;

enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

struct TcxGridColumnProperties {
    // "" for a text cell, "TcxCheckBoxProperties" for a check-box column, ...
    std::string Kind;
    std::string ValueChecked = "1";
    std::string ValueUnchecked = "0";
    bool ReadOnly = false;
    TAlignment Alignment = taLeftJustify;
};

class TcxGridDBColumn : public TComponent {
  public:
    explicit TcxGridDBColumn(TComponent* AOwner = nullptr);
    ~TcxGridDBColumn() override;
    TcxGridDBTableView* GridView() const { return view_; }
    void SetGridView(TcxGridDBTableView* view);
    int Index() const;
    TField* Field() const;

    struct {
        std::string FieldName;
    } DataBinding;
    std::string Caption;
    bool Visible = true;
    int Width = 64;
    int MinWidth = 10;
    TAlignment HeaderAlignmentHorz = taLeftJustify;
    TcxGridColumnProperties Properties;
    struct {
        bool Editing = true;
        bool Focusing = true;
        bool Sorting = true;
    } Options;

  private:
    friend class TcxGridDBTableView;
    TcxGridDBTableView* view_ = nullptr;
};

// What a cell-drawing handler sees of the cell.
struct TcxGridTableDataCellViewInfo {
    int RecordIndex = 0;  // row in the view's order, 0-based
    TcxGridDBColumn* Column = nullptr;
    bool Selected = false;
    bool Focused = false;
    Variant Value;
    // The value of another column of the same row (by column).
    std::function<Variant(TcxGridDBColumn*)> ValueOf;
};

using TcxGridTableDataCellCustomDrawEvent =
    std::function<void(TcxGridDBTableView* Sender, TCanvas& ACanvas,
                       TcxGridTableDataCellViewInfo& AViewInfo, bool& ADone)>;

struct TcxFooterSummaryItem {
    TcxSummaryKind Kind = skCount;
    TcxGridDBColumn* Column = nullptr;
    std::string FieldName;
    std::string Format;  // FormatFloat mask, e.g. "Total:,0"
};

// A table view over a data source: one row per record, the current record is the focused row.
class TcxGridDBTableView : public TComponent {
  public:
    explicit TcxGridDBTableView(TComponent* AOwner = nullptr);
    ~TcxGridDBTableView() override;

    TcxGrid* Grid() const { return grid_; }
    void SetGrid(TcxGrid* grid);

    TcxGridDBColumn* CreateColumn();
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TcxGridDBColumn* Columns(int i) const { return columns_.at(static_cast<std::size_t>(i)); }
    TcxGridDBColumn* FindColumnByFieldName(const std::string& name) const;

    struct DataControllerT {
        TDataSource* DataSource = nullptr;
        std::string KeyFieldNames;
        struct {
            std::vector<TcxFooterSummaryItem> FooterSummaryItems;
        } Summary;
        // Rows of the dataset (reads them all).
        int RecordCount() const;
        // The current record's row, -1 without one.
        int FocusedRecordIndex() const;
        void SetFocusedRecordIndex(int row);
        // A value of a row (0-based) and a field; moves nothing the user sees.
        Variant Values(int row, const std::string& fieldName) const;
    } DataController;

    struct {
        bool ColumnAutoWidth = false;
        bool Footer = false;
        bool GroupByBox = true;
        bool Header = true;
        bool Indicator = false;
    } OptionsView;
    struct {
        bool Editing = true;
        bool Deleting = true;
        bool Inserting = true;
    } OptionsData;
    struct {
        bool CellSelect = true;
        bool MultiSelect = false;
    } OptionsSelection;

    // The text of footer summary item i, formatted with its Format.
    std::string FooterText(int i) const;
    // The colours a cell is drawn with: the default look, then OnCustomDrawCell.
    TCanvas CellStyle(int row, int column);
    // Fits column widths to their content (records that it was asked).
    void ApplyBestFit() { bestFitApplied_ = true; }
    bool BestFitApplied() const { return bestFitApplied_; }

    TNotifyEvent OnDblClick;
    TNotifyEvent OnCellClick;
    TcxGridTableDataCellCustomDrawEvent OnCustomDrawCell;

  private:
    friend class TcxGridDBColumn;
    friend class TcxGrid;
    TcxGrid* grid_ = nullptr;
    std::vector<TcxGridDBColumn*> columns_;
    bool bestFitApplied_ = false;
};

class TcxGridLevel : public TComponent {
  public:
    using TComponent::TComponent;
    ~TcxGridLevel() override;
    TcxGridDBTableView* GridView = nullptr;
};

// The cell area of the grid: the control that has the focus while the user is in the grid.
class TcxGridSite : public TCustomControl {
  public:
    TcxGridSite(TComponent* AOwner, TcxGrid& grid);
    ~TcxGridSite() override;
    TcxGrid& Grid() const { return *grid_; }
    bool WantsKey(std::uint16_t key) const override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    void DblClick() override;

  private:
    TcxGrid* grid_;
};

class TcxGrid : public TCustomControl {
  public:
    explicit TcxGrid(TComponent* AOwner = nullptr);
    ~TcxGrid() override;
    TcxGridSite* Site() const { return site_; }
    // The view shown (the first attached unless set).
    TcxGridDBTableView* FocusedView() const;
    void SetFocusedView(TcxGridDBTableView* v) { focusedView_ = v; }
    // Focusing the grid focuses its cell area.
    void SetFocus() override;
    void DblClick() override;

  private:
    friend class TcxGridDBTableView;
    TcxGridSite* site_;
    TcxGridDBTableView* focusedView_ = nullptr;
    std::vector<TcxGridDBTableView*> views_;
};

}  // namespace zv
