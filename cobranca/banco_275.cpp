/*
 * Gives bank 275 its rules, then publishes its refused bank files and registers the class in
 * separate steps, because the file code differs from the bank code.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo10(c.NN(15) + c.Ag(4) + c.Cc(7));
}

std::string campoLivre(const CamposTitulo& c) {
    // The number is asked for at 13 positions, not the 15 of the digit and the printed text, since
    // 4+7+1+13 fills the 25 of the free field.
    return c.Ag(4) + c.Cc(7) + c.DCc(1) + c.NN(13);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + c.Cc(7) + "-" + c.dcc();
    t.nossoNumero = c.NN(15) + "-" + c.DV();
    t.carteira = c.Cart(1);
    t.especie = "";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco275() {
    TRegisteredClass classe =
        classeDoBanco({"275", "Banco Real S.A.", digito, campoLivre, textos, 15});
    // Its bank files are refused under the code of Banco Real ABN AMRO.
    publicarArquivosIndisponiveis(classe, "356", "Banco Real S.A.");
    RegisterClass(std::move(classe));
}

}  // namespace zv::cobranca
