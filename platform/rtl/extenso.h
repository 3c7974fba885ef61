#pragma once

#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/string_list.h"

namespace zv {

// An amount in Portuguese words of reais and centavos, rounded to cents:
// 1,50 -> "um real e cinquenta centavos"; 1.000.000 -> "um milhão de reais"; 0 -> "".
class TExtenso {
  public:
    TExtenso();
    TExtenso(const TExtenso&) = delete;
    TExtenso& operator=(const TExtenso&) = delete;

    // Words of the amount with the current currency words. EConvertError for a negative amount
    // or one of a trillion or more, which a cheque or duplicata cannot carry in words.
    std::string GetExtenso(double amount) const;
    std::string GetExtenso(::zv::Currency amount) const;

    double Value() const { return value_; }
    // Stores the amount; when it changed, Text is written again.
    void setValue(double amount);
    void setValue(::zv::Currency amount);
    const std::string& Text() const { return text_; }

    // Singular and plural of the unit, singular and plural of the fraction ("real", "reais",
    // "centavo", "centavos" by default); a missing word falls back to its default. Changing
    // the words writes Text again.
    TStringList& Currency() { return currency_; }
    const TStringList& Currency() const { return currency_; }

  private:
    std::string word(int index) const;

    double value_ = 0;
    std::string text_;
    TStringList currency_;
};

}  // namespace zv
