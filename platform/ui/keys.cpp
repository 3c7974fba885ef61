/*
 * Packs a key and its modifiers into one TShortCut, turns that into text such as "Ctrl+S" and
 * back, and finds the character a key press types. Both text directions share one table of key
 * names. Text that cannot be read gives scNone, which in turn is written as an empty string.
 */
#include "platform/ui/keys.h"

#include <cctype>
#include <string>

#include "platform/ui/text_util.h"

namespace zv {

TShortCut MakeShortCut(std::uint16_t key, TShiftState shift) {
    // The key keeps its low 8 bits; the modifier flags are added to them, and ShortCutToText
    // splits the two with the same mask.
    TShortCut sc = key & 0xFF;
    if (shift.count(ssShift)) sc |= scShift;
    if (shift.count(ssCtrl)) sc |= scCtrl;
    if (shift.count(ssAlt)) sc |= scAlt;
    return sc;
}

namespace {
struct KeyName {
    std::uint16_t key;
    const char* name;
};
constexpr KeyName keyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},    {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},  {VK_UP, "Up"},        {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};
}  // namespace

TShortCut TextToShortCut(const std::string& text) {
    TShortCut mods = 0;
    std::string rest = text;
    while (true) {
        auto plus = rest.find('+');
        // A plus at the very end is not a separator. "Ctrl+Shift+F5" takes off two modifiers and
        // leaves "F5".
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        std::string mod = rest.substr(0, plus);
        if (ui_detail::sameText(mod, "Ctrl"))
            mods |= scCtrl;
        else if (ui_detail::sameText(mod, "Shift"))
            mods |= scShift;
        else if (ui_detail::sameText(mod, "Alt"))
            mods |= scAlt;
        else
            return scNone;
        rest = rest.substr(plus + 1);
    }
    for (const auto& k : keyNames)
        if (ui_detail::sameText(rest, k.name)) return mods | k.key;
    // Long spellings are read but not written back: "Delete" returns as "Del".
    if (ui_detail::sameText(rest, "Delete")) return mods | VK_DELETE;
    if (ui_detail::sameText(rest, "Escape")) return mods | VK_ESCAPE;
    // A lone "F" is left for the single-letter case below.
    if (rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f')) {
        // Past two digits no function key is meant: the number stops before it can overflow.
        int n = 0;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return scNone;
            if (n <= 12) n = n * 10 + (rest[i] - '0');
        }
        // "F5" gives n = 5, hence VK_F1 + 4.
        if (n >= 1 && n <= 12) return mods | static_cast<TShortCut>(VK_F1 + n - 1);
        return scNone;
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        return mods | static_cast<TShortCut>(std::toupper(static_cast<unsigned char>(rest[0])));
    return scNone;
}

std::string ShortCutToText(TShortCut sc) {
    if (sc == scNone) return {};
    std::string out;
    if (sc & scShift) out += "Shift+";
    if (sc & scCtrl) out += "Ctrl+";
    if (sc & scAlt) out += "Alt+";
    std::uint16_t key = sc & 0xFF;
    for (const auto& k : keyNames)
        if (k.key == key) return out + k.name;
    // Must come before isalnum: VK_F1 is 112, the code of 'p', and would be written as that
    // letter.
    if (key >= VK_F1 && key <= VK_F12) return out + "F" + std::to_string(key - VK_F1 + 1);
    if (std::isalnum(key)) return out + static_cast<char>(key);
    return out + "#" + std::to_string(key);
}

TKeyChar KeyToChar(std::uint16_t key, TShiftState shift) {
    // With Ctrl or Alt held the key is a command and types nothing, shown by 0.
    if (shift.count(ssCtrl) || shift.count(ssAlt)) return 0;
    switch (key) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        case VK_SPACE:
            return U' ';
        default:
            break;
    }
    if (key >= '0' && key <= '9') return key;
    // Key codes are the capital letters; adding 32 makes 'A' (65) into 'a' (97).
    if (key >= 'A' && key <= 'Z') return shift.count(ssShift) ? key : key + 32;
    return 0;
}

}  // namespace zv
