#pragma once

#include <vector>

#include "platform/ui/dialog_types.h"

namespace zv {

// What a screen that answers dialogs itself knows of their buttons.

// The modal result a message dialog's button gives; mrNone for Help.
TModalResult buttonResult(TMsgDlgBtn button);
// The results the buttons of a message box with these flags give, in their order (IDOK...).
std::vector<int> messageBoxResults(int flags);

}  // namespace zv
