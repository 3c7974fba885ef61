#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/dialog_types.h"

namespace zv {

class TCustomForm;

using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;

// The application object: owner of the windows created through it, the exception handler of
// event handlers, the message box, and the queue of windows released for freeing.
class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    // Call inside a catch block: the silent abort is passed over; any other exception goes to
    // OnException when set, else to ShowException. Exceptions that are not the system's own are
    // wrapped with their text.
    void HandleException(TObject* Sender);
    // Shows the message in an error message box.
    void ShowException(const Exception& E);

    // The system message box through the current Screen; returns IDOK, IDYES...
    int MessageBox(const std::string& Text, const std::string& Caption, int Flags = MB_OK);

    // Frees the windows released since the last call, then polls every message source (a serial
    // port's incoming bytes): what they deliver runs here, on the user-interface thread.
    void ProcessMessages();
    // A source polled at every ProcessMessages; returns its id for RemoveMessageSource.
    int AddMessageSource(std::function<void()> poll);
    void RemoveMessageSource(int id);
    // A window to be freed at the next ProcessMessages. The queue holds it as a component, all
    // the freeing needs, so the application knows windows by declaration only.
    void Release(TComponent* form);
    // A form going away is no longer waiting to be freed.
    void FormDestroyed(TComponent* form);

    // Makes a window owned by the application, assigns the reference, then runs OnCreate.
    template <class T>
    void CreateForm(T*& ref) {
        ref = new T(this);
        try {
            ref->AfterConstruction();
        } catch (...) {
            T* p = ref;
            ref = nullptr;
            freeComponent(p);
            throw;
        }
    }

    std::string Title = "zorvafin";
    std::string ExeName;
    TCustomForm* MainForm = nullptr;
    TExceptionEvent OnException;

  private:
    std::vector<TComponent*> released_;
    std::vector<std::pair<int, std::function<void()>>> sources_;
    int nextSource_ = 1;
};

// The process's application object; lives for the whole process.
extern TApplication* Application;

}  // namespace zv
