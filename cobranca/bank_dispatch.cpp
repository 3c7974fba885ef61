/*
 * Registers the bank classes in the class registry, removes them again and calls them by bank
 * code. A flag and a name list, shared by the functions here, keep a completed registration from
 * running twice and tell removal what to take out. To format a boleto, the class is looked up by
 * its three-digit code, its published method is fetched and run on a fresh instance.
 */
#include "cobranca/bank_dispatch.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "cobranca/bank_classes.h"
#include "cobranca/boleto_routines.h"

namespace zv {

TcbBancoClasse::~TcbBancoClasse() = default;

namespace cobranca {

namespace {

// The names the bank classes took in the class registry, while they are registered: the registry
// outlives the library, the classes' code does not.
std::vector<std::string>& nomesRegistrados() {
    // Built on first use, so it is ready even while the library is still loading.
    static std::vector<std::string> nomes;
    return nomes;
}
bool& registrados() {
    static bool sim = false;
    return sim;
}

std::vector<std::string> novos(const std::vector<std::string>& antes) {
    std::vector<std::string> depois = RegisteredClassNames(), r;
    // set_difference needs both lists in the same ascending order; A, C before and A, B, C after
    // gives B.
    std::set_difference(depois.begin(), depois.end(), antes.begin(), antes.end(),
                        std::back_inserter(r));
    return r;
}

}  // namespace

std::string codigoClasseBanco(std::string_view codigoBanco) {
    // Filled on the left, so 33 becomes 033.
    return FormatarCampoBoleto(codigoBanco, 3, false, '0');
}

void registrarClassesBancos() {
    if (registrados()) return;
    const std::vector<std::string> antes = RegisteredClassNames();
    try {
        registrarBancos();
    } catch (...) {
        // Takes out just the names this attempt added; the flag is still false, so a later call
        // can try again.
        for (const std::string& nome : novos(antes)) UnregisterClass(nome);
        throw;
    }
    nomesRegistrados() = novos(antes);
    registrados() = true;
}

void retirarClassesBancos() {
    for (const std::string& nome : nomesRegistrados()) UnregisterClass(nome);
    nomesRegistrados().clear();
    // Lets a later look-up register the classes anew.
    registrados() = false;
}

const TRegisteredClass* classeBanco(std::string_view codigo3) {
    // A program without the library's load steps (a test) gets the classes at the first look-up.
    registrarClassesBancos();
    return GetClass("TcbBanco" + std::string(codigo3));
}

std::string mensagem(std::string_view modelo, std::string_view a, std::string_view b) {
    std::string r;
    int usados = 0;
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == '%' && i + 1 < modelo.size() && modelo[i + 1] == 's') {
            // The first %s takes a and any later one b, so "%s-%s" with 033 and 7 gives 033-7.
            // Inserted text is not searched for further marks.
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
    const TRegisteredClass* classe = classeBanco(codigoClasseBanco(titulo));
    // An unknown bank, or below a class without the method, gives false with the five texts
    // untouched.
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
