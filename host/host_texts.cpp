#include "host/host_texts.h"

#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/translation.h"

namespace zv::host {

namespace {

constexpr const char* kForm = "zorvafin-host";

struct Texts {
    const char* id;
    const char* es;
    const char* en;
};

// Spanish and English for the host's texts; Portuguese is the text at the call.
constexpr Texts kTexts[] = {
    {"cancelado", "cancelado", "cancelled"},
    {"soap_interfaces", "interfaz | operaciones | métodos | parámetros | espacio de nombres",
     "interface | operations | methods | parameters | namespace"},
    {"soap_credenciais_url", "no usar con credenciales: van en la URL",
     "not for use with credentials: they go in the URL"},
    {"soap_tipos", "clases | enumeraciones | arrays | tipos de texto | nombres de ítem",
     "classes | enumerations | arrays | text types | item names"},
    {"soap_sem_host", "no registrado; falta la configuración", "not registered; missing setting"},
    {"erro", "error", "error"},
    {"inconsistencias", "detenido por inconsistencias; no se grabó ningún archivo",
     "stopped by inconsistencies; no file was written"},
    {"arquivo", "archivo de remesa", "remittance file"},
    {"resumo", "resumen", "summary"},
    {"lotes", "lotes", "lots"},
    {"itens", "ítems", "items"},
    {"valor", "importe total", "total amount"},
    {"registros", "registros", "records"},
    {"nao_enviado",
     "el archivo no pasó la verificación; no se grabó ningún archivo y el pago no fue enviado",
     "the file failed its check; no file was written and the payment was not sent"},
    {"bloqueado",
     "la base de datos está bloqueada por otro programa: espere que termine (o ciérrelo) y "
     "ejecute de nuevo",
     "the database is locked by another program: wait for it to finish (or close it) and run "
     "again"},
    {"nao_banco",
     "el archivo no es una base de datos de zorvafin: revise --db o cree una con: zorvafin-host "
     "init",
     "the file is not a zorvafin database: check --db or create one with: zorvafin-host init"},
    {"erro_banco",
     "error en la base de datos: revise los datos y ejecute de nuevo, o llame al soporte con "
     "este mensaje",
     "database error: check the data and run again, or call support with this message"},
    {"inconsistencias_titulo", "inconsistencias del pago", "inconsistencies of payment"},
    {"titulo", "título", "title"},
    {"fornecedor", "proveedor", "supplier"},
    {"lotes_cabecalho", "número | fecha | banco | diseño | ítems | total | estado",
     "number | date | bank | layout | items | total | state"},
    {"nenhum_lote", "ningún lote de pago electrónico", "no electronic payment batch"},
    {"aviso_resposta", "aviso: el pago fue enviado, pero una respuesta no sirvió al último diálogo",
     "warning: the payment was sent, but an answer did not fit the last dialog"},
};

TsiLangDispatcher& dispatcher() {
    static TsiLangDispatcher* d = [] {
        auto* made = new TsiLangDispatcher(nullptr);  // lives for the process, as the host does
        for (const Texts& t : kTexts) made->AddMessage(kForm, t.id, {"", t.es, t.en});
        return made;
    }();
    return *d;
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

}  // namespace

void setHostLanguage(int language) {
    dispatcher().SetActiveLanguage(language);
}

std::string hostText(const std::string& id, const std::string& portuguese) {
    std::string t = dispatcher().Message(kForm, id, portuguese);
    return t.empty() ? portuguese : t;
}

std::string userMessage(const std::exception& e) {
    const auto* ex = dynamic_cast<const Exception*>(&e);
    const std::string technical = ex ? ex->Message() : std::string(e.what());
    if (!dynamic_cast<const EDatabaseError*>(&e)) return technical;  // already the user's words
    if (contains(technical, "database is locked") || contains(technical, "database is busy"))
        return hostText("bloqueado",
                        "o banco de dados está bloqueado por outro programa: espere ele terminar "
                        "(ou feche-o) e rode de novo") +
               " (" + technical + ")";
    if (contains(technical, "file is not a database"))
        return hostText("nao_banco",
                        "o arquivo não é um banco de dados do zorvafin: confira --db ou crie um "
                        "com: zorvafin-host init") +
               " (" + technical + ")";
    return hostText("erro_banco",
                    "erro no banco de dados: confira os dados e rode de novo, ou chame o "
                    "suporte com esta mensagem") +
           ": " + technical;
}

}  // namespace zv::host
