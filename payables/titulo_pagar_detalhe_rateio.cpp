// The detail window's cost apportionment: the rights check, the row checks before a row is
// stored or deleted, the generation from the purchase invoice or a table, and the final check that
// the rows add up to the title's value.

#include <exception>

#include "core/u_zorva_db.h"
#include "payables/titulo_pagar_comum.h"
#include "payables/titulo_pagar_detalhe.h"
#include "payables/titulo_pagar_detalhe_custo.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

using namespace pagar;

namespace {

// Indexed by the action code the button handlers pass: 0 adds, 1 changes, 2 deletes.
const char* const kPalavraAcao[] = {"adicionar", "alterar", "excluir"};

// Whether the user may change the apportionment of this title at all; the message of the refusal.
bool direitoRateio(TQuery& t, int acao, std::string& recusa) {
    // `dono` holds the query for the length of the function, while `q` is the pointer used to read
    // it.
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(
        AbreConsulta(q,
                     "SELECT /*PRG #4050*/ PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO\n"
                     "  FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = USER",
                     {}));
    // A code outside 0 to 2 falls back to the first word, so the index cannot leave the array.
    const std::string palavra = kPalavraAcao[acao < 0 || acao > 2 ? 0 : acao];
    // The general right comes first: without an employee row for the database user, or with a zero
    // in the first column, the title's approval is not looked at.
    if (q->IsEmpty() || numero(q->Fields(0).Value()) == 0) {
        recusa = "Usuário não possui permissão para " + palavra + " a Distribuição Financeira !";
        return false;
    }
    // Where payment approval is not switched on, the general right is enough. Otherwise a title in
    // situation A or V also needs the second right.
    if (numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) != 1) return true;
    std::string sit = t.FieldByName("SITUACAO_APROVACAO").AsString();
    if (sit != "A" && sit != "V") return true;
    // Just an explicit zero refuses here. With situation A and ORIGEM other than P, a 0 in
    // ALTERAR_DISTRIBUICAO refuses and a null passes. Titles with ORIGEM P are exempt from this
    // second right.
    if (t.FieldByName("ORIGEM").AsString() != "P" && numero(q->Fields(1).Value()) == 0 &&
        !q->Fields(1).IsNull()) {
        recusa = "Usuário não possui permissão para " + palavra +
                 " a Distribuição Financeira de Títulos Aprovados ou Vistados !";
        return false;
    }
    return true;
}

}  // namespace

// Carries a refusal through recusa and not through the return value, which is true on every
// return. The add, change and delete buttons call it first, with codes 0, 1 and 2, and do not read
// the result.
bool TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(int acao) {
    std::string mensagem;
    if (!direitoRateio(titulo(), acao, mensagem)) recusa(mensagem, mtInformation);
    return true;
}

// Tells whether the invoice governs this title's rows: the title has an invoice and origin M, a
// start date is configured, and the invoice was entered on or after that day. Both dates are
// truncated, so an entry at 15:00 on the start day counts. The post and delete checks use the
// answer to block changes made here.
bool TF_Titulo_Pagar_Detalhe::RateioMantidoPelaNota() {
    TQuery& t = titulo();
    if (t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull() ||
        t.FieldByName("ORIGEM").AsString() != "M")
        return false;
    Variant desde = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (VarIsNull(desde) || VarIsEmpty(desde)) return false;
    return existe(
        "SELECT 1 FROM ZORVA_MAT.NOTA_ENTRADA\n"
        " WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA AND ORIGEM = 'M'\n"
        "   AND DATA_ENTRADA IS NOT NULL AND TRUNC(DATA_ENTRADA) >= TRUNC(:DESDE)",
        {{"NOTA", t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value()}, {"DESDE", desde}});
}

// Gives the new row its key from the sequence and ties it to the title, then proposes a value: the
// part still to be distributed, or the title's whole value when the totals query has no row. With
// 400 left in A_DISTRIBUIR, the row starts at 400.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(TDataSet& d) {
    d.FieldByName("ID_CUSTO_TITULO_PAGAR")
        .SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR"));
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    // Reread first, so that the proposal takes account of rows stored since the totals were last
    // opened.
    ReabreTotalCusto();
    if (!Q_Total_Custo->IsEmpty())
        d.FieldByName("VALOR").SetValue(Q_Total_Custo->FieldByName("A_DISTRIBUIR").Value());
    else
        d.FieldByName("VALOR").SetValue(titulo().FieldByName("VALOR").Value());
}

