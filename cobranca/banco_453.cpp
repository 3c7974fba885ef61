/*
 * Gives bank 453 its rules, with the account's contract data in both the digit and the free field.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

// Contract type, number and digit of the account.
std::string contrato(const CamposTitulo& c) {
    return campo(c.conta.TipoContrato, 2, "TipoContrato") +
           campo(c.conta.NumeroContrato, 7, "NumeroContrato") +
           campo(c.conta.DigitoContrato, 1, "DigitoContrato");
}

std::string digito(const CamposTitulo& c) {
    std::string s = c.Ag(4) + contrato(c) + c.NN(7);
    // stoi throws on a text that does not start with a number.
    int d = std::stoi(DigitoModulo10Pesos1973(s));
    // A result of 3 gives 7; 0 is kept apart because 10-0 would give a digit of two characters.
    return std::to_string(d == 0 ? 0 : 10 - d);
}

std::string campoLivre(const CamposTitulo& c) {
    // Ag is asked for at 3 positions here but at 4 in the digit; with 10 for the contract the
    // widths come to 1+3+10+7+1+3 = 25.
    return junta({"0", c.Ag(3), contrato(c), c.NN(7), zeros(c.DV(), 1), "000"});
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia =
        c.Ag(4) + " " + campo(c.conta.TipoConta, 2, "TipoConta") + "." + c.Cc(7) + "-" + c.dcc();
    t.nossoNumero = c.NN(7) + "-" + c.DV();
    t.carteira = "CV";
    t.especie = "DM";
    t.uso = zeros(c.conta.UsoBanco, 10);
}

}  // namespace

void registrarBanco453() {
    registrarBanco({"453", "BANCO RURAL", digito, campoLivre, textos},
                   ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca
