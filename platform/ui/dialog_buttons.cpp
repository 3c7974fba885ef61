/*
 * Translates dialog buttons and message-box flags into the result codes those buttons yield,
 * through two stateless switches.
 */
#include "platform/ui/dialog_buttons.h"

namespace zv {

TModalResult buttonResult(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        case mbHelp:
            break;
    }
    return mrNone;
}

std::vector<int> messageBoxResults(int flags) {
    // Only the low four bits choose the buttons; icon bits are masked off, so 0x24 (MB_YESNO with
    // MB_ICONQUESTION) becomes 4 and gives IDYES, IDNO.
    switch (flags & 0xF) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        // MB_OK arrives here, as does an unlisted button value, so the list is never empty.
        default:
            return {IDOK};
    }
}

}  // namespace zv
