#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco422 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco Safra"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11Resto(c.NN(8), 9, false);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return junta({"7", c.Ag(5), c.Cc(8), c.DCed(1), c.NN(8), zeros(c.DV(), 1), "2"});
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(5) + "/" + c.Ced(8) + "-" + c.DCed(1);
        nossoNumero = c.NN(8) + "-" + c.DV();
        carteira = c.Cart(2);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco422() {
    TRegisteredClass classe = classeComRegras<TcbBanco422>("TcbBanco422");
    publicarArquivosIndisponiveis(classe, "422", "Banco Safra");
    RegisterClass(std::move(classe));
}

}  // namespace zv
