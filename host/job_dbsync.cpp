// zorvafin-host dbsync: hands the connection to the library and checks what it adopted (the
// session's parameters, user, company and language), then releases it and checks what it freed.

#include <ostream>
#include <string>
#include <vector>

#include "core/u_zorva_db.h"
#include "host/job.h"
#include "host/session.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/translation.h"

namespace zv::host {
namespace {

// The job compares what the library holds with the host's options and session, printing each value
// as it goes. Mismatches collect in one vector and are thrown together at the end, so one run
// shows them all. The order matters: connection, user, company, language and windows are read
// first, and only then does libExit release the library, after which the same lookups show what is
// left. Windows count as the library's when Application owns them; forms with another owner are
// left out.
std::vector<std::string> applicationForms() {
    std::vector<std::string> names;
    for (TCustomForm* form : Forms()) {
        if (form->Owner() == Application) names.push_back(form->Name());
    }
    return names;
}

// The data module's dispatcher: the library's, whatever other dispatchers live in the process.
TsiLangDispatcher* libraryDispatcher() {
    // The search goes by name from Application to the module and then to the component inside it.
    // A missing module, a missing component and one of another type all give nullptr.
    TComponent* module = Application->FindComponent("DataModule_Library");
    return module ? dynamic_cast<TsiLangDispatcher*>(module->FindComponent("siLangDispatcher_Main"))
                  : nullptr;
}

// An empty list reads "nenhum", so a report line never ends in nothing.
std::string listed(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : ", ") + w;
    return s.empty() ? "nenhum" : s;
}

// Records the failure and returns, so the checks after it still run. The text describes what went
// wrong, not what was expected.
void check(bool ok, const std::string& what, std::vector<std::string>& failures) {
    if (!ok) failures.push_back(what);
}

void checkAdoption(JobContext& ctx) {
    std::vector<std::string> failures;

    TDatabase* lib = TDatabase::find("Data_Base");
    check(lib != nullptr, "a biblioteca não tem a conexão Data_Base", failures);
    if (lib != nullptr) {
        // Being connected is not enough: the handle must also be marked as adopted and be the very
        // one the session holds, which rules out a second connection of the library's own.
        bool adopted =
            lib->Connected() && lib->handleAdopted() && lib->Handle() == ctx.session.handle();
        ctx.out << "Data_Base: " << (adopted ? "conexão do host adotada" : "NÃO adotada") << "\n";
        check(adopted, "Data_Base não adotou a conexão do host", failures);
        // Names only: the values may hold a login.
        std::vector<std::string> names;
        for (int i = 0; i < lib->Params().Count(); ++i) names.push_back(lib->Params().Names(i));
        ctx.out << "parâmetros da sessão: " << listed(names) << "\n";
        // Parameter values are text, so the language number is turned into text first: language 2
        // must be stored as "2".
        check(lib->Params().Values("LANGUAGE") == std::to_string(ctx.options.language),
              "o parâmetro LANGUAGE não veio do host", failures);
    }

    // What the library sees of this session, through its own connection and dispatcher.
    if (lib != nullptr && lib->Connected()) {
        // Skipped when Data_Base is missing or not connected; either case has already been
        // recorded as a failure above.
        const std::string user = UsuarioAtual();
        ctx.out << "usuário: " << user << "\n";
        check(user == UpperCase(ctx.options.user), "o usuário não é o do host", failures);
        const int company = EmpresaAtual().AsInteger();
        ctx.out << "empresa: " << company << "\n";
        check(company == ctx.options.company, "a empresa não é a do host", failures);
    }
    if (TsiLangDispatcher* lang = libraryDispatcher()) {
        int n = lang->ActiveLanguage();
        // Languages count from 1 and LangNames from 0, so language 1 is read at index 0.
        ctx.out << "idioma: " << n << " (" << lang->LangNames.at(static_cast<std::size_t>(n - 1))
                << ")\n";
        check(n == ctx.options.language, "o idioma não é o do host", failures);
    } else {
        check(false, "a biblioteca não tem o despachante de idiomas", failures);
    }

    TQuery rows(kHostAlias);
    // In LIKE only the percent sign is a wildcard here; the asterisks are literal, so this counts
    // names that begin with *BDE*.
    rows.SQL().Add("select count(*) n from zorva.zorva_session where name like '*BDE*%'");
    rows.Open();
    int left = rows.FieldByName("n").AsInteger();
    rows.Close();
    ctx.out << "linhas *BDE* restantes: " << left << "\n";
    check(left == 0, "as linhas *BDE* não foram apagadas", failures);

    ctx.out << "janelas da biblioteca: " << listed(applicationForms()) << "\n";

    // Nothing may use `lib` after this call, because the object it points to is expected to be
    // gone. That is why Data_Base is looked up again by name below.
    ctx.session.libExit();
    ctx.out << "LibExit: Data_Base " << (TDatabase::find("Data_Base") ? "ainda existe" : "liberada")
            << "; janelas restantes: " << listed(applicationForms()) << "\n";
    check(TDatabase::find("Data_Base") == nullptr, "LibExit não liberou o módulo de dados",
          failures);

    // Thrown only after the whole report is out, so the printed values are there to explain the
    // failures.
    if (!failures.empty()) throw Exception("verificação falhou: " + listed(failures));
    ctx.out << "dbsync: ok\n";
}

}  // namespace

ZV_HOST_JOB(
    dbsync,
    {
        .usage = "dbsync",
        .summary = "entrega a conexão à biblioteca (DBSync), confere o que ela adotou e a libera",
        .maxArgs = 0,
        .run = checkAdoption,
        .demoRank = 0,
    });

}  // namespace zv::host
