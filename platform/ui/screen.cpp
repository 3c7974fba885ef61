/*
 * Routes beeps and cursor changes to one replaceable current screen, held by a non-owning pointer
 * that falls back to the unscripted screen.
 */
#include "platform/ui/screen.h"

namespace zv {

EHeadlessScript::~EHeadlessScript() = default;

namespace {
Screen* current = nullptr;
}

Screen::Screen() = default;
Screen::~Screen() {
    // Without this, Current() would hand out a dangling reference once an installed screen is
    // destroyed.
    if (current == this) current = nullptr;
}

Screen& Screen::Current() {
    if (!current) {
        // Nothing scripted: every dialog fails with its text instead of waiting for nobody.
        current = &unscriptedScreen();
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
