#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf8.h"

namespace zv::cobranca {
namespace {

// Account and digit of the registered free field; accounts through 637 may have six digits.
std::string conta(const CamposTitulo& c) {
    if (c.corr() != "637") return c.Cc(5) + c.DCc(2);
    if (utf8::length(c.dcc()) == 1) return c.Cc(6) + c.dcc();
    return c.Cc(5) + c.dcc();
}

// The Julian date as the bank writes it: the day of the year followed by the year's last digit
// (452 for 14/02/2022).
int DataJuliano(TDateTime DT) {
    int ano = YearOf(DT);
    int dia = static_cast<int>(DT.dayNumber() - EncodeDate(ano, 1, 1).dayNumber()) + 1;
    return dia * 10 + ano % 10;
}

std::string digito(const CamposTitulo& c) {
    if (c.titulo.CobrancaRegistrada == 0) return DigitoModulo11(c.nn());
    return DigitoModulo11Base(c.NN(10), 7, false);
}

std::string campoLivre(const CamposTitulo& c) {
    if (c.titulo.CobrancaRegistrada == 0) {
        std::string semFinal = trecho(c.nn(), 1, static_cast<int>(utf8::length(c.nn())) - 3);
        return c.Ced(7) + campo(semFinal, 13, "NossoNumero") +
               campo(c.titulo.DataJuliana, 4, "DataJuliana") + "2";
    }
    return c.NN(10) + DigitoModulo11Base(c.NN(10), 7, false) + c.Ag(4) + conta(c) + "001";
}

// The portfolio is left as the caller passed it, and everything but the kind when the
// collection is not registered.
void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.especie = "";
    if (c.titulo.CobrancaRegistrada != 1) return;
    if (c.corr() == "637" && utf8::length(c.dcc()) == 1)
        t.agencia = c.Ag(4) + "/" + c.Cc(6) + "-" + c.dcc();
    else
        t.agencia = c.Ag(4) + "/" + c.Cc(5) + "-" + c.DCc(2);
    t.nossoNumero = c.NN(10) + "-" + c.DV();
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco399() {
    TRegisteredClass classe = classeDoBanco({"399", "HSBC", digito, campoLivre, textos});
    classe.PublishFunction<int, TDateTime>(
        "DataJuliano", [](TRegisteredObject&, TDateTime DT) { return DataJuliano(DT); });
    publicarArquivosIndisponiveis(classe, "399", "HSBC");
    RegisterClass(std::move(classe));
}

}  // namespace zv::cobranca
