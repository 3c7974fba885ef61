#include "platform/ui/application.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"
#include "platform/ui/screen.h"

namespace zv {

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

TApplication* Application = new TApplication();

void TApplication::HandleException(TObject* Sender) {
    auto handle = [&](Exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    };
    try {
        throw;
    } catch (EAbort&) {
    } catch (Exception& e) {
        handle(e);
    } catch (EHeadlessScript&) {
        throw;
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        handle(wrapped);
    } catch (...) {
        Exception wrapped("Unknown error");
        handle(wrapped);
    }
}

void TApplication::ShowException(const Exception& E) {
    MessageBox(E.Message(), Title, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
    return Screen::Current().MessageBox(Text, Caption, Flags);
}

void TApplication::ProcessMessages() {
    while (!released_.empty()) {
        TCustomForm* f = released_.front();
        released_.erase(released_.begin());
        freeComponent(f);
    }
}

void TApplication::Release(TCustomForm* form) {
    if (std::find(released_.begin(), released_.end(), form) == released_.end())
        released_.push_back(form);
}

void TApplication::FormDestroyed(TCustomForm* form) {
    released_.erase(std::remove(released_.begin(), released_.end(), form), released_.end());
}

}  // namespace zv
