#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/controls.h"

namespace zv {

// Single-line number entry: formatted (thousands separators, fixed decimals) while it is not
// focused, the plain number while the user types, a key filter that only lets a well-formed
// number be typed, and an exit refused while the value is outside [MinValue, MaxValue].
class TNumEdit : public TCustomEdit {
  public:
    explicit TNumEdit(TComponent* AOwner = nullptr);
    ~TNumEdit() override;

    // 0 when the text is the control's Name (the empty display); else the number in the text.
    double Value() const;
    // The text becomes the value with Decimals decimals; all text is selected when focused.
    void SetValue(double v);

    std::uint8_t Decimals() const { return decimals_; }
    void SetDecimals(std::uint8_t d);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool s) { showSeparator_ = s; }

    // What the control shows now: the plain text while focused, the formatted value otherwise.
    std::string DisplayText() const;
    // Grey while disabled.
    TColor DisplayColor() const { return Enabled ? Font.Color : clGrayText; }

    double MinValue = 0;
    double MaxValue = 0;
    TNotifyEvent OnOutOfRange;

    void KeyPress(TKeyChar& Key) override;
    void DoEnter() override;
    void DoExit() override;
    void Click() override;

  private:
    std::string fixedText(double v) const;
    bool allSelected() const;

    std::uint8_t decimals_ = 2;
    TAlignment alignment_ = taRightJustify;
    bool showSeparator_ = true;
};

}  // namespace zv
