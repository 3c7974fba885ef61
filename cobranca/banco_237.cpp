#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco237 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "BRADESCO S.A."; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return digitoBradesco(c);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return campoLivreBradesco(c);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "-" + c.dag() + "/" + c.W() + "-" + c.dced();
        if (c.corr().empty() && c.conta.NossoNumeroRegraPadrao == 1) {
            c.NN(11);  // refuses an our-number that the two parts below would not show whole
            nossoNumero = c.Cart(3) + "/" + zeros(trecho(c.nn(), 1, 4), 4) + "/" +
                          zeros(c.nn(), 7) + "-" + c.DV();
            carteira = c.Cart(3);
            especie = "DM";
            c.usoQuandoDefinido(uso, 7);
        } else if (c.corr() == "422") {
            nossoNumero = c.Cart(2) + "/" + c.anoAtual() + c.NN(8) +
                          DigitoModulo11Resto(c.nn(), 9, false) + "-" + c.DV();
            carteira = c.Cart(2);
            especie = "DM";
            uso = c.usoAparado().empty() ? "CIP130" : c.usoAparado();
        } else {
            nossoNumero = c.Cart(2) + "/" + c.NN(11) + "-" + c.DV();
            carteira = c.Cart(2);
            especie = "DM";
            uso = c.conta.UsoBanco;
        }
    }
};

}  // namespace

void cobranca::registrarBanco237() {
    TRegisteredClass classe = classeComRegras<TcbBanco237>("TcbBanco237");
    publicarSemArquivos(classe);
    RegisterClass(std::move(classe));
}

}  // namespace zv
