/*
 * The control's text is the only store of the number: Value parses it anew at each call and
 * SetValue writes it back with fixed decimals. KeyPress filters a key and adjusts the text around
 * the caret before typeKey gets it. DoEnter rewrites the text in plain form, and DoExit tests the
 * range and takes the focus back when the value is outside it.
 */
#include "core/numeric_edit.h"

#include <cmath>

#include "platform/rtl/format.h"
#include "platform/rtl/utf8.h"
#include "platform/ui/screen.h"

namespace zv {

namespace {
std::string decimalsMask(const char* integral, int decimals) {
    std::string mask = integral;
    if (decimals > 0) mask += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return mask;
}
}  // namespace

TNumEdit::TNumEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    AutoSelect = false;
}
TNumEdit::~TNumEdit() = default;

// Keeps the digits and the first separator and skips the rest: with a comma as separator,
// "-1.234,50" is built as "01234.50" and gives -1234.5.
double TNumEdit::Value() const {
    std::string text = Text();
    if (!Name().empty() && text == Name()) return 0;
    const char sep = FormatSettings.DecimalSeparator;
    std::string built = "0";
    bool sepSeen = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            built += c;
        } else if (c == sep && !sepSeen) {
            built += '.';
            sepSeen = true;
        }
    }
    double v = std::strtod(built.c_str(), nullptr);
    // A lone "-" leaves built at "0", so it gives plain zero, not negative zero.
    if (built != "0" && !text.empty() && text[0] == '-') v = -v;
    return v;
}

std::string TNumEdit::fixedText(double v) const {
    return FormatFloat(decimalsMask("0", decimals_), v);
}

void TNumEdit::SetValue(double v) {
    SetText(fixedText(v));
    if (Focused()) SelectAll();
}

void TNumEdit::SetDecimals(std::uint8_t d) {
    // Read before decimals_ changes, because SetValue rewrites the text; digits rounded away by a
    // smaller count do not return with a larger one.
    double v = Value();
    decimals_ = d;
    SetValue(v);
}

void TNumEdit::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    if (Focused()) SelectAll();
}

std::string TNumEdit::DisplayText() const {
    if (Focused()) return Text();
    double v = Value();
    return showSeparator_ ? FormatFloat(decimalsMask("#,##0", decimals_), v) : fixedText(v);
}

bool TNumEdit::allSelected() const {
    int len = static_cast<int>(utf8::length(Text()));
    return len > 0 && SelStart() == 0 && SelLength() == len;
}

void TNumEdit::KeyPress(TKeyChar& Key) {
    TWinControl::KeyPress(Key);
    const TKeyChar sep = static_cast<unsigned char>(FormatSettings.DecimalSeparator);
    if (Key != 0) {
        if (Key == U',' || Key == U'.') Key = sep;
        bool accepted = Key == 3 || Key == 8 || Key == 22 || Key == 24 || Key == U',' ||
                        Key == U'-' || Key == U'.' || (Key >= U'0' && Key <= U'9');
        // Nothing may be typed in front of the minus sign.
        if (accepted && Value() < 0 && SelStart() == 0 && SelLength() == 0 && Key != U'-')
            accepted = false;
        if (accepted && Key == sep && decimals_ == 0) accepted = false;
        if (!accepted) {
            Beep();
            Key = 0;
        }
    }
    std::string text = Text();
    if (Key == U'-' && !allSelected()) {
        int caret = SelStart();
        // The minus key flips the sign wherever the caret stands, which moves with its digit: "12"
        // with the caret at 1 becomes "-12" with the caret at 2. At zero the key is just dropped.
        double v = Value();
        if (v > 0) {
            changeText("-" + text, caret + 1);
        } else if (v < 0) {
            changeText(text.substr(1), caret > 0 ? caret - 1 : 0);
        }
        Key = 0;
    }
    if (Key != 0 && Key == sep) {
        auto sepAt = text.find(static_cast<char>(sep));
        int len = static_cast<int>(text.size());
        if (sepAt != std::string::npos && !allSelected()) {
            SetSelStart(static_cast<int>(sepAt) + 1);
            Key = 0;
        } else if (!allSelected() && SelStart() + decimals_ < len) {
            // Without a separator yet, at most decimals_ characters may stay behind the caret:
            // with two decimals, "12345" and the caret at 1 is cut to "123", so the separator
            // makes it "1,23".
            int caret = SelStart();
            changeText(text.substr(0, static_cast<std::size_t>(caret + decimals_)), caret);
        }
    }
    text = Text();
    auto sepAt = text.find(static_cast<char>(sep));
    // A full decimal part makes room for a typed digit; editing keys never remove anything.
    bool editingKey = Key == 3 || Key == 8 || Key == 22 || Key == 24;
    if (Key != 0 && sepAt != std::string::npos && SelStart() > static_cast<int>(sepAt) &&
        SelLength() == 0 && static_cast<int>(text.size() - sepAt - 1) >= decimals_ && !editingKey) {
        int len = static_cast<int>(text.size());
        if (SelStart() != len) {
            // With two decimals, "1,23" and the caret right after the comma loses its 3, so a
            // typed 9 makes "1,92".
            int caret = SelStart();
            changeText(text.substr(0, text.size() - 1), caret);
        } else {
            Beep();
            Key = 0;
        }
    }
    if (Key != 0) typeKey(Key);
}

void TNumEdit::DoEnter() {
    SetText(fixedText(Value()));
    TCustomEdit::DoEnter();
    SelectAll();
}

void TNumEdit::DoExit() {
    double v = Value();
    // Both limits at zero mean no range at all; one nonzero limit puts both in force.
    if ((MinValue == 0 && MaxValue == 0) || (v >= MinValue && v <= MaxValue)) {
        TCustomEdit::DoExit();
        return;
    }
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        Beep();
    SelectAll();
    SetFocus();
}

void TNumEdit::Click() {
    // Taken before the inherited Click, so a click in an already focused control keeps the user's
    // caret.
    bool had = Focused();
    TCustomEdit::Click();
    if (!had) SelectAll();
}

}  // namespace zv
