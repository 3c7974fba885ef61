// zorvafin-host retorno: reads a bank's payment return file into the return window's work set.

#include <ostream>
#include <string>

#include "host/job.h"
#include "host/return_form.h"
#include "host/session.h"
#include "platform/db/field.h"

namespace zv::host {
namespace {

void runRetorno(JobContext& ctx) {
    if (ctx.args.size() != 2) throw UsageError("retorno precisa do leiaute e do arquivo");
    const std::string& layout = ctx.args[0];
    for (char c : layout)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            throw UsageError("leiaute inválido: " + layout);
    JobExport job = ctx.session.job("ex_processar_retorno_" + layout);

    TF_Processar_Retorno form(nullptr, kHostAlias);
    prepareHostReturnForm(form, ctx.args[1]);
    TF_Processar_Retorno* formRef = &form;
    job(&formRef, nullptr, nullptr);

    TQuery& rows = *form.Q_Retorno;
    std::string head;
    for (const char* c : kReturnColumns) head += std::string(head.empty() ? "" : "|") + c;
    ctx.out << head << "\n";
    for (rows.First(); !rows.Eof(); rows.Next()) {
        std::string line;
        bool first = true;
        for (const char* c : kReturnColumns) {
            if (!first) line += "|";
            first = false;
            line += rows.FieldByName(c).AsString();
        }
        ctx.out << line << "\n";
    }
    ctx.out << "Label8: " << form.Label8->Caption << "\n";
    ctx.out << "ConfirmacaoAgendamento: " << form.ConfirmacaoAgendamento << "\n";
    ctx.out << "b_processa: " << (form.b_processa->Enabled ? "habilitado" : "desabilitado") << "\n";
}

}  // namespace

ZV_HOST_JOB(
    retorno,
    {
        .usage = "retorno <leiaute> <arquivo>   (leiaute: cnab240, brasil, bradescocnab240, itau, "
                 "santander, hsbc, real, bradesco, unibanco, safra)",
        .summary = "lê um arquivo retorno de pagamento eletrônico e mostra as linhas para baixa",
        .minArgs = 2,
        .maxArgs = 2,
        .run = runRetorno,
    });

}  // namespace zv::host
