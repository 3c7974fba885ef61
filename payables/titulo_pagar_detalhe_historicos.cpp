// The detail window's histories: cancelled electronic payments, cancelled settlements, the
// approval history, and the sales-order panel of a title compensated by an invoice receipt.

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/db/field.h"

namespace zv {

namespace {

using form_parts::make;

// The cancellation date of the payment is kept only from 1900 on: a plain column, so that the
// field stays a date.
const char* const kSqlCancelamentoPagFor =
    "SELECT /*PRG #4044*/ H.SEQUENCIAL_PAGAMENTO, PE.NUMERO_PAGAMENTO, PE.DATA_PAGAMENTO,\n"
    "       H.ID_TITULO_PAGAR_MODALIDADE,\n"
    "       DECODE(H.RETORNO, 'E', 'Enviado', 'O', 'OK', 'R', 'Rejeitado', 'F', 'Finalizado')\n"
    "         RETORNO,\n"
    "       H.USUARIO_CANCELAMENTO, H.DATA_CANCELAMENTO, M.MODALIDADE_PAGAMENTO,\n"
    "       HB.DATA_BAIXA\n"
    "  FROM ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR H\n"
    "  LEFT JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = "
    "H.SEQUENCIAL_PAGAMENTO\n"
    "  LEFT JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "    ON M.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE\n"
    "  LEFT JOIN ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR HB\n"
    "    ON HB.ID_HISTORICO_CANCELAMENTO = H.ID_HISTORICO_CANCELAMENTO\n"
    "   AND HB.DATA_BAIXA >= TO_DATE('01/01/1900', 'DD/MM/YYYY')\n"
    " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    " ORDER BY H.DATA_CANCELAMENTO DESC, H.ID_HISTORICO_CANCELAMENTO DESC";

// Only rows with TIPO 'P' are read. The parameter here is SEQUENCIAL_TITULO, without the _PAGAR
// ending the other title queries use, so the code that binds it must use this exact name. Rows
// with the same creation date fall back on the higher id first.
const char* const kSqlCancelamento =
    "SELECT /*PRG #4044*/ H.DATA_CRIACAO, H.DATA, H.USUARIO, H.VALOR\n"
    "  FROM ZORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H\n"
    " WHERE H.TIPO = 'P' AND H.ID_DOCUMENTO = :SEQUENCIAL_TITULO\n"
    " ORDER BY H.DATA_CRIACAO DESC, H.ID_HISTORICO_CANCELAMENTO DESC";

// The first branch yields the title's own creation as a row with ORDEM 1 and id 0, so it sorts
// ahead of the approvals, which carry ORDEM 2 and follow by id, then date. The sort uses column
// positions because it applies to the whole union. A TIPO that is null or outside V, A, R and N
// reads 'Pendente'.
const char* const kSqlAprovacao =
    "SELECT /*PRG #4044*/ 1 ORDEM, 0 ID_TITULO_PAGAR_APROVACAO, 'C' TIPO,\n"
    "       'Criação' DESCRICAO_TIPO, T.USUARIO_CRIACAO USUARIO, T.DATA_CRIACAO DATA\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    "UNION ALL\n"
    "SELECT 2, A.ID_TITULO_PAGAR_APROVACAO, A.TIPO,\n"
    "       DECODE(A.TIPO, 'V', 'Visto', 'A', 'Aprovação', 'R', 'Redirecionada',\n"
    "              'N', 'Não Aprovado', 'Pendente'),\n"
    "       A.USUARIO, A.DATA\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO A\n"
    " WHERE A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    " ORDER BY 1, 2, 6";

// MAX without a GROUP BY gives exactly one row. The inner NVL turns a null setting into 1, and the
// outer one covers a company with no row at all. A null or zero company takes the largest value of
// all companies: settings of 1, null and 3 give 3.
const char* const kSqlParametros =
    "SELECT /*PRG #4044*/ NVL(MAX(NVL(P.QTDE_APROVACAO_FINANCEIRA, 1)), 1) * 1 "
    "QTDE_APROVACAO_FINANCEIRA\n"
    "  FROM ZORVA_FIN.PARAMETROS P\n"
    " WHERE NVL(:CODIGO_EMPRESA, 0) = 0 OR P.CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The title's compensations: its transactions settled against an invoice receipt of the
// supplier as customer, liquidated by a compensation ("CD") write-off.
const char* const kSqlOrdemVenda =
    "SELECT /*PRG #4044*/ COUNT(*)\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "  JOIN ZORVA_FIN.TRANSACAO_TITULO_PAGAR TP ON TP.SEQUENCIAL_TITULO_PAGAR = "
    "T.SEQUENCIAL_TITULO_PAGAR\n"
    "  JOIN ZORVA_FIN.TRANSACAO_RECEBER_PAGAR RP ON RP.ID_TRANSACAO_PAGAR = TP.ID_TRANSACAO\n"
    "  JOIN ZORVA_FIN.RECEBIMENTO_FATURA RF ON RF.ID_TRANSACAO = RP.ID_TRANSACAO_RECEBER\n"
    "  JOIN ZORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_FORNECEDOR\n"
    "   AND CL.CODIGO_CLIENTE = RF.CODIGO_CLIENTE\n"
    "  JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "  JOIN ZORVA_FIN.TRANSACAO_LIQUIDACAO L ON L.ID_TRANSACAO = RP.ID_TRANSACAO_RECEBER\n"
    "  JOIN ZORVA_FIN.TRANSACAO_TIPO_BAIXA TB ON TB.ID_TRANSACAO_LIQUIDACAO = "
    "L.ID_TRANSACAO_LIQUIDACAO\n"
    "  JOIN ZORVA_FIN.TIPO_BAIXA B ON B.CODIGO_TIPO_BAIXA = TB.CODIGO_TIPO_BAIXA AND B.TIPO = "
    "'CD'\n"
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";

// The query comes back closed, with its text set and its parameters unbound; the caller owns it.
std::unique_ptr<TQuery> consulta(const char* nome, const char* sql) {
    auto q = std::make_unique<TQuery>("Data_Base");
    q->Name = nome;
    q->SQL().SetText(sql);
    return q;
}

// Closing first lets Open run the query again with the new value instead of keeping the previous
// title's rows.
void reabre(TQuery& q, const char* parametro, const Variant& valor) {
    q.Close();
    q.ParamByName(parametro).SetValue(valor);
    q.Open();
}

}  // namespace

// Builds the queries, data sources and grids but opens nothing. It must run before the methods
// that open the histories, since they use these queries without checking for null.
void TF_Titulo_Pagar_Detalhe::criaHistoricos() {
    // Each pair is a field name and its caption, shown in list order. The field name must match a
    // column or alias of the query behind the data source.
    auto grade = [&](TTabSheet* pagina, const char* nome, TDataSource* ds,
                     std::initializer_list<std::pair<const char*, const char*>> colunas) {
        auto* g = make<TDBGrid>(this, pagina, nome);
        g->ReadOnly = true;
        g->Align = alClient;
        g->SetDataSource(ds);
        for (auto [campo, titulo] : colunas) g->AddColumn(campo, titulo);
        return g;
    };

    // The query joins the history table to itself by id just to filter DATA_BAIXA. A date of
    // 30/12/1899 fails the join condition, so that column comes out null while the cancellation
    // row stays in the list.
    Q_HistoricoCancelamentoPagFor =
        consulta("Q_HistoricoCancelamentoPagFor", kSqlCancelamentoPagFor);
    DS_HistoricoCancelamentoPagFor =
        std::make_unique<TDataSource>(Q_HistoricoCancelamentoPagFor.get());
    DBGrid_CancelamentoPagFor =
        grade(TabSheet7, "DBGrid_CancelamentoPagFor", DS_HistoricoCancelamentoPagFor.get(),
              {{"NUMERO_PAGAMENTO", "Número Pagamento"},
               {"DATA_PAGAMENTO", "Data Pagamento"},
               {"MODALIDADE_PAGAMENTO", "Modalidade"},
               {"RETORNO", "Retorno"},
               {"USUARIO_CANCELAMENTO", "Usuário Cancelamento"},
               {"DATA_CANCELAMENTO", "Data Cancelamento"},
               {"DATA_BAIXA", "Data Baixa"}});

    Q_HistoricoCancelamento = consulta("Q_HistoricoCancelamento", kSqlCancelamento);
    // The format is applied after each open, so it also holds when the query is reopened for
    // another title.
    Q_HistoricoCancelamento->AfterOpen = [this](TDataSet& d) {
        formataCampos(d, {"VALOR"}, "##,###,##0.00");
    };
    DS_HistoricoCancelamento = std::make_unique<TDataSource>(Q_HistoricoCancelamento.get());
    DBGrid_HistoricoCancelamento =
        grade(tbHistoricoCancelamentoBaixa, "DBGrid_HistoricoCancelamento",
              DS_HistoricoCancelamento.get(),
              {{"DATA_CRIACAO", "Data Criação"},
               {"DATA", "Data"},
               {"USUARIO", "Usuário"},
               {"VALOR", "Valor"}});

    Q_Parametros = consulta("Q_Parametros", kSqlParametros);
    // The company is taken from the current title at every open, so callers need only close and
    // reopen this query. A null company is handled by the NVL in the SQL.
    Q_Parametros->BeforeOpen = [this](TDataSet&) {
        Q_Parametros->ParamByName("CODIGO_EMPRESA")
            .SetValue(titulo().FieldByName("CODIGO_EMPRESA").Value());
    };
    Q_HistoricoAprovacao = consulta("Q_HistoricoAprovacao", kSqlAprovacao);
    // The advance totals take their formats again whenever the approvals are read.
    Q_HistoricoAprovacao->AfterOpen = [this](TDataSet&) {
        // The totals are a separate query that may still be closed when the approvals are read; in
        // that case they are left alone.
        if (Q_Total->Active())
            formataCampos(*Q_Total, {"SALDO", "VALOR_ADIANTAMENTO", "T_RESARCIDO", "T_COMPENSADO"},
                          "##,###,##0.00");
    };
    DS_HistoricoAprovacao = std::make_unique<TDataSource>(Q_HistoricoAprovacao.get());
    DBGrid_HistoricoAprovacao =
        grade(tbsHistoricoAprovacao, "DBGrid_HistoricoAprovacao", DS_HistoricoAprovacao.get(),
              {{"DESCRICAO_TIPO", "Tipo"}, {"USUARIO", "Usuário"}, {"DATA", "Data"}});
}

void TF_Titulo_Pagar_Detalhe::AbreHistoricoCancelamentoPagFor() {
    reabre(*Q_HistoricoCancelamentoPagFor, "SEQUENCIAL_TITULO_PAGAR",
           titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    // The tab shows only when the title has at least one cancelled payment, and this is decided
    // again at each call.
    TabSheet7->TabVisible = !Q_HistoricoCancelamentoPagFor->IsEmpty();
}

void TF_Titulo_Pagar_Detalhe::AbreHistoricoAprovacao() {
    // Reopening fires BeforeOpen, which binds the company of the title now shown; without it the
    // count could belong to an earlier title.
    Q_Parametros->Close();
    Q_Parametros->Open();
    reabre(*Q_HistoricoAprovacao, "SEQUENCIAL_TITULO_PAGAR",
           titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    // The tab depends on the number of approvals required, not on the rows found: 1, which is also
    // the default without settings, hides it, and 2 shows it. The approvals are read either way.
    tbsHistoricoAprovacao->TabVisible =
        !Q_Parametros->IsEmpty() && Q_Parametros->Fields(0).AsLargeInt() > 1;
}

// Unlike the other two histories, this one leaves the visibility of its tab unchanged.
void TF_Titulo_Pagar_Detalhe::AbreHistoricoCancelamento() {
    reabre(*Q_HistoricoCancelamento, "SEQUENCIAL_TITULO",
           titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
}

void TF_Titulo_Pagar_Detalhe::ExibePainelOrdemVenda() {
    TQuery* q = nullptr;
    // AbreConsulta fills q, which is read below, while dono owns the returned query and frees it
    // when the method ends.
    std::unique_ptr<TQuery> dono(AbreConsulta(
        q, kSqlOrdemVenda,
        {{"SEQUENCIAL_TITULO_PAGAR", titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
    // COUNT(*) returns a row even when nothing matches, so the number decides, not the presence of
    // a row. The joins can count one compensation more than once, which does no harm because only
    // zero or more than zero matters.
    pnlOrdemVenda->Visible = !q->IsEmpty() && q->Fields(0).AsLargeInt() > 0;
}

}  // namespace zv