// Runs the checks in sequence and fills in ID_HISTORICO at the end. Two setups share the method:
// with the unified chart of accounts the commitment leads to an account whose cost objects are
// checked, and without it the commitment and cost object are checked as a pair.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(TDataSet& d) {
    TQuery& t = titulo();
    const Variant empenho = d.FieldByName("CODIGO_EMPENHO").Value();
    const Variant objeto = d.FieldByName("CODIGO_OBJETO_CUSTO").Value();
    const Variant empresa = t.FieldByName("CODIGO_EMPRESA").Value();
    const bool temObjeto = !VarIsNull(objeto) && !VarIsEmpty(objeto);
    const bool unificado = plano_contas_unificado == 1;
    const bool metodoC = VarToStr(ValorConfiguracao("calculo_faturamento")) == "METODO_C";
    // Without the unified chart this stays a default value. The tests on `conta` below are reached
    // just when `unificado` is set.
    ContaEmpenho conta = unificado ? contaDoEmpenho(empenho, empresa) : ContaEmpenho{};

    // METODO_C skips the checks on what the user may use. The checks that commitment, account and
    // cost object belong together still run further down.
    if (!metodoC) {
        if (!unificado && !empenhoDoUsuario(empenho, empresa))
            recusa("Empenho Inexistente ou não permitido para o usuário!");
        // An account with one cost object or none is not tested here. With several, at least one
        // active object linked to the account has to be open to the user, even if the row names no
        // object.
        if (unificado && conta.objetos > 1 &&
            !existe(
                std::string("SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X, "
                            "ZORVA_GER.OBJETO_CUSTO O WHERE X.CODIGO_CONTA_CONTABIL = :C AND "
                            "O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1 AND ") +
                    kObjetoDoUsuario,
                {{"C", conta.codigoConta}}))
            recusa("Conta Contábil Inexistente ou não permitida para o usuário!");
        if (temObjeto && !unificado && !objetoDoEmpenho(objeto, empenho, empresa))
            recusa("Objeto Custo Inexistente ou não permitido para o usuário!");
        if (temObjeto && unificado && conta.objetos > 1 &&
            !objetoDaConta(objeto, conta.codigoConta, true))
            recusa(
                "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado "
                "para a conta, verifique no Plano de Contas Unificado, aba Objeto Custo!");
    }
    // A row without a cost object is looked up as object 0, so EMPENHO_CONTA needs an entry with 0
    // for that commitment and company. The commitment must also pass empenhoFinanceiro.
    if (!unificado) {
        bool ligado = existe(
            "SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA WHERE CODIGO_EMPENHO = :E AND CODIGO_EMPRESA = "
            ":EMP AND CODIGO_OBJETO_CUSTO = :O",
            {{"E", empenho}, {"EMP", empresa}, {"O", temObjeto ? objeto : Variant(0)}});
        if (!ligado || !empenhoFinanceiro(empenho))
            recusa("Empenho não cadastrado ou não permitido para o objeto de custo!");
    } else if (temObjeto && conta.objetos > 1 && !objetoDaConta(objeto, conta.codigoConta, false)) {
        recusa("Conta Contábil não cadastrada ou não permitida para o objeto de custo!");
    }
    if (!existe("SELECT 1 FROM ZORVA_GER.EMPENHO E, ZORVA_GER.GRUPO_EMPENHO G WHERE "
                "E.CODIGO_EMPENHO = :E AND G.ID_GRUPO_EMPENHO = E.ID_GRUPO_EMPENHO AND G.TIPO IN "
                "('D', 'I')",
                {{"E", empenho}}))
        recusa(
            "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não "
            "Operacionais' !",
            mtError);

    // The least term from issue to due date: the local company's, or the commitment's own.
    {
        // `minimo` is the company's least term and `dias` the title's own. A settled title drops
        // the company's minimum, but a term set for the commitment is applied afterwards and can
        // bring a minimum back.
        auto [minimo, dias] = prazoVencimento(t);
        if (!t.FieldByName("DATA_BAIXA").IsNull()) minimo = 0;
        // MIN over no rows gives null, which NVL turns into -1 for "nothing set". Zero is
        // therefore a real setting: with a company minimum of 10, a result of -1 keeps 10, 5
        // lowers it to 5, and 0 switches the check off.
        Currency proprio = numero(primeiro(
            "SELECT NVL(MIN(PE.DIAS_MINIMO_VENCIMENTO), -1)\n"
            "  FROM ZORVA_FIN.PARAMETROS_EMPENHO PE, ZORVA_FIN.TITULO_PAGAR T\n"
            " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQ AND PE.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
            "   AND PE.CODIGO_EMPENHO = :E",
            {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}, {"E", empenho}}));
        if (proprio >= 0) minimo = proprio;
        // With a minimum of 5, a term of 3 days is refused unless VerificaLiberacaoVencimento
        // returns something other than 0, and a term of 5 passes. The release is consulted just
        // when the term is too short.
        if (minimo > 0 && dias < minimo &&
            VerificaLiberacaoVencimento(numero(t.FieldByName("CODIGO_EMPRESA").Value()).trunc(),
                                        numero(t.FieldByName("CODIGO_FORNECEDOR").Value()).trunc(),
                                        t.FieldByName("NUMERO_TITULO").AsString(),
                                        UpperCase(Trim(UsuarioAtual())),
                                        t.FieldByName("DATA_VENCIMENTO").AsDateTime()) == 0)
            recusa("O prazo de vencimento deve ser maior que " + CurrToStr(minimo) + " dias!",
                   mtInformation);
    }

    if (unificado) {
        if (conta.objetos >= 1 && temObjeto && !objetoDaConta(objeto, conta.codigoConta, false))
            recusa(
                "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de "
                "Rateio! ",
                mtError);
        // An account that takes no cost centre loses the object and its description instead of
        // being refused. The clearing follows the test above, so an object that does not belong to
        // the account is still reported.
        if (conta.possuiCentroCusto == 0 && temObjeto) {
            d.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
            d.FieldByName("DESCRICAO_OBJETO_CUSTO").Clear();
        }
        if (!contaVisivel(empenho, empresa))
            recusa(
                "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
                "configurá-la no cadastro de Plano de Contas! ",
                mtError);
    }
    // Rows governed by the invoice may still be stored with another value or history. A new row,
    // or a change of commitment or cost object, is refused.
    if (RateioMantidoPelaNota() &&
        (d.State() == dsInsert || mudou(d.FieldByName("CODIGO_EMPENHO")) ||
         mudou(d.FieldByName("CODIGO_OBJETO_CUSTO"))))
        recusa(
            "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos "
            "originados de Notas de Entrada, é necessário ajustar a Distribuição Financeira da "
            "Nota!",
            mtError);
    // The row stores the history's internal key, looked up from the code entered. Coming last, it
    // reflects the code of a row that has gone through the checks above.
    d.FieldByName("ID_HISTORICO")
        .SetValue(BuscaCampo("ZORVA_FIS.HISTORICO", "ID_HISTORICO", "CODIGO_HISTORICO",
                             d.FieldByName("CODIGO_HISTORICO").Value()));
}

