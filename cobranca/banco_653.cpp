/*
 * Gives bank 653 its rules and registers them together; the free field is built on the company
 * code instead of agency and account.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo10(c.NN(8));
}

std::string campoLivre(const CamposTitulo& c) {
    // 5+8+8+4 = 25 positions. The digit is not among them, and the printed number leaves it out
    // too.
    return "30000" + c.NN(8) + campo(c.cedente.CodigoEmpresaBanco, 8, "CodigoEmpresaBanco") +
           "0000";
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + c.Ced(9) + "-" + c.dced();
    t.nossoNumero = c.NN(8);
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco653() {
    registrarBanco({"653", "Banco Indusval S. A. - Voiter", digito, campoLivre, textos},
                   ArquivosBanco::doComponente);
}

}  // namespace zv::cobranca
