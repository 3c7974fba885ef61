// zorvafin-host boleto: a demonstration title's boleto written to PDF, previewed or printed by the
// library, whose bank classes are the only ones in the process. Its files go under --out, made
// when missing ("boleto-<título>.pdf", or the --pdf name when it is relative; a preview's PDF; a
// printed one in its spool folder), and the job says where each went.

#include <filesystem>
#include <ostream>
#include <string>

#include "host/job.h"
#include "host/session.h"
#include "include/zorvafin/boleto_demo.h"
#include "platform/rtl/output_file.h"

namespace zv::host {
namespace {

void runBoleto(JobContext& ctx) {
    TBoletoDemo pedido;
    pedido.Titulo = ctx.args.at(0);
    if (pedido.Titulo.starts_with("--"))
        throw UsageError("o título de demonstração vem antes das opções: " + pedido.Titulo);
    int saidas = 0;
    for (std::size_t i = 1; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--pdf" && i + 1 < ctx.args.size()) {
            pedido.Modo = TBoletoDemo::Saida::Pdf;
            pedido.Arquivo = ctx.args[++i];
        } else if (a == "--preview") {
            pedido.Modo = TBoletoDemo::Saida::Visualizar;
        } else if (a == "--print") {
            pedido.Modo = TBoletoDemo::Saida::Imprimir;
        } else {
            throw UsageError("opção inválida: " + a);
        }
        ++saidas;
    }
    if (saidas > 1) throw UsageError("use só uma de --pdf, --preview e --print");
    // Every file of the job goes under --out, made as the other jobs make it.
    makeOutputFolder(ctx.options.outputDir, "a pasta de saída");
    pedido.Pasta = ctx.options.outputDir;
    if (pedido.Modo == TBoletoDemo::Saida::Pdf) {
        const std::filesystem::path nome =
            pedido.Arquivo.empty() ? "boleto-" + pedido.Titulo + ".pdf" : pedido.Arquivo;
        pedido.Arquivo = nome.is_absolute()
                             ? nome.string()
                             : (std::filesystem::path(ctx.options.outputDir) / nome).string();
    }
    TBoletoDemo* ref = &pedido;
    ctx.session.job("ex_boleto_demo")(&ref, nullptr, nullptr);
    if (pedido.Modo != TBoletoDemo::Saida::Imprimir)
        ctx.out << "boleto: " << pedido.Arquivo << "\n";
    else if (pedido.Arquivo.empty())
        ctx.out << "boleto impresso: enviado à impressora\n";
    else
        ctx.out << "boleto impresso: " << pedido.Arquivo << "\n";
}

}  // namespace

ZV_HOST_JOB(
    boleto,
    {
        .usage = "boleto <título-demo> [--pdf ARQUIVO | --preview | --print] (PDF em --out)",
        .summary = "boleto de um título de demonstração (001, 021, 104, 237, 341, 341-pix, 399, "
                   "399-sr, 748) em PDF, visualizado ou impresso",
        .minArgs = 1,
        .maxArgs = 3,
        .run = runBoleto,
    });

}  // namespace zv::host
