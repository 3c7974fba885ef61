/*
 * Binds edits, check boxes, radio groups, combos, labels and a grid to dataset fields. A dataset
 * notice reaches TFieldDataLink, whose refresh() runs OnDataChange, and the control then shows the
 * field again. In the other direction a control calls Edit(), then Modified(), then
 * UpdateRecord(), which runs OnUpdateData to write the field; UpdateRecord() does nothing unless
 * Modified() came first. Text edits hold typed text until exit or UpdateData(), while the check
 * box, radio group and combos write at once. The grid keeps no record position of its own: its
 * rows are the dataset's record numbers, so selecting or painting a row moves the dataset.
 */
#include "platform/ui/db_controls.h"

#include <algorithm>

#include "platform/ui/text_util.h"

namespace zv {

// TFieldDataLink ------------------------------------------------------------------------------

TField* TFieldDataLink::Field() const {
    // Looked up on every call rather than cached, so closing or reopening the dataset or changing
    // FieldName cannot leave a stale pointer behind.
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || FieldName.empty()) return nullptr;
    return ds->FindField(FieldName);
}

bool TFieldDataLink::CanModify() const {
    TField* f = Field();
    // A non-null field implies a data source with an open dataset, so DataSet() needs no check of
    // its own here.
    return f && !f->ReadOnly && DataSet()->CanModify();
}

bool TFieldDataLink::Edit() {
    if (!CanModify()) return false;
    if (Editing()) return true;
    // Without AutoEdit the dataset must already be editing. The state is asked again afterwards
    // because the call alone does not prove that editing began.
    if (DataSource() && DataSource()->AutoEdit) DataSource()->Edit();
    return Editing();
}

void TFieldDataLink::UpdateRecord() {
    if (!modified_ || !OnUpdateData) return;
    // Writing the field can send a change notice back to this link. While updating_ is set
    // refresh() ignores it, so the control's value is not replaced halfway through its own write.
    updating_ = true;
    try {
        OnUpdateData();
    } catch (...) {
        // modified_ stays true when the write throws, so the edit is still pending and the next
        // UpdateRecord() tries it again.
        updating_ = false;
        throw;
    }
    updating_ = false;
    modified_ = false;
}

void TFieldDataLink::RecordChanged(TField* field) {
    // A null field stands for a change to the whole record; otherwise only a change to the linked
    // field matters.
    if (!field || field == Field()) refresh();
}

void TFieldDataLink::refresh() {
    if (updating_) return;
    // Showing the field again drops a pending edit, so the flag is cleared before the control is
    // refilled.
    modified_ = false;
    if (OnDataChange) OnDataChange();
}

// Text edits ---------------------------------------------------------------------------------

namespace {

// The caption of the label whose FocusControl `control` is, without its accelerator '&' and a
// closing ':'; empty when no label of the control's owner points at it.
std::string labelOf(const TControl& control) {
    const TComponent* owner = control.Owner();
    if (!owner) return {};
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        const auto* l = dynamic_cast<const TLabel*>(owner->Components(i));
        if (!l || l->FocusControl != &control) continue;
        std::string caption;
        for (std::size_t k = 0; k < l->Caption.size(); ++k) {
            // An '&' is skipped and the character after it copied unexamined, so "&&" yields one
            // '&' and a lone '&' at the end is kept. "R&&D :" becomes "R&D :" here and "R&D" after
            // the trimming below.
            if (l->Caption[k] == '&' && k + 1 < l->Caption.size()) ++k;
            caption += l->Caption[k];
        }
        while (!caption.empty() && (caption.back() == ':' || caption.back() == ' '))
            caption.pop_back();
        return caption;
    }
    return {};
}

}  // namespace

void writeTypedText(TField& field, const std::string& text, const TControl& control) {
    try {
        field.SetText(text);
    } catch (const EFieldValueError& e) {
        const std::string label = labelOf(control);
        // Without a label the original exception goes on unchanged; with one, the error is thrown
        // anew carrying the label's text.
        if (label.empty()) throw;
        throw e.namedBy(label);
    }
}

TDBTextBinding::TDBTextBinding(TCustomEdit& edit) : edit_(edit) {
    // Both callbacks capture this, so a binding has to stay at the address where it was built.
    Link.OnDataChange = [this] { show(); };
    Link.OnUpdateData = [this] {
        if (TField* f = Link.Field()) writeTypedText(*f, edit_.Text(), edit_);
    };
}

