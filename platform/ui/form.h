#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/form_site.h"

namespace zv {

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = std::set<TBorderIcon>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// A window: a tree of controls with focus, keyboard preview and a modal loop run by the Screen.
//
// Creation events need the whole object, so a form is made through CreateForm (or
// TApplication::CreateForm), which runs OnCreate once the constructors are done; Free (or the
// owner) runs OnDestroy before the destructors.
class TCustomForm : public TWinControl, public FormSite {
  public:
    explicit TCustomForm(TComponent* AOwner = nullptr);
    ~TCustomForm() override;

    // Runs OnCreate (an exception there goes to the application's handler, as the toolkit does).
    virtual void AfterConstruction();
    void BeforeDestruction() override;

    // Shows without waiting: OnShow, OnActivate, first focus.
    void Show();
    // Shows and runs the modal loop on the current Screen until ModalResult is set and the close
    // query agrees; returns the modal result.
    virtual TModalResult ShowModal();
    // Modal: sets mrCancel (the loop then closes). Not modal: close query, OnClose, hide/free.
    void Close();
    void Hide();
    // Frees the form once pending messages are handled (Application->ProcessMessages).
    void Release();
    // Asks OnCloseQuery; true when the form may close.
    virtual bool CloseQuery();
    // For a Screen's modal loop, once ModalResult is set: close query and OnClose; an objection
    // (close query refused, caNone) clears ModalResult so that the loop goes on.
    void CloseModal();

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult r) override { modalResult_ = r; }
    bool Modal() const { return modal_; }
    bool Active() const { return active_; }

    TWinControl* ActiveControl() const override { return activeControl_; }
    // Moves the focus: OnExit of the old control (which may keep it), OnEnter of the new one.
    void SetActiveControl(TWinControl* control) override;
    // Focus to the next (or previous) tab stop after `current`, wrapping round.
    void SelectNext(TWinControl* current, bool forward = true, bool checkTabStop = true);
    // The standard "next control" move from the focused control.
    void FocusNextControl(bool forward = true) { SelectNext(activeControl_, forward, true); }

    // Input entry points of the Screen: a key pressed or a character typed on the focused
    // control, with shortcut search, key preview and the control's own handling.
    void KeyInput(std::uint16_t key, TShiftState shift = {});
    void CharInput(TKeyChar ch);
    // Runs the shortcut through the popup menus from the focused control up to the form, then
    // the main menu and the action lists of the form; true when one answered.
    bool IsShortCut(TShortCut sc);

    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition Position = poDesigned;
    TWindowState WindowState = wsNormal;
    bool KeyPreview = false;
    TMainMenu* Menu = nullptr;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;

  protected:
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoClose(TCloseAction& action);
    virtual void DoDestroy();

  private:
    TCustomForm& form() override { return *this; }
    void controlDestroyed(const TWinControl& control) override;
    void showWindow();
    bool exitActive(TWinControl* next);

    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool active_ = false;
    bool created_ = false;
    TWinControl* activeControl_ = nullptr;
    // The active control holds the focus: set when focus moves in the shown window, cleared when
    // the window is hidden (a hidden window's control has no exit to run).
    bool focused_ = false;
    TWinControl* exiting_ = nullptr;
    bool keepFocus_ = false;
};

class TForm : public TCustomForm {
  public:
    explicit TForm(TComponent* AOwner = nullptr);
    ~TForm() override;
};

// Every live form, in creation order.
const std::vector<TCustomForm*>& Forms();

// Makes a form and runs its creation events; frees it again if they fail past the handler.
template <class T, class... Args>
T* CreateForm(TComponent* owner, Args&&... args) {
    T* form = new T(owner, std::forward<Args>(args)...);
    try {
        form->AfterConstruction();
    } catch (...) {
        freeComponent(form);
        throw;
    }
    return form;
}

}  // namespace zv
