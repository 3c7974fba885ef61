/*
 * Implements data-aware editors and a grid whose table views read their rows through the dataset's
 * own cursor. Field values reach an editor through its link and showField, with showing_ raised so
 * that the update does not count as typing. Edits go the other way: beginEdit asks for permission,
 * link_.Modified marks the change and writeField stores it when the link asks for data. Grid,
 * views and columns hold raw pointers to each other, which SetGrid, SetGridView and the
 * destructors keep in step. Views store no rows, so reading another row or a footer total moves
 * the cursor with controls disabled, then returns to a bookmark.
 */
#include "platform/ui/cx_controls.h"

#include <algorithm>

#include "platform/rtl/format.h"
#include "platform/ui/text_util.h"

namespace zv {

// Editors ------------------------------------------------------------------------------------

TcxCustomInnerTextEdit::TcxCustomInnerTextEdit(TComponent* AOwner, TcxCustomEdit& editor)
    : TCustomEdit(AOwner), editor_(&editor) {
    TabStop = false;
}
TcxCustomInnerTextEdit::~TcxCustomInnerTextEdit() = default;

// beginEdit stands last because it can ask the dataset to enter edit mode; the read-only tests
// stop the chain before that happens.
bool TcxCustomInnerTextEdit::canType() const {
    return !ReadOnly && !editor_->Properties.ReadOnly && editor_->beginEdit();
}

void TcxCustomInnerTextEdit::Change() {
    TCustomEdit::Change();
    // A change raised while showing_ is set comes from the field. Passing it on would mark the
    // link modified and fire OnChange just because another record was shown.
    if (!editor_->showing_) editor_->textTyped();
}

TcxCustomEdit::TcxCustomEdit(TComponent* AOwner, bool withInnerEdit) : TCustomControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
    Color = clWindow;
    if (withInnerEdit) {
        inner_ = new TcxCustomInnerTextEdit(this, *this);
        inner_->SetParent(this);
    }
    link_.OnDataChange = [this] {
        TField* f = link_.Field();
        showing_ = true;
        try {
            if (f)
                showField(*f);
            else
                SetEditValue(Null());
        } catch (...) {
            // The flag must drop on failure too, or textTyped would never run again and later
            // typing would be lost to the field.
            showing_ = false;
            throw;
        }
        showing_ = false;
    };
    link_.OnUpdateData = [this] {
        if (TField* f = link_.Field()) writeField(*f);
    };
}

TcxCustomEdit::~TcxCustomEdit() {
    // The link's handlers capture this, so the source is detached before the members they use are
    // destroyed.
    link_.SetDataSource(nullptr);
}

std::string TcxCustomEdit::Text() const {
    return inner_ ? inner_->Text() : std::string();
}

void TcxCustomEdit::SetText(const std::string& text) {
    if (inner_) inner_->SetText(text);
}

// Empty text and Null are the same value here, so a caller cannot tell an empty string from no
// value.
Variant TcxCustomEdit::EditValue() const {
    std::string t = Text();
    return t.empty() ? Null() : Variant(t);
}

void TcxCustomEdit::SetEditValue(const Variant& v) {
    SetText(VarToStr(v));
}

// link_ does the real work and DataBinding only records the settings, so assigning DataBinding
// alone binds nothing. The field name is set before the source so that the link never joins the
// new source under the old name. The last call shows the current value at once.
void TcxCustomEdit::Bind(TDataSource* ds, const std::string& field) {
    DataBinding.DataSource = ds;
    DataBinding.DataField = field;
    link_.FieldName = field;
    link_.SetDataSource(ds);
    if (link_.OnDataChange) link_.OnDataChange();
}

// Callers must drop the user's change when this returns false. Unbound editors have no dataset to
// ask and can always be changed.
bool TcxCustomEdit::beginEdit() {
    if (!bound()) return true;
    return link_.Edit();
}

