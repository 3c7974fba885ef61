/*
 * Runs the life of a window: creation and destruction events, showing, closing, focus and
 * keystrokes. Show and ShowModal share showWindow; ShowModal then waits in the Screen's loop,
 * which uses CloseModal to ask whether the window may close. activeControl_ names the chosen
 * control, while focused_ tells whether it really holds the focus, and a hidden window can have
 * the first without the second. Focus moves go through SetActiveControl, which lets the old
 * control object by way of exitActive. Keys enter at KeyInput, which passes any resulting
 * character to CharInput.
 */
#include "platform/ui/form.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/translation.h"

namespace zv {

namespace {
std::vector<TCustomForm*>& formList() {
    // Never deleted, so a form destroyed during static teardown still finds a live list to leave.
    static auto* forms = new std::vector<TCustomForm*>();
    return *forms;
}
}  // namespace

const std::vector<TCustomForm*>& Forms() {
    return formList();
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    Visible = false;
    formList().push_back(this);
}

TCustomForm::~TCustomForm() {
    auto& list = formList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (Application) {
        Application->FormDestroyed(this);
        if (Application->MainForm == this) Application->MainForm = nullptr;
    }
    activeControl_ = nullptr;
}

// Drops the form's pointers to a dying control, so that no exit step runs on it later. exiting_ is
// checked separately because a control can be destroyed inside its own exit handler.
void TCustomForm::controlDestroyed(const TWinControl& control) {
    if (activeControl_ == &control) {
        activeControl_ = nullptr;
        focused_ = false;
    }
    if (exiting_ == &control) exiting_ = nullptr;
}

void TCustomForm::AfterConstruction() {
    if (created_) return;
    created_ = true;
    // Unnamed windows take the class name without its "T", as the resources name them.
    if (Name().empty()) {
        std::string cls = ClassName();
        // TMainForm becomes MainForm; a class called just T keeps its name, since stripping it
        // would leave nothing.
        SetName(cls.size() > 1 && cls[0] == 'T' ? cls.substr(1) : cls);
    }
    // Translation comes before OnCreate, so text set by the handler is not overwritten here.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* lang = dynamic_cast<TsiLang*>(Components(i))) lang->Translate();
    DoCreate();
}

void TCustomForm::DoCreate() {
    if (!OnCreate) return;
    try {
        OnCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::BeforeDestruction() {
    // Does not go through Hide, so OnHide stays silent, but the Screen still learns that the
    // window is gone before OnDestroy runs.
    if (Visible) {
        Visible = false;
        Screen::Current().FormHidden(*this);
    }
    DoDestroy();
}

void TCustomForm::DoDestroy() {
    if (!OnDestroy) return;
    try {
        OnDestroy(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TCustomForm::showWindow() {
    // Set before OnShow so that a handler calling SetActiveControl really moves the focus; in a
    // hidden window that call only records the choice.
    Visible = true;
    DoShow();
    active_ = true;
    if (OnActivate) OnActivate(this);
    // First focus: the chosen active control, else the first tab stop.
    TWinControl* first = activeControl_;
    if (!first || !first->CanFocus()) {
        first = nullptr;
        for (TWinControl* w : TabOrderList())
            if (w->TabStop && w->CanFocus()) {
                first = w;
                break;
            }
    }
    if (first && first != activeControl_) {
        // Forgetting the unfocusable choice first means SetActiveControl finds no old control to
        // exit.
        activeControl_ = nullptr;
        SetActiveControl(first);
    } else if (first && !focused_) {
        // A control chosen while the window was hidden, or kept from the last show, is active but
        // not yet entered.
        focused_ = true;
        first->DoEnter();
    }
}

void TCustomForm::Show() {
    if (Visible) return;
    showWindow();
    Screen::Current().FormShown(*this);
}

TModalResult TCustomForm::ShowModal() {
    if (Visible || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    modal_ = true;
    modalResult_ = mrNone;
    // Serves both the normal and the exception path; the Visible test covers a window that was
    // already hidden during the loop.
    auto finish = [this] {
        modal_ = false;
        if (Visible) Hide();
    };
    try {
        showWindow();
        Screen::Current().RunModal(*this);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return modalResult_;
}

bool TCustomForm::CloseQuery() {
    bool can = true;
    if (OnCloseQuery) OnCloseQuery(this, can);
    return can;
}

void TCustomForm::CloseModal() {
    try {
        // Starting from caNone makes a refused close query and an OnClose that picks caNone take
        // the same path. For caHide nothing is done here, because ShowModal hides the window once
        // the loop ends.
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone)
            modalResult_ = mrNone;
        else if (action == caFree)
            Release();
    } catch (...) {
        // A failing handler counts as an objection too, so the window stays open after the error
        // is reported.
        modalResult_ = mrNone;
        Application->HandleException(this);
    }
}

void TCustomForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Every action other than caNone and caFree ends in Hide, caMinimize included.
    if (action == caFree)
        Release();
    else
        Hide();
}

void TCustomForm::Hide() {
    if (!Visible) return;
    Visible = false;
    active_ = false;
    // The focused control loses the focus with its window, without its exit step; it is the
    // control focused again at the next show unless the show moves the focus elsewhere.
    focused_ = false;
    if (OnHide) OnHide(this);
    Screen::Current().FormHidden(*this);
}

void TCustomForm::Release() {
    Application->Release(this);
}

// Runs the old control's exit step and returns true if the caller may go on moving the focus. The
// answer is false when the handler kept or redirected the focus, or when the old control was
// destroyed meanwhile.
bool TCustomForm::exitActive(TWinControl* next) {
    TWinControl* old = activeControl_;
    if (!old || !focused_) return true;
    keepFocus_ = false;
    exiting_ = old;
    try {
        old->DoExit();
    } catch (...) {
        // Left set, this would make every later SetActiveControl look like a call from an exit
        // handler.
        exiting_ = nullptr;
        throw;
    }
    exiting_ = nullptr;
    if (keepFocus_) {
        keepFocus_ = false;
        return false;
    }
    (void)next;
    return activeControl_ == old;
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == this) control = nullptr;
    if (exiting_) {
        // Called from an exit handler: staying put keeps the focus; going elsewhere wins.
        if (control == exiting_) {
            keepFocus_ = true;
            return;
        }
        // If A is being left for B and A's handler picks C, C is entered at once and this flag
        // makes exitActive return false, which drops the move to B.
        keepFocus_ = true;
        activeControl_ = control;
        focused_ = control != nullptr;
        if (control) control->DoEnter();
        return;
    }
    // Only records the choice, with no exit or enter step; showWindow gives it the focus later if
    // it can take it.
    if (!Visible || (control && !control->CanFocus())) {
        activeControl_ = control;
        focused_ = false;
        return;
    }
    if (control == activeControl_ && (focused_ || !control)) return;
    if (!exitActive(control)) return;
    activeControl_ = control;
    focused_ = control != nullptr;
    if (control) control->DoEnter();
}

void TCustomForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    auto list = TabOrderList();
    if (list.empty()) return;
    // Reversing the list lets the search below always run forwards.
    if (!forward) std::reverse(list.begin(), list.end());
    auto n = list.size();
    std::size_t start = 0;
    if (auto it = std::find(list.begin(), list.end(), current); it != list.end())
        start = static_cast<std::size_t>(it - list.begin()) + 1;
    for (std::size_t k = 0; k < n; ++k) {
        // Wraps round: with 3 controls and the last one current, start is 3 and the first index
        // tried is 3 % 3 = 0. A current that is null or not listed starts the search at 0.
        TWinControl* w = list[(start + k) % n];
        if (w == current) continue;
        if ((!checkTabStop || w->TabStop) && w->CanFocus()) {
            SetActiveControl(w);
            return;
        }
    }
}

bool TCustomForm::IsShortCut(TShortCut sc) {
    if (sc == scNone) return false;
    for (TControl* c = activeControl_ ? static_cast<TControl*>(activeControl_) : this; c;
         c = c->Parent())
        if (c->PopupMenu && c->PopupMenu->IsShortCut(sc)) return true;
    if (Menu && Menu->IsShortCut(sc)) return true;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TActionList*>(Components(i)); list && list->IsShortCut(sc))
            return true;
    return false;
}

void TCustomForm::KeyInput(std::uint16_t key, TShiftState shift) {
    TWinControl* target = activeControl_ ? activeControl_ : this;
    // Shortcuts win over everything else, even over a control that wants the key.
    if (IsShortCut(MakeShortCut(key, shift))) return;
    // Keys the control does not want are dialog keys of the window first.
    if (!target->WantsKey(key)) {
        if (key == VK_TAB) {
            SelectNext(activeControl_, !shift.count(ssShift), true);
            return;
        }
        if (key == VK_RETURN || key == VK_ESCAPE) {
            TButton* button = dynamic_cast<TButton*>(target);
            // Enter on a focused button clicks that button, while Escape ignores it and looks for
            // the first usable Cancel button.
            if (!button || key == VK_ESCAPE) {
                button = nullptr;
                for (TWinControl* w : TabOrderList())
                    if (auto* b = dynamic_cast<TButton*>(w);
                        b && (key == VK_RETURN ? b->Default : b->Cancel) && b->Showing() &&
                        b->IsEnabledInChain()) {
                        button = b;
                        break;
                    }
            }
            if (button) {
                button->Click();
                return;
            }
        }
    }
    // Handlers get a copy they may change; setting it to 0 swallows the key, and no character
    // follows.
    std::uint16_t k = key;
    if (KeyPreview && target != this) {
        if (OnKeyDown) OnKeyDown(this, k, shift);
        if (k == 0) return;
    }
    target->KeyDown(k, shift);
    if (k == 0) return;
    // A tab character goes only to a control that wants the Tab key.
    if (TKeyChar ch = KeyToChar(k, shift); ch && (ch != 9 || target->WantsKey(VK_TAB)))
        CharInput(ch);
}

void TCustomForm::CharInput(TKeyChar ch) {
    TWinControl* target = activeControl_ ? activeControl_ : this;
    TKeyChar k = ch;
    if (KeyPreview && target != this) {
        if (OnKeyPress) OnKeyPress(this, k);
        if (k == 0) return;
    }
    target->KeyPress(k);
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
TForm::~TForm() = default;

}  // namespace zv
