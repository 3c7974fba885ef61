// zorvafin-host duplicata graulmon|fernolda <chave>...: the keys go to ZORVA.CLAUSULA_IN (key 0
// invoices for Graulmon, key 2 titles for Fernolda) and the host's duplicata window, with its base
// and alternative statements, is handed to the printer. A key that names no invoice or title is an
// error; a run that prints nothing ends as cancelled.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "core/print_sink_config.h"
#include "host/chaves_impressao.h"
#include "host/job.h"
#include "host/session.h"
#include "include/zorvafin/duplicata_forms.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/format.h"

namespace zv::host {
namespace {

// The duplicatas of the chosen invoices still to print.
constexpr const char* kBaseGraulmon =
    "select nf.data_emissao, nf.nota_saida, t.valor, t.numero_titulo, t.data_vencimento,"
    " c.razao_social, c.endereco, c.cidade descricao, c.uf, c.cep, c.cgc, c.inscricao_estadual,"
    " t.sequencial_titulo_receber"
    " from zorva_mat.nota_saida nf, zorva_fin.relacionamento_titulo_receber rel,"
    " zorva_fin.titulo_receber t, zorva_fin.cliente c"
    " where rel.sequencial_nota_saida = nf.sequencial_nota_saida"
    " and t.sequencial_titulo_receber = rel.sequencial_titulo_receber"
    " and c.codigo_cliente = t.codigo_cliente and t.situacao_duplicata = 'G' ";
// The titles of the invoices' orders, for a shipment list whose invoices carry none themselves:
// only titles that name no invoice of their own, so that another invoice's duplicatas are never
// printed under this one's number.
constexpr const char* kAlternativaGraulmon =
    "select nf.data_emissao, nf.nota_saida, t.valor, t.numero_titulo, t.data_vencimento,"
    " c.razao_social, c.endereco, c.cidade descricao, c.uf, c.cep, c.cgc, c.inscricao_estadual,"
    " t.sequencial_titulo_receber"
    " from zorva_mat.nota_saida nf, zorva_fin.relacionamento_titulo_receber rel,"
    " zorva_fin.titulo_receber t, zorva_fin.cliente c"
    " where rel.sequencial_pedido = nf.sequencial_pedido"
    " and (rel.sequencial_nota_saida is null"
    " or rel.sequencial_nota_saida = nf.sequencial_nota_saida)"
    " and t.sequencial_titulo_receber = rel.sequencial_titulo_receber"
    " and c.codigo_cliente = t.codigo_cliente and t.situacao_duplicata = 'G' ";

void guardaChaves(int chave, const std::vector<std::int64_t>& numeros) {
    TQuery del(kHostAlias);
    del.SQL().Add("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE");
    del.ParamByName("CHAVE").SetAsInteger(chave);
    del.ExecSQL();
    TQuery ins(kHostAlias);
    ins.SQL().Add("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, :NUMERO)");
    for (std::int64_t n : numeros) {
        ins.ParamByName("CHAVE").SetAsInteger(chave);
        ins.ParamByName("NUMERO").SetAsLargeInt(n);
        ins.ExecSQL();
    }
}

// The duplicatas still to print; each printed one leaves the count.
long duplicatasAImprimir() {
    TQuery q(kHostAlias);
    q.SQL().Add("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER WHERE SITUACAO_DUPLICATA = 'G'");
    q.Open();
    return static_cast<long>(q.Fields(0).AsLargeInt());
}

void runDuplicata(JobContext& ctx) {
    const std::string& layout = ctx.args[0];
    if (layout != "graulmon" && layout != "fernolda")
        throw UsageError("leiaute desconhecido: " + layout);
    // Without a printer in the settings the jobs are kept under --out, as every printer's are.
    const std::vector<std::int64_t> chaves = lerChaves(ctx.args, 1, "chave");
    if (layout == "graulmon") {
        exigirChaves(chaves,
                     "SELECT 1 FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :CHAVE",
                     "nota de saída não encontrada");
        guardaChaves(0, chaves);
        TF_Duplicata_Graulmon form(nullptr, kHostAlias);
        form.SQLBase = kBaseGraulmon;
        form.Q_Alternativa->SQL().Add(kAlternativaGraulmon);
        form.Q_Romaneio->SQL().Add(
            "SELECT NVL(MAX(SEQUENCIAL_ROMANEIO), 0) SEQUENCIAL_ROMANEIO FROM ZORVA_MAT.NOTA_SAIDA"
            " WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = "
            "0)");
        form.Q_Romaneio->Open();
        form.Q_Quantidade->SQL().Add(
            "SELECT COUNT(*) QUANTIDADE FROM ZORVA_MAT.NOTA_SAIDA"
            " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
        // The library prints only duplicatas still to print and marks each one it printed.
        const long antes = duplicatasAImprimir();
        const DestinoImpressao destino;
        TF_Duplicata_Graulmon* f = &form;
        ctx.session.job("ex_impressao_duplicata_graulmon")(&f, nullptr, nullptr);
        relatarImpressos(ctx.out, antes - duplicatasAImprimir(), "duplicatas enviadas à impressão");
        destino.relatar(ctx.out);
        return;
    }
    exigirChaves(chaves,
                 "SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                 "título não encontrado");
    guardaChaves(2, chaves);
    TF_Duplicata_Fernolda form(nullptr, kHostAlias);
    // The window's printer: a wide page for the compressed items, to the print command or folder
    // of the settings, else spooled under --out.
    form.RDprint1->TamanhoQteColunas = 136;
    form.RDprint1->TamanhoQteLinhas = 36;
    form.RDprint1->Titulo = "Duplicata";
    const DestinoImpressao destino;
    auto sink = std::make_unique<TCountingSink>(SinkImpressaoConfigurado());
    const TCountingSink& impressos = *sink;
    form.RDprint1->setSink(std::move(sink));
    TF_Duplicata_Fernolda* f = &form;
    ctx.session.job("ex_impressao_duplicata_fernolda")(&f, nullptr, nullptr);
    relatarImpressos(ctx.out, impressos.jobs(), "duplicatas impressas");
    destino.relatar(ctx.out, impressos.keptFiles());
}

}  // namespace

ZV_HOST_JOB(duplicata,
            {
                .usage = "duplicata graulmon|fernolda <chave>...",
                .summary = "imprime as duplicatas das notas (graulmon) ou dos títulos (fernolda)",
                .minArgs = 2,
                .run = runDuplicata,
            });

}  // namespace zv::host
