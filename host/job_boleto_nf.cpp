// zorvafin-host boleto-nf <form> <primeiro-numero> <titulo>...: the host's dataset over the chosen
// receivable titles (keys bound), handed with an RDprint that goes to the print command or folder
// of the settings, else to a spool folder under --out. A title that does not exist is an error.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "core/print_sink_config.h"
#include "host/chaves_impressao.h"
#include "host/job.h"
#include "host/session.h"
#include "include/zorvafin/host_dataset.h"
#include "include/zorvafin/rdprint.h"
#include "platform/db/query.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/format.h"

namespace zv::host {
namespace {

// Ties the form word typed by the user to the library export that prints it. A form added here
// also belongs in the usage text below, which lists the words by hand.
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

void runBoletoNf(JobContext& ctx) {
    // Looked up before the database is touched, so a mistyped form ends as a usage error.
    const auto e = exportsPorFormulario().find(ctx.args[0]);
    if (e == exportsPorFormulario().end())
        throw UsageError("formulário desconhecido: " + ctx.args[0]);
    // args[0] is the form, args[1] the first number and the titles start at args[2]; minArgs = 3
    // ensures that all of these are present.
    const std::int64_t primeiro = lerChaves(ctx.args, 1, "primeiro número").front();
    std::vector<std::int64_t> titulos = lerChaves(ctx.args, 2, "título");
    // The titles the dataset below holds: each must be there, or its boleto would be missing.
    exigirChaves(
        titulos,
        "SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER t JOIN ZORVA_FIN.CLIENTE c"
        " ON c.CODIGO_CLIENTE = t.CODIGO_CLIENTE WHERE t.SEQUENCIAL_TITULO_RECEBER = :CHAVE",
        "título não encontrado");
    // The customer join is inner, as in the check above, while company, parameters and collection
    // type are left joins, so a title lacking them still gives a row. NVL turns missing amounts
    // into 0. With VALOR 200 and PERCENTUAL_MORA_DIA 0.5, MORA is 0.005 and MORA_DIARIA 1.00.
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
    // Builds one placeholder per title: three titles give ":T0, :T1, :T2". The loop that binds the
    // values below must use the same names and indexes.
    std::string chaves;
    for (std::size_t i = 0; i < titulos.size(); ++i)
        chaves += std::string(i > 0 ? ", " : "") + ":T" + std::to_string(i);
    dados.SQL().Add(" WHERE t.SEQUENCIAL_TITULO_RECEBER IN (" + chaves + ")");
    // Rows come in ascending key order, whatever order the titles were typed in.
    dados.SQL().Add(" ORDER BY t.SEQUENCIAL_TITULO_RECEBER");
    // Selected as a plain column, so each row carries this same starting number.
    dados.ParamByName("PRIMEIRO").SetAsLargeInt(primeiro);
    for (std::size_t i = 0; i < titulos.size(); ++i)
        dados.ParamByName("T" + std::to_string(i)).SetAsLargeInt(titulos[i]);
    TRDprint rd;
    rd.Titulo = "Boleto";
    // Answers the setup event with true, without asking the user anything.
    rd.OnSetup = [] { return true; };
    const DestinoImpressao destino;
    auto sink = std::make_unique<TCountingSink>(SinkImpressaoConfigurado());
    // Taken before the move below: moving the unique_ptr leaves the sink at its address, so its
    // counts can still be read through this reference after the job.
    const TCountingSink& impressos = *sink;
    rd.setSink(std::move(sink));
    THostDataSet* d = &dados;
    TRDprint* r = &rd;
    // The export receives the addresses of the two pointers, not the objects themselves; dados and
    // rd are locals here and so outlive the call.
    ctx.session.job(e->second)(&d, &r, nullptr);
    // Reached only when the export returns normally; if it throws, neither the count nor the
    // destination is reported.
    relatarImpressos(ctx.out, impressos.pages(), "boletos impressos");
    destino.relatar(ctx.out, impressos.keptFiles());
}

}  // namespace

// The command's name has a hyphen, so its registration is written out as ZV_HOST_JOB would.
void zvRegisterHostJob_boleto_nf();
void zvRegisterHostJob_boleto_nf() {
    // maxArgs keeps its default, the largest size_t, so the list of titles has no practical limit;
    // usesLibrary stays true because the job calls an export.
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