void TDBTextBinding::show() {
    TField* f = Link.Field();
    // A text column takes at most its width; a length the window set stays.
    if (f && f->DataType() == ftString && f->Size() > 0 && edit_.MaxLength == 0)
        edit_.MaxLength = f->Size();
    // TDBTextEdit::Change() tests this flag, so text coming from the field is not marked as a
    // pending edit. It is reset on an exception too, or later typing would never be written.
    showing = true;
    try {
        edit_.SetText(f ? f->Text() : std::string());
    } catch (...) {
        showing = false;
        throw;
    }
    showing = false;
}

bool TDBTextBinding::beginEdit() {
    // An edit with no data source is a plain edit and accepts typing freely.
    if (!Link.DataSource()) return true;
    return Link.Edit();
}

template <class Base>
TDBTextEdit<Base>::TDBTextEdit(TComponent* AOwner) : Base(AOwner), binding_(*this) {}

template <class Base>
TDBTextEdit<Base>::~TDBTextEdit() {
    // Detached while the binding and the base edit still exist, because the link's callbacks use
    // both.
    binding_.Link.SetDataSource(nullptr);
}

template <class Base>
void TDBTextEdit<Base>::SetDataSource(TDataSource* ds) {
    binding_.Link.SetDataSource(ds);
    binding_.show();
}

template <class Base>
void TDBTextEdit<Base>::SetDataField(const std::string& name) {
    // FieldName is a plain string whose assignment notifies nobody, so the new field has to be
    // shown explicitly.
    binding_.Link.FieldName = name;
    binding_.show();
}

template <class Base>
bool TDBTextEdit<Base>::canType() const {
    // Asking may itself put the dataset into edit state, which is why binding_ is mutable.
    // ReadOnly is tested first so that a read-only edit never starts an edit.
    return !this->ReadOnly && binding_.beginEdit();
}

template <class Base>
void TDBTextEdit<Base>::Change() {
    if (!binding_.showing) binding_.Link.Modified();
    Base::Change();
}

template <class Base>
void TDBTextEdit<Base>::DoExit() {
    // Written before the base exit handling: if the field refuses the text, the exception leaves
    // this method and the base DoExit() does not run.
    binding_.Link.UpdateRecord();
    Base::DoExit();
}

// The template's member bodies are in this source file and the header declares these instances
// extern, so a further Base needs its own line here.
template class TDBTextEdit<TCustomMaskEdit>;
template class TDBTextEdit<TCustomMemo>;

TDBEdit::TDBEdit(TComponent* AOwner) : TDBTextEdit(AOwner) {}
TDBEdit::~TDBEdit() = default;
TDBMemo::TDBMemo(TComponent* AOwner) : TDBTextEdit(AOwner) {}
TDBMemo::~TDBMemo() = default;
TDBDateEdit::TDBDateEdit(TComponent* AOwner) : TDBTextEdit(AOwner) {}
TDBDateEdit::~TDBDateEdit() = default;

// Check box, radio group, combos -------------------------------------------------------------

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {
    link_.OnDataChange = [this] { show(); };
}
TDBCheckBox::~TDBCheckBox() {
    link_.SetDataSource(nullptr);
}

void TDBCheckBox::SetDataField(const std::string& name) {
    link_.FieldName = name;
    show();
}

void TDBCheckBox::show() {
    TField* f = link_.Field();
    // A null field shows as unchecked even when AllowGrayed is set; gray is for a value that
    // matches neither ValueChecked nor ValueUnchecked.
    if (!f || f->IsNull()) {
        SetState(cbUnchecked);
        return;
    }
    std::string v = f->AsString();
    if (ui_detail::sameText(v, ValueChecked))
        SetState(cbChecked);
    else if (ui_detail::sameText(v, ValueUnchecked))
        SetState(cbUnchecked);
    else
        SetState(AllowGrayed ? cbGrayed : cbUnchecked);
}

void TDBCheckBox::Toggle() {
    if (ReadOnly) return;
    if (!link_.DataSource()) {
        TCustomCheckBox::Toggle();
        return;
    }
    // Editing is secured before the box changes, so a refusal leaves the old state on screen.
    if (!link_.Edit()) return;
    TCustomCheckBox::Toggle();
    // UpdateRecord() returns early unless the link is marked modified. The callback must also be
    // in place before that call, since the constructor sets only OnDataChange.
    link_.Modified();
    link_.OnUpdateData = [this] {
        if (TField* f = link_.Field()) f->SetAsString(Checked() ? ValueChecked : ValueUnchecked);
    };
    link_.UpdateRecord();
}

TDBText::TDBText(TComponent* AOwner) : TLabel(AOwner) {
    link_.OnDataChange = [this] { show(); };
}
TDBText::~TDBText() {
    link_.SetDataSource(nullptr);
}

