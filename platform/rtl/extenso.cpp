/*
 * Spells an amount of money in Portuguese. Both GetExtenso overloads end in the Currency one,
 * which splits the amount into whole units and hundredths; wholeWords cuts the whole part into
 * groups of three digits and upTo999 words each group. The currency words come from currency_, or
 * from the defaults where the list is short. setValue and a change of the word list both write
 * text_ anew, so reading Text computes nothing.
 */
#include "platform/rtl/extenso.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

// Indexed by the number itself, as 1 to 19 have words of their own; Tens and Hundreds are indexed
// by their digit.
const char* const Units[] = {"",       "um",        "dois",      "três",    "quatro",
                             "cinco",  "seis",      "sete",      "oito",    "nove",
                             "dez",    "onze",      "doze",      "treze",   "quatorze",
                             "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const Tens[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                            "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const Hundreds[] = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
const char* const Defaults[] = {"real", "reais", "centavo", "centavos"};

// 1..999 in words, parts joined by " e ".
std::string upTo999(int n) {
    // Exactly 100 is "cem"; the table's "cento" serves 101 to 199, so 121 gives "cento e vinte e
    // um".
    if (n == 100) return "cem";
    std::string out;
    auto join = [&](const std::string& part) {
        if (!out.empty()) out += " e ";
        out += part;
    };
    if (n >= 100) join(Hundreds[n / 100]);
    const int rest = n % 100;
    if (rest >= 20) {
        join(Tens[rest / 10]);
        if (rest % 10) join(Units[rest % 10]);
    } else if (rest > 0) {
        join(Units[rest]);
    }
    return out;
}

// Whole reais in words, without the currency word.
std::string wholeWords(std::int64_t n) {
    struct Group {
        int value;
        const char* singular;
        const char* plural;
    };
    // Highest group first. GetExtenso keeps n below 10^12, so each value stays within 0 to 999,
    // the range of the word tables; 1234567 gives 0, 1, 234 and 567.
    const Group groups[] = {
        {static_cast<int>(n / 1000000000), "bilhão", "bilhões"},
        {static_cast<int>(n / 1000000 % 1000), "milhão", "milhões"},
        {static_cast<int>(n / 1000 % 1000), "mil", "mil"},
        {static_cast<int>(n % 1000), "", ""},
    };
    std::vector<std::pair<std::string, int>> parts;  // words and the group's value
    for (const Group& g : groups) {
        if (g.value == 0) continue;
        std::string w;
        // A thousand is plain "mil", without "um", while a million keeps it: "um milhão".
        if (g.singular == std::string("mil"))
            w = g.value == 1 ? "mil" : upTo999(g.value) + " mil";
        else if (*g.singular)
            w = upTo999(g.value) + " " + (g.value == 1 ? g.singular : g.plural);
        else
            w = upTo999(g.value);
        parts.emplace_back(std::move(w), g.value);
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // "e" before a last group that is below a hundred or whole hundreds ("mil e duzentos",
            // "dois milhões e quinhentos mil"), a comma otherwise ("mil, duzentos e trinta").
            const bool last = i + 1 == parts.size();
            const int v = parts[i].second;
            out += last && (v < 100 || v % 100 == 0) ? " e " : ", ";
        }
        out += parts[i].first;
    }
    return out;
}

}  // namespace

TExtenso::TExtenso() {
    for (const char* w : Defaults) currency_.Add(w);
    // Set after the defaults are added, so filling the list does not trigger it. The lambda holds
    // `this`, so the object must stay where it was built.
    currency_.OnChange = [this] { text_ = GetExtenso(value_); };
}

std::string TExtenso::word(int index) const {
    return index < currency_.Count() ? currency_[index] : std::string(Defaults[index]);
}

std::string TExtenso::GetExtenso(double amount) const {
    // NaN compares false with everything and would slip past both range tests, so it is asked for
    // by name.
    if (std::isnan(amount) || amount < 0)
        throw EConvertError("Valor negativo não pode ser escrito por extenso");
    if (amount >= 1e12) throw EConvertError("Valor grande demais para ser escrito por extenso");
    return GetExtenso(::zv::Currency::fromDouble(amount));
}

std::string TExtenso::GetExtenso(::zv::Currency amount) const {
    if (amount < ::zv::Currency())
        throw EConvertError("Valor negativo não pode ser escrito por extenso");
    const std::int64_t cents = amount.cents();
    // 10^14 cents are 10^12 units. The limit is tested here too because this overload is also
    // called directly.
    if (cents >= 100000000000000LL)
        throw EConvertError("Valor grande demais para ser escrito por extenso");
    const std::int64_t whole = cents / 100;
    const int fraction = static_cast<int>(cents % 100);
    std::string out;
    if (whole > 0) {
        out = wholeWords(whole);
        // Whole millions or billions take "de" before the currency word.
        if (whole % 1000000 == 0) out += " de";
        out += ' ';
        out += word(whole == 1 ? 0 : 1);
    }
    if (fraction > 0) {
        if (!out.empty()) out += " e ";
        out += upTo999(fraction) + " " + word(fraction == 1 ? 2 : 3);
    }
    return out;
}

void TExtenso::setValue(double amount) {
    // An equal amount keeps its text. Otherwise the text is written first: if the amount is
    // refused, the exception leaves both members as they were.
    if (amount == value_) return;
    text_ = GetExtenso(amount);
    value_ = amount;
}

void TExtenso::setValue(::zv::Currency amount) {
    text_ = GetExtenso(amount);
    value_ = amount.toDouble();
}

}  // namespace zv
