// What the detail window shows of a title's settlements, currencies, conversions, advances and
// histories when it is shown, through the headless screen over the detail demo.

#include <gtest/gtest.h>

#include <functional>

#include "payables/titulo_pagar.h"
#include "payables/titulo_pagar_detalhe.h"
#include "tests/payables/payables_fixture.h"

namespace zv {
namespace {

using test::showList;

// Dereferences the global window pointer afresh on each call, so it is meant for code that runs
// while the detail window is open, such as the checks that mostra runs in its "shown" step.
TF_Titulo_Pagar_Detalhe& janela() {
    return *F_Titulo_Pagar_Detalhe;
}

// The rows a grid shows, one text per row with its visible columns joined by "|".
std::string linhas(TDBGrid& g) {
    // Walks the dataset behind the grid and so moves its cursor. A grid without rows gives an
    // empty string.
    TDataSet& d = *g.DataSource()->DataSet();
    std::string out;
    for (d.First(); !d.Eof(); d.Next()) {
        std::string l;
        // Columns are taken in grid order, not in field order, and through DisplayText, so the
        // expected texts cover masks and translated codes too: 1500 is compared as "1.500,00" and
        // a status as "Finalizado".
        for (int i = 0; i < g.ColumnCount(); ++i)
            l += (i ? "|" : "") + d.FieldByName(g.Columns(i)->FieldName).DisplayText();
        out += (out.empty() ? "" : "\n") + l;
    }
    // The loop ends past the last row. Going back to the first leaves a current row for labels and
    // later checks that read the same dataset.
    d.First();
    return out;
}

// Opens `chave` from the list with B_Altera, runs `verifica` on the shown window, closes it.
void mostra(HeadlessScreen& s, int chave, std::function<void()> verifica, bool recalcula = false) {
    // Both boxes are checked before the search so that the list holds titles of every status.
    // Otherwise a settled or approved title might not be found by the Locate below.
    s.Check("CheckBox2", true).Check("CheckBox3", true).Click("B_Pesquisa");
    // B_Altera works on the current row of the list, so the cursor has to stand on the title
    // before the click. A failed ASSERT_TRUE leaves only this step, not mostra.
    s.Do("row", [chave](TCustomForm&) {
        ASSERT_TRUE(
            F_Titulo_Pagar->Q_TituloPagar->Locate("SEQUENCIAL_TITULO_PAGAR", Variant(chave)));
    });
    s.Click("B_Altera").ExpectWindow("F_Titulo_Pagar_Detalhe");
    // The check is captured by value, as the key is above, so the step owns what it needs and does
    // not depend on the parameters of mostra still being alive when it runs.
    s.Do("shown", [verifica](TCustomForm&) { verifica(); });
    // Settlements change the net and updated values worked out in the edit: closing asks.
    if (recalcula)
        s.CloseWindow().Answer(mrNo, "Dados alterados");
    else
        s.CloseWindow();
}

// One showing of the window: the SQL that prepares the database, the title to open and the check
// to run on it. Where the demo data is enough as it stands, sql is a harmless "SELECT 1".
// recalcula is set where the settlements alter computed values, so that closing asks about changed
// data.
struct Caso {
    const char* nome;
    const char* sql;
    int chave;
    std::function<void()> verifica;
    bool recalcula = false;
};

// Gives each case its own database and screen, so rows inserted by one case can't reach the next
// and keys may be reused. The SQL runs before the list is opened, so the window meets the data
// already in place. The screen is declared after the database and is therefore destroyed before
// it.
void roda(const Caso& c) {
    SCOPED_TRACE(c.nome);
    test::PayablesDatabase db{true};
    db.run(c.sql);
    HeadlessScreen screen;
    showList(screen, [&](HeadlessScreen& s) { mostra(s, c.chave, c.verifica, c.recalcula); });
}

// The legend rows of the summary: caption of each visible row, then the open row's top and the
// panel's height.
std::string legenda() {
    // Puts the whole layout in one string, so a single comparison covers which rows show, in what
    // order, and where the open row ends up. "[Liquidado] 68/83" means only the national row, the
    // open row at 68 and a panel 83 high. Spaces at the end of a caption are kept inside the
    // brackets.
    TF_Titulo_Pagar_Detalhe& j = janela();
    std::string out;
    for (TLabel* l : {j.LbNacional, j.LbEstrangeira1, j.LbEstrangeira2})
        if (l->Visible) out += "[" + l->Caption + "]";
    return out + " " + std::to_string(j.Label42->Top) + "/" + std::to_string(j.Panel3->Height);
}

// Goes from no foreign currency at all to two of them on one title. The rows shown depend on the
// configuration as well as on the currencies the title was paid in, so each case changes one of
// these and compares the resulting layout.
TEST(TituloPagarDetalheFiguras, CurrencySummaryRowsFollowTheConfiguredAndPaidCurrencies) {
    const Caso casos[] = {
        {"national title, no foreign currency configured or paid",
         "UPDATE ZORVA__CONFIG_ZORVA SET MOEDA_ESTRANGEIRA1 = NULL", 1001,
         [] {
             // With no foreign currency only the national row is left, and the open row moves up
             // to 68, against 94 when a foreign row is shown.
             TF_Titulo_Pagar_Detalhe& j = janela();
             EXPECT_EQ(legenda(), "[Liquidado] 68/83");
             // The condition spells out the expected visibility of each control: DBText27 and
             // DBText41 must be hidden and the other three visible. The name is added to the
             // failure, since the loop shares one line.
             for (TControl* c : std::initializer_list<TControl*>{j.DBText27, j.DBText41, j.DBText11,
                                                                 j.DBText35, j.DBText42})
                 EXPECT_EQ(c->Visible, c == j.DBText11 || c == j.DBText35 || c == j.DBText42)
                     << c->Name();
             // The value has to move together with its label: 68 is also the top of Label42 in the
             // legend above.
             EXPECT_EQ(j.DBText35->Top, 68);
             EXPECT_EQ(j.lbMoedaNacional->Caption, "Moeda Nacional (R$) ");
             EXPECT_FALSE(j.pCotacao->Visible);
             EXPECT_FALSE(j.pMoedaEstrangeira->Visible);
             // The national panel takes the full 608 when the rate and foreign panels are hidden.
             // The dollar title below, which shows the rate panel, leaves it 409.
             EXPECT_EQ(j.pMoedaNacional->Width, 608);
         }},
        {"a configured foreign currency, nothing paid in one", "SELECT 1", 1001,
         [] {
             // The configured currency alone brings its row, although 1001 has no payment in it.
             // The open row goes down from 68 to 94 and the panel grows from 83 to 110.
             EXPECT_EQ(legenda(), "[Liquidado][Liquidado (US$) ] 94/110");
             EXPECT_TRUE(janela().DBText27->Visible);
             EXPECT_TRUE(janela().DBText41->Visible);
         }},
        {"international accounts kept, nothing paid abroad",
         "UPDATE ZORVA__CONFIG_ZORVA SET CONTA_MOEDA_INTERNACIONAL = 1", 1001,
         [] { EXPECT_EQ(legenda(), "[Liquidado] 68/83"); }},
        {"dollar title paid in dollars", "SELECT 1", 1006,
         [] {
             // The legend is the same as for a national title with a configured currency, but the
             // panel is 93 high here instead of 110, so the height depends on the title's own
             // currency as well as on the rows.
             TF_Titulo_Pagar_Detalhe& j = janela();
             EXPECT_EQ(legenda(), "[Liquidado][Liquidado (US$) ] 94/93");
             EXPECT_EQ(j.lbMoedaEstrangeira->Caption, "US$ (US$) ");
             // The settled national value uses the rate of the payment, not the rate shown for the
             // title: 1,000.00 dollars gave 5,300.00, that is 5.30 each, while the rate label
             // below reads 5.25.
             EXPECT_EQ(j.DBText_LiquidadoN->Caption, "5.300,00");
             EXPECT_EQ(j.DBText27->Caption, "5.300,00");
             EXPECT_EQ(j.DBText41->Caption, "1.000,00");
             EXPECT_EQ(j.DBText_LiquidadoE->Caption, "1.000,00");
             // Nothing is left open, although 1,000.00 dollars at the displayed 5.25 would make
             // only 5,250.00. The difference in rates must not turn up as a balance.
             EXPECT_EQ(j.DBText11->Caption, "0,00");
             // Not a contract: the rate of the issue day, which is also the day's figure.
             EXPECT_EQ(j.DBText_Cambio->Caption, "5,25");
             EXPECT_EQ(j.DBText42->Caption, "5,25");
             EXPECT_TRUE(j.pCotacao->Visible);
             EXPECT_EQ(j.pMoedaNacional->Width, 409);
         }},
        {"dollar title paid partly in euros",
         "INSERT INTO ZORVA_FIN__INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (3, "
         "'Euro', ',0.00', 'EUR');"
         "UPDATE ZORVA_FIN__PAGAMENTO_TITULO SET VALOR_LIQUIDO = 600, "
         "SEQUENCIAL_MOVIMENTO_BANCARIO "
         "= NULL WHERE ID_PAGAMENTO_TITULO = 3;"
         "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
         "DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, "
         "VALOR_COTACAO) VALUES (90, 1006, '2026-12-12 00:00:00', 400, 400, 1, 3, 5.5)",
         1006,
         [] {
             // The dollar payment is cut to 600 and a payment of 400 in currency 3 at 5.5 is
             // added, so both foreign rows show. The third caption leaves the open row at 94 and
             // the panel at 93.
             TF_Titulo_Pagar_Detalhe& j = janela();
             EXPECT_EQ(legenda(), "[Liquidado][Liquidado (US$) ][Liquidado (EUR) ] 94/93");
             // The two payments are converted each at its own rate and then added: 600 x 5.30 =
             // 3,180.00 and 400 x 5.5 = 2,200.00, together 5,380.00.
             EXPECT_EQ(j.DBText_LiquidadoN->Caption, "5.380,00");
             EXPECT_EQ(j.DBText41->Caption, "600,00");
             EXPECT_EQ(j.DBText43->Caption, "400,00");
             // The national counterpart of the euro payment alone, 400 x 5.5. The dollar part must
             // not be mixed into it.
             EXPECT_EQ(j.DBText15->Caption, "2.200,00");
             EXPECT_TRUE(j.DBText15->Visible);
         }},
    };
    for (const Caso& c : casos) roda(c);
}

// Uses one database and one screen for both showings, unlike roda, because the point is what the
// first showing leaves behind. The currency is added to the captions when the window is shown, so
// a caption built on its own earlier text would read "(US$) (US$)" the second time.
TEST(TituloPagarDetalheFiguras, SummaryCaptionsDoNotGrowFromOneShowingToTheNext) {
    test::PayablesDatabase db{true};
    HeadlessScreen screen;
    showList(screen, [&](HeadlessScreen& s) {
        // Both rounds expect exactly the same text. The first proves that the currency is added,
        // the second that it is added only once.
        for (int vez = 0; vez < 2; ++vez)
            mostra(s, 1006, [] {
                EXPECT_EQ(legenda(), "[Liquidado][Liquidado (US$) ] 94/93");
                EXPECT_EQ(janela().lbMoedaNacional->Caption, "Moeda Nacional (R$) ");
            });
    });
}

// Each history is tried with rows that belong to the title and, where it has a filter, with rows
// that must be left out: another title, another document type or another write-off type. The
// panels depending on advances and compensation are checked along with the tabs.
TEST(TituloPagarDetalheFiguras, HistoryTabsAndPanelsFollowTheirRows) {
    const Caso casos[] = {
        {"nothing recorded", "SELECT 1", 1001,
         [] {
             TF_Titulo_Pagar_Detalhe& j = janela();
             // These four tabs are hidden when they have nothing to show.
             for (TTabSheet* t :
                  {j.TabSheet7, j.tbs_Conversao, j.tabTitulosAdiantamento, j.tbsHistoricoAprovacao})
                 EXPECT_FALSE(t->TabVisible) << t->Name();
             // The tab of cancelled settlements is the exception: it stays visible even though its
             // query is empty, which the next line confirms.
             EXPECT_TRUE(j.tbHistoricoCancelamentoBaixa->TabVisible);
             EXPECT_TRUE(j.Q_HistoricoCancelamento->IsEmpty());
             EXPECT_FALSE(j.pnlOrdemVenda->Visible);
             EXPECT_FALSE(j.p_Total->Visible);
             EXPECT_FALSE(j.gbTipoBaixa->Visible);
         }},
        {"cancelled electronic payments, newest first, no settlement date before 1900",
         "INSERT INTO ZORVA_FIN__HISTORICO_CANCELAMENTO_PAGFOR (ID_HISTORICO_CANCELAMENTO, "
         "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_PAGAMENTO, RETORNO, USUARIO_CANCELAMENTO, "
         "DATA_CANCELAMENTO, DATA_BAIXA) VALUES "
         "(1, 1001, 77, 'R', 'ANA', '2026-12-02 09:00:00', '1899-12-30 00:00:00'),"
         "(2, 1001, 78, 'F', 'BIA', '2026-12-09 09:00:00', '2026-12-09 00:00:00'),"
         "(3, 1002, 79, 'E', 'CAIO', '2026-12-10 09:00:00', NULL)",
         1001,
         [] {
             // Row 2 comes before row 1 because its cancellation is later, and row 3 is missing
             // because it belongs to 1002. The codes are shown as words, 'F' as Finalizado and 'R'
             // as Rejeitado. Row 1 carries 1899-12-30, the zero of TDateTime, which must appear as
             // a blank instead of a date.
             TF_Titulo_Pagar_Detalhe& j = janela();
             EXPECT_TRUE(j.TabSheet7->TabVisible);
             EXPECT_EQ(linhas(*j.DBGrid_CancelamentoPagFor),
                       "|||Finalizado|BIA|09/12/2026 09:00:00|09/12/2026\n"
                       "|||Rejeitado|ANA|02/12/2026 09:00:00|");
         }},
        {"approvals shown when the company needs more than one",
         "UPDATE ZORVA_FIN__PARAMETROS SET QTDE_APROVACAO_FINANCEIRA = 2 WHERE CODIGO_EMPRESA = 1;"
         "UPDATE ZORVA_FIN__TITULO_PAGAR SET DATA_CRIACAO = '2026-12-01 08:00:00' WHERE "
         "SEQUENCIAL_TITULO_PAGAR = 1001;"
         "INSERT INTO ZORVA_FIN__TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, "
         "SEQUENCIAL_TITULO_PAGAR, TIPO, USUARIO, DATA) VALUES "
         "(12, 1001, 'A', 'DIRETOR', '2026-12-03 10:00:00'),"
         "(11, 1001, 'V', 'GERENTE', '2026-12-02 10:00:00'),"
         "(13, 1001, 'X', 'OUTRO', '2026-12-04 10:00:00')",
         1001,
         [] {
             // The first line comes from the title itself, with its creation date and user, not
             // from an approval row. The rows were inserted as 12, 11, 13 and come out by date.
             // 'V' and 'A' have texts of their own, while the unknown 'X' falls to Pendente.
             TF_Titulo_Pagar_Detalhe& j = janela();
             EXPECT_TRUE(j.tbsHistoricoAprovacao->TabVisible);
             EXPECT_EQ(linhas(*j.DBGrid_HistoricoAprovacao),
                       "Criação|ZORVA|01/12/2026 08:00:00\n"
                       "Visto|GERENTE|02/12/2026 10:00:00\n"
                       "Aprovação|DIRETOR|03/12/2026 10:00:00\n"
                       "Pendente|OUTRO|04/12/2026 10:00:00");
         }},
        {"one approval is not enough for the tab",
         "INSERT INTO ZORVA_FIN__TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, "
         "SEQUENCIAL_TITULO_PAGAR, TIPO, USUARIO, DATA) VALUES (11, 1001, 'V', 'GERENTE', NULL)",
         1001, [] { EXPECT_FALSE(janela().tbsHistoricoAprovacao->TabVisible); }},
        {"cancelled settlements of payables only, newest first",
         "INSERT INTO ZORVA_FIN__HISTORICO_CANCELAMENTO_LIQUIDA (ID_HISTORICO_CANCELAMENTO, TIPO, "
         "ID_DOCUMENTO, DATA_CRIACAO, DATA, USUARIO, VALOR) VALUES "
         "(1, 'P', 1001, '2026-12-05 10:00:00', '2026-12-04 00:00:00', 'ANA', 1500),"
         "(2, 'P', 1001, '2026-12-07 10:00:00', '2026-12-06 00:00:00', 'BIA', 250.5),"
         "(3, 'R', 1001, '2026-12-08 10:00:00', '2026-12-08 00:00:00', 'CAIO', 9)",
         1001,
         [] {
             // Row 3 has the same document number 1001 but type 'R', so filtering by number alone
             // would bring a receivable's cancellation into a payable's history. The first column
             // is the time of the cancellation and sets the order. The second is the date of the
             // settlement entry.
             EXPECT_EQ(linhas(*janela().DBGrid_HistoricoCancelamento),
                       "07/12/2026 10:00:00|06/12/2026|BIA|250,50\n"
                       "05/12/2026 10:00:00|04/12/2026|ANA|1.500,00");
         }},
        {"compensated through an invoice receipt of the supplier as customer",
         "INSERT INTO ZORVA_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (801, 'Papelaria');"
         "INSERT INTO ZORVA_FIN__TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) VALUES "
         "(90, 'Compensação', 0, 'CD');"
         "INSERT INTO ZORVA_FIN__TRANSACAO_TITULO_PAGAR VALUES (500, 1001, 1500);"
         "INSERT INTO ZORVA_FIN__TRANSACAO_RECEBER_PAGAR VALUES (500, 600);"
         "INSERT INTO ZORVA_FIN__RECEBIMENTO_FATURA VALUES (1, 600, 801, 1, 1500);"
         "INSERT INTO ZORVA_FIN__TRANSACAO_LIQUIDACAO VALUES (1, 600);"
         "INSERT INTO ZORVA_FIN__TRANSACAO_TIPO_BAIXA VALUES (1, 90)",
         1001, [] { EXPECT_TRUE(janela().pnlOrdemVenda->Visible); }},
        {"the same receipt liquidated by another write-off type",
         "INSERT INTO ZORVA_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (801, 'Papelaria');"
         "INSERT INTO ZORVA_FIN__TRANSACAO_TITULO_PAGAR VALUES (500, 1001, 1500);"
         "INSERT INTO ZORVA_FIN__TRANSACAO_RECEBER_PAGAR VALUES (500, 600);"
         "INSERT INTO ZORVA_FIN__RECEBIMENTO_FATURA VALUES (1, 600, 801, 1, 1500);"
         "INSERT INTO ZORVA_FIN__TRANSACAO_LIQUIDACAO VALUES (1, 600);"
         "INSERT INTO ZORVA_FIN__TRANSACAO_TIPO_BAIXA VALUES (1, 1)",
         1001, [] { EXPECT_FALSE(janela().pnlOrdemVenda->Visible); }},
    };
    // The last two cases build the same chain from title 1001 through transactions 500 and 600 to
    // a receipt of customer 801. Only the write-off type at its end differs: type 90, of kind
    // 'CD', shows the sales-order panel, and type 1 keeps it hidden.
    for (const Caso& c : casos) roda(c);
}

// 1001 converted from 1002 and 1003 (1004 of another company left out).
const char* const kConversao =
    "INSERT INTO ZORVA_FIN__CONVERSAO_TITULO_PAGAR VALUES (40, 1, '2026-12-01 00:00:00');"
    "INSERT INTO ZORVA_FIN__ITEM_CONVERSAO_PAGAR VALUES (1, 40, 1002, 1001, 800),"
    "(2, 40, 1003, 1001, 700), (3, 40, 1004, 1001, -10)";

// A conversion is opened from its result and then from one of its sources. Both must show the tab,
// and the highlighted row has to follow the title whose window is open, not a fixed side of the
// conversion.
TEST(TituloPagarDetalheFiguras, ConversionGridsSetTheTitleApart) {
    roda({"destination", kConversao, 1001, [] {
              TF_Titulo_Pagar_Detalhe& j = janela();
              EXPECT_TRUE(j.tbs_Conversao->TabVisible);
              // The two sources add up to the title, 800.00 + 700.00 = 1,500.00. The item of 1004
              // is in the table too, and with it there would be a third row of -10.00.
              EXPECT_EQ(linhas(*j.dbg_Origem),
                        "1002|Transportes Rápido Sul S.A.|10/11/2026|01/12/2026|800,00|1|1|1002|40|"
                        "01/12/2026|TIT\n"
                        "1003|Maria das Graças Souza|20/11/2026|05/12/2026|700,00|1|1|1003|40|"
                        "01/12/2026|NF");
              // Three items name 1001 as their destination, yet it is listed once, with its full
              // value and not with the amounts of the items.
              EXPECT_EQ(linhas(*j.dbg_Destino),
                        "1001|Papelaria Central Ltda|01/12/2026|28/12/2026|1.500,00|1|1|1001|40|"
                        "01/12/2026|DUP");
              // DrawCell takes the row first and then the column and returns the canvas as
              // painted. Column 4 is checked here and column 0 elsewhere, so the highlight is not
              // tied to the first cell.
              TCanvas este = j.dbg_Destino->DrawCell(0, 4);
              EXPECT_EQ(este.Font.Color, clNavy);
              EXPECT_EQ(este.Font.Style, TFontStyles{fsBold});
              // The second source is not the open title and keeps the plain look: black and
              // without any style, so neither colour nor bold has leaked into it.
              TCanvas outro = j.dbg_Origem->DrawCell(1, 0);
              EXPECT_EQ(outro.Font.Color, clBlack);
              EXPECT_TRUE(outro.Font.Style.empty());
          }});
    // A source title also sees the conversion, its own row set apart.
    roda({"source", kConversao, 1002, [] {
              // Now 1002 is open. It is row 0 of the sources and turns navy, while 1003 in row 1
              // stays black.
              TF_Titulo_Pagar_Detalhe& j = janela();
              EXPECT_TRUE(j.tbs_Conversao->TabVisible);
              EXPECT_EQ(j.dbg_Origem->DrawCell(0, 0).Font.Color, clNavy);
              EXPECT_EQ(j.dbg_Origem->DrawCell(1, 0).Font.Color, clBlack);
          }});
}

// The advance 1007 paid 200.00 of 1001 and 50.00 of 1002.
const char* const kAdiantamento =
    "INSERT INTO ZORVA_FIN__PAGAMENTO_TIT_COM_ADIANTAMENTO VALUES "
    "(1, 1007, 1001, 200, '2026-12-06 00:00:00'), (2, 1007, 1002, 50, '2026-12-07 00:00:00')";

// The same two payments are seen from the title that was paid and from the advance that paid it.
// Each side must list only its own counterpart rows.
TEST(TituloPagarDetalheFiguras, AdvancePaymentsShowOnBothSides) {
    roda({"paid title", kAdiantamento, 1001, [] {
              // Only the 200.00 used on 1001 counts. The 50.00 of the same advance that went to
              // 1002 must appear neither in the grid nor in the total. The 500,00 in the row is
              // the full value of the advance.
              TF_Titulo_Pagar_Detalhe& j = janela();
              EXPECT_TRUE(j.tabTitulosAdiantamento->TabVisible);
              EXPECT_EQ(linhas(*j.dbg_TitulosAdiantamento),
                        "1007|AD-7|500,00|06/12/2026|Maria das Graças Souza|200,00");
              EXPECT_EQ(j.DBText_TotalPago->Caption, "200,00");
          }});
    roda({"advance", kAdiantamento, 1007, [] {
              // For an advance the settlement tab is renamed and lists the titles it paid, one row
              // for each with its supplier. The tab of advances stays hidden, because 1007 was not
              // itself paid by one.
              TF_Titulo_Pagar_Detalhe& j = janela();
              EXPECT_EQ(j.TabSheet6->Caption, "Compensação");
              EXPECT_TRUE(j.p_Total->Visible);
              EXPECT_TRUE(j.gbTipoBaixa->Visible);
              EXPECT_FALSE(j.tabTitulosAdiantamento->TabVisible);
              EXPECT_EQ(linhas(*j.DBGrid_TipoBaixa),
                        "Papelaria Central Ltda|1001|06/12/2026|200,00\n"
                        "Transportes Rápido Sul S.A.|1002|07/12/2026|50,00");
              // The advance's own value, not the 250.00 already used from it.
              EXPECT_EQ(j.DBText_ValorAdiantamento->Caption, "500,00");
          }});
}

// Covers payments that still wait in the approval table and have not become settlements. They are
// listed in the settlement query, but must not count as settled.
TEST(TituloPagarDetalheFiguras, InvoicePaymentsAwaitingApprovalAreListedApart) {
    roda(
        {"awaiting",
         "INSERT INTO ZORVA_GER__PAGAMENTO_FATURA_WF (ID_PAGAMENTO_FATURA_WF, "
         "SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA, "
         "CODIGO_ESPECIE, NUMERO_TITULO, USUARIO, DATA_CRIACAO, SITUACAO) VALUES "
         "(1, 1001, '2026-12-14 00:00:00', 300, 1, 'FAT', '77', 'ANA', '2026-12-14 09:00:00', 'P'),"
         "(2, 1001, '2026-12-14 00:00:00', 900, 1, 'FAT', '78', 'ANA', NULL, 'A')",
         1001, [] {
             TF_Titulo_Pagar_Detalhe& j = janela();
             // Only the row with situation 'P' is listed, and the one with 'A' is left out. This
             // is an ASSERT because the field checks below read the current row and would mean
             // nothing on another set of rows.
             ASSERT_EQ(j.Q_Baixa->RecordCount(), 1);
             EXPECT_EQ(j.Q_Baixa->FieldByName("SITUACAO").AsString(), "Aguardando Aprovação");
             // The document is put together from the species and the title number of the invoice,
             // 'FAT' and '77'.
             EXPECT_EQ(j.Q_Baixa->FieldByName("DOCUMENTO").AsString(), "(FAT) 77");
             EXPECT_EQ(j.Q_Baixa->FieldByName("USUARIO").AsString(), "ANA");
             EXPECT_EQ(j.Q_Baixa->FieldByName("VALOR_LIQUIDO").DisplayText(), "300,00");
             // Nothing is settled yet: the open value is the title's.
             EXPECT_EQ(j.Q_Baixa->FieldByName("VALOR_LIQUIDADO").DisplayText(), "0,00");
             // The pending row alone is enough to enable printing, even with nothing settled.
             EXPECT_TRUE(j.b_imprimir->Enabled);
         }});
}

// 1001's settlements, one of each kind, a day apart, through the demo's Itaú payments account
// 2901 (341 / 1234 / 56789): payments with a reconciled movement, with an open movement and
// without one; invoice payments from the receivables' side or not, abated by a return invoice or
// not; a reversed payment (its first movement reconciled) and its reversal.
const char* const kBaixas =
    "INSERT OR IGNORE INTO ZORVA_FIN__BANCO (CODIGO_BANCO) VALUES (237);"
    "INSERT INTO ZORVA_FIN__MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, "
    "SEQUENCIAL_CONTA_CORRENTE, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, VALOR, DATA, SITUACAO) VALUES "
    "(3001, 2901, 'TED', '9001', 10, '2026-12-01 00:00:00', 'C'),"
    "(3002, 2901, 'CHE', '9002', 20, '2026-12-02 00:00:00', 'A'),"
    "(3003, 2901, 'TED', '9008', 80, '2026-12-08 00:00:00', 'C'),"
    "(3004, 2901, 'EST', '9009', 80, '2026-12-09 00:00:00', NULL);"
    "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_MOVIMENTO_BANCARIO, "
    "SEQUENCIAL_TITULO_PAGAR, DATA_PAGAMENTO, VALOR_BRUTO, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA) "
    "VALUES (3001, 3001, 1001, '2026-12-01 00:00:00', 10, 10, 1),"
    "(3002, 3002, 1001, '2026-12-02 00:00:00', 20, 20, 1),"
    "(3003, NULL, 1001, '2026-12-03 00:00:00', 30, 30, 1);"
    "INSERT INTO ZORVA_FIN__PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR, "
    "DATA_PAGAMENTO, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA, CODIGO_BANCO, CODIGO_ESPECIE, "
    "NUMERO_TITULO, ORIGEM_LANCAMENTO) VALUES "
    "(3004, 1001, '2026-12-04 00:00:00', 40, 1, NULL, 'DEV', '40', 'LTR'),"
    "(3005, 1001, '2026-12-05 00:00:00', 50, 1, 237, 'FAT', '50', 'PAG'),"
    "(3006, 1001, '2026-12-06 00:00:00', 60, 1, NULL, 'FAT', '60', 'LTR'),"
    "(3007, 1001, '2026-12-07 00:00:00', 70, 1, NULL, 'DEV', '70', NULL);"
    "INSERT INTO ZORVA_MAT__NOTA_DEVOLUCAO (ID_NOTA_DEVOLUCAO, NUMERO_NOTA) VALUES "
    "(3001, 8804), (3002, 8807);"
    "INSERT INTO ZORVA_MAT__NOTA_DEVOLUCAO_ABATIMENTO (ID_NOTA_DEVOLUCAO_ABATIMENTO, "
    "ID_NOTA_DEVOLUCAO, ID_PAGAMENTO_FATURA, VALOR) VALUES (3001, 3001, 3004, 40), "
    "(3002, 3002, 3007, 70);"
    "INSERT INTO ZORVA_FIN__ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, ID_MOVIMENTO_ESTORNADO, "
    "ID_MOVIMENTO_GERADO, DATA, USUARIO) VALUES (3001, 3003, 3004, '2026-12-09 00:00:00', 'ANA');"
    "INSERT INTO ZORVA_FIN__ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO, "
    "SEQUENCIAL_TITULO_PAGAR, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (3001, 1001, 80, 80)";

// Checks one row of each kind in the merged settlement query, then the gross total over all of
// them. Closing is expected to ask, hence the true at the end of the case.
TEST(TituloPagarDetalheFiguras, SettlementGridShowsBankReconciliationDocumentAndOrigin) {
    roda({"settlements", kBaixas, 1001,
          [] {
              TF_Titulo_Pagar_Detalhe& j = janela();
              // The titles are joined in grid order, so a moved, renamed or missing column fails
              // as a whole and the message shows the complete heading.
              std::string titulos;
              for (int i = 0; i < j.DBGrid1->ColumnCount(); ++i)
                  titulos += (i ? "|" : "") + j.DBGrid1->Columns(i)->Title.Caption;
              EXPECT_EQ(titulos,
                        "Conc.|Data|Tipo|Moeda|Bruto|Acréscimos|Descontos|Líquido|Cotação|Banco|"
                        "Agência|Conta|Situação|Documento|Observações|Usuário|Data Criação|Origem");
              // Bank data comes from the movement's account, or only the bank code from the
              // invoice payment, as with 237. What is missing shows as 0, not blank. The star
              // needs a movement in situation 'C'. Origin 'LTR' reads Receber, while 'PAG' and no
              // origin both read Pagar. A payment abated by a return shows that invoice's number,
              // 8804, instead of its own 40.
              const struct {
                  const char* caso;
                  const char* linha;  // Conc.|Data|Banco|Agência|Conta|Documento|Origem
              } casos[] = {
                  {"reconciled movement", "*|01/12/2026|341|1234|56789|(TED) 9001|Pagar"},
                  {"open movement", "|02/12/2026|341|1234|56789|(CHE) 9002|Pagar"},
                  {"no movement", "|03/12/2026|0|0|0|() |Pagar"},
                  {"abatement, receivables", "|04/12/2026|0|0|0|(DEV-NF: 8804)|Receber"},
                  {"invoice payment", "|05/12/2026|237|0|0|(FAT) 50|Pagar"},
                  {"invoice payment, receivables", "|06/12/2026|0|0|0|(FAT) 60|Receber"},
                  {"abatement, no origin", "|07/12/2026|0|0|0|(DEV-NF: 8807)|Pagar"},
                  {"reversed payment", "*|08/12/2026|341|1234|56789|(TED) 9008|Pagar"},
                  {"reversal", "|09/12/2026|341|1234|56789|(EST) 9009|Pagar"},
              };
              TQuery& b = *j.Q_Baixa;
              // Nine rows are expected, the single reversal record giving two of them: the
              // reversed payment and its reversal. The ASSERT also keeps casos[i] inside the array
              // in the loop below.
              ASSERT_EQ(b.RecordCount(), static_cast<int>(std::size(casos)));
              int i = 0;
              // The settlements are dated one day apart so that the order is certain and each row
              // can be matched by position with its expected line.
              for (b.First(); !b.Eof(); b.Next(), ++i) {
                  SCOPED_TRACE(casos[i].caso);
                  std::string l = b.FieldByName("CONCILIADO").DisplayText();
                  for (const char* c : {"DATA", "CODIGO_BANCO", "CODIGO_AGENCIA", "NUMERO_CONTA",
                                        "DOCUMENTO", "DESCRICAO_ORIGEM_LANCAMENTO"})
                      l += "|" + b.FieldByName(c).DisplayText();
                  EXPECT_EQ(l, casos[i].linha);
              }
              // The reversal counts against the settled gross total; the invoice payments for it.
              EXPECT_EQ(j.ValorBrutoBaixado(), Currency::parse("280"));
          },
          true});
}

}  // namespace
}  // namespace zv
