// The installment run against the database: reads the source title, computes every number,
// date, value and apportionment row first, then writes them in one transaction.

#include <memory>
#include <set>

#include "core/u_zorva_db.h"
#include "payables/parcelas.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"

namespace zv {

namespace {

// Columns the installment takes unchanged from its title.
const char* const kColunasCopiadas =
    "CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, "
    "DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, "
    "CODIGO_INDICE, NUMERO_TITULO_BANCO, CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, "
    "SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA, ID_CONTRATO, VALOR_JUROS, OBSERVACAO, "
    "MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR, DIGITO_AGENCIA_FORNECEDOR, "
    "CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR, "
    "TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, "
    "DIGITO_CODIGO_BARRA, NOSSO_NUMERO";

// Separates a missing value from a zero one: an invoice without a total must not be taken for an
// invoice worth nothing.
bool nulo(const Variant& v) {
    return VarIsNull(v) || VarIsEmpty(v);
}

Currency moeda(const Variant& v) {
    return nulo(v) ? Currency() : v.AsCurrency();
}

// One apportionment row of the source title. The codes stay Variants so that a null is written
// back as null; only the value is converted, because it has to be scaled for each installment.
struct LinhaRateio {
    Variant objeto, empenho, origem, historico;
    Currency valor;
};

// Leaves month ends to Oracle's ADD_MONTHS, which gives the last day of February for 31/01 plus
// one month. The date travels as day/month/year text, so StrToDate must read the same order. It
// costs one query per installment, and only in DiaFixo mode.
TDateTime somaMeses(TDateTime data, int meses) {
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(
        AbreConsulta(q,
                     "select TO_CHAR(ADD_MONTHS(:data,:parcela),'DD/MM/YYYY') data_vendimento \n"
                     "  from dual",
                     {{"data", Variant(data)}, {"parcela", Variant(meses)}}));
    return StrToDate(q->Fields(0).AsString());
}

// One installment with everything computed, ready to be written. Its rateio runs parallel to the
// source rows: entry k is this installment's share of row k.
struct Parcela {
    std::string numero;
    TDateTime vencimento;
    Currency valor;
    std::vector<Currency> rateio;
};

}  // namespace

// Runs in two phases. Reading the title, its invoice and its apportionment, and all the
// arithmetic, come first, so a refusal there needs no rollback. The duplicate check and the
// inserts then share one transaction, and a failure in it undoes the whole run.
std::vector<std::int64_t> GeraParcelas(const PedidoParcelas& p) {
    if (p.quantidade < 1) throw EParcelaRecusada("Digite a quantidade de parcelas !");
    if (p.previsao && p.empresaLocal == 0)
        throw EParcelaRecusada("É necessário informar a Empresa Local!  ");
    // A zero date stands for "not filled in".
    if (p.previsao && p.emissao.toDouble() == 0)
        throw EParcelaRecusada("É necessário informar data de Emissão!  ");

    TQuery* t = nullptr;
    std::unique_ptr<TQuery> donoT(
        AbreConsulta(t,
                     "SELECT VALOR, NUMERO_TITULO, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, "
                     "CODIGO_FORNECEDOR, SEQUENCIAL_NOTA_ENTRADA, ORIGEM\n"
                     "  FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQ",
                     {{"SEQ", Variant(p.titulo)}}));
    if (t->IsEmpty())
        throw EParcelaRecusada("Título " + std::to_string(p.titulo) + " não encontrado.");
    const Currency valor = moeda(t->FieldByName("VALOR").Value());
    const Variant empresa = t->FieldByName("CODIGO_EMPRESA").Value();
    const Variant especie = t->FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value();
    const Variant fornecedor = t->FieldByName("CODIGO_FORNECEDOR").Value();
    const Variant nota = t->FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
    // A forecast overrides the title's own origin with "P", which also switches off the invoice
    // limit below. A title whose origin is already "P" skips that limit too, even in a run that is
    // no forecast.
    const std::string origem = p.previsao ? "P" : t->FieldByName("ORIGEM").AsString();

    // Values: an invoice title's last installment takes what the invoice still leaves.
    bool daNota = false;
    Currency totalNota, somaNota;
    if (origem != "P" && !nulo(nota)) {
        TQuery* n = nullptr;
        std::unique_ptr<TQuery> donoN(AbreConsulta(
            n,
            "SELECT N.VALOR_TOTAL, (SELECT NVL(SUM(T.VALOR), 0) FROM ZORVA_FIN.TITULO_PAGAR T\n"
            "                        WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)\n"
            "  FROM ZORVA_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
            {{"NOTA", nota}}));
        // Without an invoice row or a total there is nothing to measure against, so daNota stays
        // false and each installment gets the title's full value.
        if (!n->IsEmpty() && !nulo(n->Fields(0).Value())) {
            daNota = true;
            totalNota = moeda(n->Fields(0).Value());
            // The sum includes the source title itself, which stays in place beside its
            // installments. With an invoice of 1000 whose only title is worth 300, 700 is left,
            // and three installments become 300, 300 and 100.
            somaNota = moeda(n->Fields(1).Value());
        }
    }
    std::vector<Currency> valores;
    Currency resto;
    if (!ValoresParcelas(valor, p.quantidade, daNota, totalNota, somaNota, valores, resto))
        throw EParcelaRecusada("A nota de entrada não comporta estas parcelas: restariam " +
                               moneyText(resto) + " para a última parcela.");

    std::vector<LinhaRateio> rateio;
    {
        TQuery* r = nullptr;
        // The order decides which row is last and so takes the rounding remainder in
        // RateioParcela; without it that cent could land on a different row from run to run.
        std::unique_ptr<TQuery> donoR(AbreConsulta(
            r,
            "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO, VALOR\n"
            "  FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQ\n"
            " ORDER BY ID_CUSTO_TITULO_PAGAR",
            {{"SEQ", Variant(p.titulo)}}));
        // The rows are kept in memory because every installment reuses them. A title without
        // apportionment leaves the list empty, and its installments are then written without cost
        // rows.
        for (r->First(); !r->Eof(); r->Next())
            rateio.push_back({r->Fields(0).Value(), r->Fields(1).Value(), r->Fields(2).Value(),
                              r->Fields(3).Value(), moeda(r->Fields(4).Value())});
    }
    std::vector<Currency> origemRateio;
    for (const auto& l : rateio) origemRateio.push_back(l.valor);

    // Yields one date per installment in each mode, as ValoresParcelas yields one value, so index
    // i below is valid in both lists.
    const auto datas = VencimentosParcelas(p.modo, p.inicio, p.quantidade, p.dias, somaMeses);
    const NumeroTituloCortado corte = CortaNumeroTitulo(t->FieldByName("NUMERO_TITULO").AsString());
    std::vector<Parcela> parcelas;
    // The counter continues from the source number: three installments of "1234-1/3" become
    // "1234-2/3", "1234-3/3" and "1234-4/3".
    for (int i = 0; i < p.quantidade; ++i)
        parcelas.push_back({NumeroParcela(corte, corte.contador + i), datas[i], valores[i],
                            RateioParcela(origemRateio, valores[i])});

    TDatabase& db = t->Database();
    db.ensureConnected();
    db.StartTransaction();
    std::vector<std::int64_t> chaves;
    try {
        // The numbers this supplier already has for the title's company and species, read once:
        // the run's own numbers never repeat.
        std::set<std::string> existentes;
        {
            TQuery* d = nullptr;
            std::unique_ptr<TQuery> donoD(AbreConsulta(
                d,
                "SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR\n"
                " WHERE CODIGO_EMPRESA = :EMPRESA AND SEQUENCIAL_ESPECIE_TITULO = :ESPECIE\n"
                "   AND CODIGO_FORNECEDOR = :FORNECEDOR",
                {{"EMPRESA", empresa}, {"ESPECIE", especie}, {"FORNECEDOR", fornecedor}}));
            for (d->First(); !d->Eof(); d->Next()) existentes.insert(d->Fields(0).AsString());
        }
        // One statement of each kind, prepared once for the whole run.
        TQuery seq("Data_Base");
        // The key is fetched separately, not inside the insert, because the cost rows and the
        // returned list need it as well.
        seq.SQL().SetText("SELECT zorva_fin.sq_titulo_pagar.NEXTVAL FROM DUAL");
        TQuery ins("Data_Base");
        // The database copies the unchanged columns straight from the source row. The same column
        // list is used in the insert and in the select, so the two stay aligned; a column added to
        // the fixed part has to be added at the same position in both halves. VENCIMENTO fills the
        // original and the current due date alike.
        ins.SQL().SetText(
            std::string("insert into /*PRG#6123*/ zorva_fin.titulo_pagar\n"
                        "  (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO_ORIGINAL, "
                        "DATA_VENCIMENTO, VALOR, ORIGEM, DATA_EMISSAO, CODIGO_EMPRESA_LOCAL, "
                        "CODIGO_USUARIO, USUARIO_CRIACAO, ") +
            kColunasCopiadas +
            ")\n"
            "select :NOVO, :NUMERO, :VENCIMENTO, :VENCIMENTO, :VALOR, :ORIGEM,\n"
            "       CASE WHEN :PREVISAO = 1 THEN :EMISSAO ELSE DATA_EMISSAO END,\n"
            "       CASE WHEN :PREVISAO = 1 THEN :LOCAL ELSE CODIGO_EMPRESA_LOCAL END,\n"
            "       UID, USER, " +
            kColunasCopiadas +
            "\n  from zorva_fin.titulo_pagar where SEQUENCIAL_TITULO_PAGAR = :ORIGINAL");
        // These parameters hold for the whole run and are set once; the loop changes only the key,
        // number, due date and value.
        ins.ParamByName("ORIGEM").SetValue(Variant(origem));
        ins.ParamByName("PREVISAO").SetValue(Variant(p.previsao ? 1 : 0));
        // Outside a forecast the CASE expressions take the source title's own issue date and local
        // company, so these nulls are never stored.
        ins.ParamByName("EMISSAO").SetValue(p.previsao ? Variant(p.emissao.datePart()) : Null());
        ins.ParamByName("LOCAL").SetValue(p.previsao ? Variant(p.empresaLocal) : Null());
        ins.ParamByName("ORIGINAL").SetValue(Variant(p.titulo));
        TQuery c("Data_Base");
        c.SQL().SetText(
            "INSERT INTO ZORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, "
            "SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM, "
            "ID_HISTORICO)\n"
            "VALUES (ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :TITULO, :OBJETO, :EMPENHO, "
            ":VALOR, :ORIGEM, :HISTORICO)");
        for (const Parcela& x : parcelas) {
            // Thrown inside the try, so installments already inserted by this run are rolled back
            // with it.
            if (existentes.count(x.numero))
                throw EParcelaRecusada(
                    "Operação não permitida! Já existe um título a pagar com este mesmo número, "
                    "fornecedor, espécie e empresa!");
            // Reopening runs NEXTVAL again; a query left open would hand out the previous key.
            // Sequence values are not given back by a rollback, so a failed run leaves gaps in the
            // keys.
            seq.Close();
            seq.Open();
            const std::int64_t chave = seq.Fields(0).AsLargeInt();
            ins.ParamByName("NOVO").SetValue(Variant(chave));
            ins.ParamByName("NUMERO").SetValue(Variant(x.numero));
            ins.ParamByName("VENCIMENTO").SetValue(Variant(x.vencimento));
            ins.ParamByName("VALOR").SetAsCurrency(x.valor);
            ins.ExecSQL();
            // The installment's share of each apportionment row of its title.
            c.ParamByName("TITULO").SetValue(Variant(chave));
            // RateioParcela returns as many values as it receives, also when the rows add up to
            // zero and come back unscaled, so k fits both lists.
            for (std::size_t k = 0; k < rateio.size(); ++k) {
                c.ParamByName("OBJETO").SetValue(rateio[k].objeto);
                c.ParamByName("EMPENHO").SetValue(rateio[k].empenho);
                c.ParamByName("VALOR").SetAsCurrency(x.rateio[k]);
                c.ParamByName("ORIGEM").SetValue(rateio[k].origem);
                c.ParamByName("HISTORICO").SetValue(rateio[k].historico);
                c.ExecSQL();
            }
            chaves.push_back(chave);
        }
        db.Commit();
    } catch (...) {
        // The check covers a failure after which no transaction is open any more, where a rollback
        // could raise a second error and hide the first. The bare throw passes on the original
        // exception, so the caller can still tell EParcelaRecusada from a database error.
        if (db.InTransaction()) db.Rollback();
        throw;
    }
    return chaves;
}

}  // namespace zv
