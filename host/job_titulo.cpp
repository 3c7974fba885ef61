// zorvafin-host titulo: the payable-title list window. With a key, the window first searches
// that title and opens it for a change.
//
// ZORVAFIN_DATA_SERVIDOR ("YYYY-MM-DD HH:MM:SS") fixes the server's clock for the run, so that
// the open, overdue and settled titles of a demo stay what they are.

#include <cstdlib>
#include <ostream>
#include <string>

#include "host/job.h"
#include "host/session.h"
#include "host/terminal_screen.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/ui/screen.h"

namespace zv::host {
namespace {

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
    if (!ctx.args.empty()) {
        std::int64_t chave = 0;
        if (!TryStrToInt64(ctx.args[0], chave) || chave <= 0)
            throw UsageError("chave de título inválida: " + ctx.args[0]);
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
