// zorvafin-host cheque: opens the cheque printing window. By default it is modal, after the check
// of the server's clock against the workstation's; with --sem-espera it is shown without waiting,
// given the rest of the script (the answers file's steps, or a test's) and then closed by the
// host. Where its jobs went is told when a spool folder keeps them. An error the window showed
// (a print run that failed part way, telling which cheques went out) ends the command with
// status 2 once the window has closed.

#include <ostream>
#include <string>

#include "host/chaves_impressao.h"
#include "host/job.h"
#include "host/session.h"
#include "host/terminal_screen.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"
#include "platform/ui/screen.h"

namespace zv::host {
namespace {

constexpr const char* kJanela = "F_Impressao_Cheque_Pelvarin";

TCustomForm* janelaAberta() {
    for (TCustomForm* form : Forms())
        if (form->Name() == kJanela) return form;
    return nullptr;
}

// Keeps the first error the windows show (through the library's error window) while it lives.
class ErrosMostrados {
  public:
    ErrosMostrados() : anterior_(Application->OnException) {
        Application->OnException = [this](TObject* sender, Exception& e) {
            if (primeiro_.empty()) primeiro_ = e.Message();
            if (anterior_) {
                anterior_(sender, e);
            } else {
                Application->ShowException(e);
            }
        };
    }
    ~ErrosMostrados() { Application->OnException = anterior_; }
    ErrosMostrados(const ErrosMostrados&) = delete;
    ErrosMostrados& operator=(const ErrosMostrados&) = delete;

    // Status 2 when the window showed an error, saying which.
    void exigeNenhum() const {
        if (!primeiro_.empty())
            throw Exception("a janela de cheques fechou depois de um erro: " + primeiro_);
    }

  private:
    TExceptionEvent anterior_;
    std::string primeiro_;
};

void runCheque(JobContext& ctx) {
    bool semEspera = false;
    for (const std::string& a : ctx.args) {
        if (a != "--sem-espera") throw UsageError("opção desconhecida: " + a);
        semEspera = true;
    }
    const DestinoImpressao destino;
    const ErrosMostrados erros;
    JobExport job = ctx.session.job("ex_impressao_cheque_pelvarin");
    // The flag: any non-null pointer asks for the modal window.
    static int modal = 1;
    job(nullptr, semEspera ? nullptr : &modal, nullptr);
    if (!semEspera) {
        destino.relatar(ctx.out);
        erros.exigeNenhum();
        return;
    }
    TCustomForm* janela = janelaAberta();
    if (!janela) return;
    // The window stays with the user: the answers file's or a test's steps are played on it.
    const std::string titulo = janela->Caption;
    // However the steps end, the window is closed (a step may have closed and freed it already).
    auto fecha = [] {
        if (TCustomForm* aberta = janelaAberta()) aberta->Release();
        Application->ProcessMessages();
    };
    try {
        if (auto* terminal = dynamic_cast<TerminalScreen*>(&Screen::Current()))
            terminal->RunSteps(*janela);
        else if (auto* script = dynamic_cast<HeadlessScreen*>(&Screen::Current()))
            script->RunSteps(*janela);
    } catch (...) {
        fecha();
        throw;
    }
    ctx.out << "janela fechada: " << titulo << "\n";
    fecha();
    destino.relatar(ctx.out);
    erros.exigeNenhum();
}

}  // namespace

ZV_HOST_JOB(
    cheque,
    {
        .usage = "cheque [--sem-espera]",
        .summary = "abre a janela de impressão de cheques (modal, com a conferência do relógio)",
        .maxArgs = 1,
        .run = runCheque,
    });

}  // namespace zv::host
