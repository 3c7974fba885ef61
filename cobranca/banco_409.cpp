#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/format.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco409 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "UNIBANCO"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(c.NN(10));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        std::string n = c.NN(10);
        std::string d1 = DigitoModulo11(n);
        std::string d2 = DigitoModulo11("1" + n + d1);
        return "04" + FormatDateTime("yymmdd", titulo.DataVencimento) + c.Ag(4) + c.DAg(1) + n +
               d1 + d2;
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = brancos(c.ag(), 4, false) + "-" + c.DAg(1) + "/" + c.Ced(6) + "-" + c.DCed(1);
        std::string n = c.NN(10) + c.DV();
        nossoNumero = "1/" + n + "/" + DigitoModulo11("1" + n);
        carteira = brancos(c.cart(), 3, true);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco409() {
    TRegisteredClass classe = classeComRegras<TcbBanco409>("TcbBanco409");
    publicarArquivosIndisponiveis(classe, "409", "UNIBANCO");
    RegisterClass(std::move(classe));
}

}  // namespace zv
