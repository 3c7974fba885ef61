/*
 * Gives bank 409 its rules, built around two chained digits, the second of which covers the first.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/format.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(c.NN(10));
}

std::string campoLivre(const CamposTitulo& c) {
    std::string n = c.NN(10);
    std::string d1 = DigitoModulo11(n);
    // The 1 in front and d1 behind are part of the input, so d1 has to be ready first.
    std::string d2 = DigitoModulo11("1" + n + d1);
    // A due date of 14/02/2022 becomes 220214; the widths come to 2+6+4+1+10+1+1 = 25.
    return "04" + FormatDateTime("yymmdd", c.titulo.DataVencimento) + c.Ag(4) + c.DAg(1) + n + d1 +
           d2;
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = brancos(c.ag(), 4, false) + "-" + c.DAg(1) + "/" + c.Ced(6) + "-" + c.DCed(1);
    std::string n = c.NN(10) + c.DV();
    // Repeats the calculation of d2, with DV in the place of d1.
    t.nossoNumero = "1/" + n + "/" + DigitoModulo11("1" + n);
    t.carteira = brancos(c.cart(), 3, true);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco409() {
    registrarBanco({"409", "UNIBANCO", digito, campoLivre, textos}, ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca
