#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco356 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco Real ABN AMRO"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo10(c.NN(15) + c.Ag(4) + c.Cc(7));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Ag(4) + c.Cc(7) + DigitoModulo10(c.NN(13) + c.Ag(4) + c.Cc(7)) + c.NN(13);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + c.Cc(7) + "-" + DigitoModulo10(c.NN(7) + c.Ag(4) + c.Cc(7));
        nossoNumero = c.NN(7);
        carteira = c.Cart(2);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco356() {
    TRegisteredClass classe = classeComRegras<TcbBanco356>("TcbBanco356");
    publicarArquivosIndisponiveis(classe, "356", "Banco Real ABN AMRO");
    RegisterClass(std::move(classe));
}

}  // namespace zv
