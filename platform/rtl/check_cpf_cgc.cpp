#include "platform/rtl/check_cpf_cgc.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace zv {

namespace {

// The digits of a tax number, or nothing when it holds a character that is neither a digit nor
// punctuation, or the wrong number of digits.
template <std::size_t N>
std::optional<std::array<int, N>> digitsOf(std::string_view text) {
    std::array<int, N> digits{};
    std::size_t count = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (count == N) return std::nullopt;
            digits[count++] = c - '0';
        } else if (c != '.' && c != '-' && c != '/' && c != ' ') {
            return std::nullopt;
        }
    }
    if (count != N) return std::nullopt;
    return digits;
}

// Modulus-11 check digit of the first `n` digits, weights given from the first digit on.
template <std::size_t N, std::size_t W>
int checkDigit(const std::array<int, N>& digits, const std::array<int, W>& weights, std::size_t n) {
    int sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += digits[i] * weights[W - n + i];
    int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

}  // namespace

bool CPFValido(std::string_view text) {
    auto d = digitsOf<11>(text);
    if (!d) return false;
    static constexpr std::array<int, 10> weights{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(*d, weights, 9) == (*d)[9] && checkDigit(*d, weights, 10) == (*d)[10];
}

bool CNPJValido(std::string_view text) {
    auto d = digitsOf<14>(text);
    if (!d) return false;
    static constexpr std::array<int, 13> weights{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(*d, weights, 12) == (*d)[12] && checkDigit(*d, weights, 13) == (*d)[13];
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
