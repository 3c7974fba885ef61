#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/check_digits.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv::cobranca {
namespace {

// Double check digit of the ASBACE key: the modulo-10 digit, moved on while the modulo-11
// remainder of the key followed by it is 1, then the modulo-11 digit.
std::string duploDigito(const std::string& s) {
    int d1 = std::stoi(DigitoModulo10(s));
    // Each step moves the weighted sum by 2 (or 4 on the wrap), so a remainder of 1 recurs at
    // most once; the bound only guards the loop.
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        const int soma = modulo11Sum(s + std::to_string(d1), 7);
        if (soma % 11 != 1) return std::to_string(d1) + std::to_string(modulo11Digit(soma));
        d1 = (d1 + 1) % 10;
    }
    throw Exception("Dígito duplo do código ASBACE sem solução para " + s);
}

std::string digito(const CamposTitulo& c) {
    std::string n = c.NN(8);
    std::string d1 = DigitoModulo11(n);
    return d1 + DigitoModulo11Base(n + d1, 10, false);
}

std::string campoLivre(const CamposTitulo& c) {
    // The key holds the account and its digit in 11 characters taken from the left; a longer
    // pair would lose its last digits, so it is refused.
    std::string contaDigito = Trim(c.cc()) + Trim(c.dcc());
    if (Length(contaDigito) > 11)
        throw Exception("O campo NumeroConta \"" + contaDigito + "\" não cabe em 11 posições");
    std::string s = c.NN(8) + zeros(contaDigito, 11) + "4" + "021";
    return s + duploDigito(s);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + c.Ced(11) + "-" + c.dced();
    t.nossoNumero = c.NN(8) + "-" + c.DV();
    t.carteira = c.Cart(2);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco021() {
    registrarBanco({"021", "BANESTES", digito, campoLivre, textos}, ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca
