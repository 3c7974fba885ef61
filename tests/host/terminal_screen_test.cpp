/*
 * Runs TerminalScreen against dialogs, windows and previews, and checks both what comes back and
 * what was printed. A screen gets its answers from nowhere (unattended), from an answers file, or
 * from an input stream, and the tests give each one the same output stream to search. Dialog
 * methods are called on the screen directly. ShowModal and previewDocument take no screen
 * argument, so those tests install theirs with Screen::SetCurrent and put the previous one back
 * before it is destroyed. An answer that does not fit raises EAnswers with path and line, while
 * running out of answers yields the cancelling choice.
 */
#include "host/terminal_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/host_texts.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/memory_dataset.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "tests/support/step_window.h"
#include "tests/support/test_folder.h"

namespace zv::host {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so the output stream starts empty and a search in
// it sees only that test's text.
class TerminalScreenTest : public ::testing::Test {
  protected:
    // Writes the text to a new path and returns it. The temporary stream is destroyed at the end
    // of its statement, so the file is flushed and closed before a screen reads it. The suffix
    // matters because a test below looks for ".answers:6" in the output.
    fs::path answers(const std::string& text) {
        fs::path p = zv::test::uniqueTempPath("zv_terminal") += ".answers";
        std::ofstream(p) << text;
        return p;
    }
    std::ostringstream out;
};

TEST_F(TerminalScreenTest, UnattendedTakesTheSafeAnswerAndPrintsEveryDialog) {
    auto screen = TerminalScreen::unattended(out);
    EXPECT_EQ(screen->MessageDlg("Deseja excluir?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    // Cancel is preferred to No when both buttons exist. The Yes/No dialog above gives mrNo, and a
    // dialog with OK alone can only give mrOk.
    EXPECT_EQ(screen->MessageDlg("Gravar?", mtConfirmation, mbYesNoCancel, 0), mrCancel);
    EXPECT_EQ(screen->MessageDlg("Aviso", mtWarning, {mbOK}, 0), mrOk);
    EXPECT_EQ(screen->MessageBox("Arquivo gerado", ".:: Informação ::.", MB_OK), IDOK);
    EXPECT_EQ(screen->MessageBox("Continua?", ".:: Confirmação ::.", MB_YESNO), IDNO);
    // The preset text shows that a refused query returns false and leaves the caller's value as it
    // was.
    std::string value = "5,00%";
    EXPECT_FALSE(screen->InputQuery("Condições Especiais", "", value));
    EXPECT_EQ(value, "5,00%");
    TOpenDialog dialog;
    EXPECT_FALSE(screen->ExecuteOpenDialog(dialog));

    const std::string text = out.str();
    // "abrir arquivo" is passed in by no call above, so finding it shows that the open dialog was
    // announced too, although it has no message of its own.
    for (const char* shown : {"Deseja excluir?", "Gravar?", "Aviso", "Arquivo gerado",
                              ".:: Confirmação ::.", "Condições Especiais", "abrir arquivo"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
}

TEST_F(TerminalScreenTest, AnswersFileIsReadInOrderThenFallsBackToCancel) {
    auto screen = TerminalScreen::fromFile(answers("# respostas\n"
                                                   "yes\n"
                                                   "\n"
                                                   "text: 2%\n"
                                                   "file: remessas/outro.rem\n"
                                                   "Sim\n"),
                                           out);
    EXPECT_EQ(screen->MessageDlg("Deseja imprimir?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
    std::string value = "5,00%";
    EXPECT_TRUE(screen->InputQuery("Condições Especiais", "", value));
    EXPECT_EQ(value, "2%");
    TOpenDialog dialog;
    // A name set beforehand makes it visible that the answer replaces the dialog's file name.
    dialog.FileName = "remessas/PG151200.REM";
    EXPECT_TRUE(screen->ExecuteOpenDialog(dialog));
    EXPECT_EQ(dialog.FileName, "remessas/outro.rem");
    EXPECT_EQ(screen->MessageBox("Continua?", "c", MB_YESNOCANCEL), IDYES);
    // The file has run out: the safe answer again.
    EXPECT_EQ(screen->MessageDlg("Mais um?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_NE(out.str().find(".answers:6"), std::string::npos) << out.str();
}

TEST_F(TerminalScreenTest, AnswerThatDoesNotFitNamesFileAndLine) {
    fs::path p = answers("ok\nyes\n");
    auto screen = TerminalScreen::fromFile(p.string(), out);
    EXPECT_EQ(screen->MessageDlg("Aviso", mtWarning, {mbOK}, 0), mrOk);
    try {
        screen->MessageDlg("Aviso", mtWarning, {mbOK}, 0);
        FAIL() << "an answer the dialog has no button for was taken";
    } catch (const EAnswers& e) {
        EXPECT_NE(std::string(e.what()).find(p.string() + ":2"), std::string::npos) << e.what();
    }
}

TEST_F(TerminalScreenTest, MissingAnswersFileIsAnError) {
    // The error comes from opening the file, before any dialog is shown.
    EXPECT_THROW(TerminalScreen::fromFile("nao-existe/respostas.txt", out), EAnswers);
}

TEST_F(TerminalScreenTest, TerminalAsksAgainUntilTheAnswerFits) {
    // One dialog reads both lines: "talvez" is refused with a message and "no" is accepted. The
    // next dialog then finds the stream at its end.
    std::istringstream in("talvez\nno\n");
    auto screen = TerminalScreen::interactive(in, out);
    EXPECT_EQ(screen->MessageDlg("Deseja excluir?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_NE(out.str().find("resposta inválida"), std::string::npos);
    // End of input: the safe answer.
    EXPECT_EQ(screen->MessageDlg("Gravar?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
}

TEST_F(TerminalScreenTest, TerminalInputTakesThePlainLine) {
    // Typed input needs no "text:" prefix, unlike a line of an answers file.
    std::istringstream in("3,5%\n");
    auto screen = TerminalScreen::interactive(in, out);
    std::string value = "5,00%";
    EXPECT_TRUE(screen->InputQuery("Condições Especiais", "", value));
    EXPECT_EQ(value, "3,5%");
}

TEST_F(TerminalScreenTest, ModalWindowClosesWithTheAnswer) {
    // The single "ok" closes the first run with mrOk. The second run finds no answer left and
    // closes with mrCancel.
    auto screen = TerminalScreen::fromFile(answers("ok\n"), out);
    TForm form;
    form.Caption = "Impressão dos Cheques";
    screen->RunModal(form);
    EXPECT_EQ(form.ModalResult(), mrOk);
    form.SetModalResult(mrNone);  // as ShowModal starts every loop
    screen->RunModal(form);
    EXPECT_EQ(form.ModalResult(), mrCancel);
    EXPECT_NE(out.str().find("Impressão dos Cheques"), std::string::npos);
}

TEST_F(TerminalScreenTest, PreviewIsSavedAsPdfWithoutAQuestion) {
    fs::path dir = zv::test::uniqueTempPath("zv_preview");
    // Starts from an empty folder, so the PDFs found below must come from this run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto screen = TerminalScreen::unattended(out);
    screen->setOutputDir(dir.string());
    // previewDocument reaches the screen only through this global pointer. The previous one is
    // restored before the test ends, because the local screen dies with it.
    Screen* previous = Screen::SetCurrent(screen.get());

    Document doc;
    doc.addPage(210, 297);
    previewDocument(doc, "Inconsistências");
    // The same title again: the files are numbered and not named after the title, so the second
    // preview must not overwrite the first.
    previewDocument(doc, "Inconsistências");
    Screen::SetCurrent(previous);

    for (const char* name : {"visualizacao-1.pdf", "visualizacao-2.pdf"}) {
        fs::path pdf = dir / name;
        ASSERT_TRUE(fs::exists(pdf)) << out.str();
        std::ifstream in(pdf, std::ios::binary);
        // Five bytes are enough for the "%PDF-" signature that opens a PDF file, which shows that
        // the file is more than an empty placeholder.
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
        EXPECT_NE(out.str().find(pdf.string()), std::string::npos) << out.str();
    }
    EXPECT_EQ(out.str().find("resposta"), std::string::npos) << out.str();
    fs::remove_all(dir);
}

using zv::test::StepWindow;

TEST_F(TerminalScreenTest, WindowStepsDriveTheWaitingWindowThenItClosesWithCancel) {
    // One waiting window takes all these steps in order, and none of them closes it. When the file
    // runs out, the window closes with cancel.
    auto screen = TerminalScreen::fromFile(answers("digita Word_Search: 1001\n"
                                                   "marca CheckBox1\n"
                                                   "escolhe ComboBox1: Valor\n"
                                                   "clica B_Pesquisa\n"
                                                   "linha DBGrid1: 1, 3\n"
                                                   "titulo DBGrid1: NUMERO\n"
                                                   "tecla F9\n"
                                                   "menu Imprime1\n"
                                                   "mostra\n"),
                                           out);
    StepWindow w;
    Screen* previous = Screen::SetCurrent(screen.get());
    w.form.ShowModal();
    Screen::SetCurrent(previous);

    EXPECT_EQ(w.form.ModalResult(), mrCancel);
    // The entries follow the order of the steps, and the first one is the text typed into
    // Word_Search, so the typing took effect before the click.
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"1001", "F9", "menu"}));
    EXPECT_EQ(w.titles, (std::vector<std::string>{"NUMERO"}));
    EXPECT_TRUE(w.check->Checked());
    EXPECT_EQ(w.combo->ItemIndex(), 1);
    // "linha DBGrid1: 1, 3" selects two rows and leaves the dataset on the last one named, so the
    // current record is C3 and row 2 stays unselected.
    EXPECT_EQ(w.rows.FieldByName("NUMERO").AsString(), "C3");
    EXPECT_EQ(w.grid->SelectedRows().size(), 2u);
    const std::string text = out.str();
    // In the grid listing "+" marks a selected row and ">" the current one, so "> +3: C3" is both.
    // The key and menu steps after the grid steps leave the focus on DBGrid1.
    for (const char* shown : {"Word_Search = \"1001\"", "[x] CheckBox1 \"Abertos\"",
                              "ComboBox1 = \"Valor\"", "grade DBGrid1: 3 linhas", "  +1: A1",
                              "  2: B2", "> +3: C3", "botão B_Desligado \"\" (desabilitado)",
                              "    foco: DBGrid1\n", "-> cancel (padrão, fim das respostas)"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
}

TEST_F(TerminalScreenTest, WindowStepThatDoesNotFitNamesTheLine) {
    struct Case {
        const char* line;
        const char* says;
        bool whenRead;  // a line that can never be an answer is refused before any window opens
    };
    // The flag separates lines that are wrong in themselves from lines that only fail against this
    // window. Row 0 and a row number too big for 64 bits are refused on reading, but row 4 is well
    // formed and fails only because the grid has 3 rows. Likewise "yes" is a valid answer, just
    // not one for a window.
    const Case cases[] = {
        {"clica B_Nada", "não há controle B_Nada", false},
        {"clica B_Desligado", "oculto ou desabilitado", false},
        {"escolhe ComboBox1: Data", "não tem o item \"Data\"", false},
        {"linha DBGrid1: 4", "a grade DBGrid1 não tem a linha 4 (tem 3)", false},
        {"linha DBGrid1: 99999999999999999999", "linha inválida", true},
        {"tecla F99999999999999999999999999999999999999999999999999", "tecla desconhecida", true},
        {"tecla F13", "tecla desconhecida", true},
        {"linha DBGrid1: 0", "linha inválida", true},
        {"digita CheckBox1: x", "não é um campo de texto", false},
        {"digita Word_Search: 123456789", "Word_Search aceita no máximo 8 caracteres (digitados 9)",
         false},
        {"tecla Tecla_Nenhuma", "tecla desconhecida", true},
        {"yes", "não responde a este diálogo", false},
        {"responde", "resposta desconhecida \"responde\"", true},
        {"clica", "\"clica\" precisa do nome do controle", true},
    };
    for (const Case& c : cases) {
        fs::path p = answers(std::string("mostra\n") + c.line + "\n");
        StepWindow w;
        bool opened = false;
        try {
            auto screen = TerminalScreen::fromFile(p.string(), out);
            Screen* previous = Screen::SetCurrent(screen.get());
            // Reached only if fromFile accepted the whole file, which is how the check after the
            // catch tells a reading error from a step error.
            opened = true;
            // The inner handler restores the previous screen and rethrows. Leaving the outer try
            // block destroys the local screen, and the global pointer must not outlive it.
            try {
                w.form.ShowModal();
            } catch (...) {
                Screen::SetCurrent(previous);
                throw;
            }
            Screen::SetCurrent(previous);
            ADD_FAILURE() << c.line << " was taken";
        } catch (const EAnswers& e) {
            EXPECT_NE(std::string(e.what()).find(p.string() + ":2"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(opened, !c.whenRead) << c.line;
    }
}

// The title's value, whose exit sends the focus to the fine; a PIX key whose exit refuses an
// empty key and keeps the focus; the key type, a check box and a grid beside them.
struct FocusWindow {
    // Builds the window in a fixed state: two rows with the first current, a filled key, the first
    // key type chosen and the check box clear. The test compares against these values to show that
    // a failed step changed nothing.
    FocusWindow() {
        form.SetName("F_Foco");
        rows.addFieldDef("NUMERO", ftString, 10);
        rows.Open();
        for (const char* n : {"A1", "B2"}) {
            rows.Append();
            rows.FieldByName("NUMERO").SetAsString(n);
            rows.Post();
        }
        // Appending leaves the dataset on B2. Going back to A1 lets the test notice if the step
        // asking for row 2 moved it.
        rows.First();
        source.SetDataSet(&rows);
        int order = 0;
        // The list order sets the tab order, starting with the key at 0 and the value at 1.
        for (auto [c, name] : std::initializer_list<std::pair<TWinControl*, const char*>>{
                 {chave, "DBM_chave_pix"},
                 {valor, "DBEdit7"},
                 {multa, "dbMultaPerc"},
                 {desconto, "AdrockDBCalcEdit4"},
                 {tipo, "cxDBRG_tipo_chave_pix"},
                 {aberto, "CheckBox1"},
                 {grade, "DBGrid1"}}) {
            c->SetName(name);
            c->SetParent(&form);
            c->TabStop = true;
            c->TabOrder = order++;
        }
        // A filled key lets the focus leave the memo. Its exit handler objects only after a step
        // has emptied the text.
        chave->SetText("12345678909");
        tipo->Items = {"Telefone", "E-mail"};
        tipo->SetItemIndex(0);
        grade->SetDataSource(&source);
        // Leaving the value always moves the focus to the fine, so a step that heads from the
        // value to another control finds the fine holding it.
        valor->OnExit = [this](TObject*) { multa->SetFocus(); };
        // An empty key shows a message through the current screen, which uses up an answer, and
        // then takes the focus back.
        chave->OnExit = [this](TObject*) {
            if (!chave->Text().empty()) return;
            MessageDlg("Informe a chave PIX", mtError, {mbOK});
            chave->SetFocus();
        };
    }
    // Declared before the controls because members are initialised in declaration order and each
    // control is given this form's address.
    TForm form;
    TMemoryDataset rows;
    TDataSource source;
    TEdit* valor = new TEdit(&form);
    TEdit* multa = new TEdit(&form);
    TEdit* desconto = new TEdit(&form);
    TMemo* chave = new TMemo(&form);
    TRadioGroup* tipo = new TRadioGroup(&form);
    TCheckBox* aberto = new TCheckBox(&form);
    TDBGrid* grade = new TDBGrid(&form);
};

TEST_F(TerminalScreenTest, AStepWhoseControlDoesNotKeepTheFocusFailsNamingTheHolder) {
    struct Case {
        const char* steps;
        const char* says;  // of the last step
    };
    const Case cases[] = {
        {"digita DBEdit7: 100\ndigita AdrockDBCalcEdit4: 5\n",
         ":2: AdrockDBCalcEdit4 não recebeu o foco: o foco está em dbMultaPerc"},
        {"digita DBM_chave_pix:\nescolhe cxDBRG_tipo_chave_pix: E-mail\nok\n",
         ":2: cxDBRG_tipo_chave_pix não recebeu o foco: o foco está em DBM_chave_pix"},
        {"digita DBEdit7: 100\nmarca CheckBox1\n",
         ":2: CheckBox1 não recebeu o foco: o foco está em dbMultaPerc"},
        {"digita DBEdit7: 100\nlinha DBGrid1: 2\n",
         ":2: DBGrid1 não recebeu o foco: o foco está em dbMultaPerc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        FocusWindow w;
        auto screen = TerminalScreen::fromFile(answers(c.steps).string(), out);
        Screen* previous = Screen::SetCurrent(screen.get());
        try {
            w.form.ShowModal();
            // ADD_FAILURE does not return from the test, so the previous screen is still restored
            // below.
            ADD_FAILURE() << "the step was taken";
        } catch (const EAnswers& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        Screen::SetCurrent(previous);
        // Nothing of the failed step reached any control.
        EXPECT_EQ(w.desconto->Text(), "");
        EXPECT_EQ(w.multa->Text(), "");
        EXPECT_EQ(w.tipo->ItemIndex(), 0);
        EXPECT_FALSE(w.aberto->Checked());
        EXPECT_EQ(w.rows.FieldByName("NUMERO").AsString(), "A1");
    }
}

TEST_F(TerminalScreenTest, MessagesPrintTheirLineBreaksInTheHostsLanguage) {
    struct Case {
        std::string shown;
        int language;
        std::string printed;
    };
    // CR, LF and CRLF each print as one line break, so "\r\r" gives an empty line while "\r\n"
    // does not. In the translated cases the quoted value and field name are carried over
    // unchanged.
    const Case cases[] = {
        {"Tipo Chave E-mail incorreto\rFavor verificar.", 1,
         "mensagem (erro): Tipo Chave E-mail incorreto\nFavor verificar.\n"},
        {"Linha 1\r\nLinha 2\nLinha 3\r\rLinha 5", 1,
         "mensagem (erro): Linha 1\nLinha 2\nLinha 3\n\nLinha 5\n"},
        {"'12a,50' não é um valor válido para o campo 'VALOR'", 1,
         "mensagem (erro): '12a,50' não é um valor válido para o campo 'VALOR'\n"},
        {"'12a,50' não é um valor válido para o campo 'VALOR'", 2,
         "mensaje (error): '12a,50' no es un valor válido para el campo 'VALOR'\n"},
        {"'12a,50' não é um valor válido para o campo 'VALOR'", 3,
         "message (error): '12a,50' is not a valid value for field 'VALOR'\n"},
        // Only the whole text is translated.
        {"Erro: '1' não é um valor válido para o campo 'X'", 3,
         "message (error): Erro: '1' não é um valor válido para o campo 'X'\n"},
    };
    for (const Case& c : cases) {
        // The stream is shared by all the cases. Emptying it makes position 0 the start of this
        // case's message.
        out.str("");
        setHostLanguage(c.language);
        {
            // As the host prints: through its one translation step.
            TranslatedOutput translated(out);
            auto screen = TerminalScreen::unattended(out);
            screen->MessageDlg(c.shown, mtError, {mbOK}, 0);
        }
        // Compares only the part before the "  -> " that introduces the answer. If that mark were
        // missing, find would give npos, substr would keep the whole text and the comparison would
        // show it.
        EXPECT_EQ(out.str().substr(0, out.str().find("  -> ")), c.printed);
    }
    // The language is global to the process, so it goes back to 1 for the tests that expect
    // Portuguese.
    setHostLanguage(1);
}

TEST_F(TerminalScreenTest, TheLibrarysErrorWindowIsPrintedAsAMessage) {
    auto screen = TerminalScreen::fromFile(answers("ok\n").string(), out);
    TForm erro;
    erro.SetName("F_Erro");
    erro.Caption = "Mensagem";
    auto* memo = new TMemo(&erro);
    memo->SetName("Memo1");
    memo->SetParent(&erro);
    // The message text comes from the memo, and its CRLF must print as a single line break, as in
    // a plain message dialog.
    memo->SetText("Registro já cadastrado.\r\nFavor verificar.");
    Screen* previous = Screen::SetCurrent(screen.get());
    EXPECT_EQ(erro.ShowModal(), mrOk);
    Screen::SetCurrent(previous);
    EXPECT_NE(
        out.str().find("mensagem (erro): Registro já cadastrado.\nFavor verificar.\n  -> ok ("),
        std::string::npos)
        << out.str();
    // "janela" would mean that the form had been listed as an ordinary window with its controls.
    EXPECT_EQ(out.str().find("janela"), std::string::npos) << out.str();
    // The only answer was used to close the message, so nothing is left over.
    EXPECT_NO_THROW(screen->requireAnswersUsed());
}

TEST_F(TerminalScreenTest, AnswersNobodyTookAreAnErrorNamingTheFirst) {
    fs::path p = answers("ok\nfecha\nok\n");
    auto screen = TerminalScreen::fromFile(p.string(), out);
    screen->MessageDlg("Aviso", mtWarning, {mbOK}, 0);
    try {
        // Leftover answers raise nothing by themselves. They are reported when this call is made,
        // after the last dialog.
        screen->requireAnswersUsed();
        FAIL() << "the steps left over were dropped";
    } catch (const EAnswers& e) {
        EXPECT_NE(std::string(e.what()).find(p.string() + ":2: passo não usado: \"fecha\""),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace zv::host
