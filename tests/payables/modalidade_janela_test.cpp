// The payment modality window through its real show: per paying bank and payment form the tab,
// the active page, the pages and panels shown, captions, enabled items and the fields written,
// in a table written from the screen rules; then the payment-form pickers and the Banrisul save.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// One case of the screen table. abre turns banco, forma, estado, prepara and leiaute into a row on
// show, and confere checks the lists against the window. An empty list checks nothing, so a case
// names only what it is about. The cases fill the members by position, so a new member belongs at
// the end with a default, as leiaute has, or every row of the table shifts.
struct Tela {
    const char* nome;
    int banco;
    const char* forma;
    char estado;  // 'E' a stored row opened for change, 'I' a new row
    // Runs once the row is in edit or insert state with its bank and form set, and before the
    // show, so the show already sees what it writes. Left empty, it is skipped.
    std::function<void(ModalidadeTitulo&, TQuery&)> prepara;
    std::vector<std::string> visiveis;
    std::vector<std::string> ocultos;
    std::vector<std::pair<std::string, std::string>> legendas;
    // "name" a control, "name#i" item i of a radio group
    std::vector<std::string> habilitados;
    std::vector<std::string> desabilitados;
    // Column name and expected text, read from the row in memory after the show; nothing has been
    // posted at that point.
    std::vector<std::pair<std::string, std::string>> campos;  // "<null>" for null
    // Only "CNAB 240" makes abre touch the bank register; a new row also hands the text to the
    // window as it stands.
    const char* leiaute = "";
};

// Looks up a control, or one item of a radio group: "rgTipoServicoBB#0" splits at the '#' into
// group "rgTipoServicoBB" and item 0. A missing name records a failure here and returns false, so
// a misspelt name in the disabled list still fails the test although false is the answer that list
// wants.
bool habilitado(Janela& j, const std::string& nome) {
    auto hash = nome.find('#');
    if (hash == std::string::npos) {
        auto* c = j.C<TControl>(nome);
        EXPECT_NE(c, nullptr) << nome;
        return c && c->Enabled;
    }
    auto* rg = j.C<TDBRadioGroupItens>(nome.substr(0, hash));
    EXPECT_NE(rg, nullptr) << nome;
    // The text after '#' must be a number, since std::stoi throws on anything else. Items count
    // from 0.
    return rg && rg->ItemHabilitado(std::stoi(nome.substr(hash + 1)));
}

// Opens the window on the case's row as its show does and returns it.
Janela& abre(ModalidadeTitulo& t, const Tela& c) {
    // The layout goes into the register before the tab opens. For a stored row this is the only
    // place abre sets it, as leiaute_pagfor is written by hand for new rows alone. The update
    // names bank 237 whatever banco the case has, so the layout is of use only with that bank.
    if (std::string(c.leiaute) == "CNAB 240")
        t.db.run("UPDATE ZORVA_FIN__BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
    // The stored row has to exist before the tab opens, so that its query finds it and Edit below
    // lands on it. Just the value, bank, form and description are filled; an account or clearing
    // code that a case expects on such a row does not come from this insert.
    if (c.estado == 'E')
        t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE",
                "100, " + std::to_string(c.banco) + ", '" + c.forma + "', 'Descrição gravada'");
    t.tab->Abre();
    TQuery& m = t.linhas();
    Janela& j = t.janela();
    if (c.estado == 'E') {
        m.Edit();
    } else {
        // A new row gets its bank and form straight in the fields, as if already picked, so the
        // show runs without any picker having written its defaults.
        m.Insert();
        m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(c.banco);
        m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(c.forma);
        j.leiaute_pagfor = c.leiaute;
    }
    // Comes after Edit or Insert because it writes fields, and a dataset takes field values only
    // in one of those states. It also comes after the bank and form, so it can override them.
    if (c.prepara) c.prepara(t, m);
    // The window reads its row through MainTable, so this is set before FormShow, the same order
    // the fixture's abreParaAlterar keeps.
    j.MainTable = &m;
    j.FormShow(&j);
    // The window is reached through the fixture's tab, so the reference is good only while t
    // lives; callers keep both in the same scope.
    return j;
}

// Runs one case on a fixture of its own, so no row, register change or window state passes from
// one case to the next. The EXPECT checks carry on after a failure and report everything wrong
// with a screen at once.
void confere(const Tela& c) {
    SCOPED_TRACE(c.nome);
    ModalidadeTitulo t;
    Janela& j = abre(t, c);
    for (const std::string& n : c.visiveis) EXPECT_TRUE(j.Visivel(n)) << "shown: " << n;
    for (const std::string& n : c.ocultos) EXPECT_FALSE(j.Visivel(n)) << "hidden: " << n;
    for (const auto& [n, l] : c.legendas) {
        auto* k = j.C<TControl>(n);
        // ASSERT leaves this function at once, so a missing caption control skips the rest of this
        // case but not the cases after it, which the caller's loop still runs.
        ASSERT_NE(k, nullptr) << n;
        EXPECT_EQ(k->Caption, l) << n;
    }
    for (const std::string& n : c.habilitados) EXPECT_TRUE(habilitado(j, n)) << "enabled: " << n;
    for (const std::string& n : c.desabilitados)
        EXPECT_FALSE(habilitado(j, n)) << "disabled: " << n;
    for (const auto& [campo, v] : c.campos) {
        TField& f = t.linhas().FieldByName(campo);
        // Null gets a text of its own because AsString alone would not tell a null column from an
        // empty one, and many cases turn on a field having been cleared.
        EXPECT_EQ(f.IsNull() ? std::string("<null>") : f.AsString(), v) << campo;
    }
    // Drops the pending edit or insert, so the case leaves nothing posted and the dataset is back
    // in browse state before the fixture is torn down.
    t.linhas().Cancel();
}

// Writes a field from text whatever its column type, so numeric columns such as
// CODIGO_BANCO_FORNECEDOR can be given as "341". The row must already be in edit or insert state.
void set(TQuery& m, const char* campo, const std::string& v) {
    m.FieldByName(campo).SetAsString(v);
}

// Every bank tab the tests know by name. The check that no other tab is shown reaches only as far
// as this list, so a tab added to the window needs its name here too, spelt exactly, mixed case
// included.
const std::vector<std::string> kTabs = {
    "TabBrasil", "TabSantander", "tabBanrisul", "TabBradesco", "TabBradescoCNAB240",
    "TabItau",   "TabReal",      "TabHSBC",     "TabUnibanco", "TabCitibank",
    "tabSofisa", "TbSSicoob",    "tabSafra",    "TabSicredi"};

// The tabs that must be hidden when aba is the one shown. An empty aba matches no entry, so all
// fourteen names come back, which is what bank 104 needs.
std::vector<std::string> outras(const std::string& aba) {
    std::vector<std::string> out;
    for (const std::string& t : kTabs)
        if (t != aba) out.push_back(t);
    return out;
}

// Bank 237 comes twice to show that the layout, not the bank alone, picks the tab: without a
// layout it is TabBradesco, with "CNAB 240" it is TabBradescoCNAB240. Each round also requires the
// other thirteen tabs to be hidden.
TEST(ModalidadeJanela, BankTabFollowsThePayingBankAndLayout) {
    for (auto [banco, leiaute, aba] :
         {std::tuple{1, "", "TabBrasil"}, std::tuple{237, "", "TabBradesco"},
          std::tuple{237, "CNAB 240", "TabBradescoCNAB240"}, std::tuple{756, "", "TbSSicoob"},
          std::tuple{104, "", ""}}) {
        Tela c{"tab", banco, "01", 'E', {}, {}, outras(aba), {}, {}, {}, {}, leiaute};
        // An empty name leaves the visible list empty, so for bank 104 the case checks only that
        // every tab is hidden and never asks for a control named "".
        if (*aba) c.visiveis = {aba};
        confere(c);
    }
}

TEST(ModalidadeJanela, ScreenPerBankAndForm) {
    // Returns a preparation step with v captured by value, as the step is run long after this call
    // has ended.
    auto fgts = [](int v) {
        return [v](ModalidadeTitulo&, TQuery& m) { m.FieldByName("PAGAMENTO_FGTS").SetAsInteger(v); };
    };
    // Sets the supplier's bank on the modality row. An empty text clears the field instead, so the
    // case without a bank meets a real null and not an empty string.
    auto favorecido = [](const char* banco) {
        return [banco](ModalidadeTitulo&, TQuery& m) {
            if (*banco)
                set(m, "CODIGO_BANCO_FORNECEDOR", banco);
            else
                m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        };
    };
    // Each row reads: name, bank, form, state, preparation, shown, hidden, captions, enabled,
    // disabled, fields, layout. Rows that differ in one input are meant to be read together. Bank
    // 1 with form 11 and FGTS 0 hides TabTributoBB and writes FINALIDADE_DOC "98"; with FGTS 1 the
    // same tab is shown and the field stays null. Bank 237 with form 30 shows Panel14 for supplier
    // bank 341, but hides it for 237 and for null.
    const Tela casos[] = {
        {"BB bill without FGTS", 1, "11", 'E', fgts(0), {"TabDupBancariaBB", "ckPagFGTSBB"},
         {"TabTributoBB", "TabCreditoCCBB", "pnlDadosFavorecidoBB"}, {}, {}, {},
         {{"FINALIDADE_DOC", "98"}}},
        {"BB bill with FGTS", 1, "11", 'E', fgts(1), {"TabDupBancariaBB", "TabTributoBB", "pnlFGTSBB"},
         {"pnlDataExercicioBB", "pnlReceitaTributoBB", "TabCreditoCCBB"}, {}, {}, {},
         {{"FINALIDADE_DOC", "<null>"}}},
        {"BB GARE", 1, "22", 'E', {}, {"TabTributoBB", "pnlDataExercicioBB", "pnlDividaAtivaTributoBB"},
         {"pnlFavorecidoBB", "pnlReceitaTributoBB", "pnlFGTSBB"}, {{"lblExercicioBB", "Exercício (MMAAAA)"}},
         {}, {}, {}},
        {"BB payment order", 1, "10", 'E', {}, {"TabCreditoCCBB"}, {}, {},
         {"rgTipoServicoBB#0"}, {"dbeCodBancoForn", "dbCcFornBB"}, {}},
        {"Santander DARF takes the stored description", 33, "16", 'E', {},
         {"TabTributoSantander", "pnlDataExercicioSantander", "pnlTipoServicoTributoSantander"},
         {"pnlFavorecidoSantander", "pnlObservacao", "pnlFGTSSantander"},
         {{"TabTributoSantander", "Tributos e Impostos SEM código de barras - Descrição gravada"},
          {"lblExercicioSantander", "Exercício (\"DDMMAAAA\")"}},
         {"dbeReferenciaTributoSantander"}, {}, {}},
        {"Santander credit", 33, "01", 'E', {}, {"TabCreditoCCSantander", "pnlObservacao"},
         {"pnlCamaraCompensacaoSantander"}, {{"TabCreditoCCSantander", "Descrição gravada"}},
         {}, {"dbeCodBancoFornSantander", "psqBancoSantander1"}, {}},
        {"Santander DOC", 33, "03", 'E', {}, {"pnlCamaraCompensacaoSantander", "dbeCodBancoFornSantander"},
         {}, {}, {"dbeCodBancoFornSantander"}, {}, {}},
        {"Real GPS", 356, "17", 'E', {}, {"TabTributoReal", "pnlDataExercicio"}, {"TabCreditoCCReal"},
         {{"lblExercicio", "Exercício (\"MMAAAA\")"}}, {}, {"dbeReferenciaTributo"}, {}},
        {"Real DPVAT", 356, "27", 'E', {}, {"TabIpvaReal"}, {"pnlParcelaIpvaReal"}, {}, {}, {}, {}},
        {"Unibanco without form", 409, "", 'E', {}, {"TabUnibanco"}, {}, {},
         {"rgTipoServicoUnb#4", "rgTipoServicoUnb#5"},
         {"rgTipoServicoUnb#0", "rgTipoServicoUnb#3", "rgCamaraCompensacaoUnb#2"}, {}},
        {"Unibanco GPS", 409, "07", 'E', {},
         {"TabTributoUnb", "psqCodPagGPSUnb", "pnlTipoDocumentoTribUnb"},
         {"pnlReceitaTributoUnb", "pnlDadosFavorecidoUnb"},
         {{"lblExercicioUnb", "Exercício (AAAAMM)"}}, {"dbeReferenciaTributoUnb"}, {}, {}},
        {"Citibank cheque", 745, "073", 'E', {}, {"TabCreditoCCCtb", "pnlFilialCCCtb"}, {"TabDupBancariaCtb"},
         {}, {}, {}, {}},
        {"Citibank boleto", 745, "081", 'E', {}, {"TabDupBancariaCtb"}, {"pnlFilialCCCtb", "TabCreditoCCCtb"},
         {}, {}, {}, {}},
        {"PAGFOR DDA of another bank", 237, "30", 'E', favorecido("341"), {"TabDDA", "Panel14"}, {}, {}, {}, {}, {}},
        {"PAGFOR DDA of Bradesco", 237, "30", 'E', favorecido("237"), {"TabDDA"}, {"Panel14"}, {}, {}, {}, {}},
        {"PAGFOR DDA without bank", 237, "30", 'E', favorecido(""), {"TabDDA"}, {"Panel14"}, {}, {}, {}, {}},
        {"PAGFOR TED CIP new", 237, "07", 'I', {}, {"TabSheet_doc", "Label2"}, {"TabSheet_cc"},
         {{"TabSheet_doc", "TED CIP"}}, {}, {}, {{"CAMPO_LIVRE", "C"}}},
        {"PAGFOR credit new", 237, "01", 'I', {}, {"TabSheet_cc", "AdrockRadioGroup5"}, {"Label3"}, {}, {}, {},
         {{"TIPO_DOCUMENTO", "05"}}},
        {"CNAB 240 PIX key", 237, "45", 'E', {}, {"TabPix"}, {"TabCreditoCCBradesco", "TabDupBancariaBradesco"},
         {}, {"DBM_chave_pix", "cxDBRG_tipo_chave_pix"}, {"DBM_pix_qrcode"}, {}, "CNAB 240"},
        {"CNAB 240 PIX QR code", 237, "47", 'E', {}, {"TabPix"}, {"TabCreditoCCBradesco"}, {},
         {"DBM_pix_qrcode"}, {"DBM_chave_pix", "cxDBRG_tipo_chave_pix"}, {}, "CNAB 240"},
        {"CNAB 240 DARF", 237, "16", 'E', {},
         {"TabTributoBradesco", "pnlCodigoPagamentoBradesco", "pnlNumReferenciaBradesco"},
         {"pnlDadosFavorecidoBradesco", "pnlHonorarioBradesco", "TabPix"},
         {{"lblExercicioBradesco", "Exercício (DDMMAAAA)"}}, {"rgTipoServicoBradesco#3"},
         {"rgTipoServicoBradesco#0"}, {}, "CNAB 240"},
        {"CNAB 240 cheque", 237, "02", 'E', {}, {"TabCreditoCCBradesco"}, {}, {},
         {"rgTipoServicoBradesco#0"}, {"dbCcFornBradesco", "lblAgFornBradesco", "rgTipoServicoBradesco#3"},
         {}, "CNAB 240"},
        {"Itaú salary card", 341, "60", 'E', {}, {"TabCreditoCCItau"}, {"TabDupBancariaItau"}, {},
         {"rgTipoServicoItau#4"},
         {"rgTipoServicoItau#0", "rgTipoServicoItau#1", "rgTipoServicoItau#2", "rgTipoServicoItau#3",
          "rgTipoServicoItau#5",
          "rgTipoServicoItau#6", "rgTipoServicoItau#7", "rgTipoServicoItau#8"},
         {}},
        {"Itaú own boleto shows the payer", 341, "30", 'E', {}, {"TabDupBancariaItau", "pnlPagadorItau"},
         {"TabCreditoCCItau"}, {}, {"rgTipoServicoDupItau#0"}, {"rgTipoServicoDupItau#2"},
         {{"RAZAO_SOCIAL_PAGADOR", "Zorva Demonstração Ltda"}, {"CNPJ_CPF_PAGADOR", "11222333000181"}}},
        {"Itaú utility hides the payer", 341, "13", 'E', {}, {"TabDupBancariaItau"}, {"pnlPagadorItau"}, {},
         {}, {}, {}},
        {"Itaú PIX key", 341, "45", 'E', {}, {"tbPIX"}, {"TabDupBancariaItau", "TabTributoItau"}, {},
         {"memoChave", "cxTipoChave"}, {"memoQRCode"}, {{"FINALIDADE_DOC", "20"}}},
        {"HSBC federal taxes", 399, "34", 'E', {}, {"TabSheet1", "Label17", "DBEdit11"}, {"TabSheet2"},
         {{"TabSheet1", "Arrecadação de Tributos Federeais"}}, {}, {}, {}},
        {"HSBC other banks' boleto", 399, "31", 'E', {}, {"TabSheet2"}, {"TabSheet1"},
         {{"TabSheet2", "Liquidação de Títulos em Carteira em outros Bancos"}}, {}, {}, {}},
        {"Sicredi TED on a saved row", 748, "41", 'E', {}, {"TbSCreditoCCSicredi"}, {"TbSTributoSicredi"}, {},
         {}, {"RGCompensacaoSicredi"}, {{"CODIGO_COMPENSACAO", "018"}}},
        {"Sicredi DOC on a saved row", 748, "03", 'E', {}, {"TbSCreditoCCSicredi"}, {}, {}, {},
         {"RGCompensacaoSicredi"}, {{"CODIGO_COMPENSACAO", "700"}}},
        {"Sicredi credit clears the clearing", 748, "01", 'E',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_COMPENSACAO", "700"); },
         {"TbSCreditoCCSicredi"}, {}, {}, {"RGCompensacaoSicredi"}, {}, {{"CODIGO_COMPENSACAO", "<null>"}}},
        {"Sicredi 43 is not a fixed TED", 748, "43", 'E',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_COMPENSACAO", "018"); },
         {"TbSCreditoCCSicredi"}, {}, {}, {"RGCompensacaoSicredi"}, {}, {{"CODIGO_COMPENSACAO", "<null>"}}},
        {"Sicoob 43 is a fixed TED", 756, "43", 'E', {}, {"TbSCreditoCCSicoob"}, {}, {}, {},
         {"cxDBRadioGroup28"}, {{"CODIGO_COMPENSACAO", "018"}}},
        {"Sicredi savings on a new row gets no defaults", 748, "05", 'I', {}, {"TbSCreditoCCSicredi"}, {}, {},
         {}, {}, {{"FINALIDADE_TED", "<null>"}, {"FINALIDADE_DOC", "<null>"}}},
        {"Sicredi credit on a new row gets its defaults", 748, "01", 'I', {}, {"TbSCreditoCCSicredi"}, {}, {},
         {}, {}, {{"FINALIDADE_TED", "5"}, {"FINALIDADE_DOC", "20"}, {"COMP_TIPO_SERVICO", "01"},
                  {"INDICATIVO_FORMA_PAGAMENTO", "01"}, {"TIPO_PESSOA_FAVORECIDO", "F"}}},
        {"Sicredi DARF shows the reference", 748, "16", 'I', {},
         {"TbSTributoSicredi", "EdtSicrediTributoNumeroReferencia", "SpbSicrediTributoCodPagamento"},
         {"Pnl_FavorecidoCPF_CNPJSicredi"}, {{"LblExercicioSicredi", "Exercício (DDMMAAAA)"}}, {}, {},
         {{"FINALIDADE_DOC", "20"}}},
        {"Sicredi GPS hides the reference", 748, "17", 'I', {}, {"TbSTributoSicredi"},
         {"EdtSicrediTributoNumeroReferencia", "LblSicrediTributoCodPagamento"},
         {{"LblExercicioSicredi", "Exercício (MMAAAA)"}}, {}, {}, {}},
        {"Sicredi bill keeps its bar code on a new row", 748, "11", 'I',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_BARRA_BOLETO", "8466000000"); },
         {"TbSContasTributosComCodigoBarrasSicredi"}, {}, {}, {}, {},
         {{"CODIGO_BARRA_BOLETO", "8466000000"}}},
        {"Sofisa QR code", 637, "47", 'E', {}, {"tabSofisaPIX"}, {"tabSofisaContaCorrente"}, {},
         {"edt_sofisa_pix_qrcode"}, {"edt_Sofisa_chave_pix", "ckb_Sofisa_tipo_chave_pix"},
         {{"FINALIDADE_DOC", "01"}}},
        {"Sofisa PIX key", 637, "45", 'E', {}, {"tabSofisaPIX"}, {}, {},
         {"edt_Sofisa_chave_pix", "ckb_Sofisa_tipo_chave_pix"}, {"edt_sofisa_pix_qrcode"}, {}},
        {"Banrisul authenticated payment opens the collection", 41, "20", 'E', {}, {"tabBanrisulTT"},
         {"tabBanrisulContaCorrente"}, {}, {}, {}, {}},
        {"Banrisul stored PIX keeps its account", 41, "45", 'E',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CHAVE_PIX", "financeiro@x.com"); },
         {"tabBanrisulContaCorrente", "pnlBanrisulPix"}, {}, {}, {"ckb_Banrisul_tipo_chave_pix"},
         {"rgpBanrisulCamaraCompensacao"},
         {{"CODIGO_BANCO_FORNECEDOR", "341"}, {"CONTA_CORRENTE_FORNECEDOR", "000123456"},
          {"CODIGO_COMPENSACAO", "009"}, {"CHAVE_PIX", "financeiro@x.com"}}},
        {"Banrisul PIX on a new row clears the account and takes the supplier's key", 41, "45", 'I', {},
         {"pnlBanrisulPix"}, {}, {}, {}, {},
         {{"CODIGO_BANCO_FORNECEDOR", "<null>"}, {"CODIGO_COMPENSACAO", "009"},
          {"CHAVE_PIX", "financeiro@papelariacentral.com.br"}, {"TIPO_CHAVE", "02"}}},
        {"Safra DOC", 422, "DOC", 'E', {}, {"tabSafraContaCorrente", "pnlSafraCamaraCompensacao"},
         {"tabSafraTitulo"}, {{"tabSafraContaCorrente", "DOC / TED / Crédito em Conta"}}, {},
         {"rgpSafraCamaraCompensacao"}, {{"CODIGO_COMPENSACAO", "01"}, {"TIPO_DOCUMENTO", "OUT"}}},
        {"Safra cheque", 422, "CHQ", 'E', {}, {"tabSafraContaCorrente"}, {"pnlSafraCamaraCompensacao"},
         {{"tabSafraContaCorrente", "Cheque Administrativo"}}, {}, {}, {}},
        {"list bank with an unknown form opens no page", 748, "99", 'E', {}, {"TabSicredi"},
         {"PgCSicredi"}, {}, {}, {}, {}},
        {"new HSBC row gets the supplier as favored", 399, "01", 'I', {}, {"TabHSBC"}, {}, {}, {}, {},
         {{"RAZAO_SOCIAL_FAVORECIDO", "Papelaria Central Ltda"}, {"CNPJ_CPF_FAVORECIDO", "45987654000112"},
          {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"}}},
        {"new Itaú row with a stored PIX form drops the defaulted account", 341, "45", 'I', {}, {"tbPIX"},
         {}, {}, {}, {}, {{"CODIGO_BANCO_FORNECEDOR", "<null>"}, {"CONTA_CORRENTE_FORNECEDOR", "<null>"}}},
        {"stored Itaú QR code keeps its account and key on show", 341, "47", 'E',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CHAVE_PIX", "chave"); }, {"tbPIX"}, {}, {}, {}, {},
         {{"CODIGO_BANCO_FORNECEDOR", "341"}, {"CHAVE_PIX", "chave"}}},
    };
    for (const Tela& c : casos) confere(c);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// A user's pick of a payment form on a row of the bank, then what the pick wrote.
struct Escolha {
    // Bank, state, preparation and layout mean the same as in Tela and go through the same abre.
    // There is no form here, because the pick under test is what writes it. The cases fill the
    // members by position, so their order matters.
    const char* nome;
    int banco;
    char estado;
    std::function<void(ModalidadeTitulo&, TQuery&)> prepara;
    const char* combo;
    // Zero-based position in the combo's list, not the form code: in dbFormaLancamentoSantander
    // item 0 writes "01", 2 writes "05", 3 writes "10" and 5 writes "16". Inserting or moving an
    // item in the combo shifts these numbers.
    int item;
    std::vector<std::string> mensagens;  // dialogs the pick shows, in order
    std::vector<std::pair<std::string, std::string>> campos;
    const char* leiaute = "";
};

// Opens the window on a row without a form, makes the pick and compares what it wrote. The show
// runs first, so an expected value may come from the show or from the pick; a preparation step
// that plants a value beforehand is what lets a case prove that it was cleared or kept.
void escolhe(const Escolha& c) {
    SCOPED_TRACE(c.nome);
    ModalidadeTitulo t;
    // The empty check lists are never read, since only abre uses this Tela; the form is empty so
    // that any code found afterwards was written by the pick.
    Tela tela{c.nome, c.banco, "", c.estado, c.prepara, {}, {}, {}, {}, {}, {}, c.leiaute};
    Janela& j = abre(t, tela);
    // Answers are queued before the pick because the dialogs open inside Choose, where the test
    // has no chance to step in.
    for (const std::string& m : c.mensagens) t.screen.Answer(mrOk, m);
    auto* cb = j.C<TCustomComboBox>(c.combo);
    ASSERT_NE(cb, nullptr);
    cb->Choose(c.item);
    // No step left over means that every dialog the case lists did come up. A pick that silently
    // skipped its message would leave its answer waiting and fail here.
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
    for (const auto& [campo, v] : c.campos) {
        TField& f = t.linhas().FieldByName(campo);
        EXPECT_EQ(f.IsNull() ? std::string("<null>") : f.AsString(), v) << campo;
    }
    t.linhas().Cancel();
}

TEST(ModalidadeFormas, PickersWriteTheFormAndItsDefaults) {
    auto banco = [](const char* b) {
        return [b](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_BANCO_FORNECEDOR", b); };
    };
    // Plants both INSS fields so that the cases can tell forms that keep them from forms that
    // clear them: in DBComboBox2 items 5 and 6 leave "2100" in place, while item 2 sets both
    // fields to null.
    auto inss = [](ModalidadeTitulo&, TQuery& m) {
        set(m, "CODIGO_PARAMETRO_PAG_INSS", "2100");
        set(m, "ID_PARAMETRO_PAGAMENTO_INSS", "1");
    };
    // Pairs of cases vary the supplier's bank or the row state under the same pick. With item 0 at
    // bank 33, supplier bank 341 brings the message, the bank becomes 33 and the account is
    // emptied; supplier bank 33 brings no message and the account 000123456 stays. With item 7 at
    // bank 399, a supplier bank of 399 is cleared but 341 is kept.
    const Escolha casos[] = {
        {"Santander credit to another bank", 33, 'E', banco("341"), "dbFormaLancamentoSantander", 0,
         {"É necessário que o fornecedor, possua uma conta no Banco Santander"},
         {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", "33"},
          {"CODIGO_COMPENSACAO", "000"}, {"CONTA_CORRENTE_FORNECEDOR", "<null>"},
          {"BANCO_CREDITO", "BANCO SANTANDER SA"}}},
        {"Santander credit at Santander", 33, 'E', banco("33"), "dbFormaLancamentoSantander", 0, {},
         {{"CODIGO_BANCO_FORNECEDOR", "33"}, {"CONTA_CORRENTE_FORNECEDOR", "000123456"}}},
        {"Santander savings puts back the supplier's bank", 33, 'E', banco("33"),
         "dbFormaLancamentoSantander", 2, {},
         {{"MODALIDADE_PAGAMENTO", "05"}, {"CODIGO_BANCO_FORNECEDOR", "341"},
          {"BANCO_CREDITO", "BANCO ITAU SA"}}},
        {"Santander DARF on a title with a remark", 33, 'E',
         [](ModalidadeTitulo& t, TQuery&) {
             // The remark belongs to the title and not to the modality row, so the title's own
             // query goes into edit. It is neither posted nor applied here, so the pick has to see
             // the remark in the open dataset.
             t.titulo->Edit();
             t.titulo->FieldByName("OBSERVACAO_PAGFOR").SetAsString("Pagar até as 10h");
         },
         "dbFormaLancamentoSantander", 5,
         {"Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não "
          "permite o envio.\nPor Favor verificar."},
         {{"MODALIDADE_PAGAMENTO", "16"}}},
        {"Santander payment order keeps quiet on a remark", 33, 'E',
         [](ModalidadeTitulo& t, TQuery&) {
             // The same remark as in the case above, but form "10" lists no message: the warning
             // depends on the form picked, not on the remark alone.
             t.titulo->Edit();
             t.titulo->FieldByName("OBSERVACAO_PAGFOR").SetAsString("Pagar até as 10h");
         },
         "dbFormaLancamentoSantander", 3, {}, {{"MODALIDADE_PAGAMENTO", "10"}}},
        {"Real GPS empties the favored", 356, 'E',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "RAZAO_SOCIAL_FAVORECIDO", "Fulano"); },
         "dbFormaLancamentoReal", 6, {}, {{"RAZAO_SOCIAL_FAVORECIDO", "<null>"}, {"TIPO_PESSOA_FAVORECIDO", "<null>"}}},
        {"Real TED keeps the favored, clears the contributor", 356, 'E',
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "RAZAO_SOCIAL_FAVORECIDO", "Fulano");
             set(m, "TIPO_CONTRIBUINTE", "2");
         },
         "dbFormaLancamentoReal", 17, {},
         {{"RAZAO_SOCIAL_FAVORECIDO", "Fulano"}, {"TIPO_CONTRIBUINTE", "<null>"}, {"MODALIDADE_PAGAMENTO", "41"}}},
        {"Real bill on a new row without FGTS", 356, 'I', {}, "dbFormaLancamentoReal", 4, {},
         {{"FINALIDADE_DOC", "98"}}},
        {"Real bill on a new row with FGTS", 356, 'I',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "PAGAMENTO_FGTS", "1"); }, "dbFormaLancamentoReal", 4,
         {}, {{"FINALIDADE_DOC", "22"}}},
        {"HSBC other banks' boleto clears bank 399", 399, 'E', banco("399"), "DBComboBox2", 7, {},
         {{"CODIGO_BANCO_FORNECEDOR", "<null>"}, {"MODALIDADE_PAGAMENTO", "31"}, {"FINALIDADE_DOC", "1"}}},
        {"HSBC other banks' boleto keeps another bank", 399, 'E', banco("341"), "DBComboBox2", 7, {},
         {{"CODIGO_BANCO_FORNECEDOR", "341"}}},
        {"HSBC credit fills 399", 399, 'E',
         [](ModalidadeTitulo&, TQuery& m) { m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear(); },
         "DBComboBox2", 0, {}, {{"CODIGO_BANCO_FORNECEDOR", "399"}, {"BANCO_CREDITO", "HSBC BANK BRASIL SA"}}},
        {"HSBC federal taxes", 399, 'E', inss, "DBComboBox2", 5, {},
         {{"FINALIDADE_DOC", "95"}, {"CODIGO_PARAMETRO_PAG_INSS", "2100"}}},
        {"HSBC DOC hides and clears the INSS code", 399, 'E', inss, "DBComboBox2", 2, {},
         {{"CODIGO_PARAMETRO_PAG_INSS", "<null>"}, {"ID_PARAMETRO_PAGAMENTO_INSS", "<null>"}}},
        {"HSBC own boleto keeps the INSS code", 399, 'E', inss, "DBComboBox2", 6, {},
         {{"CODIGO_PARAMETRO_PAG_INSS", "2100"}}},
        {"CNAB 240 IPVA", 237, 'E', {}, "DBCBFormaLancamentoBradesco", 31, {},
         {{"MODALIDADE_PAGAMENTO", "25"}}, "CNAB 240"},
        {"CNAB 240 own boleto", 237, 'E', {}, "DBCBFormaLancamentoBradesco", 12, {},
         {{"MODALIDADE_PAGAMENTO", "30"}}, "CNAB 240"},
        {"CNAB 240 PIX transfer", 237, 'I', {}, "DBCBFormaLancamentoBradesco", 18, {},
         {{"MODALIDADE_PAGAMENTO", "45"}, {"CODIGO_BANCO_FORNECEDOR", "<null>"},
          {"CHAVE_PIX", "financeiro@papelariacentral.com.br"}, {"FINALIDADE_DOC", "01"}},
         "CNAB 240"},
        {"Itaú GPS to DARF keeps the INSS code", 341, 'E', inss, "dbFormaLancamentoItau", 8, {},
         {{"MODALIDADE_PAGAMENTO", "16"}, {"CODIGO_PARAMETRO_PAG_INSS", "2100"}}},
        {"Itaú GPS to DARF Simples clears it", 341, 'E', inss, "dbFormaLancamentoItau", 10, {},
         {{"CODIGO_PARAMETRO_PAG_INSS", "<null>"}}},
        {"Itaú cheque clears the account", 341, 'E', {}, "dbFormaLancamentoItau", 1, {},
         {{"CONTA_CORRENTE_FORNECEDOR", "<null>"}, {"CODIGO_BANCO_FORNECEDOR", "341"}}},
        {"Itaú PIX QR code", 341, 'E', {}, "dbFormaLancamentoItau", 22, {},
         {{"MODALIDADE_PAGAMENTO", "47"}, {"CODIGO_BANCO_FORNECEDOR", "<null>"}, {"CHAVE_PIX", "<null>"},
          {"FINALIDADE_DOC", "20"}}},
        {"Citibank cheque keeps the branch", 745, 'E',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_FILIAL", "001"); }, "dbFormaLancamentoCtb", 2,
         {}, {{"CODIGO_FILIAL", "001"}, {"MODALIDADE_PAGAMENTO", "073"}}},
        {"Citibank TED clears the branch", 745, 'E',
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_FILIAL", "001"); }, "dbFormaLancamentoCtb", 4,
         {}, {{"CODIGO_FILIAL", "<null>"}}},
        {"Unibanco in-house credit on a new row", 409, 'I', {}, "dbFormaLancamentoUnb", 1, {},
         {{"CODIGO_BANCO_FORNECEDOR", "409"}, {"FINALIDADE_DOC", "2"}, {"CODIGO_COMPENSACAO", "5"}}},
        {"Unibanco DARF Simples", 409, 'I', {}, "dbFormaLancamentoUnb", 6, {},
         {{"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"}, {"CODIGO_RECEITA_TRIBUTO", "6106"}}},
        {"Banco do Brasil payment order", 1, 'E', {}, "dbFormaLancamento", 5, {},
         {{"MODALIDADE_PAGAMENTO", "10"}, {"CODIGO_BANCO_FORNECEDOR", "<null>"}}},
        {"Banco do Brasil DARF Simples on a new row", 1, 'I', {}, "dbFormaLancamento", 11, {},
         {{"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "98"}, {"CODIGO_RECEITA_TRIBUTO", "6106"}}},
        {"PAGFOR TED CIP on a new row", 237, 'I', {}, "DBComboBox1", 4, {},
         {{"MODALIDADE_PAGAMENTO", "07"}, {"CAMPO_LIVRE", "C"}}},
    };
    for (const Escolha& c : casos) escolhe(c);
}

// Bank 756 picks its form from a lookup list, so the choice is made by the text shown and not by
// position. The row starts with form "01", so finding "43" afterwards proves that the pick
// replaced the code; the description and the fixed clearing "018" are written along with it.
TEST(ModalidadeFormas, ListBankPickWritesTheCodeAndItsDescription) {
    ModalidadeTitulo t;
    Tela tela{"Sicoob", 756, "01", 'I', {}, {}, {}, {}, {}, {}, {}};
    Janela& j = abre(t, tela);
    auto* lk = j.C<TDBLookupComboBox>("DBLkC_ModalidadeSicoob");
    // ChooseText tells whether the text was found in the list, so a renamed entry stops the test
    // here and not in the field checks below.
    ASSERT_TRUE(lk->ChooseText("TED Mesma Titularidade"));
    TQuery& m = t.linhas();
    EXPECT_EQ(m.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "43");
    EXPECT_EQ(m.FieldByName("DESCRICAO_MODALIDADE").AsString(), "TED Mesma Titularidade");
    EXPECT_EQ(m.FieldByName("CODIGO_COMPENSACAO").AsString(), "018");
    EXPECT_FALSE(j.C<TControl>("cxDBRadioGroup28")->Enabled);
    // A typed bar code on a new collection row is not cleared by the next redraw.
    ASSERT_TRUE(lk->ChooseText("Liquidação de Títulos do Próprio Banco"));
    // Typed after the pick and before the redraw. The pick itself may write the row's defaults, so
    // any other order would not show which of the two steps touched the bar code.
    m.FieldByName("CODIGO_BARRA_BOLETO").SetAsString("75691");
    j.PageControl1Change(nullptr);
    EXPECT_EQ(m.FieldByName("CODIGO_BARRA_BOLETO").AsString(), "75691");
    EXPECT_EQ(m.FieldByName("FINALIDADE_DOC").AsString(), "3");
    m.Cancel();
}

// Walks the save's refusals one by one, then a save that goes through. Each case gets past the
// check before it: wrong form, no key type, blank key, and last key type item 4, which is accepted
// with an empty key.
TEST(ModalidadeBanrisul, SaveChecksOfThePixClearing) {
    struct Caso {
        const char* forma;
        // Zero-based radio items. Item 2 of the clearing group is the PIX one; -1 leaves the key
        // type without a choice.
        int camara, tipo;
        const char* chave;
        // Start or part of the dialog text the save must show; null marks the case where the save
        // has to succeed.
        const char* mensagem;
    } casos[] = {
        {"01", 2, -1, "", "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""},
        {"45", 2, -1, "", "é obrigatório o campo \"Tipo PIX\" prenchido!"},
        {"45", 2, 1, "   ", "é obrigatório o campo \"CHAVE PIX\" prenchido!"},
        {"45", 2, 4, "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.forma) + " " + std::to_string(c.tipo));
        ModalidadeTitulo t;
        Tela tela{"Banrisul", 41, c.forma, 'E', {}, {}, {}, {}, {}, {}, {}};
        Janela& j = abre(t, tela);
        auto* camara = j.C<TCustomRadioGroup>("rgpBanrisulCamaraCompensacao");
        if (std::string(c.forma) != "45") {
            // The click itself refuses the PIX item; the save refuses it again.
            t.screen.Answer(IDOK, "Atenção: Somente é permitido PIX");
            // The abort comes out of the click handler, and the test goes on with the same window,
            // because the save must refuse the combination on its own and not rely on the click
            // having done so.
            EXPECT_THROW(camara->SetItemIndex(c.camara), EAbort);
        } else {
            camara->SetItemIndex(c.camara);
        }
        j.C<TCustomRadioGroup>("ckb_Banrisul_tipo_chave_pix")->SetItemIndex(c.tipo);
        // Three blanks stand for a key that looks filled in but is not; the save has to treat them
        // like an empty one.
        j.C<TDBMemo>("edt_Banrisul_chave_pix")->SetText(c.chave);
        if (c.mensagem) {
            t.screen.Answer(IDOK, c.mensagem);
            EXPECT_THROW(j.Grava(), EAbort);
            // A refused save leaves the row in edit state, so what was typed is still there to be
            // corrected.
            EXPECT_EQ(t.linhas().State(), dsEdit);
        } else {
            EXPECT_NO_THROW(j.Grava());
            // Reads the table and not the dataset, so it also proves that the save reached the
            // database. Key type item 4 is stored as "05" and clearing item 2 as "009". No WHERE
            // is needed, as the fixture holds this one row.
            EXPECT_EQ(t.db.value("SELECT TIPO_CHAVE || '/' || CODIGO_COMPENSACAO FROM "
                                 "ZORVA_FIN__TITULO_PAGAR_MODALIDADE"),
                      "05/009");
        }
        // For form "01" two answers were queued, one for the click and one for the save, so both
        // refusals must have shown their dialog.
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        // After the good save the row is already in browse state; only the refused ones still have
        // an edit to drop.
        if (t.linhas().State() != dsBrowse) t.linhas().Cancel();
    }
}

// Takes title 1901, worth 1,000.00, through the tab's three buttons with the window driven by a
// script. The parts depend on each other: the change and the delete work on the row that the first
// part adds.
TEST(ModalidadeAba, AddChangeAndDeleteFromTheTab) {
    ModalidadeTitulo t;
    t.titulo->Edit();
    t.tab->Abre();
    ASSERT_TRUE(t.tab->SpeedButton1->Enabled);
    // The script is laid down before the button is clicked, since the window opens and closes
    // within the click. The bank is typed and left with Tab before the form is chosen, because the
    // form's combo belongs to that bank's tab.
    t.screen.ExpectWindow("F_Titulo_Pagar_Detalhe_Modalidade")
        .Type("DBEdit2", "341")
        .Key("DBEdit2", VK_TAB)
        .Choose("dbFormaLancamentoItau", "DOC \"C\"")
        .Click("B_Grava");
    t.tab->SpeedButton1Click(nullptr);
    // Bank, form, value, supplier bank and favored name in one text. The script typed no value, so
    // 1000 is the title's whole amount offered by default, and nothing after the last slash means
    // that no favored name was stored.
    EXPECT_EQ(t.db.value("SELECT CODIGO_BANCO_MODALIDADE || '/' || MODALIDADE_PAGAMENTO || '/' || "
                         "VALOR || '/' || CODIGO_BANCO_FORNECEDOR || '/' || NVL(RAZAO_SOCIAL_FAVORECIDO, '') "
                         "FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"),
              "341/03/1000/341/");
    // Everything is assigned: nothing is left to add.
    EXPECT_FALSE(t.tab->SpeedButton1->Enabled);
    EXPECT_EQ(t.db.value("SELECT VALOR_CARTEIRA FROM ZORVA_FIN__TITULO_PAGAR WHERE "
                         "SEQUENCIAL_TITULO_PAGAR = 1901"),
              "0");

    // Lowers the row from 1000 to 250, which leaves 750 of the title unassigned, so the add button
    // checked below has to come back.
    t.screen.ExpectWindow("F_Titulo_Pagar_Detalhe_Modalidade")
        .Type("dbeValorItau", "250,00")
        .Click("B_Grava");
    t.tab->SpeedButton2Click(nullptr);
    EXPECT_EQ(t.db.value("SELECT VALOR FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"), "250");
    EXPECT_TRUE(t.tab->SpeedButton1->Enabled);

    // The delete asks first, so the confirmation is queued ahead of the click; the count of 0 then
    // shows that the row is gone from the table itself.
    t.screen.Answer(mrYes, "Deseja excluir registro?");
    t.tab->SpeedButton3Click(nullptr);
    EXPECT_EQ(t.db.value("SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"), "0");
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// One account field is filled before the show and the rest are left empty. The branch must stay
// "9999" while bank, account and digit come from the supplier, so the fill works field by field
// and not all or nothing.
TEST(ModalidadeMostra, NewRowTakesOnlyTheEmptyAccountFieldsFromTheSupplier) {
    ModalidadeTitulo t;
    Tela tela{"Itaú", 341, "01", 'I',
              [](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_AGENCIA_FORNECEDOR", "9999"); },
              {}, {}, {}, {}, {}, {}};
    Janela& j = abre(t, tela);
    TQuery& m = t.linhas();
    EXPECT_EQ(m.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString(), "9999");
    EXPECT_EQ(m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "341");
    EXPECT_EQ(m.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString(), "000123456");
    EXPECT_EQ(m.FieldByName("DIGITO_CONTA_FORNECEDOR").AsString(), "7");
    EXPECT_EQ(j.NovoCodBanco, 341);
    // The counterpart of the favored party's case below: with the supplier's own account on the
    // row, the button is available.
    EXPECT_TRUE(j.B_AtualizaCadForn->Enabled);
    m.Cancel();
}

TEST(ModalidadeMostra, TitlePaidToAFavoredPartyLocksItsAccount) {
    ModalidadeTitulo t;
    t.db.run("UPDATE ZORVA_FIN__TITULO_PAGAR SET CODIGO_FAVORECIDO = 803 WHERE "
             "SEQUENCIAL_TITULO_PAGAR = 1901");
    // The fixture's constructor has already opened the title query, so the update is not in its
    // row yet. Closing and opening runs the join again and brings in the favored party's columns.
    t.titulo->Close();
    t.titulo->Open();
    Tela tela{"BB", 1, "03", 'I', {}, {}, {}, {}, {}, {}, {}};
    Janela& j = abre(t, tela);
    TQuery& m = t.linhas();
    // From here to the account, the values are those of favored party 803 and not of supplier 801:
    // an individual ("F") with an eleven-digit CPF, and a branch and account of their own.
    EXPECT_EQ(m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").AsString(), "Maria das Graças Souza");
    EXPECT_EQ(m.FieldByName("CNPJ_CPF_FAVORECIDO").AsString(), "12345678909");
    EXPECT_EQ(m.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), "F");
    EXPECT_EQ(m.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString(), "3210");
    EXPECT_EQ(m.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString(), "000055555");
    auto* conta = j.C<TDBEdit>("dbCcFornBB");
    // The lock has several faces: account edit and person type read-only, the edit greyed, the
    // bank search and the update button disabled. The value stays open for typing, as only the
    // account belongs to the favored party.
    EXPECT_TRUE(conta->ReadOnly);
    EXPECT_EQ(conta->Color, clBtnFace);
    EXPECT_TRUE(j.C<TDBRadioGroup>("rgTipoPessoaBB")->ReadOnly);
    EXPECT_FALSE(j.C<TControl>("psqBancoBB1")->Enabled);
    EXPECT_FALSE(j.B_AtualizaCadForn->Enabled);
    EXPECT_FALSE(j.C<TDBEdit>("dbeValorBB")->ReadOnly);
    m.Cancel();
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Every control a bank's screen rules or pickers name is on the window: each bank's every form and
// every picker item runs without a missing control.
TEST(ModalidadeJanela, EveryFormAndPickerItemFindsItsControls) {
    // One fixture serves the whole sweep, so each round opens the tab again, inserts a row and
    // cancels it at the end; nothing is stored, and a later round does not find an earlier one's
    // row.
    ModalidadeTitulo t;
    // Every code is tried on every bank, whether or not a case above pairs them: 37 codes, the
    // empty one included, by 14 bank and layout pairs make 518 shows.
    const char* formas[] = {"01", "02", "03", "04", "05", "06", "07", "08", "10", "11", "13",
                            "16", "17", "18", "19", "20", "21", "22", "25", "27", "28", "30",
                            "31", "34", "35", "41", "43", "45", "47", "60", "071", "073", "081",
                            "CC", "CHQ", "COB", ""};
    for (auto [banco, leiaute] : {std::pair{1, ""}, {33, ""}, {41, ""}, {237, ""}, {237, "CNAB 240"},
                                  {341, ""}, {356, ""}, {399, ""}, {409, ""}, {422, ""}, {637, ""},
                                  {745, ""}, {748, ""}, {756, ""}}) {
        for (const char* f : formas) {
            SCOPED_TRACE(std::to_string(banco) + " " + leiaute + " " + f);
            Tela c{"sweep", banco, f, 'I', {}, {}, {}, {}, {}, {}, {}, leiaute};
            t.tab->Abre();
            t.linhas().Insert();
            TQuery& m = t.linhas();
            m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(banco);
            m.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(f);
            Janela& j = t.janela();
            // Set in every round, the empty text included, so that the "CNAB 240" of bank 237
            // cannot carry over into a later bank.
            j.leiaute_pagfor = leiaute;
            j.MainTable = &m;
            // A missing control surfaces as an exception. Catching it here turns it into a failure
            // labelled with the bank, layout and form, and the sweep goes on to report the others
            // in the same run.
            try {
                j.FormShow(&j);
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message();
            }
            m.Cancel();
        }
    }
    // Each picker with the bank whose tab holds it. Bank 237 has two, one per layout, and the
    // combo's name decides below which layout the window is given.
    const std::pair<int, const char*> combos[] = {
        {237, "DBComboBox1"}, {399, "DBComboBox2"}, {1, "dbFormaLancamento"},
        {356, "dbFormaLancamentoReal"}, {409, "dbFormaLancamentoUnb"}, {745, "dbFormaLancamentoCtb"},
        {341, "dbFormaLancamentoItau"}, {33, "dbFormaLancamentoSantander"},
        {237, "DBCBFormaLancamentoBradesco"}};
    for (auto [banco, combo] : combos) {
        t.tab->Abre();
        t.linhas().Insert();
        TQuery& m = t.linhas();
        m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(banco);
        Janela& j = t.janela();
        j.leiaute_pagfor = std::string(combo) == "DBCBFormaLancamentoBradesco" ? "CNAB 240" : "";
        j.MainTable = &m;
        j.FormShow(&j);
        auto* cb = j.C<TCustomComboBox>(combo);
        // All items are picked in turn on the same inserted row, so each pick starts from what the
        // one before wrote. That is why only item 0 of bank 33 needs an answer: it comes first,
        // while the row still holds the supplier's other bank.
        for (int i = 0; i < static_cast<int>(cb->Items.size()); ++i) {
            SCOPED_TRACE(std::string(combo) + " " + std::to_string(i));
            // Santander's credit to the supplier's other bank tells the user so.
            if (banco == 33 && i == 0) t.screen.Answer(IDOK, "Banco Santander");
            try {
                cb->Choose(i);
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message();
            }
        }
        m.Cancel();
    }
}

}  // namespace
}  // namespace zv::test
