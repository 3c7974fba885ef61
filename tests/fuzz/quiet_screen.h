#pragma once
// A screen for the targets whose code shows dialogs: every one answered as an unattended host
// answers it, its text dropped.

#include <memory>
#include <sstream>

#include "host/terminal_screen.h"
#include "platform/ui/screen.h"

namespace zv::fuzz {

inline void quietScreen() {
    static std::ostringstream sink;
    static std::unique_ptr<host::TerminalScreen> screen = host::TerminalScreen::unattended(sink);
    Screen::SetCurrent(screen.get());
    sink.str({});
}

}  // namespace zv::fuzz
