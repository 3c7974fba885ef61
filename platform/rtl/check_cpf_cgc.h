#pragma once
// CPF (individual) and CNPJ (company) tax-number validators: set the number, then read Valido.

#include <string>
#include <string_view>

namespace zv {

// True when `text` is a CPF of 11 digits whose two check digits follow the modulus-11 rule.
// The usual punctuation ("123.456.789-09") and surrounding blanks are accepted; any other
// character, or another number of digits, makes the number invalid.
bool CPFValido(std::string_view text);
// The same for a CNPJ of 14 digits ("12.345.678/0001-95").
bool CNPJValido(std::string_view text);

class TCheckCPF {
  public:
    const std::string& CPF() const { return cpf_; }
    void SetCPF(std::string cpf);
    bool Valido() const { return valido_; }

  private:
    std::string cpf_;
    bool valido_ = false;
};

class TCheckCGC {
  public:
    const std::string& CGC() const { return cgc_; }
    void SetCGC(std::string cgc);
    bool Valido() const { return valido_; }

  private:
    std::string cgc_;
    bool valido_ = false;
};

}  // namespace zv
