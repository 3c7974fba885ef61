#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {

std::string digitoFamiliaA(const CamposTitulo& c) {
    return DigitoModulo10(c.Ag(4) + c.Cart(3) + c.NN(10));
}

std::string campoLivreFamiliaA(const CamposTitulo& c, const std::string& dv) {
    return c.Ag(4) + c.Cart(3) + c.Conv(7) + c.NN(10) + dv;
}

std::string digitoFamiliaB(const CamposTitulo& c) {
    return digitoRestoP(DigitoModulo11Base(c.Cart(2) + c.NN(11), 7, true));
}

std::string campoLivreFamiliaB(const CamposTitulo& c) {
    return c.Ag(4) + c.Cart(2) + c.NN(11) + c.Cc(7) + "0";
}

std::string digitoBradesco(const CamposTitulo& c) {
    std::string s;
    if (c.corr() == "320")
        s = c.Cart(2) + c.AgCorr(2) + c.NN(9);
    else if (c.corr() == "422")
        s = c.Cart(2) + c.anoAtual() + c.NN(8) + DigitoModulo11Resto(c.NN(8), 9, false);
    else
        s = c.Cart(2) + c.NN(11);
    return digitoRestoP(DigitoModulo11Base(s, 7, true));
}

std::string campoLivreBradesco(const CamposTitulo& c) {
    if (c.corr() == "229" || c.corr() == "707")
        return c.Ag(4) + c.Cart(2) + c.NN(11) + c.Ced(7) + "0";
    if (c.corr() == "422")
        return c.Ag(4) + c.Cart(2) + c.anoAtual() + c.NN(8) +
               DigitoModulo11Resto(c.NN(8), 9, false) + c.Cc(7) + "0";
    return c.Ag(4) + c.Cart(2) + c.NN(11) + c.Cc(7) + "0";
}

}  // namespace zv::cobranca
