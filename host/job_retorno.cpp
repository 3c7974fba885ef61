// zorvafin-host retorno: reads a bank's payment return file into the return window's work set.

#include <fstream>
#include <ostream>
#include <string>

#include "host/host_texts.h"
#include "host/job.h"
#include "host/return_form.h"
#include "host/session.h"
#include "platform/db/field.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/format.h"

namespace zv::host {
namespace {

// The records of a file the reader has proved: its lines that are not blank.
std::int64_t recordsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::int64_t records = 0;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line != "\r") ++records;
    return records;
}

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
    std::int64_t found = 0, rejected = 0;
    Currency documents, paid;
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
        ++found;
        if (rows.FieldByName("SITUACAO").AsString() == "REJEITADO") ++rejected;
        documents = documents + rows.FieldByName("VALOR_DOCUMENTO").AsCurrency();
        paid = paid + rows.FieldByName("VALOR_PAGAMENTO").AsCurrency();
    }
    ctx.out << "Label8: " << form.Label8->Caption << "\n";
    ctx.out << "ConfirmacaoAgendamento: " << form.ConfirmacaoAgendamento << "\n";
    ctx.out << "b_processa: " << (form.b_processa->Enabled ? "habilitado" : "desabilitado") << "\n";
    ctx.out << hostText("resumo", "resumo") << ":\n"
            << "  " << hostText("arquivo de retorno") << ": " << ctx.args[1] << "\n"
            << "  " << hostText("linhas lidas") << ": " << recordsOf(ctx.args[1]) << "\n"
            << "  " << hostText("itens encontrados") << ": " << found << "\n"
            << "  " << hostText("valor dos documentos") << ": " << FormatCurr("#,##0.00", documents)
            << "\n"
            << "  " << hostText("valor pago") << ": " << FormatCurr("#,##0.00", paid) << "\n"
            << "  " << hostText("itens rejeitados") << ": " << rejected << "\n";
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
