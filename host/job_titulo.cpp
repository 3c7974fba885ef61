// zorvafin-host titulo: the payable-title list window. With a key, the window first searches
// that title and opens it for a change.
//
// ZORVAFIN_DATA_SERVIDOR ("YYYY-MM-DD HH:MM:SS") fixes the server's clock for the run, so that
// the open, overdue and settled titles of a demo stay what they are.

#include <cstdlib>
#include <ostream>
#include <string>

#include "core/data_module.h"
#include "host/job.h"
#include "host/session.h"
#include "host/terminal_screen.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/screen.h"

namespace zv::host {
namespace {

// The embedded server knows the application role by the installation's password, as the
// production server does, so that a window's own login (the attachments') may enable it.
void registraPapel() {
    // Read through the settings' own door: a file another user owns or can change is refused.
    const std::string senha = settingValue("database", "role_password");
    if (!senha.empty()) registerServerRole("ZORVA_USER", senha);
}

void runTitulo(JobContext& ctx) {
    if (const char* data = std::getenv("ZORVAFIN_DATA_SERVIDOR"); data && *data) {
        TDateTime fixa;
        if (!parseIsoDateTime(data, fixa))
            throw UsageError(std::string("ZORVAFIN_DATA_SERVIDOR inválida: ") + data);
        setServerClock([fixa] { return fixa; });
    }
    struct Relogio {
        ~Relogio() { setServerClock({}); }
    } relogio;
    registraPapel();
    if (!ctx.args.empty()) {
        std::int64_t chave = 0;
        if (!TryStrToInt64(ctx.args[0], chave) || chave <= 0)
            throw UsageError("chave de título inválida: " + ctx.args[0]);
        TQuery titulo(kHostAlias);
        titulo.SQL().Add("SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR");
        titulo.SQL().Add(" WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar");
        titulo.ParamByName("sequencial_titulo_pagar").SetAsLargeInt(chave);
        titulo.Open();
        if (titulo.IsEmpty()) throw Exception("não há título a pagar de chave " + ctx.args[0]);
        auto* screen = dynamic_cast<TerminalScreen*>(&Screen::Current());
        if (!screen) throw Exception("a janela não tem tela para os passos da chave");
        // Settled and overdue titles are found by their key too.
        screen->prependSteps({"marca CheckBox2", "marca CheckBox3",
                              "escolhe ComboBox1: Sequencial_Titulo_Pagar",
                              "escolhe ComboBox2: =", "digita Word_Search: " + ctx.args[0],
                              "clica B_Pesquisa", "clica B_Altera"});
    }
    JobExport job = ctx.session.job("ex_titulo_pagar");
    job(nullptr, nullptr, nullptr);
}

}  // namespace

ZV_HOST_JOB(
    titulo,
    {
        .usage = "titulo [<chave>]",
        .summary = "abre a lista de títulos a pagar; com a chave, abre esse título para alteração",
        .maxArgs = 1,
        .run = runTitulo,
    });

}  // namespace zv::host
