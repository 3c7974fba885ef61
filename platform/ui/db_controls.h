#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/rtl/variant.h"
#include "platform/ui/controls.h"

namespace zv {

// The link of one data-aware control to one field of its data source.
class TFieldDataLink : public TDataLink {
  public:
    std::string FieldName;
    // The field, nullptr while the dataset is closed or has no such field.
    TField* Field() const;
    // Whether the control may change the field now.
    bool CanModify() const;
    // Puts the dataset into edit state (when the source allows it); true when it is editing.
    bool Edit();
    // The control holds an edit not yet written to the field.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Writes a pending edit into the field (the control's exit, and before a post).
    void UpdateRecord();

    std::function<void()> OnDataChange;  // show the field's value again
    std::function<void()> OnUpdateData;  // write the control's value into the field

    void ActiveChanged() override { refresh(); }
    void DataSetChanged() override { refresh(); }
    void RecordChanged(TField* field) override;
    void UpdateData() override { UpdateRecord(); }

  private:
    void refresh();
    bool modified_ = false;
    bool updating_ = false;
};

// The text typed into `control` written to its field (TField::SetText). A value the field
// refuses is named by the control's label, the caption of a label whose FocusControl it is,
// where the window gives it one.
void writeTypedText(TField& field, const std::string& text, const TControl& control);

// Shared by the data-aware text edits: the text follows the field's text.
class TDBTextBinding {
  public:
    explicit TDBTextBinding(TCustomEdit& edit);
    TFieldDataLink Link;
    void show();
    // Before a typed change: puts the dataset into edit; false refuses the key.
    bool beginEdit();
    // The text is being set from the field, not typed.
    bool showing = false;

  private:
    TCustomEdit& edit_;
};

// A text edit of kind `Base` bound to one field through a TDBTextBinding.
template <class Base>
class TDBTextEdit : public Base {
  public:
    explicit TDBTextEdit(TComponent* AOwner);
    ~TDBTextEdit() override;
    TDataSource* DataSource() const { return binding_.Link.DataSource(); }
    void SetDataSource(TDataSource* ds);
    const std::string& DataField() const { return binding_.Link.FieldName; }
    void SetDataField(const std::string& name);
    TField* Field() const { return binding_.Link.Field(); }
    void DoExit() override;

  protected:
    bool canType() const override;
    void Change() override;

  private:
    mutable TDBTextBinding binding_;
};

extern template class TDBTextEdit<TCustomMaskEdit>;
extern template class TDBTextEdit<TCustomMemo>;

class TDBEdit : public TDBTextEdit<TCustomMaskEdit> {
  public:
    explicit TDBEdit(TComponent* AOwner = nullptr);
    ~TDBEdit() override;
};

class TDBMemo : public TDBTextEdit<TCustomMemo> {
  public:
    explicit TDBMemo(TComponent* AOwner = nullptr);
    ~TDBMemo() override;
};

// The RX date edit bound to a date field; typed text is a short date.
class TDBDateEdit : public TDBTextEdit<TCustomMaskEdit> {
  public:
    explicit TDBDateEdit(TComponent* AOwner = nullptr);
    ~TDBDateEdit() override;
};

class TDBCheckBox : public TCustomCheckBox {
  public:
    explicit TDBCheckBox(TComponent* AOwner = nullptr);
    ~TDBCheckBox() override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* ds) { link_.SetDataSource(ds); }
    const std::string& DataField() const { return link_.FieldName; }
    void SetDataField(const std::string& name);
    TField* Field() const { return link_.Field(); }
    // A user toggle writes the field at once.
    void Toggle() override;
    bool ReadOnly = false;
    std::string ValueChecked = "True";
    std::string ValueUnchecked = "False";

  private:
    void show();
    TFieldDataLink link_;
};

// A label showing one field's display text; source and field can be changed at run time.
class TDBText : public TLabel {
  public:
    explicit TDBText(TComponent* AOwner = nullptr);
    ~TDBText() override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* ds);
    const std::string& DataField() const { return link_.FieldName; }
    void SetDataField(const std::string& name);
    TField* Field() const { return link_.Field(); }

  private:
    void show();
    TFieldDataLink link_;
};

class TDBRadioGroup : public TCustomRadioGroup {
  public:
    explicit TDBRadioGroup(TComponent* AOwner = nullptr);
    ~TDBRadioGroup() override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* ds) { link_.SetDataSource(ds); }
    const std::string& DataField() const { return link_.FieldName; }
    void SetDataField(const std::string& name);
    TField* Field() const { return link_.Field(); }
    // A user choice writes the field (the Values entry, or the item text when Values is empty).
    void SetItemIndex(int index) override;
    bool ReadOnly = false;
    std::vector<std::string> Values;

  private:
    void show();
    TFieldDataLink link_;
    bool showing_ = false;
};

