#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/strutils.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco745 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "CITIBANK"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(c.NN(11));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return junta({"3", c.Cart(3), campo(Trim(c.conv()), 9, "CodigoConvenio"), c.NN(11),
                      DigitoModulo11(c.NN(11))});
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& /*carteira*/, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + campo(Trim(c.conv()), 9, "CodigoConvenio");
        nossoNumero = c.NN(10) + "-" + c.DV();
        if (titulo.EspecieDocumento == edDuplicataMercantil)
            especie = "DM";
        else if (titulo.EspecieDocumento == edDuplicataMercantialIndicacao)
            especie = "DMI";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco745() {
    TRegisteredClass classe = classeComRegras<TcbBanco745>("TcbBanco745");
    publicarArquivosIndisponiveis(classe, "745", "CITIBANK");
    RegisterClass(std::move(classe));
}

}  // namespace zv