// Marks the link first, so handlers run with the change already pending. The field itself is
// written later, at the latest through UpdateRecord in DoExit.
void TcxCustomEdit::textTyped() {
    if (bound()) link_.Modified();
    if (OnChange) OnChange(this);
    if (OnEditValueChanged) OnEditValueChanged(this);
}

void TcxCustomEdit::showField(TField& f) {
    SetText(f.Text());
}

void TcxCustomEdit::writeField(TField& f) {
    writeTypedText(f, Text(), *this);
}

void TcxCustomEdit::KeyPress(TKeyChar& Key) {
    TWinControl::KeyPress(Key);
    // A handler can swallow the key by setting it to 0 in the base call; the inner edit then never
    // sees it.
    if (Key != 0 && inner_) inner_->KeyPress(Key);
}

void TcxCustomEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (Key != 0 && inner_) inner_->KeyDown(Key, Shift);
}

void TcxCustomEdit::DoExit() {
    // The pending text is written before the base exit code runs, so exit handlers can read the
    // new field value. An exception here skips the base call.
    link_.UpdateRecord();
    TCustomControl::DoExit();
}

TcxCustomTextEdit::~TcxCustomTextEdit() = default;
TcxTextEdit::~TcxTextEdit() = default;
TcxDBTextEdit::~TcxDBTextEdit() = default;
TcxCustomMaskEdit::~TcxCustomMaskEdit() = default;
TcxMaskEdit::~TcxMaskEdit() = default;
TcxDBMaskEdit::~TcxDBMaskEdit() = default;

TcxCustomDateEdit::~TcxCustomDateEdit() = default;
TcxDateEdit::~TcxDateEdit() = default;
TcxDBDateEdit::~TcxDBDateEdit() = default;

// Text that is no valid date gives the same result as no date; EditValue returns Null for it
// instead.
TDateTime TcxCustomDateEdit::Date() const {
    TDateTime d;
    return TryStrToDate(Text(), d) ? d : TDateTime();
}

// The default TDateTime stands for "no date" and clears the text instead of showing a day.
void TcxCustomDateEdit::SetDate(TDateTime d) {
    SetText(d == TDateTime() ? "" : DateToStr(d));
}

Variant TcxCustomDateEdit::EditValue() const {
    TDateTime d;
    return TryStrToDate(Text(), d) ? Variant(d) : Null();
}

void TcxCustomDateEdit::SetEditValue(const Variant& v) {
    if (VarIsClear(v))
        SetText("");
    else
        SetDate(VarToDateTime(v));
}

void TcxCustomDateEdit::showField(TField& f) {
    if (f.IsNull())
        SetText("");
    else
        SetDate(f.AsDateTime().datePart());
}

// Empty text stores null. Other text goes through StrToDate, not the Try form that EditValue uses,
// so unreadable text is not quietly written as null.
void TcxCustomDateEdit::writeField(TField& f) {
    if (Text().empty())
        f.Clear();
    else
        f.SetAsDateTime(StrToDate(Text()));
}

TcxCustomNumberEdit::~TcxCustomNumberEdit() = default;

// Returns 0 both for a typed 0 and for text that is no number; use EditValue, which gives Null for
// the latter, where the difference matters.
double TcxCustomNumberEdit::Value() const {
    double v = 0;
    return TryStrToFloat(Text(), v) ? v : 0;
}

void TcxCustomNumberEdit::SetValue(double v) {
    SetText(FloatToStr(v));
}

Variant TcxCustomNumberEdit::EditValue() const {
    double v = 0;
    return TryStrToFloat(Text(), v) ? Variant(v) : Null();
}

void TcxCustomNumberEdit::SetEditValue(const Variant& v) {
    if (VarIsClear(v))
        SetText("");
    else
        SetValue(v.AsFloat());
}

