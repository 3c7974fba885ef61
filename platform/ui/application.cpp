/*
 * Routes exceptions caught around event handlers to a handler or a message box, and runs the work
 * that waits for the user-interface loop. Release only queues a window; ProcessMessages frees the
 * queue first and then polls the sources, so a window can ask for its own release while its code
 * is still running.
 */
#include "platform/ui/application.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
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
        // Rethrows the exception being handled so that the clauses below can sort it by type; with
        // none in flight this ends the process through std::terminate.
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
        TComponent* f = released_.front();
        // Taken off before freeing, so the queue no longer holds the pointer when the window dies.
        // Windows released meanwhile join the queue and go in this same loop.
        released_.erase(released_.begin());
        freeComponent(f);
    }
    // A source may remove itself or another one while it runs: poll by id.
    std::vector<int> ids;
    ids.reserve(sources_.size());
    for (auto& s : sources_) ids.push_back(s.first);
    // The ids are fixed beforehand, so a source added during a poll first runs at the next call.
    for (int id : ids) {
        auto it = std::find_if(sources_.begin(), sources_.end(),
                               [id](const auto& s) { return s.first == id; });
        if (it == sources_.end()) continue;
        auto poll = it->second;  // a copy: the entry can go while it runs
        poll();
    }
}

int TApplication::AddMessageSource(std::function<void()> poll) {
    int id = nextSource_++;
    sources_.emplace_back(id, std::move(poll));
    return id;
}

void TApplication::RemoveMessageSource(int id) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [id](const auto& s) { return s.first == id; }),
                   sources_.end());
}

void TApplication::Release(TComponent* form) {
    // A second entry for the same window would delete it twice.
    if (std::find(released_.begin(), released_.end(), form) == released_.end())
        released_.push_back(form);
}

void TApplication::FormDestroyed(TComponent* form) {
    released_.erase(std::remove(released_.begin(), released_.end(), form), released_.end());
}

}  // namespace zv
