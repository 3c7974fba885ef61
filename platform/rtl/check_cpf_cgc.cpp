#include "platform/rtl/check_cpf_cgc.h"

#include <cstddef>
#include <optional>
#include <string>

#include "platform/rtl/check_digits.h"

namespace zv {

namespace {

// The digits of a tax number, or nothing when it holds a character that is neither a digit nor
// punctuation, or the wrong number of digits.
std::optional<std::string> digitsOf(std::string_view text, std::size_t n) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (digits.size() == n) return std::nullopt;
            digits += c;
        } else if (c != '.' && c != '-' && c != '/' && c != ' ') {
            return std::nullopt;
        }
    }
    if (digits.size() != n) return std::nullopt;
    return digits;
}

// Both check digits at the end of `d`, each the modulo-11 digit of the digits before it.
bool checkDigitsRight(const std::string& d, int maxWeight) {
    const std::size_t n = d.size() - 2;
    const std::string_view v = d;
    return modulo11Digit(modulo11Sum(v.substr(0, n), maxWeight)) == d[n] - '0' &&
           modulo11Digit(modulo11Sum(v.substr(0, n + 1), maxWeight)) == d[n + 1] - '0';
}

}  // namespace

// CPF weights run 2 to 11 from the right without restarting; CNPJ weights restart after 9.
bool CPFValido(std::string_view text) {
    const auto d = digitsOf(text, 11);
    return d && checkDigitsRight(*d, 11);
}

bool CNPJValido(std::string_view text) {
    const auto d = digitsOf(text, 14);
    return d && checkDigitsRight(*d, 9);
}

void TCheckCPF::SetCPF(std::string cpf) {
    cpf_ = std::move(cpf);
    valido_ = CPFValido(cpf_);
}

void TCheckCGC::SetCGC(std::string cgc) {
    cgc_ = std::move(cgc);
    valido_ = CNPJValido(cgc_);
}

}  // namespace zv