class TDBComboBox : public TCustomComboBox {
  public:
    explicit TDBComboBox(TComponent* AOwner = nullptr);
    ~TDBComboBox() override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* ds) { link_.SetDataSource(ds); }
    const std::string& DataField() const { return link_.FieldName; }
    void SetDataField(const std::string& name);
    TField* Field() const { return link_.Field(); }
    // A user choice writes the item text into the field, then runs OnChange.
    void Choose(int index) override;
    void KeyPress(TKeyChar& Key) override;
    bool ReadOnly = false;

  private:
    void show();
    TFieldDataLink link_;
};

// A combo that stores KeyField of the chosen ListSource row and shows its ListField.
class TDBLookupComboBox : public TCustomControl {
  public:
    explicit TDBLookupComboBox(TComponent* AOwner = nullptr);
    ~TDBLookupComboBox() override;
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* ds) { link_.SetDataSource(ds); }
    const std::string& DataField() const { return link_.FieldName; }
    void SetDataField(const std::string& name) { link_.FieldName = name; }
    TField* Field() const { return link_.Field(); }

    TDataSource* ListSource = nullptr;
    std::string KeyField;
    std::string ListField;  // first of the ';' separated names is shown
    bool ReadOnly = false;
    TColor ListColor = clWindow;

    // The key shown: the field's value when bound, else the one chosen.
    Variant KeyValue() const;
    void SetKeyValue(const Variant& v);
    // The list text of the row whose key is KeyValue; "" when none.
    std::string Text() const;
    // What the user does: choose the list row showing `listText`; false when there is none.
    bool ChooseText(const std::string& listText);
    TNotifyEvent OnCloseUp;

  private:
    TFieldDataLink link_;
    Variant key_;
};

// Columns of a data grid --------------------------------------------------------------------

class TDBGrid;

struct TColumnTitle {
    std::string Caption;
    TAlignment Alignment = taLeftJustify;
    TFont Font;
};

class TColumn {
  public:
    explicit TColumn(TDBGrid& grid) : grid_(&grid) {}
    TDBGrid& Grid() const { return *grid_; }
    int Index() const;
    TField* Field() const;

    std::string FieldName;
    TColumnTitle Title;
    int Width = 64;
    bool Visible = true;
    TAlignment Alignment = taLeftJustify;
    bool ReadOnly = false;
    TColor Color = clWindow;

  private:
    TDBGrid* grid_;
};

enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect
};
using TDBGridOptions = std::set<TDBGridOption>;

// The data grid: one row per record of its data source, the current record is the selected row.
// Without columns of its own it shows one column per visible field.
class TDBGrid : public TCustomControl {
  public:
    explicit TDBGrid(TComponent* AOwner = nullptr);
    ~TDBGrid() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* ds);

    // Persistent columns (added by code or the window's layout); replace the automatic ones.
    TColumn* AddColumn(const std::string& fieldName, const std::string& caption = {});
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TColumn* Columns(int i) const { return columns_.at(static_cast<std::size_t>(i)).get(); }
    void ClearColumns();

    // The visible columns, as the grid counts its fields.
    int FieldCount() const;
    TField* Fields(int i) const;
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int i);
    TField* SelectedField() const;
    // The dataset row shown at `row` (0-based): moves the current record there.
    void SelectRow(int row);
    int Row() const;

    // What a user's title click does: runs OnTitleClick with the column.
    void TitleClick(TColumn* column);

    TDBGridOptions Options{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                           dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
    bool ReadOnly = false;
    TFont TitleFont;
    std::function<void(TColumn* Column)> OnTitleClick;
    std::function<void(TColumn* Column)> OnCellClick;
    std::function<void(TColumn* Column)> OnColEnter;

    bool WantsKey(std::uint16_t key) const override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

    // With dgMultiSelect: the rows the user picked (Ctrl+click), in picking order; rows no longer
    // in the dataset (closed or reopened since) are dropped when read.
    std::vector<TBookmark> SelectedRows() const;
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    void ClearSelectedRows() { selected_.clear(); }

    // Cell painting: the default look is put on Canvas, then OnDrawColumnCell may change it; what
    // Canvas holds afterwards is the cell's look. `selected` is the focused current row.
    TCanvas Canvas;
    std::function<void(int DataCol, TColumn* Column, bool Selected)> OnDrawColumnCell;
    // Paints the visible column `col` of dataset row `row` (0-based) and returns its look.
    TCanvas DrawCell(int row, int col);
    TNotifyEvent OnMouseUp;

    // Rows grouped by the value of GroupField (empty: no groups); a grid opens with its groups
    // collapsed, showing only their heads, until FullExpand.
    std::string GroupField;
    void FullExpand() { groupsExpanded_ = true; }
    void FullCollapse() { groupsExpanded_ = false; }
    bool GroupsExpanded() const { return GroupField.empty() || groupsExpanded_; }

  private:
    bool groupsExpanded_ = false;
    std::vector<TBookmark> selected_;
    void layoutChanged();
    TFieldDataLink link_;
    std::vector<std::unique_ptr<TColumn>> columns_;
    bool customColumns_ = false;
    int selectedIndex_ = 0;
};

}  // namespace zv
