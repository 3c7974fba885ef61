#pragma once

#include "platform/ui/dialog_types.h"

namespace zv {

class TCustomForm;
class TWinControl;

// What a control asks of the window it sits on. TCustomForm implements it, so the controls reach
// their window through this alone and never need the form's own declaration.
class FormSite {
  public:
    virtual ~FormSite() = default;

    virtual TWinControl* ActiveControl() const = 0;
    virtual void SetActiveControl(TWinControl* control) = 0;
    virtual void SetModalResult(TModalResult r) = 0;

    // The window itself.
    virtual TCustomForm& form() = 0;
    // A control of the window is going away: it no longer holds the focus nor leaves it.
    virtual void controlDestroyed(const TWinControl& control) = 0;
};

}  // namespace zv