// Stricter than the check before storing: while the invoice governs the title, none of its rows
// can be deleted here.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(TDataSet&) {
    if (RateioMantidoPelaNota())
        recusa(
            "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos "
            "originados de Notas de Entrada, é necessário ajustar a Distribuição Financeira da "
            "Nota!",
            mtError);
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick(TObject*) {
    VerificaPermissaoDistribuicao(0);
    TQuery& t = titulo();
    if (editando() || mudou(t.FieldByName("VALOR"))) {
        // The title is stored before its row, because the row's own checks join TITULO_PAGAR by
        // key and would find no commitment term for a title not yet in the table.
        Gravar(t);
        if (t.State() != dsEdit) t.Edit();
        custo_->NovoRegistro(*Q_Custo_Titulo_Pagar);
    }
    // Covers the path on which nothing had to be stored, so the title is open for editing on both
    // paths.
    if (t.State() != dsEdit && t.State() != dsInsert) t.Edit();
    desabilita_origem_avulso();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick(TObject*) {
    VerificaPermissaoDistribuicao(1);
    if (!b_modifica->Enabled || Q_Custo_Titulo_Pagar->IsEmpty()) return;
    TQuery& t = titulo();
    // A new title or a changed value is stored before the row window opens. Other pending edits of
    // the title stay pending.
    if (t.State() == dsInsert || mudou(t.FieldByName("VALOR"))) Gravar(t);
    custo_->AlteraRegistro(*Q_Custo_Titulo_Pagar);
}

// Deletes the current row, then rereads the totals so that the warning shows what is missing after
// the delete. A remainder of 150 warns, while zero or a negative remainder is silent. If the
// totals query has no row, the title's whole value is reported as missing.
void TF_Titulo_Pagar_Detalhe::b_excluiClick(TObject*) {
    VerificaPermissaoDistribuicao(2);
    if (Q_Custo_Titulo_Pagar->IsEmpty()) return;
    custo_->ExcluiRegistro(*Q_Custo_Titulo_Pagar);
    ReabreTotalCusto();
    if (!Q_Total_Custo->IsEmpty()) {
        TField& falta = Q_Total_Custo->FieldByName("A_DISTRIBUIR");
        if (falta.AsCurrency() > Currency())
            MessageDlg("Atenção! Faltam " + falta.AsString() +
                           " a serem distribuídos na apuração dos custos!!!",
                       mtWarning, {mbOK});
    } else {
        MessageDlg("Atenção! Faltam " + titulo().FieldByName("Valor").AsString() +
                       " a serem distribuídos na apuração dos custos!!!",
                   mtWarning, {mbOK});
    }
}

// Has the database package build the apportionment from the purchase invoice. It returns silently
// unless the title is open for editing, has an invoice, was issued on or after the configured
// start date, and either has no rows yet or has a changed value.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {
    // Focus leaves DBEdit7 before any field of the title is read.
    if (ActiveControl() == DBEdit7 && dbMultaPerc->CanFocus()) dbMultaPerc->SetFocus();
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
    TQuery& t = titulo();
    // Only a title opened for editing is stored and apportioned here.
    if (!AtivaOuDesativa || t.State() != dsEdit) return;
    if (t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull()) return;
    bool semLinhas = !existe(
        "SELECT 1 FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE "
        "SEQUENCIAL_TITULO_PAGAR = :SEQ",
        {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}});
    // Existing rows are left alone while the title's value is unchanged, so opening the
    // installment window does not regenerate them.
    if (!semLinhas && !mudou(t.FieldByName("VALOR"))) return;
    // Compared by day: with a start date of 10 March, a title issued on 10 March is generated and
    // one issued on 9 March is not. A missing start or issue date also ends here.
    Variant desde = ValorConfiguracao("Data_Sistema_Custo_NE");
    if (VarIsNull(desde) || VarIsEmpty(desde) || t.FieldByName("DATA_EMISSAO").IsNull() ||
        desde.AsDateTime().datePart() > t.FieldByName("DATA_EMISSAO").AsDateTime().datePart())
        return;
    std::string erro;
    // The title is stored inside the transaction, ahead of the call, so the package reads the
    // current value. A database error is caught within the lambda, so emTransacao sees no failure
    // from the package call. EAbort is passed on.
    emTransacao([&] {
        Gravar(t);
        try {
            TQuery b("Data_Base");
            b.SQL().SetText(
                "BEGIN\n"
                "  "
                "ZORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,"
                ":SEQUENCIAL_TITULO_PAGAR,:DATA_VENCIMENTO); \n"
                "END; ");
            b.ParamByName("SEQUENCIAL_NOTA_ENTRADA")
                .SetValue(t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
            b.ParamByName("SEQUENCIAL_TITULO_PAGAR")
                .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
            b.ParamByName("DATA_VENCIMENTO").SetValue(t.FieldByName("DATA_VENCIMENTO").Value());
            b.ExecSQL();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            erro = e.Message();
        }
    });
    // Shown after the transaction has ended, so that no transaction waits for the clerk to close
    // the message.
    if (!erro.empty())
        MessageDlg("Erro ao atualizar a Distribuição Financeira. (" + erro + ")", mtError, {mbOK});
    // The rows are reread after an error too, so the grid shows what the database holds.
    reabreCusto();
}

// Stores the title where needed and, if a table number is given and the clerk agrees, has the
// database package add rows from that table. With an empty number or a "no", storing the title is
// all that happens.
void TF_Titulo_Pagar_Detalhe::SpeedButton5Click(TObject*) {
    TQuery& t = titulo();
    // Decided once, before the dialog: a new title, a changed value, or an unsettled title in edit
    // state.
    bool salvar = t.State() == dsInsert || mudou(t.FieldByName("VALOR")) ||
                  (t.State() == dsEdit && t.FieldByName("DATA_BAIXA").IsNull());
    auto salva = [&] {
        if (!salvar) return;
        Grava();
        if (t.State() != dsEdit) t.Edit();
    };
    if (Trim(Edit2->Text()).empty()) {
        salva();
        return;
    }
    if (MessageDlg(
            "Deseja incluir a Distribuição Financeira com base na Tabela " + Label44->Caption + "?",
            mtConfirmation, {mbYes, mbNo}) != mrYes) {
        salva();
        return;
    }
    // Parsed before the transaction starts, so text that is not a whole number is refused with
    // nothing stored.
    std::int64_t tabela = 0;
    if (!TryStrToInt64(Trim(Edit2->Text()), tabela))
        recusa("Tabela de rateio inválida: \"" + Edit2->Text() + "\"", mtError);
    // The package's failure is carried out of the transaction and raised again after the rows are
    // reread. emTransacao thus sees a normal end, and the caller still gets the original exception
    // with its type.
    std::exception_ptr falha;
    emTransacao([&] {
        salva();
        try {
            TQuery b("Data_Base");
            b.SQL().SetText(
                " begin     \n"
                "   "
                "zorva_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(:p_id_tabela_rateio,"
                " :p_sequencial_titulo_pagar); \n"
                " end;      ");
            b.ParamByName("p_id_tabela_rateio").SetAsLargeInt(tabela);
            b.ParamByName("p_sequencial_titulo_pagar")
                .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
            b.ExecSQL();
        } catch (...) {
            falha = std::current_exception();
        }
    });
    reabreCusto();
    if (falha) std::rethrow_exception(falha);
}

