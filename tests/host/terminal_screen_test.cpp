#include "host/terminal_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace zv::host {
namespace {

namespace fs = std::filesystem;

class TerminalScreenTest : public ::testing::Test {
  protected:
    fs::path answers(const std::string& text) {
        fs::path p = fs::path(::testing::TempDir()) /
                     (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      ".answers");
        std::ofstream(p) << text;
        return p;
    }
    std::ostringstream out;
};

TEST_F(TerminalScreenTest, UnattendedTakesTheSafeAnswerAndPrintsEveryDialog) {
    auto screen = TerminalScreen::unattended(out);
    EXPECT_EQ(screen->MessageDlg("Deseja excluir?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_EQ(screen->MessageDlg("Gravar?", mtConfirmation, mbYesNoCancel, 0), mrCancel);
    EXPECT_EQ(screen->MessageDlg("Aviso", mtWarning, {mbOK}, 0), mrOk);
    EXPECT_EQ(screen->MessageBox("Arquivo gerado", ".:: Informação ::.", MB_OK), IDOK);
    EXPECT_EQ(screen->MessageBox("Continua?", ".:: Confirmação ::.", MB_YESNO), IDNO);
    std::string value = "5,00%";
    EXPECT_FALSE(screen->InputQuery("Condições Especiais", "", value));
    EXPECT_EQ(value, "5,00%");
    TOpenDialog dialog;
    EXPECT_FALSE(screen->ExecuteOpenDialog(dialog));

    const std::string text = out.str();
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
    EXPECT_THROW(TerminalScreen::fromFile("nao-existe/respostas.txt", out), EAnswers);
}

TEST_F(TerminalScreenTest, TerminalAsksAgainUntilTheAnswerFits) {
    std::istringstream in("talvez\nno\n");
    auto screen = TerminalScreen::interactive(in, out);
    EXPECT_EQ(screen->MessageDlg("Deseja excluir?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_NE(out.str().find("resposta inválida"), std::string::npos);
    // End of input: the safe answer.
    EXPECT_EQ(screen->MessageDlg("Gravar?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
}

TEST_F(TerminalScreenTest, TerminalInputTakesThePlainLine) {
    std::istringstream in("3,5%\n");
    auto screen = TerminalScreen::interactive(in, out);
    std::string value = "5,00%";
    EXPECT_TRUE(screen->InputQuery("Condições Especiais", "", value));
    EXPECT_EQ(value, "3,5%");
}

TEST_F(TerminalScreenTest, ModalWindowClosesWithTheAnswer) {
    auto screen = TerminalScreen::fromFile(answers("ok\n"), out);
    TForm form;
    form.Caption = "Impressão dos Cheques";
    screen->RunModal(form);
    EXPECT_EQ(form.ModalResult(), mrOk);
    screen->RunModal(form);
    EXPECT_EQ(form.ModalResult(), mrCancel);
    EXPECT_NE(out.str().find("Impressão dos Cheques"), std::string::npos);
}

TEST_F(TerminalScreenTest, PreviewIsSavedAsPdfWithoutAQuestion) {
    fs::path dir = fs::path(::testing::TempDir()) / "zv_preview";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto screen = TerminalScreen::unattended(out);
    screen->setOutputDir(dir.string());
    Screen* previous = Screen::SetCurrent(screen.get());

    Document doc;
    doc.addPage(210, 297);
    previewDocument(doc, "Inconsistências");
    previewDocument(doc, "Inconsistências");
    Screen::SetCurrent(previous);

    for (const char* name : {"visualizacao-1.pdf", "visualizacao-2.pdf"}) {
        fs::path pdf = dir / name;
        ASSERT_TRUE(fs::exists(pdf)) << out.str();
        std::ifstream in(pdf, std::ios::binary);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
        EXPECT_NE(out.str().find(pdf.string()), std::string::npos) << out.str();
    }
    EXPECT_EQ(out.str().find("resposta"), std::string::npos) << out.str();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zv::host
