/*
 * Implements the behaviour behind the toolkit's controls, menus and actions: placement, focus,
 * text editing, selection and event firing. Parent links are kept apart from ownership: a parent
 * lists its children but does not free them, and both sides must be updated together. A control
 * finds its window by walking up the parents to a FormSite, which handles focus and modal results.
 * A key reaches the control's event first, and the handler may change it or zero it before the
 * control acts on what is left. Setters store the new state before they run a handler, so the
 * handler reads current values.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/ui/form_site.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_util.h"

namespace zv {

using ui_detail::toU32;
using ui_detail::toU8;

namespace {

// The window `c` sits on (itself for a form), nullptr when not placed.
FormSite* siteOf(const TControl* c) {
    for (; c; c = c->Parent())
        if (auto* site = dynamic_cast<const FormSite*>(c)) return const_cast<FormSite*>(site);
    return nullptr;
}

}  // namespace

EInvalidOperation::~EInvalidOperation() = default;

// TControl ------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // Leaves the parent's list, which would otherwise keep a dangling pointer. The derived parts
    // are already destroyed here, so a ControlRemoved hook reached from this call can compare the
    // pointer but cannot cast it to its former class.
    SetParent(nullptr);
}

// Moves the control between parents, keeping parent_ and the parent's controls_ in step. Setting
// the current parent again does nothing, so the control keeps its place and TabOrder.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        TWinControl* old = parent_;
        // The link is cut on both sides before the hook runs, so ControlRemoved sees a parent that
        // no longer holds this control. TPageControl counts its remaining pages on that basis.
        parent_ = nullptr;
        old->ControlRemoved(this);
    }
    if (parent) {
        if (auto* w = dynamic_cast<TWinControl*>(this)) {
            // A windowed control goes last in the tab order: with two windowed siblings and a
            // label already there it gets TabOrder 2, as labels are not counted. Any TabOrder set
            // before placement is overwritten.
            int windowed = 0;
            for (TControl* c : parent->controls_)
                if (dynamic_cast<TWinControl*>(c)) ++windowed;
            w->TabOrder = windowed;
        }
        parent->controls_.push_back(this);
        parent_ = parent;
        parent->ControlAdded(this);
    }
}

TCustomForm* TControl::ParentForm() const {
    FormSite* site = siteOf(this);
    return site ? &site->form() : nullptr;
}

// A control must reach a form to be showing, so an unplaced one gives false even when Visible is
// true. The form's own Visible is tested before the walk stops there.
bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->Visible) return false;
        if (dynamic_cast<const FormSite*>(c)) return true;
    }
    return false;
}

// Unlike Showing, this needs no form: an unplaced control with nothing disabled above it counts as
// enabled.
bool TControl::IsEnabledInChain() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->Enabled) return false;
    return true;
}

// OnClick takes precedence: an attached Action runs only when no handler is set.
void TControl::Click() {
    if (OnClick)
        OnClick(this);
    else if (Action)
        Action->Execute();
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// TWinControl ---------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Detaches the control from its window and its children. The site is told while the parent link
// still stands, because the base destructor cuts it afterwards. Each SetParent(nullptr) removes
// the child from controls_, which is what ends the loop.
TWinControl::~TWinControl() {
    // Its window is above it: a form's own part is already gone by now.
    if (FormSite* site = siteOf(Parent())) site->controlDestroyed(*this);
    // Children belong to their owners; they only lose their place.
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

// A control contains itself, and null gives false.
bool TWinControl::ContainsControl(const TControl* c) const {
    for (const TControl* p = c; p; p = p->Parent())
        if (p == this) return true;
    return false;
}

// Merges the tests of Showing and IsEnabledInChain in one walk that ends at the first form.
// TabStop plays no part, so a control skipped by Tab can still be focused from code.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible || !c->Enabled) return false;
        if (dynamic_cast<const FormSite*>(c)) return true;
    }
    return false;
}

bool TWinControl::Focused() const {
    FormSite* site = siteOf(this);
    return site && site->ActiveControl() == this;
}

// Checks first and throws before the site is asked, so a refused request leaves the focus where it
// was.
void TWinControl::SetFocus() {
    FormSite* site = siteOf(this);
    if (!site || !CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    site->SetActiveControl(this);
}

// Builds the list recursively: each windowed child is followed by its own descendants. A panel
// with TabOrder 0 holding two edits, next to a button with TabOrder 1, gives panel, edit, edit,
// button. Hidden, disabled and non-tab-stop controls are included, so the caller has to filter.
std::vector<TWinControl*> TWinControl::TabOrderList() const {
    std::vector<TWinControl*> children;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) children.push_back(w);
    // Equal TabOrder values are possible, since the field is public; the stable sort then keeps
    // them in the order they were placed.
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder < b->TabOrder; });
    std::vector<TWinControl*> out;
    for (TWinControl* w : children) {
        out.push_back(w);
        auto inner = w->TabOrderList();
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(TKeyChar& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

TGraphicControl::~TGraphicControl() = default;
TCustomControl::~TCustomControl() = default;

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    Color = clBtnFace;
}
TLabel::~TLabel() = default;
TBevel::~TBevel() = default;
TImage::~TImage() = default;

// Replaces the picture with the raw bytes of the file, without decoding them. The path and the
// empty data are set before opening, so after a failed open the exception leaves the new path with
// no bytes.
void TImage::LoadFromFile(const std::string& path) {
    PictureFile = path;
    PictureData.clear();
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) PictureData.append(buf, n);
        std::fclose(f);
    } else {
        throw Exception("Cannot open file \"" + path + "\"");
    }
}

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
TPanel::~TPanel() = default;
TGroupBox::~TGroupBox() = default;
TToolBar::~TToolBar() = default;
TToolButton::~TToolButton() = default;
TSpeedButton::~TSpeedButton() = default;

// TButton -------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
}
TButton::~TButton() = default;

// The form receives the modal result before the handler runs. With no form above the button, only
// the handler runs.
void TButton::Click() {
    if (ModalResult != mrNone)
        if (FormSite* site = siteOf(this)) site->SetModalResult(ModalResult);
    TWinControl::Click();
}

void TButton::KeyPress(TKeyChar& Key) {
    TWinControl::KeyPress(Key);
    // Tests the key as OnKeyPress left it, so a handler that zeroes it prevents the click. The key
    // is then zeroed to tell the caller it was used.
    if (Key == U' ' || Key == 13) {
        Key = 0;
        Click();
    }
}

// TCustomEdit ---------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
    Color = clWindow;
}
TCustomEdit::~TCustomEdit() = default;

// MaxLength and ReadOnly are not applied here; they limit typing and pasting, not text set from
// code.
void TCustomEdit::SetText(const std::string& text) {
    changeText(text, static_cast<int>(toU32(text).size()));
}

// The one place that writes text_, so it also keeps the caret and selection valid. Positions count
// elements of the toU32 form, not bytes of text_. A caret of 9 on a four-character text becomes 4.
// The caret moves and the selection is dropped even when the text is the same.
void TCustomEdit::changeText(const std::string& text, int caret) {
    bool changed = text != text_;
    text_ = text;
    int len = static_cast<int>(toU32(text_).size());
    selStart_ = std::clamp(caret, 0, len);
    selLength_ = 0;
    // Runs last, so an OnChange handler sees the new text and caret together.
    if (changed) Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::SetSelStart(int pos) {
    int len = static_cast<int>(toU32(text_).size());
    selStart_ = std::clamp(pos, 0, len);
    selLength_ = 0;
}

// Limits the selection to what follows the caret: with 10 characters and the caret at 7, a length
// of 5 becomes 3. Set the start first, because SetSelStart resets the length to 0.
void TCustomEdit::SetSelLength(int len) {
    int total = static_cast<int>(toU32(text_).size());
    selLength_ = std::clamp(len, 0, total - selStart_);
}

std::string TCustomEdit::SelText() const {
    auto t = toU32(text_);
    return toU8(
        t.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_)));
}

// Replaces the selection, or inserts at the caret when nothing is selected, and leaves the caret
// after the new text. ReadOnly is not checked, so callers acting for the user must do that first.
void TCustomEdit::SetSelText(const std::string& text) {
    auto t = toU32(text_);
    auto ins = toU32(text);
    // What is pasted past the edit's length is left out, as typing is.
    if (MaxLength > 0) {
        // The selected characters are about to go, so they count as free room: MaxLength 10 with 8
        // characters, 3 of them selected, leaves 5. Text set from code may already exceed the
        // limit, and max keeps the room from going negative.
        const auto room = static_cast<std::size_t>(
            std::max(0, MaxLength - static_cast<int>(t.size()) + selLength_));
        if (ins.size() > room) ins.resize(room);
    }
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), ins);
    changeText(toU8(t), selStart_ + static_cast<int>(ins.size()));
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = static_cast<int>(toU32(text_).size());
}

void TCustomEdit::ClearSelection() {
    if (selLength_ > 0) SetSelText({});
}

void TCustomEdit::KeyPress(TKeyChar& Key) {
    TWinControl::KeyPress(Key);
    // OnKeyPress may have replaced the key, in which case the replacement is what gets typed.
    if (Key != 0) typeKey(Key);
}

// Handles clipboard and erase codes first, then treats the rest as characters. Each path that
// alters the text asks canType, which derived edits can override.
void TCustomEdit::typeKey(TKeyChar Key) {
    auto t = toU32(text_);
    switch (Key) {
        case 3:  // copy
            Screen::Current().SetClipboardText(SelText());
            return;
        case 24:  // cut
            Screen::Current().SetClipboardText(SelText());
            // In a read-only edit, cut still copies the selection but removes nothing.
            if (canType()) ClearSelection();
            return;
        case 22:  // paste
            if (canType()) SetSelText(Screen::Current().ClipboardText());
            return;
        case 8:  // backspace
            if (!canType()) return;
            if (selLength_ > 0) {
                ClearSelection();
            } else if (selStart_ > 0) {
                t.erase(static_cast<std::size_t>(selStart_ - 1), 1);
                changeText(toU8(t), selStart_ - 1);
            }
            return;
        default:
            break;
    }
    // Control codes not handled above, such as Enter (13), insert nothing.
    if (Key < 32 || !canType()) return;
    // The typed character replaces the selection, so the limit is tested on the result: with
    // MaxLength 5 and 5 characters, typing is refused (6 > 5), but with 2 selected it is allowed
    // (4).
    if (MaxLength > 0 && static_cast<int>(t.size()) - selLength_ + 1 > MaxLength) return;
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), 1, Key);
    changeText(toU8(t), selStart_ + 1);
}

void TCustomEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // Measured after OnKeyDown has run, so text changed by the handler is taken into account.
    int len = static_cast<int>(toU32(text_).size());
    switch (Key) {
        case VK_LEFT:
            SetSelStart(selStart_ - 1);
            break;
        case VK_RIGHT:
            // With a selection the caret goes to its end: start 2 and length 3 give 5. Otherwise
            // it moves one character, and SetSelStart stops it at the end of the text.
            SetSelStart(selStart_ + selLength_ + (selLength_ ? 0 : 1));
            break;
        case VK_HOME:
            SetSelStart(0);
            break;
        case VK_END:
            SetSelStart(len);
            break;
        case VK_DELETE:
            if (!canType()) break;
            if (selLength_ > 0) {
                ClearSelection();
            } else if (selStart_ < len) {
                auto t = toU32(text_);
                t.erase(static_cast<std::size_t>(selStart_), 1);
                changeText(toU8(t), selStart_);
            }
            break;
        default:
            break;
    }
}

void TCustomEdit::DoEnter() {
    // Selects before OnEnter fires, so a handler can still set its own caret or selection.
    if (AutoSelect) SelectAll();
    TWinControl::DoEnter();
}

TEdit::~TEdit() = default;
TCustomMaskEdit::~TCustomMaskEdit() = default;
TMaskEdit::~TMaskEdit() = default;

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
    // Entering a memo keeps its caret and selection, where DoEnter would otherwise select the
    // whole text.
    AutoSelect = false;
}
TCustomMemo::~TCustomMemo() = default;

// Splits Text at each "\n". Empty lines in the middle are kept, but a final newline opens no
// further line: "a\n\nb" gives three lines and "a\n" gives one. Empty text gives none.
std::vector<std::string> TCustomMemo::Lines() const {
    std::vector<std::string> lines;
    std::string t = Text();
    if (t.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = t.find('\n', start);
        if (nl == std::string::npos) {
            if (start < t.size()) lines.push_back(t.substr(start));
            break;
        }
        lines.push_back(t.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

void TCustomMemo::SetLines(const std::vector<std::string>& lines) {
    std::string t;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) t += '\n';
        t += lines[i];
    }
    SetText(t);
}

void TCustomMemo::KeyPress(TKeyChar& Key) {
    // Enter is handled here because typeKey drops codes below 32. The call goes straight to
    // TWinControl so that OnKeyPress fires once.
    if (Key == 13) {
        TWinControl::KeyPress(Key);
        if (Key == 0) return;
        if (WantReturns && !ReadOnly) SetSelText("\n");
        // Enter counts as used even when the memo is read-only or does not want returns.
        Key = 0;
        return;
    }
    TCustomEdit::KeyPress(Key);
}

bool TCustomMemo::WantsKey(std::uint16_t key) const {
    return (key == VK_RETURN && WantReturns) || (key == VK_TAB && WantTabs);
}

TMemo::~TMemo() = default;

// Check boxes and radio buttons ---------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
}
TCustomCheckBox::~TCustomCheckBox() = default;

void TCustomCheckBox::SetChecked(bool checked) {
    SetState(checked ? cbChecked : cbUnchecked);
}

// Setting the current state again is silent, which also stops a handler that sets the same state
// from recursing. The qualified call runs the click handler without going through a derived Click.
void TCustomCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    TControl::Click();
}

// Cycles unchecked, checked, grayed, unchecked when AllowGrayed is set. Without it checked goes
// straight to unchecked, and a box set to grayed from code goes to unchecked as well.
void TCustomCheckBox::Toggle() {
    if (state_ == cbUnchecked)
        SetState(cbChecked);
    else if (state_ == cbChecked && AllowGrayed)
        SetState(cbGrayed);
    else
        SetState(cbUnchecked);
}

void TCustomCheckBox::KeyPress(TKeyChar& Key) {
    TWinControl::KeyPress(Key);
    if (Key == U' ') {
        Key = 0;
        Toggle();
    }
}

TCheckBox::~TCheckBox() = default;

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
}
TRadioButton::~TRadioButton() = default;

// Only checking has side effects; unchecking changes the flag and runs no handler.
void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (!checked) return;
    // Only direct children of the same parent form the group. Their flags are written directly, so
    // the buttons that lose the check do not run OnClick, and the group is settled before this
    // button's handler runs.
    if (TWinControl* p = Parent())
        for (int i = 0; i < p->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r && r != this)
                r->checked_ = false;
    TControl::Click();
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
}
TCustomRadioGroup::~TCustomRadioGroup() = default;

void TCustomRadioGroup::SetItemIndex(int index) {
    // Out-of-range values become -1 before the comparison. With three items, index 3 clears a
    // selection and runs OnClick, but does nothing if no item was selected.
    if (index < -1 || index >= static_cast<int>(Items.size())) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    TControl::Click();
}

bool TCustomRadioGroup::ItemEnabled(int index) const {
    // An index beyond the stored flags counts as enabled, because the flags grow only as far as
    // the highest item ever set.
    if (index < 0 || index >= static_cast<int>(disabledItems_.size())) return true;
    return !disabledItems_[static_cast<std::size_t>(index)];
}

void TCustomRadioGroup::SetItemEnabled(int index, bool enabled) {
    if (index < 0) return;
    auto i = static_cast<std::size_t>(index);
    // Flags mean disabled, so gaps filled with false stay enabled: disabling item 2 first stores
    // false, false, true.
    if (i >= disabledItems_.size()) disabledItems_.resize(i + 1, false);
    disabledItems_[i] = !enabled;
}

TRadioGroup::~TRadioGroup() = default;

// Combo and list boxes ------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
    Color = clWindow;
}
TCustomComboBox::~TCustomComboBox() = default;

// An invalid index drops the selection. A csDropDownList then shows nothing, while the other
// styles keep their text, which need not match an item.
void TCustomComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= static_cast<int>(Items.size())) {
        itemIndex_ = -1;
        if (Style == csDropDownList) text_.clear();
        return;
    }
    itemIndex_ = index;
    text_ = Items[static_cast<std::size_t>(index)];
}

// A csDropDownList reads Items at the time of the call, so edits to the public list show at once,
// and an index left past its end gives an empty string.
std::string TCustomComboBox::Text() const {
    if (Style == csDropDownList)
        return itemIndex_ >= 0 && itemIndex_ < static_cast<int>(Items.size())
                   ? Items[static_cast<std::size_t>(itemIndex_)]
                   : std::string();
    return text_;
}

// A csDropDownList can show only its items, so text that matches none clears the selection. Other
// styles keep the text as given and only record the matching index, or -1.
void TCustomComboBox::SetText(const std::string& text) {
    int i = IndexOf(text);
    if (Style == csDropDownList) {
        SetItemIndex(i);
        return;
    }
    text_ = text;
    itemIndex_ = i;
}

// Fires its events even when the same item is chosen again. OnChange runs only if OnSelect has no
// handler.
void TCustomComboBox::Choose(int index) {
    SetItemIndex(index);
    TControl::Click();
    if (OnSelect)
        OnSelect(this);
    else if (OnChange)
        OnChange(this);
}

// With duplicate items the first match wins.
int TCustomComboBox::IndexOf(const std::string& item) const {
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (ui_detail::sameText(Items[i], item)) return static_cast<int>(i);
    return -1;
}

void TCustomComboBox::KeyPress(TKeyChar& Key) {
    TWinControl::KeyPress(Key);
    if (Key == 0 || Style == csDropDownList) return;
    // There is no caret here: characters are added and erased at the end of the text. The index is
    // looked up again after each edit, so typing an item's full text selects it.
    auto t = toU32(text_);
    if (Key == 8) {
        if (t.empty()) return;
        t.pop_back();
    } else if (Key >= 32) {
        t.push_back(Key);
    } else {
        return;
    }
    text_ = toU8(t);
    itemIndex_ = IndexOf(text_);
    if (OnChange) OnChange(this);
}

TComboBox::~TComboBox() = default;

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
    Color = clWindow;
}
TListBox::~TListBox() = default;

void TListBox::SetItemIndex(int index) {
    itemIndex_ = index >= 0 && index < static_cast<int>(Items.size()) ? index : -1;
    // In single-selection mode the flags are rebuilt to mirror the index. With MultiSelect they
    // are left alone, and only the index moves.
    if (!MultiSelect) {
        selected_.assign(Items.size(), false);
        if (itemIndex_ >= 0) selected_[static_cast<std::size_t>(itemIndex_)] = true;
    }
}

// Checked against the flags and not Items, so items added since the last update count as not
// selected.
bool TListBox::Selected(int i) const {
    return i >= 0 && i < static_cast<int>(selected_.size()) &&
           selected_[static_cast<std::size_t>(i)];
}

void TListBox::SetSelected(int i, bool on) {
    if (i < 0 || i >= static_cast<int>(Items.size())) return;
    // Items is public and may have grown since the flags were sized, so they are extended before
    // being indexed. Deselecting an item leaves ItemIndex where it was.
    if (selected_.size() < Items.size()) selected_.resize(Items.size(), false);
    if (!MultiSelect && on) selected_.assign(Items.size(), false);
    selected_[static_cast<std::size_t>(i)] = on;
    if (on) itemIndex_ = i;
}

int TListBox::SelCount() const {
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

// Page control --------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {}
TTabSheet::~TTabSheet() = default;

TPageControl* TTabSheet::PageControl() const {
    return dynamic_cast<TPageControl*>(Parent());
}
void TTabSheet::SetPageControl(TPageControl* pc) {
    SetParent(pc);
}

// Counts tab sheets only, so other children of the page control do not shift the index. A sheet
// placed elsewhere or nowhere gives -1.
int TTabSheet::PageIndex() const {
    TPageControl* pc = PageControl();
    if (!pc) return -1;
    for (int i = 0; i < pc->PageCount(); ++i)
        if (pc->Pages(i) == this) return i;
    return -1;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    FocusOnClick = true;
}
TPageControl::~TPageControl() {
    active_ = nullptr;
}

int TPageControl::PageCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TTabSheet*>(Controls(i))) ++n;
    return n;
}

// Finds the index-th tab sheet in placement order. An index out of range, including -1, gives
// nullptr.
TTabSheet* TPageControl::Pages(int index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* t = dynamic_cast<TTabSheet*>(Controls(i))) {
            if (n == index) return t;
            ++n;
        }
    return nullptr;
}

// Ignores a page that belongs to another control. Null is accepted and hides all pages, which is
// also what SetActivePageIndex does with an invalid index.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() != this) return;
    active_ = page;
    for (int i = 0; i < PageCount(); ++i) Pages(i)->Visible = Pages(i) == page;
}

int TPageControl::ActivePageIndex() const {
    return active_ ? active_->PageIndex() : -1;
}
void TPageControl::SetActivePageIndex(int i) {
    SetActivePage(Pages(i));
}

// Clicking the active tab fires nothing. Without an OnChanging handler the switch is allowed.
void TPageControl::SelectTab(TTabSheet* page) {
    if (page == active_) return;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(page);
    if (OnChange) OnChange(this);
}

// The first page placed becomes active, and later ones start hidden, so adding pages does not
// change what is shown.
void TPageControl::ControlAdded(TControl* c) {
    if (auto* t = dynamic_cast<TTabSheet*>(c)) {
        if (!active_)
            active_ = t;
        else
            t->Visible = false;
    }
}

void TPageControl::ControlRemoved(TControl* c) {
    // The page has already left the list, so Pages(0) is the first one remaining. Going through
    // SetActivePage also makes it visible.
    if (c == active_) SetActivePage(PageCount() ? Pages(0) : nullptr);
}

// Menus ---------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Sub-items survive their parent item; clearing their link keeps them from calling Remove on a
// freed object later.
TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    for (TMenuItem* i : items_) i->parent_ = nullptr;
}

// Unlinks the item from its previous menu first, so it is never listed twice. Adding it again to
// the same parent moves it to the end.
void TMenuItem::Add(TMenuItem* item) {
    if (item->parent_) item->parent_->Remove(item);
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    if (item->parent_ == this) item->parent_ = nullptr;
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick(this);
    else if (Action)
        Action->Execute();
}

// Searches depth first, the item before its sub-items. A disabled item shuts off its whole branch.
TMenuItem* TMenuItem::FindShortCut(TShortCut sc) {
    if (!Enabled) return nullptr;
    // Items without a shortcut hold scNone, so the guard keeps an empty request from matching
    // them.
    if (sc != scNone && ShortCut == sc) return this;
    for (TMenuItem* i : items_)
        if (TMenuItem* found = i->FindShortCut(sc)) return found;
    return nullptr;
}

// The root item is owned by the menu through the component model, so no explicit delete is needed.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(this)) {}
TMenu::~TMenu() = default;

bool TMenu::IsShortCut(TShortCut sc) {
    TMenuItem* item = items_->FindShortCut(sc);
    if (!item) return false;
    item->Click();
    return true;
}

TPopupMenu::~TPopupMenu() = default;
TMainMenu::~TMainMenu() = default;

// Actions -------------------------------------------------------------------------------------

TAction::TAction(TComponent* AOwner) : TComponent(AOwner) {}

TAction::~TAction() {
    SetActionList(nullptr);
}

// Leaves the old list before joining the new one; null only detaches. The list refers to its
// actions without owning them.
void TAction::SetActionList(TActionList* list) {
    if (list_) {
        auto& v = list_->actions_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    list_ = list;
    if (list_) list_->actions_.push_back(this);
}

void TAction::Update() {
    if (OnUpdate) OnUpdate(this);
}

bool TAction::Execute() {
    // OnUpdate runs first so that it can set Enabled just before the test.
    Update();
    if (!Enabled || !OnExecute) return false;
    OnExecute(this);
    return true;
}

TActionList::~TActionList() {
    // Clears the back links, since actions may outlive the list and their destructor would
    // otherwise reach into it.
    for (TAction* a : actions_) a->list_ = nullptr;
}

bool TActionList::IsShortCut(TShortCut sc) {
    // Walks a copy, so handlers may add or remove actions in the list.
    for (TAction* a : std::vector<TAction*>(actions_))
        if (sc != scNone && a->ShortCut == sc) {
            a->Update();
            // The first action with the shortcut decides: if it is disabled after its update,
            // later actions sharing the shortcut are not tried.
            if (!a->Enabled) return false;
            a->Execute();
            return true;
        }
    return false;
}

}  // namespace zv
