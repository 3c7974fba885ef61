#include "core/numeric_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// A window with the numeric edit and a second control to move the focus to.
struct NumWindow {
    NumWindow() {
        form.Visible = true;
        num = new TNumEdit(&form);
        num->SetName("Num");
        num->SetParent(&form);
        other = new TEdit(&form);
        other->SetParent(&form);
        num->SetFocus();
    }
    // Types each character of `keys` (a '<' is backspace).
    void type(const std::string& keys) {
        for (char c : keys) form.CharInput(c == '<' ? 8 : static_cast<unsigned char>(c));
    }
    HeadlessScreen screen;
    TForm form;
    TNumEdit* num;
    TEdit* other;
};

struct KeyCase {
    const char* start;  // text before typing
    int caret;          // caret position, nothing selected; -1 selects all
    const char* keys;
    std::uint8_t decimals;
    const char* text;  // text after typing
    int beeps;
};

class NumEditKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeys, FilterKeepsTheNumberWellFormed) {
    const KeyCase& k = GetParam();
    NumWindow w;
    w.num->SetDecimals(k.decimals);
    w.num->SetText(k.start);
    if (k.caret < 0)
        w.num->SelectAll();
    else
        w.num->SetSelStart(k.caret);
    w.type(k.keys);
    EXPECT_EQ(w.num->Text(), k.text);
    EXPECT_EQ(w.screen.BeepCount(), k.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Keystrokes, NumEditKeys,
    ::testing::Values(
        KeyCase{"", 0, "1234,56", 2, "1234,56", 0},
        KeyCase{"", 0, "12.5", 2, "12,5", 0},     // "." types the decimal separator
        KeyCase{"1,23", 2, "4", 2, "1,42", 0},    // a full decimal part makes room
        KeyCase{"1,23", 4, "4", 2, "1,23", 1},    // ... but not at its end
        KeyCase{"1,23", 4, "<", 2, "1,2", 0},     // backspace at the end still works
        KeyCase{"1,23", 3, "<", 2, "1,3", 0},     // and removes only one character
        KeyCase{"12", 2, ",", 0, "12", 1},        // no separator without decimals
        KeyCase{"12a", 3, "a ", 2, "12a", 2},     // letters are refused
        KeyCase{"-5,00", 0, "7", 2, "-5,00", 1},  // nothing in front of the minus
        KeyCase{"-5,00", 0, "-", 2, "5,00", 0},   // the minus turns it positive
        KeyCase{"5,00", 1, "-", 2, "-5,00", 0},   // ... and negative again
        KeyCase{"0,00", 1, "-", 2, "0,00", 0},    // zero keeps no sign
        KeyCase{"5,00", -1, "-", 2, "-", 0},      // a minus replaces a whole selection
        KeyCase{"12,34", 0, ",", 2, "12,34", 0},  // the caret jumps behind the separator
        KeyCase{"12345", 1, ",", 2, "1,23", 0}),  // the text is cut after the decimals
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST(NumEdit, CaretJumpsBehindTheExistingSeparator) {
    NumWindow w;
    w.num->SetText("12,34");
    w.num->SetSelStart(0);
    w.type(",");
    EXPECT_EQ(w.num->SelStart(), 3);
}

TEST(NumEdit, ValueParsesDigitsAndTheFirstSeparator) {
    NumWindow w;
    struct {
        const char* text;
        double value;
    } cases[] = {{"1.234,56", 1234.56}, {"-", 0}, {"-0,5", -0.5},
                 {"1,2,3", 1.23},       {"", 0},  {"Num", 0}};
    for (auto& c : cases) {
        w.num->SetText(c.text);
        EXPECT_DOUBLE_EQ(w.num->Value(), c.value) << c.text;
    }
}

TEST(NumEdit, ShowsFormattedWhenNotFocusedAndPlainWhileTyping) {
    NumWindow w;
    w.type("1234,56");
    EXPECT_EQ(w.num->DisplayText(), "1234,56");
    w.other->SetFocus();
    EXPECT_EQ(w.num->DisplayText(), "1.234,56");
    w.num->SetShowSeparator(false);
    EXPECT_EQ(w.num->DisplayText(), "1234,56");
    w.num->SetFocus();
    EXPECT_EQ(w.num->Text(), "1234,56");
    EXPECT_EQ(w.num->SelLength(), 7);  // entering selects everything
    w.num->SetDecimals(0);
    EXPECT_EQ(w.num->Text(), "1235");
}

TEST(NumEdit, LeavingOutsideTheRangeKeepsTheFocus) {
    NumWindow w;
    w.num->MinValue = 1;
    w.num->MaxValue = 10;
    w.num->SetValue(11);
    w.other->SetFocus();
    EXPECT_EQ(w.form.ActiveControl(), w.num);
    EXPECT_EQ(w.num->SelLength(), 5);  // "11,00" selected
    EXPECT_EQ(w.screen.BeepCount(), 1);
    int outOfRange = 0;
    w.num->OnOutOfRange = [&](TObject*) { ++outOfRange; };
    w.other->SetFocus();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(w.screen.BeepCount(), 1);
    w.num->SetValue(10);
    w.other->SetFocus();
    EXPECT_EQ(w.form.ActiveControl(), w.other);
}

TEST(NumEdit, WithoutBoundsLeavingIsAlwaysAllowed) {
    NumWindow w;
    w.num->SetValue(-99999);
    w.other->SetFocus();
    EXPECT_EQ(w.form.ActiveControl(), w.other);
}

}  // namespace
}  // namespace zv
