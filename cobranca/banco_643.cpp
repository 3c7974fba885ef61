/*
 * Puts bank 643 on the shared family-A digit and free field and prints the number with its digit
 * attached directly.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco643 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco Pine S/A"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return digitoFamiliaA(c);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        // DV is taken here and again in the printed number, so both places depend on the title
        // giving the same digit.
        return campoLivreFamiliaA(c, c.DV());
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + c.Ced(7);
        nossoNumero = c.Ag(4) + "/" + c.Cart(3) + "/" + c.NN(10) + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        // Replaces the caller's text even when the account's setting is empty.
        uso = c.conta.UsoBanco;
    }
};

}  // namespace

void cobranca::registrarBanco643() {
    TRegisteredClass classe = classeComRegras<TcbBanco643>("TcbBanco643");
    publicarArquivosIndisponiveis(classe, "643", "Banco Pine S/A");
    // The files are published on the class object before the registry takes it over by move.
    RegisterClass(std::move(classe));
}

}  // namespace zv
