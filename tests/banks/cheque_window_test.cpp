/*
 * Drives the cheque window from the bank look-up to numbered cheques, with a scripted screen in
 * place of the user and recording sinks in place of the printer. Most tests build the fixture,
 * queue clicks, answers and checks on a HeadlessScreen, and then call ShowModal, which plays them
 * in order. The script therefore has to be complete before ShowModal, and its last step sets
 * mrCancel to end the window. Database rows, the work list and the recorded jobs are then compared
 * with what the run should have left. A few tests call the window's methods directly without
 * showing it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "banks/impressao_cheque.h"
#include "forms/search_dialogs.h"
#include "platform/report/text_printer.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"
#include "tests/banks/banks_fixture.h"
#include "tests/banks/recording_sink.h"

namespace zv {
namespace {

// The cheque window on the test database, its printer and copies going to recording sinks.
struct Janela : test::BancosDb {
    // The sinks are handed over with std::move, so impressora and copias only observe them and are
    // valid no longer than their owners keep them. OnSetup reads confirmaSetup when it is called,
    // which lets a test change the answer after construction.
    explicit Janela(bool comCinco = false) {
        if (comCinco) cinco(*this);
        Application->CreateForm(F_Impressao_Cheque_Pelvarin);
        w = F_Impressao_Cheque_Pelvarin;
        auto s = std::make_unique<test::RecordingSink>();
        impressora = s.get();
        w->RDprint1->setSink(std::move(s));
        w->RDprint1->OnSetup = [this] { return confirmaSetup; };
        auto c = std::make_unique<test::RecordingSink>();
        copias = c.get();
        w->SinkCopias = std::move(c);
    }
    // The form goes first, while this object still exists, because its OnSetup callback has
    // captured this.
    ~Janela() { FreeAndNil(F_Impressao_Cheque_Pelvarin); }
    // The five cheques of the account, created before the window fills its work table.
    static void cinco(test::BancosDb& db) {
        db.cheque(1, "ALFA", "10");
        db.cheque(2, "BETA", "20");
        db.cheque(3, "GAMA", "30");
        db.cheque(4, "DELTA", "40");
        db.cheque(5, "EPSILON", "50");
    }
    // Gives the work list as "payee=document" pairs separated by blanks, and an empty string for
    // an empty list. A document of "-" is a cheque without a number yet. The walk leaves the table
    // at its end, so a step that needs a current row has to select one afterwards.
    std::string listados() {
        std::string out;
        for (w->TB_Work_Cheque->First(); !w->TB_Work_Cheque->Eof(); w->TB_Work_Cheque->Next())
            out += (out.empty() ? "" : " ") + w->TB_Work_Cheque->FieldByName("NOMINAL").AsString() +
                   "=" + w->TB_Work_Cheque->FieldByName("DOCUMENTO").AsString();
        return out;
    }
    // Bank 341 chosen (its own account fills agency and account), the numbers set, the list read.
    void conta(HeadlessScreen& s, const std::string& inicial, const std::string& final_) {
        // Moving the focus to E_Final makes the bank field's exit handler run, and that handler
        // fills in the account and proposes numbers. The numbers wanted by the test are therefore
        // set after it, or they would be overwritten.
        s.Type("E_Banco", "341")
            .Focus("E_Final")
            .Do("numeração",
                [=, this](TCustomForm&) {
                    // The lambda runs later, inside ShowModal, when the temporary strings passed
                    // to conta are gone. Capturing by value keeps copies of both.
                    w->E_Inicial->SetText(inicial);
                    w->E_Final->SetText(final_);
                })
            .Click("B_Consulta");
    }

    TF_Impressao_Cheque_Pelvarin* w = nullptr;
    test::RecordingSink* impressora = nullptr;
    test::RecordingSink* copias = nullptr;
    // The answer given to the printer set-up; false cancels the print.
    bool confirmaSetup = true;
};

struct JanelaComCinco : Janela {
    JanelaComCinco() : Janela(true) {}
};

TEST(ChequeWindow, LookupsRefuseUnknownBankAgencyAndAccount) {
    Janela j;
    HeadlessScreen s;
    // A look-up is checked when its field loses the focus, so each wrong value is followed by a
    // move to E_Final and then by the message expected.
    s.Type("E_Banco", "999")
        .Focus("E_Final")
        .Answer(mrOk, "Banco Inexistente !")
        .Do("banco certo", [&](TCustomForm&) { j.w->E_Banco->SetText("341"); })
        .Focus("E_Final")
        .Do("conta do banco",
            [&](TCustomForm&) {
                // The right bank alone brings its agency, account, account name and internal
                // number 10. The final number is proposed as 999999.
                EXPECT_EQ(j.w->E_Agencia->Text(), "0001");
                EXPECT_EQ(j.w->E_Conta->Text(), "12345");
                EXPECT_EQ(j.w->L_NomeConta->Caption, "CONTA MOVIMENTO");
                EXPECT_EQ(j.w->seq_conta, 10);
                EXPECT_EQ(j.w->E_Final->Text(), "999999");
                // Setting the text in code does not leave the field. The focus has to enter
                // E_Agencia and move on before the value is checked.
                j.w->E_Agencia->SetText("9999");
            })
        .Focus("E_Agencia")
        .Focus("E_Final")
        .Answer(mrOk, "Agência Inexistente !")
        .Do("conta errada",
            [&](TCustomForm&) {
                j.w->E_Agencia->SetText("0001");
                j.w->E_Conta->SetText("777");
            })
        .Focus("E_Conta")
        .Focus("E_Final")
        .Answer(mrOk, "Conta Inexistente !")
        .Do("nada listado",
            [&](TCustomForm&) {
                // The refused account also clears the 10 found earlier, so no cheque can be
                // printed for a stale account. Adding by hand stays enabled.
                EXPECT_EQ(j.w->seq_conta, 0);
                EXPECT_FALSE(j.w->B_Cheque->Enabled);
                EXPECT_TRUE(j.w->B_Adiciona->Enabled);
            })
        .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    EXPECT_TRUE(s.Failures().empty());
}

TEST(ChequeWindow, F3InEachLookUpOpensItsSearch) {
    Janela j;
    // The look-ups work through this global search form, so the test has to create it before the
    // first F3 and free it at the end.
    Application->CreateForm(F_PesquisaGlobal);
    HeadlessScreen s;
    for (const char* edit : {"E_Banco", "E_Agencia", "E_Conta"}) {
        s.Key(edit, VK_F3)
            .ExpectWindow("F_PesquisaGlobal")
            .Do(std::string("busca de ") + edit,
                [](TCustomForm&) {
                    // The statement loaded into the search shows that the look-up prepared it, and
                    // not merely that a window opened.
                    EXPECT_NE(F_PesquisaGlobal->Query->SQL().Text().find("LIKE :WordSearch"),
                              std::string::npos);
                })
            .Key(VK_ESCAPE);
    }
    // F2 is followed by no expected window: the next step already runs on the cheque window
    // itself.
    s.Key("E_Banco", VK_F2).Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    FreeAndNil(F_PesquisaGlobal);
    EXPECT_TRUE(s.Failures().empty()) << s.TranscriptText();
}

TEST(ChequeWindow, NextNumberIsTheNumericMaximumOfTheWholeNumberCheques) {
    Janela j;
    // Compared as text, "99" would come after "100" and "ABC" after both. The proposal must be 100
    // + 1 = 101, so the comparison is numeric and documents that are not whole numbers are left
    // out.
    j.cheque(20, "X", "1", "99");
    j.cheque(21, "Y", "1", "100");
    j.cheque(22, "Z", "1", "ABC");
    HeadlessScreen s;
    j.w->E_Banco->SetText("341");
    j.w->E_BancoExit(nullptr);
    EXPECT_EQ(j.w->E_Inicial->Text(), "101");
}

TEST(ChequeWindow, RunOneHundredToOneHundredTwoOverFiveCheques) {
    JanelaComCinco j;
    // Only movement 1 gets a title, so of the cheques printed below just one has something to show
    // on its back.
    j.sql(
        "INSERT INTO ZORVA_FIN.ESPECIE_TITULO VALUES (1, 'NF', 'NOTA', NULL, NULL);"
        "INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (7, 'ALFA');"
        "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
        " CODIGO_FORNECEDOR, NUMERO_TITULO, NUMERO_TITULO_BANCO, SEQUENCIAL_ESPECIE_TITULO,"
        " ORIGEM) VALUES (1, 1, 7, '123', '.', 1, 'F');"
        "INSERT INTO ZORVA_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO,"
        " SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_PAGAR, VALOR_LIQUIDO)"
        " VALUES (1, 1, 1, 10)");
    HeadlessScreen s;
    // Three numbers for five cheques: the run must stop when the range is used up and leave the
    // other two unnumbered.
    j.conta(s, "100", "102");
    s.Do("cinco listados",
         [&](TCustomForm&) {
             // The list follows the movement numbers, and the total is 10 + 20 + 30 + 40 + 50.
             EXPECT_EQ(j.listados(), "ALFA=- BETA=- GAMA=- DELTA=- EPSILON=-");
             EXPECT_EQ(j.w->E_ValorTotal->Text(), "150,00");
             EXPECT_TRUE(j.w->B_Cheque->Enabled);
         })
        .Click("B_Cheque")
        .Answer(mrYes, "Deseja imprimir o(s) cheque(s) ?")
        .Answer(mrYes, "Deseja imprimir o(s) verso(s) do(s) cheque(s) ?")
        .Answer(mrNo, "Deseja imprimir a(s) cópia(s) de cheque(s) ?")
        .Answer(mrNo, "Deseja imprimir a relação de cheques emitidos ?")
        .Do("dois ficam",
            [&](TCustomForm&) {
                // Numbers are given out in the alphabetical order of the payees, not in list
                // order: ALFA 100, BETA 101, DELTA 102. EPSILON and GAMA come after the range
                // ends, so 30 + 50 = 80,00 remains.
                EXPECT_EQ(j.listados(), "GAMA=- EPSILON=-");
                EXPECT_EQ(j.w->E_ValorTotal->Text(), "80,00");
            })
        .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    ASSERT_TRUE(s.Failures().empty());
    EXPECT_EQ(j.linhas("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DOCUMENTO, NOMINAL FROM"
                       " ZORVA_FIN.MOVIMENTO_BANCARIO ORDER BY 1"),
              "1|100|ALFA;2|101|BETA;3|-|GAMA;4|102|DELTA;5|-|EPSILON");
    // Two a sheet, a job a sheet: the third on a sheet of its own.
    ASSERT_EQ(j.impressora->jobs.size(), 3u);
    // The first job carries ALFA and BETA, the second DELTA alone, and the last one the backs.
    EXPECT_EQ(j.impressora->jobs[0].pages.size(), 1u);
    ASSERT_EQ(j.impressora->jobs[1].pages.size(), 1u);
    EXPECT_EQ(j.impressora->jobs[1].pages[0].Linha(7),
              std::string(9, ' ') + "DELTA" + std::string(50, '*'));
    // The backs: only the cheque that pays a title, with the title's own number.
    ASSERT_EQ(j.impressora->jobs[2].pages.size(), 1u);
    EXPECT_NE(j.impressora->jobs[2].pages[0].Linha(4).find("NF-123"), std::string::npos);
}

TEST(ChequeWindow, CancelledSetUpWritesNothingAndLeavesTheWorkRows) {
    JanelaComCinco j;
    j.confirmaSetup = false;
    HeadlessScreen s;
    j.conta(s, "100", "102");
    // The script holds a single answer because a cancelled set-up ends the run: the questions
    // about backs, copies and the list must not follow.
    s.Click("B_Cheque")
        .Answer(mrYes, "Deseja imprimir o(s) cheque(s) ?")
        .Do("nada mudou",
            [&](TCustomForm&) {
                EXPECT_EQ(j.listados(), "ALFA=- BETA=- GAMA=- DELTA=- EPSILON=-");
            })
        .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    ASSERT_TRUE(s.Failures().empty());
    EXPECT_EQ(j.linhas("SELECT COUNT(*) FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO = '-'"),
              "5");
    EXPECT_TRUE(j.impressora->jobs.empty());
}

TEST(ChequeWindow, APreviewWritesNothingButTheRunGoesOn) {
    JanelaComCinco j;
    // Preview replaces the hand-over to the printer, so the cheques keep "-" as their document and
    // can still be printed for real.
    j.w->RDprint1->Preview = true;
    int previews = 0;
    j.w->RDprint1->OnPreview = [&](const Document&) { ++previews; };
    HeadlessScreen s;
    j.conta(s, "1", "5");
    // The three answers without a text are for the backs, the copies and the list of issued
    // cheques, which are still offered after a preview.
    s.Click("B_Cheque")
        .Answer(mrYes, "Deseja imprimir o(s) cheque(s) ?")
        .Answer(mrNo)
        .Answer(mrNo)
        .Answer(mrNo)
        .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    ASSERT_TRUE(s.Failures().empty());
    // Five cheques take three sheets on the printer, yet the preview is shown once for the whole
    // run.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(j.linhas("SELECT COUNT(*) FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO = '-'"),
              "5");
}

TEST(ChequeWindow, RunValidationsStopBeforeAnything) {
    JanelaComCinco j;
    HeadlessScreen s;
    // The range is checked before the confirmation question, so the script expects the refusal
    // straight after the click.
    j.conta(s, "0", "5");
    s.Click("B_Cheque")
        .Answer(mrOk, "Número inicial e/ou final não pode ser ZERO !")
        .Do("final menor",
            [&](TCustomForm&) {
                // The window stays open after a refusal, and the same run is tried again with 9 to
                // 5 to reach the second check.
                j.w->E_Inicial->SetText("9");
                j.w->E_Final->SetText("5");
            })
        .Click("B_Cheque")
        .Answer(mrOk, "Número inicial não pode ser maior que o final !")
        .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    ASSERT_TRUE(s.Failures().empty());
    EXPECT_EQ(j.listados(), "ALFA=- BETA=- GAMA=- DELTA=- EPSILON=-");
}

TEST(ChequeWindow, AddingAListedChequeIsRefusedAndARemovedOneComesBack) {
    JanelaComCinco j;
    HeadlessScreen s;
    j.conta(s, "1", "5");
    // Rows count from zero, so row 1 is BETA, the second in the list.
    s.Do("remove BETA", [&](TCustomForm&) { j.w->DBGrid1->SelectRow(1); })
        .Click("B_Exclui")
        .Answer(mrYes, "Deseja excluir o registro ?")
        .Do("sem BETA",
            [&](TCustomForm&) { EXPECT_EQ(j.listados(), "ALFA=- GAMA=- DELTA=- EPSILON=-"); })
        .Click("B_Adiciona")
        .ExpectWindow("F_Impressao_Cheque_Adiciona_Pelvarin")
        .Click("B_Consulta")
        .Click("B_OK")
        .Click("B_Cancela")
        .Do("BETA de volta",
            [&](TCustomForm&) {
                EXPECT_EQ(j.listados(), "ALFA=- BETA=- GAMA=- DELTA=- EPSILON=-");
                // The argument is the movement number, 1 for ALFA, which is already listed. The
                // message appears while this step is still running, and the next queued answer
                // closes it.
                j.w->AdicionaMovimento(1);
            })
        .Answer(mrOk, "Este registro já existe !")
        .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    EXPECT_TRUE(s.Failures().empty()) << s.TranscriptText();
    // A row taken out of the run (printed, IMPRIME 0) is selected again.
    j.sql("UPDATE " + j.w->WorkCheque() +
          " SET IMPRIME = 0 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 3");
    j.w->AtualizaLista();
    EXPECT_EQ(j.listados(), "ALFA=- BETA=- DELTA=- EPSILON=-");
    // The row still exists in the work table with IMPRIME 0, so it is switched back on and no
    // message appears, unlike for a row that is listed.
    j.w->AdicionaMovimento(3);
    EXPECT_EQ(j.listados(), "ALFA=- BETA=- GAMA=- DELTA=- EPSILON=-");
}

TEST(ChequeWindow, ModifyChangesOnlyThePayeeAndCancelKeepsIt) {
    JanelaComCinco j;
    HeadlessScreen s;
    j.conta(s, "1", "5");
    s.Do("BETA", [&](TCustomForm&) { j.w->DBGrid1->SelectRow(1); })
        .Click("B_Modifica")
        .ExpectWindow("F_Impressao_Cheque_Modifica_Pelvarin")
        .Do("só o nominal",
            [&](TCustomForm&) {
                EXPECT_FALSE(j.w->F_Modifica->E_Valor->Enabled);
                EXPECT_FALSE(j.w->F_Modifica->E_Documento->Enabled);
                // The change is made in the form's own record and reaches the list only through
                // B_OK.
                j.w->F_Modifica->Registro.FieldByName("NOMINAL").SetAsString("BETA SERVICOS");
            })
        .Click("B_OK")
        .Do("GAMA", [&](TCustomForm&) { j.w->DBGrid1->SelectRow(2); })
        .Click("B_Modifica")
        .Do("desiste",
            [&](TCustomForm&) {
                // The same edit as before, but left through B_Cancela: GAMA must keep its name in
                // the list checked at the end.
                j.w->F_Modifica->Registro.FieldByName("NOMINAL").SetAsString("OUTRO");
            })
        .Click("B_Cancela")
        .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
    j.w->ShowModal();
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    EXPECT_EQ(j.listados(), "ALFA=- BETA SERVICOS=- GAMA=- DELTA=- EPSILON=-");
    EXPECT_EQ(j.w->E_ValorTotal->Text(), "150,00");
}

// Looks at the database as each sheet reaches the printer.
class SinkQueOlha : public test::RecordingSink {
  public:
    std::function<void()> olha;
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override {
        // The callback runs before the job is recorded, so it sees the database exactly as it is
        // when the sheet is handed over. Without a callback this is a plain recording sink.
        if (olha) olha();
        RecordingSink::print(pages, setup, title);
    }
};

// A run killed after the printer took a sheet and before it numbered the sheet's cheques left
// them recorded as being printed. The next run names them and asks: yes, they are numbered as
// they came out and leave the list; no, they print again. Every sheet of the run is recorded
// before the printer takes it and numbered after, never the other way round.
TEST(ChequeWindow, ChequesAKilledRunLeftBeingPrintedAreAskedAboutBeforeAnyPrints) {
    // One answer to the question about the interrupted run, with the cheque table and the number
    // of sheets it must lead to.
    struct Caso {
        int resposta;
        const char* movimentos;
        std::size_t folhas;
    };
    // With yes, ALFA and BETA keep 100 and 101, and the other three take 200 to 202 on two sheets.
    // With no, all five take 200 to 204 on three sheets. Numbers again follow the payees'
    // alphabetical order, which is why GAMA gets the last one.
    const Caso casos[] = {
        {mrYes, "1|100|ALFA;2|101|BETA;3|202|GAMA;4|200|DELTA;5|201|EPSILON", 2},
        {mrNo, "1|200|ALFA;2|201|BETA;3|204|GAMA;4|202|DELTA;5|203|EPSILON", 3},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.resposta);
        JanelaComCinco j;
        auto olhando = std::make_unique<SinkQueOlha>();
        SinkQueOlha* impressora = olhando.get();
        std::vector<std::string> vistos;
        // Each entry has two halves: the cheques recorded as being printed, as "movement|number",
        // and after the slash how many cheques already have a number.
        impressora->olha = [&] {
            vistos.push_back(
                j.linhas("SELECT CHAVE, NUMERO FROM ZORVA_FIN.DOCUMENTO_EM_IMPRESSAO ORDER BY 1") +
                " / " +
                j.linhas("SELECT COUNT(*) FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE DOCUMENTO <> "
                         "'-'"));
        };
        // The fixture's sink is replaced here, so from now on its impressora pointer must not be
        // used; the local one of the same name refers to the sink in use.
        j.w->RDprint1->setSink(std::move(olhando));
        // Imitates the killed run: two cheques are recorded as being printed with 100 and 101,
        // while their movements still have "-" as document.
        j.sql(
            "INSERT INTO ZORVA_FIN.DOCUMENTO_EM_IMPRESSAO (TIPO, CHAVE, NUMERO, NOMINAL, VALOR,"
            " DESCRICAO, DATA) VALUES ('CHEQUE', 1, '100', 'ALFA', 10, 'cheque 100, ALFA, 10,00',"
            " '2026-03-05 10:00:00'), ('CHEQUE', 2, '101', 'BETA', 20, 'cheque 101, BETA, 20,00',"
            " '2026-03-05 10:00:00')");
        HeadlessScreen s;
        j.conta(s, "200", "209");
        // The operator first confirms the run, and only then is asked about the interrupted one.
        s.Click("B_Cheque")
            .Answer(mrYes, "Deseja imprimir o(s) cheque(s) ?")
            .Answer(caso.resposta,
                    "Uma impressão de cheques foi interrompida depois de mandar estes à "
                    "impressora e antes de marcá-los como impressos:\ncheque 100, ALFA, 10,00\n"
                    "cheque 101, BETA, 20,00\nEles saíram da impressora?\nSim: ficam marcados "
                    "como impressos e não são impressos de novo. Não: voltam a ser impressos. "
                    "Cancelar: nada é impresso agora.")
            .Answer(mrNo)
            .Answer(mrNo)
            .Answer(mrNo)
            .Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
        j.w->ShowModal();
        ASSERT_TRUE(s.Failures().empty()) << s.Failures().front();
        EXPECT_EQ(j.linhas("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DOCUMENTO, NOMINAL FROM"
                           " ZORVA_FIN.MOVIMENTO_BANCARIO ORDER BY 1"),
                  caso.movimentos);
        // Neither answer may leave a record behind, or the next run would ask about the same
        // cheques again.
        EXPECT_EQ(j.linhas("SELECT COUNT(*) FROM ZORVA_FIN.DOCUMENTO_EM_IMPRESSAO"), "0");
        ASSERT_EQ(impressora->jobs.size(), caso.folhas);
        if (caso.resposta == mrYes) {
            // After yes, ALFA and BETA are numbered before the first sheet, hence 2, and that
            // sheet's DELTA and EPSILON make it 4 before the second. After no, the count starts at
            // 0 and grows by the two cheques of each sheet.
            EXPECT_EQ(vistos, (std::vector<std::string>{"4|200;5|201 / 2", "3|202 / 4"}));
        } else {
            EXPECT_EQ(vistos, (std::vector<std::string>{"1|200;2|201 / 0", "4|202;5|203 / 2",
                                                        "3|204 / 4"}));
        }
    }
}

// A cheque already numbered that the operator adds back to a run is named with its number, payee
// and amount before anything prints: yes, it prints again under the run's number; no, it stays
// listed with its own number and the others print; cancel (a script that was not told) prints
// nothing and says which cheque.
TEST(ChequeWindow, AChequeAddedBackFromThePrintedOnesPrintsAgainOnlyWhenTold) {
    struct Caso {
        int resposta;
        const char* movimentos;
        const char* listados;
        std::size_t folhas;
    };
    // Six cheques on yes and five on no both fill three sheets, since two fit on each. On no, ZETA
    // keeps 98 and is the only one still listed. On cancel no movement changes and the whole list
    // stays.
    const Caso casos[] = {
        {mrYes, "1|200|ALFA;2|201|BETA;3|204|GAMA;4|202|DELTA;5|203|EPSILON;6|205|ZETA", "", 3},
        {mrNo, "1|200|ALFA;2|201|BETA;3|204|GAMA;4|202|DELTA;5|203|EPSILON;6|98|ZETA", "ZETA=98",
         3},
        {mrCancel, "1|-|ALFA;2|-|BETA;3|-|GAMA;4|-|DELTA;5|-|EPSILON;6|98|ZETA",
         "ALFA=- BETA=- GAMA=- DELTA=- EPSILON=- ZETA=98", 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.resposta);
        JanelaComCinco j;
        // ZETA already has a document, so the window's query does not list it; it gets into the
        // run only through AdicionaMovimento below.
        j.cheque(6, "ZETA", "60", "98");
        HeadlessScreen s;
        j.conta(s, "200", "209");
        s.Do("ZETA de volta", [&](TCustomForm&) { j.w->AdicionaMovimento(6); })
            .Click("B_Cheque")
            .Answer(mrYes, "Deseja imprimir o(s) cheque(s) ?")
            .Answer(caso.resposta,
                    "Estes documentos já estão marcados como impressos:\ncheque 98, ZETA, 60,00\n"
                    "Imprimi-los de novo?");
        // Cancel ends the run with a message naming the cheque, so the questions on backs, copies
        // and the list come only on the other two answers.
        if (caso.resposta == mrCancel)
            s.Answer(
                mrOk,
                "Nada foi impresso: já estão marcados como impressos: cheque 98, ZETA, 60,00.");
        else
            s.Answer(mrNo).Answer(mrNo).Answer(mrNo);
        s.Do("sai", [&](TCustomForm& f) { f.SetModalResult(mrCancel); });
        j.w->ShowModal();
        ASSERT_TRUE(s.Failures().empty()) << s.Failures().front();
        EXPECT_EQ(j.linhas("SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DOCUMENTO, NOMINAL FROM"
                           " ZORVA_FIN.MOVIMENTO_BANCARIO ORDER BY 1"),
                  caso.movimentos);
        EXPECT_EQ(j.listados(), caso.listados);
        EXPECT_EQ(j.impressora->jobs.size(), caso.folhas);
    }
}

TEST(ChequeWindow, TwoWindowsKeepTheirOwnWorkRows) {
    test::BancosDb db;
    Janela::cinco(db);
    TF_Impressao_Cheque_Pelvarin* a = nullptr;
    TF_Impressao_Cheque_Pelvarin* b = nullptr;
    // The two forms are kept in local pointers, not in the global one, so both can exist at once.
    Application->CreateForm(a);
    Application->CreateForm(b);
    EXPECT_NE(a->WorkCheque(), b->WorkCheque());
    a->seq_conta = 10;
    b->seq_conta = 10;
    HeadlessScreen s;
    // B_ExcluiClick is called directly and asks for confirmation, so its answer has to be queued
    // before the call.
    s.Answer(mrYes);
    a->AtualizaLista();
    a->B_ExcluiClick(nullptr);
    a->AtualizaLista();
    b->AtualizaLista();
    // Both lists start with the same five cheques of account 10; the row removed in one must still
    // be present in the other.
    EXPECT_EQ(a->TB_Work_Cheque->RecordCount(), 4);
    EXPECT_EQ(b->TB_Work_Cheque->RecordCount(), 5);
    // Freeing the first window must not take the second one's rows with it, which the reread below
    // confirms.
    freeComponent(a);
    b->AtualizaLista();
    EXPECT_EQ(b->TB_Work_Cheque->RecordCount(), 5);
    freeComponent(b);
}

}  // namespace
}  // namespace zv
