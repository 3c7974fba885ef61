#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/utf8.h"

namespace zv {
namespace {

using namespace cobranca;

bool numeroCurto(const CamposTitulo& c) {
    return utf8::length(c.nn()) <= 7;
}

class TcbBanco033 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Santander"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(numeroCurto(c) ? c.NN(7) : c.NN(12));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        if (numeroCurto(c))
            return std::string("9") + c.Ced(7) + "00000" + c.NN(7) + c.DV() + "0" + c.Cart(3);
        return std::string("9") + c.Ced(7) + c.NN(12) + c.DV() + "0" + c.Cart(3);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + (utf8::length(c.ced()) > 7 ? c.Ced(9) : c.Ced(7));
        nossoNumero = (numeroCurto(c) ? c.NN(7) : c.NN(12)) + "-" + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco033() {
    TRegisteredClass classe = classeComRegras<TcbBanco033>("TcbBanco033");
    publicarArquivosIndisponiveis(classe, "033", "Santander");
    RegisterClass(std::move(classe));
}

}  // namespace zv
