#include "platform/ui/screen.h"

#include "platform/ui/headless_screen.h"

namespace zv {

namespace {
Screen* current = nullptr;
}

Screen::Screen() = default;
Screen::~Screen() {
    if (current == this) current = nullptr;
}

Screen& Screen::Current() {
    if (!current) {
        // Nothing scripted: every dialog fails with its text instead of waiting for nobody.
        static HeadlessScreen* fallback = new HeadlessScreen();
        current = fallback;
    }
    return *current;
}

Screen* Screen::SetCurrent(Screen* screen) {
    Screen* previous = current;
    current = screen;
    return previous;
}

void Screen::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    CursorChanged(c);
}

THourGlass::THourGlass() {
    Screen::Current().SetCursor(crHourGlass);
}
THourGlass::~THourGlass() {
    Screen::Current().SetCursor(crDefault);
}

void Beep() {
    Screen::Current().Beep();
}

}  // namespace zv
