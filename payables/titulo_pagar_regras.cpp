// The record rules of the payable titles: defaults of a new title, the checks before a post,
// the steps after post, edit and scroll, the delete guards and the audit log.

#include "core/u_zorva_db.h"
#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_comum.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

using pagar::numero;
using pagar::primeiro;
using pagar::recusa;

// Looks at the state alone, so a row being edited gives false. The favored-party check of
// BeforePost relies on that: a row on its first post has no earlier approval to protect.
bool inserindo(const TDataSet& d) {
    return d.State() == dsInsert;
}

}  // namespace

// Fills the row in order of dependency: the company comes before its name and index, and the
// species code before its description. The values are only defaults in the row's buffer;
// BeforePost checks the row again, derives the species key anew from the code and takes the
// abatement from the occurrences.
void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(TDataSet& d) {
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR")
        .SetAsLargeInt(ProximoSequencial("ZORVA_FIN.SQ_TITULO_PAGAR"));
    // The company row of Q_Empresa counts only when that query is open and has a row. Otherwise 0
    // stands for "no choice".
    Variant combo = Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                        ? Q_Empresa->FieldByName("CODIGO_EMPRESA").Value()
                        : Variant(0);
    // A choice of 0 gives way to the current company: with 0 the row gets EmpresaAtual(), with 12
    // it gets 12.
    Variant empresa = numero(combo) != 0 ? combo : EmpresaAtual();
    d.FieldByName("CODIGO_EMPRESA").SetValue(empresa);
    d.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetAsString(VarToStr(BuscaCampo("ZORVA_FIS.EMPRESA", "Razao_social", "Codigo_Empresa",
                                         d.FieldByName("CODIGO_EMPRESA").Value())));
    // The place of collection comes from the parameters of the current company, not from those of
    // the company chosen just above. When there is no parameter row, or its column is null, the
    // current company itself is used.
    Variant local = primeiro(
        "SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = "
        ":EMPRESA",
        {{"EMPRESA", EmpresaAtual()}});
    if (VarIsNull(local)) local = EmpresaAtual();
    d.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(local);
    d.FieldByName("RAZAO_SOCIAL_LOCAL")
        .SetAsString(
            VarToStr(BuscaCampo("ZORVA_FIS.EMPRESA", "Razao_social", "Codigo_Empresa", local)));
    d.FieldByName("CODIGO_USUARIO").SetAsInteger(CodigoUsuarioAtual());
    // Origin "D" is the one habilitarDataEmissao looks for, so a new title starts out subject to
    // the emission date window until its origin is changed.
    d.FieldByName("ORIGEM").SetAsString("D");
    d.FieldByName("USUARIO_CRIACAO").SetAsString(UsuarioAtual());
    d.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("00");
    // Amounts start at 0 instead of null, so the new row holds numbers from the start. VALOR_PAGO
    // and VALOR_LIQUIDO are set only in the row in memory: the insert statement doesn't store
    // them.
    for (const char* c :
         {"Valor", "Valor_Pago", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
          "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        d.FieldByName(c).SetAsCurrency(0);
    // The letter and the sign must agree. At post time AjustaTipoDesconto derives the letter from
    // the sign, so a change to the letter alone would be overwritten.
    d.FieldByName("TIPO_DESCONTO").SetAsString("P");
    d.FieldByName("DESC_TIPO_DESCONTO").SetAsString("%");

    // The first species the user may use: DUP, then TIT, then any other.
    TQuery* q = nullptr;
    // The unique_ptr keeps the query alive until the method ends, while q is the pointer used to
    // read it. The first row is the choice, because of the DECODE order: a user allowed ABC and
    // TIT gets TIT, since 2 sorts before 3.
    std::unique_ptr<TQuery> especies(
        AbreConsulta(q,
                     "SELECT E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, E.DESCRICAO\n"
                     "  FROM ZORVA_FIN.ESPECIE_TITULO E, ZORVA_FIN.ESPECIE_TITULO_USUARIO U\n"
                     " WHERE U.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO\n"
                     "   AND U.USUARIO = :USUARIO\n"
                     " ORDER BY DECODE(E.CODIGO_ESPECIE, 'DUP', 1, 'TIT', 2, 3), E.CODIGO_ESPECIE",
                     {{"USUARIO", UpperCase(Trim(UsuarioAtual()))}}));
    if (q->IsEmpty()) {
        d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetAsInteger(0);
        d.FieldByName("CODIGO_ESPECIE").SetAsString("");
    } else {
        d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(q->Fields(0).Value());
        d.FieldByName("CODIGO_ESPECIE").SetValue(q->Fields(1).Value());
    }
    // Looked up by the code just set, so one call serves both branches above.
    d.FieldByName("Descricao_Especie_Titulo")
        .SetValue(BuscaCampo("ZORVA_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE",
                             d.FieldByName("CODIGO_ESPECIE").Value()));
    // The index follows the title's company, not the place of collection, so CODIGO_EMPRESA has to
    // be set before this.
    Variant indice = BuscaCampo("ZORVA_FIS.EMPRESA", "CODIGO_INDICE", "CODIGO_EMPRESA",
                                d.FieldByName("CODIGO_EMPRESA").Value());
    d.FieldByName("codigo_indice").SetValue(indice);
    d.FieldByName("descricao_indice")
        .SetValue(BuscaCampo("ZORVA_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", indice));
    // Copies the mask of VALOR so that these amounts look the same on screen; the values
    // themselves are untouched.
    const std::string formato = d.FieldByName("VALOR").DisplayFormat;
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        d.FieldByName(c).DisplayFormat = formato;
    // Takes the server's day without its time, the same "today" ValidaDataEmissao uses, so an
    // unchanged default falls inside the permitted window.
    d.FieldByName("DATA_EMISSAO").SetAsDateTime(DataServidor().datePart());
}

// Checks and completes the row before it is posted; a refusal leaves it unposted. The code relies
// on recusa not returning: after a failed species lookup, for example, the next step would write a
// null key. The detail window may be absent, and then the due date limit is skipped and no control
// gets the focus, while the other checks still run.
void TF_Titulo_Pagar::Q_TituloPagarBeforePost(TDataSet& d) {
    TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe;
    if (d.FieldByName("MODALIDADE_PAGAMENTO").IsNull())
        d.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("00");
    // Tests the name instead of the code. Whether the supplier is active is read from the database
    // further down.
    if (d.FieldByName("RAZAO_SOCIAL_FORNECEDOR").IsNull())
        recusa("Fornecedor inexistente ou inativo!", mtError);

    // The key is derived anew from the code in the row, so the two agree before the user's right
    // to the species is checked by key below.
    Variant especie = BuscaCampo("ZORVA_FIN.ESPECIE_TITULO", "sequencial_especie_titulo",
                                 "Codigo_especie", d.FieldByName("Codigo_Especie").Value());
    if (VarIsNull(especie))
        recusa("Espécie de título inexistente: \"" + d.FieldByName("Codigo_Especie").AsString() +
                   "\"! Por favor, verifique!",
               mtError);
    d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(especie);
    // Built by the database from the title's key and cut to a length of 40; a shorter text stays
    // whole, and a null result becomes an empty text.
    std::string descricao =
        VarToStr(primeiro("SELECT ZORVA_FIN.DESCRICAO_TITULO(:SEQ) FROM DUAL",
                          {{"SEQ", d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
    d.FieldByName("FAVORECIDO").SetAsString(descricao.substr(0, 40));

    // For origin "C" the document must be an enrolment number. It is parsed first, so "12A" is
    // refused without a query. The query then follows enrolment, grade and course to reach the
    // company, which must be the title's own.
    if (d.FieldByName("ORIGEM").AsString() == "C") {
        std::string documento = Trim(d.FieldByName("documento").AsString());
        std::int64_t matricula = 0;
        if (!TryStrToInt64(documento, matricula))
            recusa("O documento \"" + documento + "\" não é um número de matrícula!", mtError);
        Variant achou = primeiro(
            "SELECT 1 FROM zorva_acad.matricula M, zorva_acad.serie S, zorva_acad.curso C\n"
            " WHERE M.id_matricula = :MATRICULA AND S.id_serie = M.id_serie\n"
            "   AND C.id_curso = S.id_curso AND C.codigo_empresa = :EMPRESA",
            {{"MATRICULA", Variant(matricula)},
             {"EMPRESA", d.FieldByName("codigo_empresa").Value()}});
        if (VarIsNull(achou))
            recusa("A matrícula informada não pertence a mesma empresa do título!", mtError);
    }

    // The limit on the term applies only while the detail window is there with its cost rows
    // loaded and at least one of them present. It is read from the parameters of the place of
    // collection, not of the title's company.
    if (det && det->Q_Custo_Titulo_Pagar->Active() && !det->Q_Custo_Titulo_Pagar->IsEmpty()) {
        Currency limite = numero(primeiro(
            "SELECT dias_vencimento_futuro_pagar FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA "
            "= :EMPRESA",
            {{"EMPRESA", d.FieldByName("codigo_empresa_local").Value()}}));
        std::int64_t dias = d.FieldByName("DATA_VENCIMENTO").AsDateTime().dayNumber() -
                            d.FieldByName("DATA_EMISSAO").AsDateTime().dayNumber();
        // A limit of 0 turns the check off. With a limit of 90, a title issued on 1 March may fall
        // due on 30 May (90 days), but 31 May (91 days) is refused.
        if (limite > 0 && Currency(dias) > limite)
            recusa("Data vencimento maior que " + CurrToStr(limite) + " dias!", mtInformation);
    }

    TQuery* f = nullptr;
    std::unique_ptr<TQuery> fornecedor(AbreConsulta(
        f, "SELECT situacao, id_entidade FROM ZORVA_MAT.FORNECEDOR WHERE codigo_fornecedor = :F",
        {{"F", d.FieldByName("codigo_fornecedor").Value()}}));
    // Two separate switches can bar a supplier: its own status "I", or an inactive entity behind
    // it. A supplier without an entity is judged by its status alone.
    if (!f->IsEmpty()) {
        if (f->Fields(0).AsString() == "I")
            recusa("ATENÇÃO: Este fornecedor está inativo !", mtError);
        if (!f->Fields(1).IsNull() && EntidadeAtiva(f->Fields(1).AsLargeInt()) == 0)
            recusa(
                "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                "Cadastro de Entidades! ",
                mtError);
    }

    // A contract is demanded for origin "T" only when no exchange contract is tied to the title in
    // either direction. CONTRATO_CAMBIO is the list query's count of exchange contracts pointing
    // at the title; id_contrato_cambio is the title's own reference.
    if (d.FieldByName("ORIGEM").AsString() == "T" &&
        numero(d.FieldByName("CONTRATO_CAMBIO").Value()) == 0 &&
        numero(d.FieldByName("id_contrato_cambio").Value()) == 0) {
        if (numero(d.FieldByName("id_contrato").Value()) == 0)
            recusa("É necessário informar o contrato !", mtWarning);
        // The contract must be of one of the three types. One with no supplier fits whichever
        // supplier the title has; one with a supplier must name the same one.
        Variant ok = primeiro(
            "SELECT 1 FROM ZORVA_FIN.CONTRATO C, ZORVA_FIN.TIPO_CONTRATO T\n"
            " WHERE C.ID_CONTRATO = :CONTRATO AND T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO\n"
            "   AND T.TIPO IN ('FO', 'DP', 'CG')\n"
            "   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :FORNECEDOR)",
            {{"CONTRATO", d.FieldByName("id_contrato").Value()},
             {"FORNECEDOR", d.FieldByName("codigo_fornecedor").Value()}});
        if (VarIsNull(ok)) recusa("Este contrato não pertence a este fornecedor !", mtWarning);
    }

    // The query is closed first so that it runs again with this title's key. Its first column
    // decides the abatement: if 50 was typed and the occurrences give 30, 30 is stored. The field
    // is written only when the two differ.
    Q_Ocorrencias->Close();
    Q_Ocorrencias->ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Ocorrencias->Open();
    Currency abatimento = numero(Q_Ocorrencias->Fields(0).Value());
    if (numero(d.FieldByName("abatimento").Value()) != abatimento)
        d.FieldByName("abatimento").SetAsCurrency(abatimento);

    // Q_ValidaEmpresa is shared by both checks, so each call closes it, sets the company held in
    // the given field and reopens it. An empty result means the user may not use that company.
    auto permitida = [&](const char* campo) {
        Q_ValidaEmpresa->Close();
        Q_ValidaEmpresa->ParamByName("CODIGO_EMPRESA").SetValue(d.FieldByName(campo).Value());
        Q_ValidaEmpresa->Open();
        return !Q_ValidaEmpresa->IsEmpty();
    };
    if (!permitida("codigo_empresa")) recusa("Empresa não permitida para este usuário! ", mtError);
    if (!permitida("codigo_empresa_local"))
        recusa("Local de Cobrança não permitido para este usuário! ", mtError);

    // A discount needs its limit date. The message and the Abort are separate steps here, unlike
    // in recusa, so that the focus can move to the date edit before the post is stopped.
    if (numero(d.FieldByName("DESCONTO").Value()) != 0 && d.FieldByName("DATA_DESCONTO").IsNull()) {
        MessageDlg(
            "Foi informado Desconto para este Título mas não foi informado a Data Limite do "
            "Desconto. Por favor, verifique!",
            mtError, {mbOK});
        if (det && det->DBDateEdit4->CanFocus()) det->DBDateEdit4->SetFocus();
        Abort();
    }

    // Must follow the species lookup above, which sets the key used here. The user name is trimmed
    // and put in upper case, as in the query that proposes the species of a new title.
    Variant usa = primeiro(
        "SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO WHERE SEQUENCIAL_ESPECIE_TITULO = :E AND "
        "USUARIO = :USUARIO",
        {{"E", d.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value()},
         {"USUARIO", UpperCase(Trim(UsuarioAtual()))}});
    if (VarIsNull(usa)) {
        MessageDlg("Espécie de título não permitida para o usuário! Por favor, verifique!", mtError,
                   {mbOK});
        if (det && det->DBEdit15->CanFocus()) det->DBEdit15->SetFocus();
        Abort();
    }

    // Both work on the row about to be stored, so they have to run before the post.
    // ValidaDataEmissao shows its own message, which is why a plain Abort is enough after it.
    AjustaTipoDesconto();
    if (!ValidaDataEmissao(d)) Abort();

    TField& favorecido = d.FieldByName("CODIGO_FAVORECIDO");
    // Without a favored party the account link is cleared. With one, the link is looked up again
    // from the pair of supplier and favored party, so it follows a change of either. MIN settles
    // duplicates, accounts 14 and 9 giving 9, and yields null when the pair has no account.
    if (numero(favorecido.Value()) <= 0) {
        d.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").Clear();
    } else {
        d.FieldByName("ID_CONTA_CORRENTE_ENTIDADE")
            .SetValue(primeiro(
                "SELECT MIN(CCE.ID_CONTA_CORRENTE_ENTIDADE)\n"
                "  FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE, ZORVA_MAT.FORNECEDOR F,\n"
                "       ZORVA_MAT.FORNECEDOR FF\n"
                " WHERE F.CODIGO_FORNECEDOR = :FORNECEDOR AND FF.CODIGO_FORNECEDOR = :FAVORECIDO\n"
                "   AND CCE.ID_ENTIDADE = F.ID_ENTIDADE AND CCE.ID_ENTIDADE_FAVORECIDO = "
                "FF.ID_ENTIDADE",
                {{"FORNECEDOR", d.FieldByName("CODIGO_FORNECEDOR").Value()},
                 {"FAVORECIDO", favorecido.Value()}}));
    }
    // Changing the favored party of an approved title is refused, and so is clearing it.
    if (!inserindo(d) && numero(favorecido.Value()) != numero(favorecido.OldValue()) &&
        numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) == 1) {
        // Approval is read from the stored title, not from the row being edited, and blocks the
        // change only when the species requires approval.
        Variant aprovado = primeiro(
            "SELECT 1 FROM ZORVA_FIN.TITULO_PAGAR T, ZORVA_FIN.ESPECIE_TITULO E\n"
            " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQ AND T.SITUACAO_APROVACAO = 'A'\n"
            "   AND E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
            "   AND E.NECESSITA_APROVACAO = 1",
            {{"SEQ", d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}});
        if (!VarIsNull(aprovado))
            recusa(
                "Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso "
                "necessário desfaça o processo de aprovação!",
                mtError);
    }
}

// Derives the stored letter from the sign on screen: "%" gives "P", and whatever else, an empty
// sign included, gives "V". The list query does the reverse when it loads the title.
void TF_Titulo_Pagar::AjustaTipoDesconto() {
    TQuery& q = *Q_TituloPagar;
    q.FieldByName("TIPO_DESCONTO")
        .SetAsString(q.FieldByName("DESC_TIPO_DESCONTO").AsString() == "%" ? "P" : "V");
}

// Number of days back that an emission date may lie. A fraction is cut off, so 5.9 counts as 5.
// The setting is read from the database at each call, so a change to it takes effect at the next
// check.
short TF_Titulo_Pagar::DiasEmissaoTituloAvulso() {
    Variant v = primeiro(
        "SELECT VALOR_N FROM ZORVA_FIS.PARAMETRO_CONTABIL WHERE NOME = "
        "'p$dias_emissao_titulo_avulso'",
        {});
    return static_cast<short>(numero(v).trunc());
}

// The date rule covers only a title being inserted whose origin begins with "D", and only while
// the setting is above 0. The setting is the last test, so it isn't queried for other titles.
bool TF_Titulo_Pagar::habilitarDataEmissao(TDataSet& dataSet) {
    return dataSet.State() == dsInsert &&
           dataSet.FieldByName("Origem").AsString().substr(0, 1) == "D" &&
           DiasEmissaoTituloAvulso() > 0;
}

// "Today" is the server's date.
bool TF_Titulo_Pagar::ValidaDataEmissao(TDataSet& DataSet) {
    // Titles outside the rule are accepted with whatever date they carry, even none.
    if (!habilitarDataEmissao(DataSet)) return true;
    TDateTime hoje = DataServidor().datePart();
    // Both ends of the window count: with 5 days and today being the 20th, the 15th to the 20th
    // are accepted and the 14th is refused.
    TDateTime inicio = IncDay(hoje, -DiasEmissaoTituloAvulso());
    TField& emissao = DataSet.FieldByName("data_emissao");
    // The empty date is only a placeholder: the next test rejects a null field before comparing.
    TDateTime e = emissao.IsNull() ? TDateTime() : emissao.AsDateTime().datePart();
    if (!emissao.IsNull() && inicio <= e && e <= hoje) {
        // Accepting the date also locks its edit in the detail window, so this check has an effect
        // on screen besides its result.
        if (TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe) {
            det->DBDateEdit1->Enabled = false;
            det->DBDateEdit1->Color = clBtnFace;
        }
        return true;
    }
    Application->MessageBox("Data de Emissão não permitida!\r Informe uma data entre " +
                                FormatDateTime("dd/mm/yyyy", inicio) + " e " +
                                FormatDateTime("dd/mm/yyyy", hoje),
                            "Atenção", MB_OK | MB_ICONWARNING);
    return false;
}

// Sets which origins can be chosen in the detail window, and does nothing when that window is
// absent. It runs after an edit begins and after a post. Item positions depend on the
// utiliza_academico setting, which shifts the last ones by one, so a change to the radio group's
// items must be matched here.
void TF_Titulo_Pagar::regrasOrigem() {
    TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe;
    if (!det) return;
    TQuery& q = *Q_TituloPagar;
    TDBRadioGroup& rg = *det->RG_Origem;
    bool academico = numero(ValorConfiguracao("utiliza_academico")) == 1;
    // Origin "O" locks the whole group; for other origins the group is open and a single item is
    // barred, 6 with the academic setting on and 5 without it.
    if (q.FieldByName("Origem").AsString() != "O") {
        rg.Enabled = true;
        rg.SetItemEnabled(academico ? 6 : 5, false);
    } else {
        rg.Enabled = false;
    }
    rg.SetItemEnabled(academico ? 7 : 6, false);
    // Item 2 follows the window's flag in both directions, so a call with the flag off takes back
    // what an earlier call allowed.
    rg.SetItemEnabled(2, det->AdiantamentoFornecedorDetalhe);
    det->desabilita_origem_avulso();
}

// Work that must wait until the post has gone through: the detail window generates the cost rows,
// and the origin rules are applied anew to the state the title now has.
void TF_Titulo_Pagar::Q_TituloPagarAfterPost(TDataSet& d) {
    TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe;
    if (det) det->GeraCustoTituloPagar();
    // With data replication on, a posted title that has a company can no longer change it from the
    // detail window: the edit turns read-only and its search button is disabled.
    if (det && numero(ValorConfiguracao("utiliza_replicacao_dados")) == 1 &&
        !d.FieldByName("codigo_empresa").IsNull()) {
        det->DBEdit20->ReadOnly = true;
        det->DBEdit20->Color = clBtnFace;
        det->b_Empresa->Enabled = false;
    }
    regrasOrigem();
}

// Brings the approval state and the due date up to date from the stored title when editing starts,
// since the list may have been loaded before someone else changed them.
void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(TDataSet& d) {
    d.FieldByName("VALOR_LIQUIDO").DisplayFormat = "##,###,##0.00";
    regrasOrigem();
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> gravado(
        AbreConsulta(q,
                     "SELECT situacao_aprovacao, DATA_VENCIMENTO FROM ZORVA_FIN.TITULO_PAGAR WHERE "
                     "SEQUENCIAL_TITULO_PAGAR = :SEQ",
                     {{"SEQ", d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
    // A title with no stored row yet keeps the values it already has.
    if (q->IsEmpty()) return;
    std::string situacao = q->Fields(0).AsString();
    d.FieldByName("SITUACAO_APROVACAO").SetAsString(situacao);
    // These texts match the DECODE behind SITUACAO in the list query, so the label reads the same
    // before and after an edit; a new state has to be added in both places.
    const char* texto = situacao == "N"   ? "Pendente"
                        : situacao == "V" ? "Vistado"
                        : situacao == "A" ? "Aprovado"
                        : situacao == "R" ? "Não Aprovado"
                                          : "";
    d.FieldByName("SITUACAO").SetAsString(texto);
    TField& venc = d.FieldByName("DATA_VENCIMENTO");
    // Comparing as text lets two nulls count as equal, and the field is written only on a
    // difference, so an unchanged due date isn't set again.
    if (!(VarToStr(venc.Value()) == VarToStr(q->Fields(1).Value())))
        venc.SetValue(q->Fields(1).Value());
}

// Guards a delete in two stages, first by origin and then by approval history. A refusal in either
// one stops the delete before it reaches the row.
void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(TDataSet& d) {
    std::string origem = d.FieldByName("ORIGEM").AsString();
    // Titles of origin M, T, A or O can be deleted only when v_origem is "O", which lets all four
    // through. Origin "D", for example, passes this test whatever v_origem holds.
    if (v_origem != "O" && (origem == "M" || origem == "T" || origem == "A" || origem == "O"))
        recusa(
            "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
            "Adiantamentos e Conversão por suas respectivas Telas!",
            mtInformation);
    // Without the approval process in use, the history isn't consulted and the origin test is the
    // only guard.
    if (numero(ValorConfiguracao("APROVACAO_PAGAMENTO")) != 1) return;
    // Counts history rows of one kind instead of reading the title's present state, so a single
    // row is enough to refuse. The calls run A, V, R: a title both seen and approved gets the
    // message about approval.
    auto conta = [&](const char* tipo) {
        return numero(primeiro(
            "SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO WHERE "
            "SEQUENCIAL_TITULO_PAGAR = :SEQ AND TIPO = :TIPO",
            {{"SEQ", d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}, {"TIPO", Variant(tipo)}}));
    };
    if (conta("A") > 0)
        recusa("Atenção! Não é permitido excluir um título já aprovado!", mtInformation);
    if (conta("V") > 0)
        recusa("Atenção! Não é permitido excluir um título já vistado!", mtInformation);
    if (conta("R") > 0)
        recusa("Atenção! Não é permitido excluir um título reprovado!", mtInformation);
}

// Keeps the sales order label in step with the current row. The label is cleared when the row has
// no order, otherwise the text of the previous row would remain.
void TF_Titulo_Pagar::Q_TituloPagarAfterScroll(TDataSet& d) {
    TF_Titulo_Pagar_Detalhe* det = F_Titulo_Pagar_Detalhe;
    if (!det) return;
    // FindField gives null for a column the dataset lacks, so a dataset without sales orders is
    // handled like a row with none.
    TField* ov = d.FindField("ID_ORDEM_VENDA");
    if (!ov || ov->IsNull()) {
        det->lblOrdemVenda->Caption.clear();
        return;
    }
    det->lblOrdemVenda->Caption = VarToStr(BuscaCampo("zorva_ven.ordem_venda", "Descricao",
                                                      "id_ordem_Venda", Variant(ov->AsString())));
}

// Writes when the audit switch is on (1), inside the caller's transaction, and says so when the
// row could not be written.
void TF_Titulo_Pagar::Registra_Log_Zorva(std::string& log, const std::string& action,
                                         const std::string& form) {
    // With the switch off, the text stays in log, since only a successful write empties it.
    if (numero(ValorConfiguracao("ativa_log_auditoria")) != 1) return;
    try {
        TQuery q("Data_Base");
        q.SQL().SetText(
            "INSERT INTO ZORVA.LOG_ZORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
            "VALUES (USER, SYSDATE, :FORM, :ACTION, :OBSERVACAO)");
        q.ParamByName("FORM").SetAsString(form);
        q.ParamByName("ACTION").SetAsString(action);
        q.ParamByName("OBSERVACAO").SetAsString(log);
        q.ExecSQL();
    } catch (const EAbort&) {
        // EAbort is itself an Exception, so it has to be caught first. It is a silent stop meant
        // for the caller and must not turn into a warning here.
        throw;
    } catch (const Exception& e) {
        MessageDlg("O registro de auditoria não pôde ser gravado: " + e.Message(), mtWarning,
                   {mbOK});
        // Leaves without clearing log, so the caller still holds the text that wasn't written.
        return;
    }
    // Emptied only once the insert has succeeded, so the same text isn't recorded twice.
    log.clear();
}

}  // namespace zv