void TDBText::SetDataSource(TDataSource* ds) {
    link_.SetDataSource(ds);
    show();
}

void TDBText::SetDataField(const std::string& name) {
    link_.FieldName = name;
    show();
}

void TDBText::show() {
    TField* f = link_.Field();
    Caption = f ? f->DisplayText() : std::string();
}

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {
    link_.OnDataChange = [this] { show(); };
    link_.OnUpdateData = [this] {
        TField* f = link_.Field();
        int i = ItemIndex();
        if (!f) return;
        // No choice is stored as null, the counterpart of show(), which turns null into index -1.
        if (i < 0) {
            f->Clear();
            return;
        }
        const auto& src = Values.empty() ? Items : Values;
        // Values may be shorter than Items: with two Values, choosing the third item (index 2)
        // leaves the field as it is.
        if (i < static_cast<int>(src.size())) f->SetAsString(src[static_cast<std::size_t>(i)]);
    };
}
TDBRadioGroup::~TDBRadioGroup() {
    link_.SetDataSource(nullptr);
}

void TDBRadioGroup::SetDataField(const std::string& name) {
    link_.FieldName = name;
    show();
}

void TDBRadioGroup::show() {
    TField* f = link_.Field();
    int index = -1;
    if (f && !f->IsNull()) {
        const auto& src = Values.empty() ? Items : Values;
        std::string v = f->Text();
        // The scan does not stop at a match, so the last duplicate wins: for "A" in {"A", "B",
        // "A"} the index is 2. With no match it stays -1.
        for (std::size_t i = 0; i < src.size(); ++i)
            if (src[i] == v) index = static_cast<int>(i);
    }
    // While this is set, SetItemIndex() passes straight to the base, so showing a value is not
    // taken for a user choice and written back.
    showing_ = true;
    TCustomRadioGroup::SetItemIndex(index);
    showing_ = false;
}

void TDBRadioGroup::SetItemIndex(int index) {
    if (showing_ || !link_.DataSource()) {
        TCustomRadioGroup::SetItemIndex(index);
        return;
    }
    if (ReadOnly || !link_.Edit()) return;
    TCustomRadioGroup::SetItemIndex(index);
    link_.Modified();
    link_.UpdateRecord();
}

TDBComboBox::TDBComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    link_.OnDataChange = [this] { show(); };
    link_.OnUpdateData = [this] {
        if (TField* f = link_.Field()) writeTypedText(*f, Text(), *this);
    };
}
TDBComboBox::~TDBComboBox() {
    link_.SetDataSource(nullptr);
}

void TDBComboBox::SetDataField(const std::string& name) {
    link_.FieldName = name;
    show();
}

void TDBComboBox::show() {
    TField* f = link_.Field();
    SetText(f ? f->Text() : std::string());
}

void TDBComboBox::Choose(int index) {
    if (link_.DataSource()) {
        // A refused choice ends here, so the base Choose() does not run either.
        if (ReadOnly || !link_.Edit()) return;
        SetItemIndex(index);
        link_.Modified();
        link_.UpdateRecord();
    }
    TCustomComboBox::Choose(index);
}

void TDBComboBox::KeyPress(TKeyChar& Key) {
    // When editing is refused the key skips the combo's own handling and goes to TWinControl
    // directly, leaving the text alone. A Key of 0 does not ask for edit state.
    if (link_.DataSource() && Key != 0 && (ReadOnly || !link_.Edit())) {
        TWinControl::KeyPress(Key);
        return;
    }
    TCustomComboBox::KeyPress(Key);
    if (link_.DataSource()) {
        // The whole text is written after each key, not on exit as in the text edits; the link's
        // updating_ flag keeps show() from resetting it meanwhile.
        link_.Modified();
        link_.UpdateRecord();
    }
}

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner) : TCustomControl(AOwner) {
    // No OnDataChange is set because nothing shown is cached: KeyValue() and Text() read the field
    // and the list on each call.
    TabStop = true;
    FocusOnClick = true;
    Color = clWindow;
}
TDBLookupComboBox::~TDBLookupComboBox() {
    link_.SetDataSource(nullptr);
}

Variant TDBLookupComboBox::KeyValue() const {
    if (TField* f = link_.Field()) return f->Value();
    return key_;
}

void TDBLookupComboBox::SetKeyValue(const Variant& v) {
    if (link_.DataSource()) {
        if (ReadOnly || !link_.Edit()) return;
        // Written straight to the field, so no pending edit arises and Modified() and
        // UpdateRecord() are not needed. key_ is left untouched while a data source is set.
        if (TField* f = link_.Field()) f->SetValue(v);
        return;
    }
    key_ = v;
}

namespace {
std::string firstName(const std::string& names) {
    // "Name;City" gives "Name"; a name without ';' is returned whole.
    auto semi = names.find(';');
    return semi == std::string::npos ? names : names.substr(0, semi);
}
}  // namespace

std::string TDBLookupComboBox::Text() const {
    TDataSet* list = ListSource ? ListSource->DataSet() : nullptr;
    Variant key = KeyValue();
    if (!list || !list->Active() || VarIsNull(key) || VarIsEmpty(key)) return {};
    // Locate() makes the found row current in the list dataset, which the next line relies on. The
    // position is not restored, so reading the text can move other controls on that list.
    if (!list->Locate(KeyField, key)) return {};
    return list->FieldByName(firstName(ListField)).AsString();
}

bool TDBLookupComboBox::ChooseText(const std::string& listText) {
    TDataSet* list = ListSource ? ListSource->DataSet() : nullptr;
    if (!list || !list->Active()) return false;
    // Walks the list from the top and takes the first exact match, leaving the list dataset on
    // that row.
    for (list->First(); !list->Eof(); list->Next())
        if (list->FieldByName(firstName(ListField)).AsString() == listText) {
            SetKeyValue(list->FieldByName(KeyField).Value());
            if (OnCloseUp) OnCloseUp(this);
            return true;
        }
    return false;
}

// TDBGrid ------------------------------------------------------------------------------------

int TColumn::Index() const {
    // Counts hidden columns as well, unlike SelectedIndex() and Fields(), which number only the
    // visible ones.
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        if (grid_->Columns(i) == this) return i;
    return -1;
}

TField* TColumn::Field() const {
    TDataSource* ds = grid_->DataSource();
    TDataSet* set = ds ? ds->DataSet() : nullptr;
    return set && set->Active() ? set->FindField(FieldName) : nullptr;
}

TDBGrid::TDBGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
    Color = clWindow;
    // Runs for every notice, including plain record changes, so layoutChanged() must be cheap and
    // keep columns that still fit.
    link_.OnDataChange = [this] { layoutChanged(); };
}

TDBGrid::~TDBGrid() {
    link_.SetDataSource(nullptr);
}

void TDBGrid::SetDataSource(TDataSource* ds) {
    link_.SetDataSource(ds);
    layoutChanged();
}

TColumn* TDBGrid::AddColumn(const std::string& fieldName, const std::string& caption) {
    // The first column added by hand discards the automatic ones; later calls append. The grid
    // owns the column, and the returned pointer stays valid as others are added, until
    // ClearColumns().
    if (!customColumns_) columns_.clear();
    customColumns_ = true;
    auto c = std::make_unique<TColumn>(*this);
    c->FieldName = fieldName;
    c->Title.Caption = caption.empty() ? fieldName : caption;
    columns_.push_back(std::move(c));
    return columns_.back().get();
}

void TDBGrid::ClearColumns() {
    columns_.clear();
    // Reset before layoutChanged(), which builds automatic columns only while this is false.
    customColumns_ = false;
    layoutChanged();
}

void TDBGrid::layoutChanged() {
    if (!customColumns_) {
        TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
        // Columns are kept when their names equal the visible fields in order, which preserves
        // pointers and settings such as Width. {ID, Name} against {ID, City} rebuilds all; a
        // closed dataset leaves none.
        bool same = set && set->Active() && static_cast<int>(columns_.size()) <= set->FieldCount();
        std::vector<std::string> names;
        if (set && set->Active())
            for (int i = 0; i < set->FieldCount(); ++i)
                if (set->Fields(i).Visible) names.push_back(set->Fields(i).FieldName());
        same = same && names.size() == columns_.size();
        for (std::size_t i = 0; same && i < names.size(); ++i)
            same = columns_[i]->FieldName == names[i];
        if (!same) {
            columns_.clear();
            for (const auto& n : names) {
                auto c = std::make_unique<TColumn>(*this);
                c->FieldName = n;
                TField& f = set->FieldByName(n);
                c->Title.Caption = f.DisplayLabel.empty() ? n : f.DisplayLabel;
                columns_.push_back(std::move(c));
            }
        }
    }
    int n = FieldCount();
    // Keeps the selection within the visible columns: index 4 with three columns left becomes 2,
    // and with none it becomes 0.
    if (selectedIndex_ >= n) selectedIndex_ = n > 0 ? n - 1 : 0;
}

int TDBGrid::FieldCount() const {
    int n = 0;
    for (const auto& c : columns_)
        if (c->Visible) ++n;
    return n;
}

TField* TDBGrid::Fields(int i) const {
    int n = 0;
    // The counter advances only on visible columns: with A, hidden B and C, index 1 gives C. An
    // index out of range gives nullptr.
    for (const auto& c : columns_)
        if (c->Visible && n++ == i) return c->Field();
    return nullptr;
}

void TDBGrid::SetSelectedIndex(int i) {
    int n = FieldCount();
    // Out-of-range values are ignored, not clamped, so KeyDown() can pass the index plus or minus
    // one at either edge. An unchanged index does not fire OnColEnter.
    if (n == 0 || i < 0 || i >= n || i == selectedIndex_) return;
    selectedIndex_ = i;
    if (OnColEnter) {
        int k = 0;
        for (const auto& c : columns_)
            if (c->Visible && k++ == i) OnColEnter(c.get());
    }
}

TField* TDBGrid::SelectedField() const {
    return Fields(selectedIndex_);
}

void TDBGrid::SelectRow(int row) {
    TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!set || !set->Active()) return;
    // Grid rows start at 0 and record numbers at 1, so row 0 is record 1; Row() converts back.
    set->SetRecNo(row + 1);
}

int TDBGrid::Row() const {
    TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
    return set && set->Active() ? set->RecNo() - 1 : -1;
}

std::vector<TBookmark> TDBGrid::SelectedRows() const {
    TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
    std::vector<TBookmark> out;
    if (!set || !set->Active()) return out;
    // Filters into a copy; bookmarks that are no longer valid stay in selected_ until they are
    // removed there.
    for (const TBookmark& b : selected_)
        if (set->BookmarkValid(b)) out.push_back(b);
    return out;
}

bool TDBGrid::CurrentRowSelected() const {
    TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!set || !set->Active() || set->IsEmpty()) return false;
    TBookmark here = set->GetBookmark();
    for (const TBookmark& b : SelectedRows())
        if (b == here) return true;
    return false;
}

void TDBGrid::SetCurrentRowSelected(bool selected) {
    TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!set || !set->Active() || set->IsEmpty() || !Options.count(dgMultiSelect)) return;
    TBookmark here = set->GetBookmark();
    // Removing first prevents duplicates and moves a row picked again to the end: picking A, B,
    // then A leaves B, A.
    std::erase(selected_, here);
    if (selected) selected_.push_back(here);
}

TCanvas TDBGrid::DrawCell(int row, int col) {
    TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
    Canvas = TCanvas{};
    Canvas.Font = Font;
    TColumn* column = nullptr;
    int k = 0;
    for (const auto& c : columns_)
        if (c->Visible && k++ == col) column = c.get();
    if (!set || !set->Active() || !column) return Canvas;
    // The dataset itself moves to the painted row so that OnDrawColumnCell reads that row's field
    // values; the bookmark brings the current record back afterwards.
    TBookmark keep = set->GetBookmark();
    set->SetRecNo(row + 1);
    // After the move, equal bookmarks mean the painted row is the one that was current.
    bool selected = Focused() && keep == set->GetBookmark();
    if (selected) {
        Canvas.Brush.Color = clHighlight;
        Canvas.Font.Color = clHighlightText;
    }
    if (OnDrawColumnCell) OnDrawColumnCell(col, column, selected);
    if (keep) set->GotoBookmark(keep);
    return Canvas;
}

void TDBGrid::TitleClick(TColumn* column) {
    if (OnTitleClick) OnTitleClick(column);
}

bool TDBGrid::WantsKey(std::uint16_t key) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
           (key == VK_TAB && Options.count(dgTabs));
}

void TDBGrid::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    // Key is passed by reference, so the switch acts on whatever value the base handling left in
    // it.
    TCustomControl::KeyDown(Key, Shift);
    TDataSet* set = DataSource() ? DataSource()->DataSet() : nullptr;
    switch (Key) {
        case VK_UP:
            if (set && set->Active()) set->Prior();
            break;
        case VK_DOWN:
            if (set && set->Active()) set->Next();
            break;
        case VK_LEFT:
            SetSelectedIndex(selectedIndex_ - 1);
            break;
        case VK_RIGHT:
            SetSelectedIndex(selectedIndex_ + 1);
            break;
        case VK_HOME:
            if (set && set->Active()) set->First();
            break;
        case VK_END:
            if (set && set->Active()) set->Last();
            break;
        default:
            break;
    }
}

}  // namespace zv
