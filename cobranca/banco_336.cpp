#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco336 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "C6 BANK"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        int d = 11 - restoModulo11(c.Cart(3) + c.NN(10), 7);
        if (d == 10) return "P";
        if (d == 11) return "0";
        return std::to_string(d);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Ced(12) + c.NN(10) + c.Cart(2) + (titulo.TipoImpressaoBoleto == 0 ? "3" : "4");
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "-" + c.dag() + "/" + c.W() + "-" + c.dced();
        nossoNumero = c.Cart(3) + c.NN(10) + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        uso = c.conta.UsoBanco;
    }
};

}  // namespace

void cobranca::registrarBanco336() {
    TRegisteredClass classe = classeComRegras<TcbBanco336>("TcbBanco336");
    publicarSemArquivos(classe);
    RegisterClass(std::move(classe));
}

}  // namespace zv