TcxCustomCalcEdit::~TcxCustomCalcEdit() = default;
TcxCalcEdit::~TcxCalcEdit() = default;
TcxDBCalcEdit::~TcxDBCalcEdit() = default;
TcxCustomCurrencyEdit::~TcxCustomCurrencyEdit() = default;
TcxCurrencyEdit::~TcxCurrencyEdit() = default;
TcxDBCurrencyEdit::~TcxDBCurrencyEdit() = default;
TcxCustomSpinEdit::~TcxCustomSpinEdit() = default;
TcxSpinEdit::~TcxSpinEdit() = default;
TcxDBSpinEdit::~TcxDBSpinEdit() = default;

TcxCustomMemo::~TcxCustomMemo() = default;
TcxMemo::~TcxMemo() = default;
TcxDBMemo::~TcxDBMemo() = default;

void TcxCustomMemo::KeyPress(TKeyChar& Key) {
    // Enter is handled here by inserting the line break directly. The base handler still gets the
    // key first and may cancel it. Key ends as 0 even when the memo is read-only, so Enter travels
    // no further.
    if (Key == 13 && InnerEdit()) {
        TWinControl::KeyPress(Key);
        if (Key == 0) return;
        if (InnerEdit()->SelLength() >= 0 && !Properties.ReadOnly && beginEdit())
            InnerEdit()->SetSelText("\n");
        Key = 0;
        return;
    }
    TcxCustomEdit::KeyPress(Key);
}

// Check box and radio group ----------------------------------------------------------------------

TcxCustomCheckBox::TcxCustomCheckBox(TComponent* AOwner) : TcxCustomEdit(AOwner, false) {}
TcxCustomCheckBox::~TcxCustomCheckBox() = default;
TcxCheckBox::~TcxCheckBox() = default;
TcxDBCheckBox::~TcxDBCheckBox() = default;

// Setting the same state again is silent. A real change fires both events, also when made from
// code, unless it comes from the field while showing_ is set.
void TcxCustomCheckBox::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    if (!showing_) {
        if (OnChange) OnChange(this);
        if (OnEditValueChanged) OnEditValueChanged(this);
    }
}

// Permission is asked before the state flips, so a refused edit leaves the box as it was. OnChange
// and the click handlers run before the field is written. The write follows at once instead of
// waiting for the focus to leave.
void TcxCustomCheckBox::Toggle() {
    if (Properties.ReadOnly || !beginEdit()) return;
    SetChecked(!checked_);
    TControl::Click();
    if (bound()) {
        link_.Modified();
        link_.UpdateRecord();
    }
}

Variant TcxCustomCheckBox::EditValue() const {
    return checked_ ? ValueChecked : ValueUnchecked;
}

// Only an exact match with ValueChecked checks the box: with the default "1", the values "0", "2"
// and Null all uncheck it.
void TcxCustomCheckBox::SetEditValue(const Variant& v) {
    SetChecked(!VarIsClear(v) && VarToStr(v) == ValueChecked);
}

void TcxCustomCheckBox::showField(TField& f) {
    SetChecked(!f.IsNull() && f.AsString() == ValueChecked);
}

void TcxCustomCheckBox::writeField(TField& f) {
    f.SetAsString(checked_ ? ValueChecked : ValueUnchecked);
}

TcxCustomRadioGroup::TcxCustomRadioGroup(TComponent* AOwner) : TcxCustomEdit(AOwner, false) {}
TcxCustomRadioGroup::~TcxCustomRadioGroup() = default;
TcxRadioGroup::~TcxRadioGroup() = default;
TcxDBRadioGroup::~TcxDBRadioGroup() = default;

// -1 means no choice, and an index out of range becomes -1: with three Items, 2 is kept while 3
// and -2 give -1. Items must therefore be filled first. No event fires here; Choose does that.
void TcxCustomRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(Items.size())) index = -1;
    itemIndex_ = index;
}

