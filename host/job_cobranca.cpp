// zorvafin-host cobranca: the collection remittance of the demonstration titles, and the report
// of a collection return file.

#include <filesystem>
#include <ostream>
#include <string>

#include "host/job.h"
#include "host/session.h"
#include "include/zorvafin/cobranca_arquivos.h"
#include "platform/rtl/exceptions.h"

namespace zv::host {
namespace {

// Both operations fill one TCobrancaArquivo on the stack, hand it to a library job taken from the
// session, and read the outcome back from that same object. Resultado decides between printing and
// throwing. A remessa ends with the file's path and its title count, a retorno with the warnings
// and then the report lines. Wrong arguments raise UsageError before a job is called. A path that
// cannot be made absolute is printed as it was given, only normalized.
std::string caminhoAbsoluto(const std::string& arquivo) {
    std::error_code ec;
    const auto p = std::filesystem::absolute(arquivo, ec);
    return (ec ? std::filesystem::path(arquivo) : p).lexically_normal().string();
}

void runCobranca(JobContext& ctx) {
    const auto& a = ctx.args;
    TCobrancaArquivo arquivo;
    // The job takes the address of a pointer to the object, so the pointer needs a variable of its
    // own that lives through the call.
    TCobrancaArquivo* ref = &arquivo;
    if (a[0] == "remessa") {
        if (a.size() < 2 || a.size() > 4)
            throw UsageError("cobranca remessa precisa do arquivo (banco e leiaute opcionais)");
        arquivo.NomeArquivo = a[1];
        // The options are positional: with only a file the bank is 341 and Layout stays empty, and
        // a layout can be given only after a bank.
        arquivo.Banco = a.size() > 2 ? a[2] : "341";
        arquivo.Layout = a.size() > 3 ? a[3] : "";
        ctx.session.job("ex_cobranca_remessa_demo")(&ref, nullptr, nullptr);
        if (!arquivo.Resultado)
            throw Exception("o banco " + arquivo.Banco + " não gerou o arquivo de remessa");
        ctx.out << "arquivo de remessa de cobrança: " << caminhoAbsoluto(arquivo.NomeArquivo)
                << " (" << arquivo.Titulos << " títulos do banco " << arquivo.Banco << ")\n";
    } else if (a[0] == "retorno") {
        // The registration allows up to four arguments for the sake of remessa, so retorno checks
        // its own exact count, operation word included.
        if (a.size() != 2) throw UsageError("cobranca retorno precisa do arquivo");
        arquivo.NomeArquivo = a[1];
        ctx.session.job("ex_cobranca_retorno")(&ref, nullptr, nullptr);
        // Motivo, when the job filled it, becomes the error text; otherwise the message names the
        // file as typed.
        if (!arquivo.Resultado)
            throw Exception(!arquivo.Motivo.empty() ? arquivo.Motivo
                                                    : "o arquivo " + a[1] + " não foi lido");
        for (const std::string& aviso : arquivo.Avisos) ctx.out << "aviso: " << aviso << "\n";
        for (const std::string& linha : arquivo.Relatorio) ctx.out << linha << "\n";
    } else {
        throw UsageError("cobranca: use remessa ou retorno");
    }
}

}  // namespace

ZV_HOST_JOB(
    cobranca,
    {
        .usage = "cobranca remessa <arquivo> [341|653|104] [cnab400|cnab240] | cobranca retorno "
                 "<arquivo>",
        .summary = "gera a remessa de cobrança dos títulos de demonstração ou lê um retorno de "
                   "cobrança e mostra o relatório",
        .minArgs = 2,
        .maxArgs = 4,
        .run = runCobranca,
    });

}  // namespace zv::host
