/*
 * Puts bank 637 on the shared family-A digit and free field, with a printed number that repeats
 * agency and portfolio.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco637 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco Sofisa S.A."; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        // The same family rule serves banks 246, 594, 643 and 707, so a change to it reaches them
        // as well.
        return digitoFamiliaA(c);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return campoLivreFamiliaA(c, c.DV());
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + c.W() + c.dced();
        nossoNumero =
            c.Ag(4) + "/" + c.Cart(3) + "/" + zeros(trecho(c.nn(), 1, 10), 10) + "-" + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        // uso goes in with whatever the caller put there, unlike the four texts above, which are
        // overwritten.
        c.usoQuandoDefinido(uso, 7);
    }
};

}  // namespace

void cobranca::registrarBanco637() {
    TRegisteredClass classe = classeComRegras<TcbBanco637>("TcbBanco637");
    // Code and name are literals of their own here, apart from the class name and GetNomeBanco,
    // and have to be kept in step by hand.
    publicarArquivosIndisponiveis(classe, "637", "Banco Sofisa S.A.");
    RegisterClass(std::move(classe));
}

}  // namespace zv
