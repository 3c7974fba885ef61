#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco275 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco Real S.A."; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo10(c.NN(15) + c.Ag(4) + c.Cc(7));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Ag(4) + c.Cc(7) + c.DCc(1) + c.NN(13);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + c.Cc(7) + "-" + c.dcc();
        nossoNumero = c.NN(15) + "-" + c.DV();
        carteira = c.Cart(1);
        especie = "";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco275() {
    TRegisteredClass classe = classeComRegras<TcbBanco275>("TcbBanco275");
    publicarArquivosIndisponiveis(classe, "356", "Banco Real S.A.");
    RegisterClass(std::move(classe));
}

}  // namespace zv
