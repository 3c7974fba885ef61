// zorvafin-host remessa: writes a bank's electronic-payment remittance file for one batch.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "host/job.h"
#include "host/session.h"
#include "include/zorvafin/enviar_pagamento_banco.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "host/remittance_queries.h"

namespace zv::host {
namespace {

void runRemessa(JobContext& ctx) {
    if (ctx.args.size() != 2) throw UsageError("remessa precisa do leiaute e do pagamento");
    const std::string& layout = ctx.args[0];
    for (char c : layout)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            throw UsageError("leiaute inválido: " + layout);
    std::int64_t sequencial = 0;
    try {
        sequencial = StrToInt(ctx.args[1]);
    } catch (const Exception&) {
        throw UsageError("número de pagamento inválido: " + ctx.args[1]);
    }
    JobExport job = ctx.session.job("ex_gera_pagamento_eletronico_" + layout);

    // The log is one shared list: the host empties it before each run.
    TQuery clear(kHostAlias);
    clear.SQL().Add("DELETE ZORVA_FIN.LOG_REMESSA_PAGFOR");
    clear.ExecSQL();

    TF_Enviar_Pagamento_Banco form(nullptr, kHostAlias);
    TF_Enviar_Pagamento_Banco_Senha senha(nullptr, kHostAlias);
    prepareHostRemittanceForm(form, sequencial);
    const std::string directory =
        form.Q_Parametro->IsEmpty() ? std::string()
                                    : form.Q_Parametro->FieldByName("DIRETORIO_ARQUIVO_REMESSA").AsString();

    TF_Enviar_Pagamento_Banco* formRef = &form;
    job(&formRef, &senha, nullptr);

    TQuery sent(kHostAlias);
    sent.SQL().Add("SELECT SITUACAO, NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO");
    sent.SQL().Add(" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento");
    sent.ParamByName("sequencial_pagamento").SetAsLargeInt(sequencial);
    sent.Open();
    if (sent.FieldByName("SITUACAO").AsString() != "E")
        throw Exception("o arquivo não passou na conferência; o pagamento não foi enviado");
    const std::string name = sent.FieldByName("NOME_ARQUIVO").AsString();
    // Santander's file is a ".TXT"; every other layout writes a ".REM".
    const char* extension = layout == "santander" ? ".TXT" : ".REM";
    std::filesystem::path file = std::filesystem::path(directory) / (name + extension);
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    ctx.out << "arquivo de remessa: " << (ec ? file : absolute).lexically_normal().string() << "\n";
}

}  // namespace

ZV_HOST_JOB(remessa, {
    .usage = "remessa <leiaute> <pagamento>   (leiaute: bradescocnab240, itau, brasil, real, santander, cnab240, bradesco, bradesco_v2, safra, citibank, hsbc, unibanco)",
    .summary = "gera o arquivo de remessa de pagamento eletrônico de um lote aprovado",
    .run = runRemessa,
    .demoRank = 10,
    .demoArgs = {"bradescocnab240", "501"},
});

}  // namespace zv::host