// Ends quietly when there is nothing to check or the sum agrees, and with Abort when it does not.
// Callers such as the installment button depend on that Abort to stop what they were doing.
void TF_Titulo_Pagar_Detalhe::Verifica_Rateio() {
    if (!AtivaOuDesativa || !MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
    TQuery& t = titulo();
    // An empty value counts as zero, and a title worth zero has nothing to apportion.
    Currency valor =
        t.FieldByName("VALOR").IsNull() ? Currency() : t.FieldByName("VALOR").AsCurrency();
    if (valor == Currency()) return;
    // A title another user deleted has no apportionment to check: the clerk may leave it.
    if (numero(primeiro("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR WHERE "
                        "SEQUENCIAL_TITULO_PAGAR = :SEQ",
                        {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}})) == 0)
        return;
    // Just the title kinds whose record demands an apportionment are held to it.
    if (numero(BuscaCampo("ZORVA_FIN.ESPECIE_TITULO", "obrigatorio_rateio_custo_pagar",
                          "Codigo_Especie", t.FieldByName("Codigo_Especie").Value())) != 1)
        return;
    // The sum comes from the stored rows, while the title's value comes from the dataset, so
    // pending rows are not counted. Without rows NVL gives 0: a title of 500 is then compared with
    // a sum of 0.
    Currency soma(
        numero(primeiro("SELECT NVL(SUM(VALOR), 0) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE "
                        "SEQUENCIAL_TITULO_PAGAR = :SEQ",
                        {{"SEQ", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}})));
    if (RateioConfere(valor, soma)) return;
    const std::string texto = "O total do rateio custo ( " + moneyText(soma) +
                              " ) não confere com o \r\nvalor do título ( " + moneyText(valor) +
                              " ) !";
    std::string semDireito;
    // Calls direitoRateio directly because the refusal text is not shown here. The answer just
    // decides between a warning and a stop.
    if (!direitoRateio(t, 1, semDireito)) {
        // Who may not correct the apportionment is told, and may still leave.
        MessageDlg(texto, mtWarning, {mbOK});
        return;
    }
    // The title is put into edit state before the message, so the clerk can correct it right after
    // closing the box.
    if (t.State() != dsEdit && t.State() != dsInsert) t.Edit();
    MessageDlg(texto, mtError, {mbOK});
    // Raises the silent exception that unwinds the calling operation, with no second message.
    Abort();
}

}  // namespace zv
