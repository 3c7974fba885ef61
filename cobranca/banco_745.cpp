#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/strutils.h"

namespace zv::cobranca {
namespace {

std::string convenio(const CamposTitulo& c) {
    return campo(Trim(c.conv()), 9, "CodigoConvenio");
}

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(c.NN(11));
}

std::string campoLivre(const CamposTitulo& c) {
    return junta({"3", c.Cart(3), convenio(c), c.NN(11), DigitoModulo11(c.NN(11))});
}

// The portfolio is left as the caller passed it, the kind too for other kinds than these two.
void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + convenio(c);
    t.nossoNumero = c.NN(10) + "-" + c.DV();
    if (c.titulo.EspecieDocumento == edDuplicataMercantil)
        t.especie = "DM";
    else if (c.titulo.EspecieDocumento == edDuplicataMercantialIndicacao)
        t.especie = "DMI";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco745() {
    registrarBanco({"745", "CITIBANK", digito, campoLivre, textos, 11},
                   ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca
