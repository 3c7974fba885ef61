#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/component.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/graphics.h"
#include "platform/ui/keys.h"

namespace zv {

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TAction;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Anything placed on a window: position, look, visibility, clicks.
class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner = nullptr);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    // The form this control sits on (itself for a form), nullptr when not placed.
    TCustomForm* ParentForm() const;

    // Visible and enabled along the whole chain up to its form.
    bool Showing() const;
    bool IsEnabledInChain() const;

    // A programmatic click runs the handler whatever the state; the scripted user only clicks
    // controls that are showing and enabled.
    virtual void Click();
    virtual void DblClick();

    bool Visible = true;
    bool Enabled = true;
    std::string Caption;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TAlign Align = alNone;
    TColor Color = clBtnFace;
    TFont Font;
    std::string Hint;
    bool ShowHint = false;
    TCursor Cursor = crDefault;
    TPopupMenu* PopupMenu = nullptr;
    TAction* Action = nullptr;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

  private:
    TWinControl* parent_ = nullptr;
};

// A control that can hold children and take the focus.
class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner = nullptr);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int i) const { return controls_.at(static_cast<std::size_t>(i)); }
    bool ContainsControl(const TControl* c) const;

    // Can take the focus now: showing and enabled up to a visible form.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Moves the focus here through the form (exit of the old control, enter of this one).
    // Throws EInvalidOperation when the control cannot take the focus.
    virtual void SetFocus();

    // The windowed controls below this one, depth first in tab order.
    std::vector<TWinControl*> TabOrderList() const;

    // Key handling of the control itself: fire the event, then the control's own behaviour.
    virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(TKeyChar& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // Keys the control handles itself instead of the window (Tab, Enter, Esc, arrows).
    virtual bool WantsKey(std::uint16_t /*key*/) const { return false; }

    bool TabStop = false;
    int TabOrder = 0;
    // A click gives it the focus, tab stop or not (edits, buttons, boxes, lists, grids); a
    // container or a read-only text does not take it.
    bool FocusOnClick = false;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

  protected:
    virtual void ControlAdded(TControl* /*c*/) {}
    virtual void ControlRemoved(TControl* /*c*/) {}

  private:
    friend class TControl;
    std::vector<TControl*> controls_;
};

// A control drawn on its parent, never focused (labels, speed buttons, bevels, images).
class TGraphicControl : public TControl {
  public:
    using TControl::TControl;
    ~TGraphicControl() override;
};

class TCustomControl : public TWinControl {
  public:
    using TWinControl::TWinControl;
    ~TCustomControl() override;
};

class TLabel : public TGraphicControl {
  public:
    explicit TLabel(TComponent* AOwner = nullptr);
    ~TLabel() override;
    TAlignment Alignment = taLeftJustify;
    bool Transparent = false;
    bool WordWrap = false;
    TWinControl* FocusControl = nullptr;
};

class TBevel : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    ~TBevel() override;
};

class TImage : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    ~TImage() override;
    // Picture as loaded: the file it came from and its bytes.
    std::string PictureFile;
    std::string PictureData;
    bool Stretch = false;
    bool Center = false;
    void LoadFromFile(const std::string& path);
};

class TPanel : public TCustomControl {
  public:
    explicit TPanel(TComponent* AOwner = nullptr);
    ~TPanel() override;
    TAlignment Alignment = taCenter;
};

class TGroupBox : public TCustomControl {
  public:
    using TCustomControl::TCustomControl;
    ~TGroupBox() override;
};

class TToolBar : public TWinControl {
  public:
    using TWinControl::TWinControl;
    ~TToolBar() override;
    bool Flat = true;
    bool ShowCaptions = false;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    ~TToolButton() override;
    TToolButtonStyle Style = tbsButton;
    bool Down = false;
    int ImageIndex = -1;
};

class TSpeedButton : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    ~TSpeedButton() override;
    bool Flat = false;
    bool Down = false;
    int GroupIndex = 0;
};

class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* AOwner = nullptr);
    ~TButton() override;
    // Sets the form's modal result (when not mrNone), then runs the handler.
    void Click() override;
    void KeyPress(TKeyChar& Key) override;
    TModalResult ModalResult = mrNone;
    bool Default = false;
    bool Cancel = false;
};

// Single-line text entry; the base of every edit, mask edit and memo.
class TCustomEdit : public TWinControl {
  public:
    explicit TCustomEdit(TComponent* AOwner = nullptr);
    ~TCustomEdit() override;

    virtual std::string Text() const { return text_; }
    // Replaces the text; fires OnChange when it differs. The caret goes to the end.
    virtual void SetText(const std::string& text);

    // Caret and selection in characters.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSelStart(int pos);
    void SetSelLength(int len);
    std::string SelText() const;
    void SetSelText(const std::string& text);
    void SelectAll();
    void ClearSelection();

    // Typing: editing keys and printable characters at the caret (after OnKeyPress).
    void KeyPress(TKeyChar& Key) override;
    // Caret keys (left, right, home, end, delete).
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    void DoEnter() override;

    bool ReadOnly = false;
    int MaxLength = 0;
    bool AutoSelect = true;
    char32_t PasswordChar = 0;
    TBorderStyle BorderStyle = bsSingle;
    TNotifyEvent OnChange;

  protected:
    // The edit's own handling of a typed character, without OnKeyPress.
    void typeKey(TKeyChar Key);
    // Text set from inside (typing, paste): fires OnChange when it differs.
    void changeText(const std::string& text, int caret);
    // Called after the text changed; fires OnChange.
    virtual void Change();
    // Typing a character is allowed by the control (read-only, max length).
    virtual bool canType() const { return !ReadOnly; }

  private:
    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
};

class TEdit : public TCustomEdit {
  public:
    using TCustomEdit::TCustomEdit;
    ~TEdit() override;
};

class TCustomMaskEdit : public TCustomEdit {
  public:
    using TCustomEdit::TCustomEdit;
    ~TCustomMaskEdit() override;
    std::string EditMask;
};

class TMaskEdit : public TCustomMaskEdit {
  public:
    using TCustomMaskEdit::TCustomMaskEdit;
    ~TMaskEdit() override;
};

// Multi-line text; lines are separated by "\n" in Text.
class TCustomMemo : public TCustomEdit {
  public:
    explicit TCustomMemo(TComponent* AOwner = nullptr);
    ~TCustomMemo() override;
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    // Enter types a new line when WantReturns.
    void KeyPress(TKeyChar& Key) override;
    bool WantsKey(std::uint16_t key) const override;
    bool WantReturns = true;
    bool WantTabs = false;
    bool WordWrap = true;
};

class TMemo : public TCustomMemo {
  public:
    using TCustomMemo::TCustomMemo;
    ~TMemo() override;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TWinControl {
  public:
    explicit TCustomCheckBox(TComponent* AOwner = nullptr);
    ~TCustomCheckBox() override;
    bool Checked() const { return state_ == cbChecked; }
    // A change of state runs OnClick, as the toolkit does.
    virtual void SetChecked(bool checked);
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState s);
    // What a user click does: toggles the box (which runs OnClick). Click() only runs OnClick.
    virtual void Toggle();
    void KeyPress(TKeyChar& Key) override;
    bool AllowGrayed = false;
    TAlignment Alignment = taRightJustify;

  private:
    TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  public:
    using TCustomCheckBox::TCustomCheckBox;
    ~TCheckBox() override;
};

// Radio buttons on one parent exclude each other.
class TRadioButton : public TWinControl {
  public:
    explicit TRadioButton(TComponent* AOwner = nullptr);
    ~TRadioButton() override;
    bool Checked() const { return checked_; }
    // Checking unchecks the siblings and runs OnClick.
    void SetChecked(bool checked);

  private:
    bool checked_ = false;
};

class TCustomRadioGroup : public TCustomControl {
  public:
    explicit TCustomRadioGroup(TComponent* AOwner = nullptr);
    ~TCustomRadioGroup() override;
    int ItemIndex() const { return itemIndex_; }
    // A change runs OnClick.
    virtual void SetItemIndex(int index);
    std::vector<std::string> Items;
    int Columns = 1;
    // Items can be disabled one by one; the user cannot pick a disabled item (code still can).
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    void EnableAllItems() { disabledItems_.clear(); }

  private:
    int itemIndex_ = -1;
    std::vector<bool> disabledItems_;
};

class TRadioGroup : public TCustomRadioGroup {
  public:
    using TCustomRadioGroup::TCustomRadioGroup;
    ~TRadioGroup() override;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl {
  public:
    explicit TCustomComboBox(TComponent* AOwner = nullptr);
    ~TCustomComboBox() override;

    int ItemIndex() const { return itemIndex_; }
    // Programmatic selection: no OnChange (as the toolkit); -1 clears.
    virtual void SetItemIndex(int index);
    // The shown text: the chosen item, or what was typed in a drop-down.
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    // What the user does: choose an item (fires OnChange and OnSelect).
    virtual void Choose(int index);
    int IndexOf(const std::string& item) const;
    // Typing edits the text of a drop-down (fires OnChange).
    void KeyPress(TKeyChar& Key) override;

    std::vector<std::string> Items;
    TComboBoxStyle Style = csDropDown;
    int DropDownCount = 8;
    bool Sorted = false;
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

  private:
    int itemIndex_ = -1;
    std::string text_;
};

class TComboBox : public TCustomComboBox {
  public:
    using TCustomComboBox::TCustomComboBox;
    ~TComboBox() override;
};

class TListBox : public TWinControl {
  public:
    explicit TListBox(TComponent* AOwner = nullptr);
    ~TListBox() override;
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    bool Selected(int i) const;
    void SetSelected(int i, bool on);
    int SelCount() const;
    std::vector<std::string> Items;
    bool MultiSelect = false;

  private:
    int itemIndex_ = -1;
    std::vector<bool> selected_;
};

class TPageControl;

class TTabSheet : public TWinControl {
  public:
    explicit TTabSheet(TComponent* AOwner = nullptr);
    ~TTabSheet() override;
    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* pc);
    int PageIndex() const;
    // A page with its tab hidden can still be the active page when set from code.
    bool TabVisible = true;
    int ImageIndex = -1;
};

class TPageControl : public TWinControl {
  public:
    explicit TPageControl(TComponent* AOwner = nullptr);
    ~TPageControl() override;
    int PageCount() const;
    TTabSheet* Pages(int i) const;
    TTabSheet* ActivePage() const { return active_; }
    // Setting it from code runs neither OnChanging nor OnChange (as the toolkit).
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    // A user click on a tab: OnChanging may refuse, then OnChange.
    void SelectTab(TTabSheet* page);
    std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;
    TNotifyEvent OnChange;

  protected:
    void ControlAdded(TControl* c) override;
    void ControlRemoved(TControl* c) override;

  private:
    friend class TTabSheet;
    TTabSheet* active_ = nullptr;
};

// Menus ---------------------------------------------------------------------------------------

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;
    // Sub-items are owned by the menu item's owner; this keeps the order.
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    TMenuItem* Parent() const { return parent_; }
    // Runs the action or OnClick.
    virtual void Click();
    // The item (this or below) answering the shortcut, enabled and visible; nullptr if none.
    TMenuItem* FindShortCut(TShortCut sc);

    std::string Caption;
    TShortCut ShortCut = scNone;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    std::string Hint;
    TAction* Action = nullptr;
    TNotifyEvent OnClick;

  private:
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
  public:
    explicit TMenu(TComponent* AOwner = nullptr);
    ~TMenu() override;
    TMenuItem* Items() const { return items_; }
    // Runs the item answering the shortcut; true when one did.
    bool IsShortCut(TShortCut sc);

  private:
    TMenuItem* items_;
};

class TPopupMenu : public TMenu {
  public:
    using TMenu::TMenu;
    ~TPopupMenu() override;
    TNotifyEvent OnPopup;
};

class TMainMenu : public TMenu {
  public:
    using TMenu::TMenu;
    ~TMainMenu() override;
};

// Actions ------------------------------------------------------------------------------------

class TActionList;

class TAction : public TComponent {
  public:
    explicit TAction(TComponent* AOwner = nullptr);
    ~TAction() override;
    TActionList* ActionList() const { return list_; }
    void SetActionList(TActionList* list);
    // Runs OnExecute when enabled; true when it ran.
    virtual bool Execute();
    void Update();

    std::string Caption;
    std::string Hint;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    TShortCut ShortCut = scNone;
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

  private:
    friend class TActionList;
    TActionList* list_ = nullptr;
};

class TActionList : public TComponent {
  public:
    using TComponent::TComponent;
    ~TActionList() override;
    int ActionCount() const { return static_cast<int>(actions_.size()); }
    TAction* Actions(int i) const { return actions_.at(static_cast<std::size_t>(i)); }
    bool IsShortCut(TShortCut sc);

  private:
    friend class TAction;
    std::vector<TAction*> actions_;
};

// Raised for a request the control cannot honour now (focusing a hidden control).
class EInvalidOperation : public Exception {
  public:
    using Exception::Exception;
    ~EInvalidOperation() override;
};

}  // namespace zv
