/*
 * Puts bank 594 on the shared family-A digit and free field and adds its own printed layout and
 * class registration.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco594 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "ASA SCD."; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return digitoFamiliaA(c);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        // The digit is handed to the rule from outside; FormatarBoleto prints the result of the
        // same DV call.
        return campoLivreFamiliaA(c, c.DV());
    }

    // Agency, number, portfolio and kind are replaced outright; the caller's bank-use text is
    // instead passed into usoQuandoDefinido.
    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + c.W() + "-" + c.dced();
        nossoNumero = zeros(trecho(c.nn(), 1, 11), 11) + "-" + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        c.usoQuandoDefinido(uso, 7);
    }
};

}  // namespace

void cobranca::registrarBanco594() {
    TRegisteredClass classe = classeComRegras<TcbBanco594>("TcbBanco594");
    publicarArquivosIndisponiveis(classe, "594", "ASA SCD.");
    // classe is moved from here, so anything to publish has to be published before.
    RegisterClass(std::move(classe));
}

}  // namespace zv
