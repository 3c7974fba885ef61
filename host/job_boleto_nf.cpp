// zorvafin-host boleto-nf <form> <primeiro-numero> <titulo>...: the host's dataset over the chosen
// receivable titles (keys bound), handed with an RDprint that goes to the print command or folder
// of the settings, else to a spool folder under --out.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "core/print_sink_config.h"
#include "host/job.h"
#include "host/session.h"
#include "include/zorvafin/host_dataset.h"
#include "include/zorvafin/rdprint.h"
#include "platform/db/query.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/format.h"

namespace zv::host {
namespace {

const std::map<std::string, std::string>& exportsPorFormulario() {
    static const std::map<std::string, std::string> m{
        {"ovestra", "ex_impressao_boleto_ovestra"},
        {"banco_do_brasil", "ex_imprime_boletos_nota_saida_banco_do_brasil"},
        {"bradesco", "ex_imprime_boletos_nota_saida_bradesco"},
        {"credinosp", "ex_imprime_boletos_nota_saida_credinosp"},
        {"real", "ex_imprime_boletos_nota_saida_real"},
    };
    return m;
}

std::int64_t numero(const std::string& texto, const char* oque) {
    std::int64_t n = 0;
    if (!TryStrToInt64(texto, n) || n < 0)
        throw UsageError(std::string(oque) + " inválido: " + texto);
    return n;
}

void runBoletoNf(JobContext& ctx) {
    const auto e = exportsPorFormulario().find(ctx.args[0]);
    if (e == exportsPorFormulario().end())
        throw UsageError("formulário desconhecido: " + ctx.args[0]);
    const std::int64_t primeiro = numero(ctx.args[1], "primeiro número");
    THostDataSet dados(kHostAlias);
    dados.SQL().Add(
        "SELECT :PRIMEIRO numero_primeiro_boleto, t.SEQUENCIAL_TITULO_RECEBER"
        " sequencial_titulo_receber, t.DATA_VENCIMENTO, t.DATA_EMISSAO, t.NUMERO_TITULO, t.VALOR,"
        " c.CIDADE, c.CEP, c.ENDERECO || ' ' || NVL(c.NUMERO, '') ENDERECO, c.BAIRRO,"
        " NVL(t.PERCENTUAL_MORA_DIA, 0) / 100 MORA,"
        " c.RAZAO_SOCIAL || ' - ' || NVL(c.CGC, '') NOME_CGC_CLIENTE,"
        " ROUND(t.VALOR * NVL(t.PERCENTUAL_MORA_DIA, 0) / 100, 2) MORA_DIARIA, e.CNPJ,"
        " t.CODIGO_CLIENTE || '/' || NVL(t.CODIGO_REPRESENTANTE, '') CODIGO_CLIENTE_REPRESENTANTE,"
        " NVL(t.DESCONTO, 0) VALOR_DESCONTO, t.DATA_DESCONTO,"
        " NVL(p.VALOR_MINIMO_BOLETO, 0) VALOR_MINIMO_BOLETO,"
        " NVL(p.TAXA_ADICIONAL_BOLETO, 0) TAXA_ADICIONAL, ec.OBSERVACAO observacao_especie,"
        " t.CODIGO_CLIENTE, t.CODIGO_REPRESENTANTE, c.RAZAO_SOCIAL, c.CGC CNPJ_CLIENTE, c.UF"
        " FROM ZORVA_FIN.TITULO_RECEBER t"
        " JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = t.CODIGO_CLIENTE"
        " LEFT JOIN ZORVA_FIS.EMPRESA e ON e.CODIGO_EMPRESA = t.CODIGO_EMPRESA"
        " LEFT JOIN ZORVA_FIN.PARAMETROS p ON p.CODIGO_EMPRESA = t.CODIGO_EMPRESA"
        " LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA ec"
        " ON ec.SEQUENCIAL_ESPECIE_COBRANCA = t.SEQUENCIAL_ESPECIE_COBRANCA");
    std::string chaves;
    for (std::size_t i = 2; i < ctx.args.size(); ++i)
        chaves += std::string(i > 2 ? ", " : "") + ":T" + std::to_string(i - 2);
    dados.SQL().Add(" WHERE t.SEQUENCIAL_TITULO_RECEBER IN (" + chaves + ")");
    dados.SQL().Add(" ORDER BY t.SEQUENCIAL_TITULO_RECEBER");
    dados.ParamByName("PRIMEIRO").SetAsLargeInt(primeiro);
    for (std::size_t i = 2; i < ctx.args.size(); ++i)
        dados.ParamByName("T" + std::to_string(i - 2)).SetAsLargeInt(numero(ctx.args[i], "título"));
    TRDprint rd;
    rd.Titulo = "Boleto";
    rd.OnSetup = [] { return true; };
    const std::string pasta = (std::filesystem::path(ctx.options.outputDir) / "spool").string();
    rd.setSink(SinkImpressaoConfigurado(pasta));
    THostDataSet* d = &dados;
    TRDprint* r = &rd;
    ctx.session.job(e->second)(&d, &r, nullptr);
    ctx.out << "boletos impressos\n";
}

}  // namespace

// The command's name has a hyphen, so its registration is written out as ZV_HOST_JOB would.
void zvRegisterHostJob_boleto_nf();
void zvRegisterHostJob_boleto_nf() {
    registerJob("boleto-nf",
                JobInfo{
                    .usage = "boleto-nf <ovestra|banco_do_brasil|bradesco|credinosp|real> "
                             "<primeiro-numero> <titulo>...",
                    .summary = "imprime os boletos das notas de saída no formulário do banco",
                    .minArgs = 3,
                    .run = runBoletoNf,
                });
}

}  // namespace zv::host
