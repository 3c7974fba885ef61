/*
 * Gives bank 756 its rules, with its own weighted digit over agency, client and number and a free
 * field that ends in the instalment.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/check_digits.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::cobranca {
namespace {

std::string cliente(const CamposTitulo& c) {
    // Leading zeros go first, so 0000123456 still fits the 6 positions.
    return campo(RemoverZerosEsquerda(c.ced()), 6, "CodigoCedente");
}

// The instalment left-aligned in three characters, "1" giving "100".
std::string parcela(const TcbTitulo& titulo) {
    // Counted in characters after trimming; a longer instalment is refused rather than cut, as a
    // shortened one would end up in the barcode.
    if (utf8::length(Trim(titulo.Parcela)) > 3)
        throw Exception("O campo Parcela \"" + titulo.Parcela + "\" não cabe em 3 posições");
    return FormatarCampoBoleto(titulo.Parcela, 3, true, '0');
}

std::string DigitoNossoNumeroSicoob(const std::string& agencia, const std::string& cliente,
                                    const std::string& numero) {
    // A lone dot is passed through instead of being summed as a number.
    if (numero == ".") return ".";
    // 4+10+7 gives 21 digits for the four weights below; without the zero filling a digit could
    // meet another weight.
    std::string s = zeros(agencia, 4) + zeros(cliente, 10) + zeros(numero, 7);
    static constexpr int pesos[4] = {3, 1, 9, 7};
    return std::to_string(modulo11Digit(weightedSum(s, pesos)));
}

std::string digito(const CamposTitulo& c) {
    return DigitoNossoNumeroSicoob(c.Ag(4), c.Ced(9) + c.DCed(1), c.NN(7));
}

std::string campoLivre(const CamposTitulo& c) {
    // 1+4+2+6+1+7+1+3 = 25 positions, the portfolio appearing at two widths.
    return c.Cart(1) + c.Ag(4) + c.Cart(2) + cliente(c) + c.DCed(1) + c.NN(7) + zeros(c.DV(), 1) +
           parcela(c.titulo);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + cliente(c) + c.dced();
    // Only a setting of exactly 1 prints the digit; the barcode carries it either way.
    t.nossoNumero = c.conta.ImprimirDigitoBoleto == 1 ? c.NN(7) + "-" + c.DV() : c.NN(7);
    t.carteira = c.Cart(1);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco756() {
    registrarBanco({"756", "SICOOB", digito, campoLivre, textos}, ArquivosBanco::nenhum);
}

}  // namespace zv::cobranca
