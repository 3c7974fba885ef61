#include "cobranca/bank_dispatch.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "cobranca/bank_classes.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/titulo.h"

namespace zv {

TcbBancoClasse::~TcbBancoClasse() = default;

namespace cobranca {

namespace {

// The bank classes, registered while the library loads and unregistered when it unloads: the
// class registry outlives the library, the classes' code does not. Constructed after the registry
// (its constructor is the registry's first use here), so destroyed before it.
struct RegistroBancos {
    std::vector<std::string> nomes;

    RegistroBancos() {
        const std::vector<std::string> antes = RegisteredClassNames();
        try {
            registrarBancos();
        } catch (...) {
            desfazer(antes);
            throw;
        }
        nomes = novos(antes);
    }
    ~RegistroBancos() {
        for (const std::string& nome : nomes) UnregisterClass(nome);
    }

    static std::vector<std::string> novos(const std::vector<std::string>& antes) {
        std::vector<std::string> depois = RegisteredClassNames(), r;
        std::set_difference(depois.begin(), depois.end(), antes.begin(), antes.end(),
                            std::back_inserter(r));
        return r;
    }
    static void desfazer(const std::vector<std::string>& antes) {
        for (const std::string& nome : novos(antes)) UnregisterClass(nome);
    }
};

// Runs while the library loads; classeBanco() also asks for it so that a program linking the
// static library without this object's other symbols still gets the classes.
bool registrar() {
    static const RegistroBancos registro;
    return true;
}

[[maybe_unused]] const bool registradoAoCarregar = registrar();

}  // namespace

std::string codigoClasseBanco(std::string_view codigoBanco) {
    return FormatarCampoBoleto(codigoBanco, 3, false, '0');
}

const TRegisteredClass* classeBanco(std::string_view codigo3) {
    registrar();
    return GetClass("TcbBanco" + std::string(codigo3));
}

std::string mensagem(std::string_view modelo, std::string_view a, std::string_view b) {
    std::string r;
    int usados = 0;
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == '%' && i + 1 < modelo.size() && modelo[i + 1] == 's') {
            r += usados++ == 0 ? a : b;
            ++i;
        } else {
            r += modelo[i];
        }
    }
    return r;
}

bool formatarBoleto(TcbTitulo& titulo, std::string& agenciaCodigoCedente, std::string& nossoNumero,
                    std::string& carteira, std::string& especieDocumento, std::string& usoBanco) {
    const TRegisteredClass* classe =
        classeBanco(codigoClasseBanco(titulo.Cedente.ContaBancaria.Banco.Codigo()));
    if (!classe) return false;
    const auto* op =
        classe->MethodAddress<void, TcbTitulo&, std::string&, std::string&, std::string&,
                              std::string&, std::string&>(opFormatarBoleto);
    if (!op) return false;
    auto instancia = classe->Create();
    (*op)(*instancia, titulo, agenciaCodigoCedente, nossoNumero, carteira, especieDocumento,
          usoBanco);
    return true;
}

}  // namespace cobranca
}  // namespace zv