// The click handlers run before the field is written and OnChange after it, so in a bound group
// the two see different field values.
void TcxCustomRadioGroup::Choose(int index) {
    if (Properties.ReadOnly || !beginEdit()) return;
    if (index == itemIndex_) return;
    SetItemIndex(index);
    TControl::Click();
    if (bound()) {
        link_.Modified();
        link_.UpdateRecord();
    }
    if (OnChange) OnChange(this);
    if (OnEditValueChanged) OnEditValueChanged(this);
}

Variant TcxCustomRadioGroup::EditValue() const {
    if (itemIndex_ < 0) return Null();
    const auto& src = Values.empty() ? Items : Values;
    // Values may be shorter than Items: with three Items and two Values, choosing index 2 gives
    // Null.
    return itemIndex_ < static_cast<int>(src.size())
               ? Variant(src[static_cast<std::size_t>(itemIndex_)])
               : Null();
}

// The search does not stop at a match, so the last duplicate wins: with Values A, B, A the value
// "A" selects index 2. An unknown value, or a match beyond the end of Items, leaves nothing
// selected.
void TcxCustomRadioGroup::SetEditValue(const Variant& v) {
    const auto& src = Values.empty() ? Items : Values;
    int index = -1;
    if (!VarIsClear(v)) {
        std::string s = VarToStr(v);
        for (std::size_t i = 0; i < src.size(); ++i)
            if (src[i] == s) index = static_cast<int>(i);
    }
    SetItemIndex(index);
}

void TcxCustomRadioGroup::showField(TField& f) {
    SetEditValue(f.Value());
}

void TcxCustomRadioGroup::writeField(TField& f) {
    Variant v = EditValue();
    if (VarIsNull(v))
        f.Clear();
    else
        f.SetAsString(VarToStr(v));
}

// Grid ----------------------------------------------------------------------------------------

TcxGridDBColumn::TcxGridDBColumn(TComponent* AOwner) : TComponent(AOwner) {}
TcxGridDBColumn::~TcxGridDBColumn() {
    SetGridView(nullptr);
}

// Keeps view_ and the view's columns_ list in step. Passing the current view again moves the
// column to the end: A, B, C becomes B, C, A when called on A.
void TcxGridDBColumn::SetGridView(TcxGridDBTableView* view) {
    if (view_) {
        auto& v = view_->columns_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    view_ = view;
    if (view_) view_->columns_.push_back(this);
}

int TcxGridDBColumn::Index() const {
    if (!view_) return -1;
    for (int i = 0; i < view_->ColumnCount(); ++i)
        if (view_->Columns(i) == this) return i;
    return -1;
}

// Looked up afresh on each call, since the field can only be had while the dataset is active;
// callers must expect nullptr.
TField* TcxGridDBColumn::Field() const {
    if (!view_ || !view_->DataController.DataSource) return nullptr;
    TDataSet* set = view_->DataController.DataSource->DataSet();
    return set && set->Active() ? set->FindField(DataBinding.FieldName) : nullptr;
}

TcxGridDBTableView::TcxGridDBTableView(TComponent* AOwner) : TComponent(AOwner) {}

TcxGridDBTableView::~TcxGridDBTableView() {
    SetGrid(nullptr);
    // Columns are unlinked, not deleted. SetGridView(nullptr) would erase from columns_ during
    // this loop, so view_ is cleared directly.
    for (TcxGridDBColumn* c : columns_) c->view_ = nullptr;
}

void TcxGridDBTableView::SetGrid(TcxGrid* grid) {
    if (grid_) {
        auto& v = grid_->views_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // Without this, FocusedView would keep returning a view that has left the grid.
        if (grid_->focusedView_ == this) grid_->focusedView_ = nullptr;
    }
    grid_ = grid;
    if (grid_) grid_->views_.push_back(this);
}

// The new column belongs to the view's owner, or to the view itself when it has none.
TcxGridDBColumn* TcxGridDBTableView::CreateColumn() {
    auto* c = new TcxGridDBColumn(Owner() ? Owner() : this);
    c->SetGridView(this);
    return c;
}

TcxGridDBColumn* TcxGridDBTableView::FindColumnByFieldName(const std::string& name) const {
    for (TcxGridDBColumn* c : columns_)
        if (ui_detail::sameText(c->DataBinding.FieldName, name)) return c;
    return nullptr;
}

namespace {
TDataSet* activeSet(TDataSource* ds) {
    TDataSet* set = ds ? ds->DataSet() : nullptr;
    return set && set->Active() ? set : nullptr;
}
}  // namespace

int TcxGridDBTableView::DataControllerT::RecordCount() const {
    TDataSet* set = activeSet(DataSource);
    return set ? set->RecordCount() : 0;
}

// Record numbers start at 1 and rows at 0, so record 5 is row 4; SetFocusedRecordIndex adds the 1
// back.
int TcxGridDBTableView::DataControllerT::FocusedRecordIndex() const {
    TDataSet* set = activeSet(DataSource);
    return set && !set->IsEmpty() ? set->RecNo() - 1 : -1;
}

void TcxGridDBTableView::DataControllerT::SetFocusedRecordIndex(int row) {
    if (TDataSet* set = activeSet(DataSource)) set->SetRecNo(row + 1);
}

// Visits the row with the real cursor and then returns to the bookmark, so each call costs two
// moves. Disabled controls keep bound editors from following the trip.
Variant TcxGridDBTableView::DataControllerT::Values(int row, const std::string& fieldName) const {
    TDataSet* set = activeSet(DataSource);
    if (!set || row < 0) return Null();
    TBookmark here = set->GetBookmark();
    set->DisableControls();
    Variant v = Null();
    try {
        set->SetRecNo(row + 1);
        // If the move did not land on the requested record, as for a row past the end, the result
        // stays Null instead of coming from another row.
        if (set->RecNo() == row + 1) v = set->FieldByName(fieldName).Value();
        if (here) set->GotoBookmark(here);
    } catch (...) {
        // Each DisableControls needs its EnableControls, or the bound controls would stay frozen
        // after the exception.
        set->EnableControls();
        throw;
    }
    set->EnableControls();
    return v;
}

namespace {

// The footer's running figure: the first value, then the least, the greatest or the sum.
template <class T>
void acumula(T& result, T v, bool first, TcxSummaryKind kind) {
    // Seeding with the first value matters for skMin and skMax: starting from 0, the minimum of 5,
    // 3 and 8 would come out as 0 instead of 3.
    if (first)
        result = v;
    else if (kind == skMin)
        result = std::min(result, v);
    else if (kind == skMax)
        result = std::max(result, v);
    else
        result += v;
}

}  // namespace

// Walks the whole dataset on every call. The item's Column takes precedence over its FieldName,
// and an index out of range throws from at().
std::string TcxGridDBTableView::FooterText(int i) const {
    const auto& item = DataController.Summary.FooterSummaryItems.at(static_cast<std::size_t>(i));
    std::string field = item.Column ? item.Column->DataBinding.FieldName : item.FieldName;
    TDataSet* set = activeSet(DataController.DataSource);
    double result = 0;
    // Money columns add up as Currency: a sum of amounts keeps every cent.
    Currency money;
    bool isMoney = false;
    int count = 0;
    bool any = false;
    if (set) {
        TBookmark here = set->GetBookmark();
        set->DisableControls();
        for (set->First(); !set->Eof(); set->Next()) {
            TField& f = set->FieldByName(field);
            // Nulls count for nothing, not even in the average's divisor: 10, null and 20 give a
            // count of 2 and an average of 15.
            if (f.IsNull()) continue;
            ++count;
            // Leaving before the value is read lets skCount work on fields that hold no number.
            if (item.Kind == skCount) continue;
            isMoney = f.DataType() == ftCurrency || f.DataType() == ftBCD;
            if (isMoney)
                acumula(money, f.AsCurrency(), !any, item.Kind);
            else
                acumula(result, f.AsFloat(), !any, item.Kind);
            any = true;
        }
        if (here) set->GotoBookmark(here);
        set->EnableControls();
    }
    // isMoney is set only by a non-null row, so a money column that is empty or all null takes the
    // floating-point path below and shows 0.
    if (isMoney && item.Kind != skCount) {
        if (item.Kind == skAverage) money = count ? divide(money, count) : Currency();
        return item.Format.empty() ? CurrToStr(money) : FormatCurr(item.Format, money);
    }
    if (item.Kind == skCount) result = count;
    if (item.Kind == skAverage) result = count ? result / count : 0;
    return item.Format.empty() ? FloatToStr(result) : FormatFloat(item.Format, result);
}

// Selection covers the whole row, so each cell of the focused record starts with the highlight
// colours. The handler runs last and can override them.
TCanvas TcxGridDBTableView::CellStyle(int row, int column) {
    TCanvas canvas;
    canvas.Brush.Color = clWindow;
    canvas.Font.Color = clWindowText;
    TcxGridTableDataCellViewInfo info;
    info.RecordIndex = row;
    info.Column = Columns(column);
    info.Selected = DataController.FocusedRecordIndex() == row;
    info.Focused = info.Selected;
    if (info.Selected) {
        canvas.Brush.Color = clHighlight;
        canvas.Font.Color = clHighlightText;
    }
    info.Value = DataController.Values(row, info.Column->DataBinding.FieldName);
    // Captures the view by pointer and the row by value, so it must not be called once the view is
    // gone. Each call makes its own trip through the dataset.
    info.ValueOf = [this, row](TcxGridDBColumn* c) {
        return DataController.Values(row, c->DataBinding.FieldName);
    };
    bool done = false;
    if (OnCustomDrawCell) OnCustomDrawCell(this, canvas, info, done);
    return canvas;
}

TcxGridLevel::~TcxGridLevel() = default;

TcxGridSite::TcxGridSite(TComponent* AOwner, TcxGrid& grid) : TCustomControl(AOwner), grid_(&grid) {
    TabStop = true;
    FocusOnClick = true;
}
TcxGridSite::~TcxGridSite() = default;

bool TcxGridSite::WantsKey(std::uint16_t key) const {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

// The base call comes first so that a handler can set Key to 0 and stop the move. The keys move
// the dataset itself, so other controls bound to it follow.
void TcxGridSite::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    TcxGridDBTableView* v = grid_->FocusedView();
    TDataSet* set = v ? activeSet(v->DataController.DataSource) : nullptr;
    if (!set) return;
    if (Key == VK_UP) set->Prior();
    if (Key == VK_DOWN) set->Next();
    if (Key == VK_HOME) set->First();
    if (Key == VK_END) set->Last();
}

void TcxGridSite::DblClick() {
    grid_->DblClick();
}

TcxGrid::TcxGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    site_ = new TcxGridSite(this, *this);
    site_->SetParent(this);
    // The site takes the tab stop in the grid's place, so tabbing reaches the grid only once.
    TabStop = false;
    Color = clWindow;
}

TcxGrid::~TcxGrid() {
    // Views can outlive the grid. Calling SetGrid(nullptr) would change views_ during the loop, so
    // only the back pointer is cleared.
    for (TcxGridDBTableView* v : views_) v->grid_ = nullptr;
}

TcxGridDBTableView* TcxGrid::FocusedView() const {
    if (focusedView_) return focusedView_;
    return views_.empty() ? nullptr : views_.front();
}

void TcxGrid::SetFocus() {
    site_->SetFocus();
}

// Also reached from the site's double click. The grid's own handling runs before the view's
// handler, which receives the view as sender.
void TcxGrid::DblClick() {
    TControl::DblClick();
    if (TcxGridDBTableView* v = FocusedView(); v && v->OnDblClick) v->OnDblClick(v);
}

}  // namespace zv
