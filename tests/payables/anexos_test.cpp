// Attachments of a payable title: the name, buffer, password and allow-list rules, the private
// copies, and the detail window's tab, record window and invoice window over the satellites'
// demo (1005 has a PDF and a script attached, its invoice 7001 a PDF of its own).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/abridor_anexos.h"
#include "core/data_module.h"
#include "payables/titulo_pagar_detalhe_anexos.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "tests/payables/satelites_fixture.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::detalhe;
using test::noDetalhe;

// Twenty-nine uppercase letters and digits, the form the settings demand. The fixture registers
// the same value for the role that the settings file carries, so the second connection finds
// matching passwords.
const char* const kSenha = "ZORVA2026ANEXOSPAPELUSUARIO01";

// A folder of this test as the temporary folder, and settings that allow PDFs and text files.
class Ambiente {
  public:
    // Must run before any code that looks up the temporary folder or the settings, since both are
    // redirected through environment variables.
    Ambiente() {
        // Test name and process number keep tests that run at the same time out of each other's
        // folders.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        pasta = fs::path(::testing::TempDir()) /
                ("zv_anexos_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(pasta);
        fs::create_directories(pasta / "tmp");
        // Each line under anexos allows one extension and names the program that opens it. The
        // stream is a temporary, so the file is closed and complete before its permissions are
        // set.
        std::ofstream(pasta / "zorvafin.ini") << "[database]\nrole_password=" << kSenha
                                              << "\n[anexos]\npdf=visualizador-pdf\ntxt=editor\n";
        fs::permissions(pasta / "zorvafin.ini", fs::perms::owner_read | fs::perms::owner_write);
        guarda("TMPDIR", (pasta / "tmp").string());
        guarda("ZORVAFIN_CONFIG", (pasta / "zorvafin.ini").string());
    }
    // Puts the environment back first, then deletes the folder, so later tests in the process
    // don't point at a folder that is gone.
    ~Ambiente() {
        for (auto& [nome, valor] : antes_) {
            // guarda stores an unset variable as an empty text, so here empty means remove the
            // variable rather than set it to nothing.
            if (valor.empty())
                unsetenv(nome.c_str());
            else
                setenv(nome.c_str(), valor.c_str(), 1);
        }
        fs::remove_all(pasta);
    }
    // Where the private copies are expected: a subfolder of the temporary folder named after the
    // numeric user id.
    fs::path copias() const { return pasta / "tmp" / ("KORVALDE-" + std::to_string(::getuid())); }
    fs::path pasta;

  private:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    void guarda(const std::string& nome, const std::string& valor) {
        const char* v = std::getenv(nome.c_str());
        antes_.emplace_back(nome, v ? v : "");
        setenv(nome.c_str(), valor.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> antes_;
};

// The stored bytes of a title's attachment, read past the data layer.
std::string gravado(sqlite3* banco, int id) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(banco,
                       "SELECT ARQUIVO FROM ZORVA_FIN__TITULO_PAGAR_ANEXOS WHERE "
                       "ID_TITULO_PAGAR_ANEXOS = ?1",
                       -1, &s, nullptr);
    sqlite3_bind_int(s, 1, id);
    std::string bytes;
    // The blob belongs to the statement, so its bytes are copied out before sqlite3_finalize
    // releases them. The explicit length keeps zero bytes inside the file.
    if (sqlite3_step(s) == SQLITE_ROW)
        bytes.assign(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    sqlite3_finalize(s);
    return bytes;
}

// Gives only the nine permission bits. The structure starts zeroed, so a missing file yields 0,
// which matches neither of the modes the tests expect.
unsigned modo(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(AnexosRegras, NamesAreReducedToTheirBaseAndMadeValid) {
    // Both kinds of slash separate folders, whatever the platform, and only the part after the
    // last one is kept.
    const std::pair<const char*, const char*> bases[] = {
        {"../../x.pdf", "x.pdf"},
        {"/etc/cron.d/x.pdf", "x.pdf"},
        {"a\\b.pdf", "b.pdf"},
        {"C:\\Users\\ana\\nota fiscal n.12, 2020.pdf", "nota fiscal n.12, 2020.pdf"},
    };
    for (auto [nome, base] : bases) EXPECT_EQ(NomeBaseArquivo(nome), base) << nome;
    // Nothing usable as a file name is left in these: empty, the parent folder, or a path ending
    // in a separator.
    for (const char* ruim : {"", "..", "pasta/", "a\\.."})
        EXPECT_THROW(NomeBaseArquivo(ruim), EInOutError) << ruim;
    // Blanks, commas, quotes and the inner dots each become one underscore, so the comma and blank
    // in the first name give two. Accented letters stay, and a repeated extension shrinks to one.
    const std::pair<const char*, const char*> locais[] = {
        {"nota fiscal n.12, 2020.pdf", "nota_fiscal_n_12__2020.pdf"},
        {"a.b.pdf", "a_b.pdf"},
        {"x.pdf.pdf", "x.pdf"},
        {"sem extensao", "sem_extensao"},
        {"../../limpa.sh", "limpa.sh"},
        {"recibo \"março\".pdf", "recibo__março_.pdf"},
    };
    for (auto [nome, local] : locais) EXPECT_EQ(NomeLocalAnexo(nome), local) << nome;
}

// The expected sizes fit 5 KB plus 1 KB per megabyte, rounded to the nearest: 12.6 MB counts as
// 13, giving 18 KB or 18432 bytes, and 0.4 MB counts as 0, leaving 5120.
TEST(AnexosRegras, BufferPasswordAndAllowList) {
    const long long mega = 1024 * 1024;
    EXPECT_EQ(BufferAnexo(0), 5120);
    EXPECT_EQ(BufferAnexo(mega * 4 / 10), 5120);
    EXPECT_EQ(BufferAnexo(mega * 126 / 10), 18432);
    EXPECT_EQ(BufferAnexo(100 * mega), 107520);
    Ambiente a;
    EXPECT_EQ(SenhaPapelZorvaUser(), kSenha);
    // The extension is matched without regard to case, and a folder in the name makes no
    // difference.
    EXPECT_EQ(ProgramaDoAnexo("nota.PDF"), "visualizador-pdf");
    EXPECT_EQ(ProgramaDoAnexo("../leia.txt"), "editor");
    // An extension missing from the settings, no extension at all, and an allowed one followed by
    // another: the last extension decides.
    for (const char* recusado : {"limpa.sh", "sem_extensao", "nota.pdf.exe"})
        EXPECT_THROW(ProgramaDoAnexo(recusado), EInOutError) << recusado;
    // One is too short, one has lowercase letters and one holds a semicolon. The last two have the
    // right length, so only their characters can be the cause.
    for (const char* senha :
         {"CURTA1", "zorva2026anexospapelusuario01", "ZORVA2026ANEXOSPAPELUSUARIO0;"}) {
        // The settings change within one process, so the password has to be read from the file
        // again on each call for these refusals to appear.
        std::ofstream(a.pasta / "zorvafin.ini") << "[database]\nrole_password=" << senha << "\n";
        try {
            SenhaPapelZorvaUser();
            ADD_FAILURE() << senha;
        } catch (const EDatabaseError& e) {
            // The error text may end up in front of a user, so it must not repeat the rejected
            // password.
            EXPECT_EQ(e.Message().find(senha), std::string::npos) << "the password is shown";
        }
    }
}

TEST(AnexosRegras, CopiesAreTheUsersAloneAndReplaceTheEarlierOne) {
    Ambiente a;
    // The parent folder in the name is dropped, so the copy lands inside the private folder.
    std::string caminho = GravaCopiaAnexo("../x.pdf", "um");
    EXPECT_EQ(fs::path(caminho), a.copias() / "x.pdf");
    EXPECT_EQ(modo(a.copias()), 0700u);
    EXPECT_EQ(modo(caminho), 0600u);
    ::chmod(caminho.c_str(), 0644);
    // The earlier copy was opened up to 0644 just before, so the new one must bring back 0600
    // along with the new contents.
    GravaCopiaAnexo("x.pdf", "dois");
    EXPECT_EQ(zv::test::readFile(caminho), "dois");
    EXPECT_EQ(modo(caminho), 0600u);
    ::chmod(a.copias().c_str(), 0755);
    // With the folder now open to others, writing is refused, and the copy made before stays as it
    // was.
    EXPECT_THROW(GravaCopiaAnexo("x.pdf", "tres"), EFCreateError);
    EXPECT_EQ(zv::test::readFile(caminho), "dois");
}

TEST(AnexosRegras, AStreamedCopyIsWholeOrNothing) {
    Ambiente a;
    // The length is given because the text holds a zero byte, where a plain literal would end: 2 +
    // 1 + 4 = 7.
    const std::string bytes("um\0dois", 7);
    // The caller supplies a producer, and GravaCopiaAnexo hands it a writer to call once per
    // piece. The lone zero byte shows that pieces are taken by length.
    const std::string caminho = GravaCopiaAnexo("x.pdf", [](const EscreveAnexo& escreve) {
        escreve("um");
        escreve(std::string_view("\0", 1));
        escreve("dois");
    });
    EXPECT_EQ(zv::test::readFile(caminho), bytes);
    EXPECT_EQ(modo(caminho), 0600u);
    // Fails after one piece has been written, the moment at which a half-made file could be left
    // behind.
    const auto falhaNoMeio = [](const EscreveAnexo& escreve) {
        escreve("meio");
        throw EDatabaseError("falha de leitura");
    };
    // The producer's own exception comes through. With an earlier copy in place its contents must
    // survive; with a new name no file may appear.
    EXPECT_THROW(GravaCopiaAnexo("x.pdf", falhaNoMeio), EDatabaseError);
    EXPECT_THROW(GravaCopiaAnexo("novo.pdf", falhaNoMeio), EDatabaseError);
    EXPECT_EQ(zv::test::readFile(caminho), bytes);
    std::vector<std::string> arquivos;
    for (const auto& e : fs::directory_iterator(a.copias()))
        arquivos.push_back(e.path().filename().string());
    // Listing the whole folder also catches a partial file left under some other name.
    EXPECT_EQ(arquivos, std::vector<std::string>{"x.pdf"});
}

class AnexosJanela : public ::testing::Test {
  protected:
    void SetUp() override { registerServerRole("ZORVA_USER", kSenha); }
    // Declared first, so the environment is redirected before the database and screen are built,
    // and the folder is removed only after they are destroyed.
    Ambiente ambiente;
    test::SatelitesDatabase db;
    HeadlessScreen screen;
    // Reaches into the open detail window, so it may only be used in steps that run while that
    // window is up.
    AbaAnexos& aba() { return *detalhe().Anexos; }
    TQuery& anexos() { return *aba().Q_TituloPagarAnexos; }
    // Selects the row first, because the click handler is called directly with just the column and
    // has to work on the current row. Column 1 is the one with the file link.
    void clicaArquivo(HeadlessScreen& s, int linha) {
        s.SelectRow("cxGridAnexos", linha).Do("file link", [](TCustomForm&) {
            detalhe().cxGridAnexos->OnCellClick(detalhe().cxGridAnexos->Columns(1));
        });
    }
};

TEST_F(AnexosJanela, ButtonsFollowTheRowsAndAFileIsAddedWithItsBytes) {
    const fs::path recibo = ambiente.pasta / "recibo de frete.txt";
    // Eight bytes, a zero byte and eight more make 17. The length is spelled out so the literal
    // isn't cut at the zero.
    std::ofstream(recibo, std::ios::binary) << std::string("linha 1\n\0linha 2\n", 17);
    noDetalhe(screen, 1001, [&](HeadlessScreen& s) {
        // Title 1001 starts with no attachments, so adding is the only action that makes sense and
        // the others must be disabled.
        s.Choose("PageControl1", "Anexos").Do("none yet", [&](TCustomForm&) {
            EXPECT_TRUE(aba().B_AdicionaAnexos->Enabled);
            EXPECT_FALSE(aba().B_ModificaAnexos->Enabled);
            EXPECT_FALSE(aba().B_ExcluiAnexos->Enabled);
            EXPECT_FALSE(aba().Modifica3->Enabled);
        });
        s.Click("B_AdicionaAnexos").ExpectWindow("F_Titulo_Pagar_Detalhe_Anexos");
        // Cancelling the file choice leaves the record without a file, so the save that follows is
        // refused.
        s.Click("B_Anexo").CancelFile();
        s.Click("B_Grava");
        s.Answer(mrOk,
                 "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.");
        s.Click("B_Anexo").ChooseFile(recibo.string());
        s.Do("chosen", [&](TCustomForm&) {
            // The record gets the bare file name, while the window keeps the full path it needs to
            // read the bytes.
            EXPECT_EQ(anexos().FieldByName("NOME_ARQUIVO").AsString(), "recibo de frete.txt");
            EXPECT_EQ(F_Titulo_Pagar_Detalhe_Anexos->arquivoAnexado, recibo.string());
        });
        // The description was also missing at the first save, yet only the file was reported: the
        // file is checked first.
        s.Click("B_Grava").Answer(mrOk,
                                  "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do "
                                  "Arquivo. Por favor verifique.");
        s.Type("edtDescricao", "Recibo do frete").Click("B_Grava");
        s.Do("stored", [&](TCustomForm&) {
            EXPECT_EQ(anexos().RecordCount(), 1);
            EXPECT_TRUE(aba().B_ModificaAnexos->Enabled);
            EXPECT_TRUE(aba().B_ExcluiAnexos->Enabled);
        });
        // Only the description changes: the stored file stays.
        s.Click("B_ModificaAnexos").ExpectWindow("F_Titulo_Pagar_Detalhe_Anexos");
        // Selects the old text so that typing replaces it instead of adding to it.
        s.Focus("edtDescricao").Do("replace", [](TCustomForm&) {
            F_Titulo_Pagar_Detalhe_Anexos->edtDescricao->SelectAll();
        });
        s.Type("edtDescricao", "Recibo do frete de dezembro").Click("B_Grava");
        clicaArquivo(s, 0);
        s.CloseWindow();
    });
    // Still 17 after the second save, which changed only the description: the bytes were neither
    // cut at the zero byte nor lost.
    EXPECT_EQ(db.value("SELECT DESCRICAO || '|' || NOME_ARQUIVO || '|' || LENGTH(ARQUIVO) FROM "
                       "ZORVA_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
              "Recibo do frete de dezembro|recibo de frete.txt|17");
    ASSERT_EQ(screen.OpenedDocuments().size(), 1u);
    // The database keeps the name with blanks, and only the local copy gets underscores.
    const fs::path copia = ambiente.copias() / "recibo_de_frete.txt";
    EXPECT_EQ(screen.OpenedDocuments()[0], std::make_pair(std::string("editor"), copia.string()));
    EXPECT_EQ(zv::test::readFile(copia), std::string("linha 1\n\0linha 2\n", 17));
    EXPECT_EQ(modo(copia), 0600u);
}

TEST_F(AnexosJanela, AllowedTypesOpenAndOthersAreRefusedWithTheReason) {
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Anexos");
        clicaArquivo(s, 0);
        clicaArquivo(s, 1);
        // The message gives the base name, although the stored name has parent folders in front of
        // it.
        s.Answer(mrOk,
                 "O tipo do arquivo \"limpa.sh\" não está liberado para abertura nas "
                 "configurações.");
        // The separate connection used to fetch files must be closed after a refusal as well as
        // after a success.
        s.Do("disconnected", [&](TCustomForm&) { EXPECT_FALSE(aba().DB_Anexos->Connected()); });
        s.CloseWindow();
    });
    ASSERT_EQ(screen.OpenedDocuments().size(), 1u);
    const fs::path copia = ambiente.copias() / "conhecimento_frete_7001.pdf";
    EXPECT_EQ(screen.OpenedDocuments()[0].second, copia.string());
    // rfind from position 0 can match only at the start, so this tests the file's first bytes.
    EXPECT_EQ(zv::test::readFile(copia).rfind("%PDF-1.4\n", 0), 0u);
    // Two levels above the copies folder is the test's own folder, where the stored name would
    // lead if it were joined on unchanged.
    EXPECT_FALSE(fs::exists(ambiente.pasta / "limpa.sh"));
    EXPECT_FALSE(fs::exists(ambiente.copias() / "limpa.sh"));
}

TEST_F(AnexosJanela, TheSecondConnectionNeedsTheRolePasswordOfTheSettings) {
    // Replaces the valid settings after the role was registered. PDFs stay allowed, so the
    // password is the only thing left to refuse.
    std::ofstream(ambiente.pasta / "zorvafin.ini")
        << "[database]\nrole_password=curta\n[anexos]\npdf=v\n";
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Anexos");
        clicaArquivo(s, 0);
        s.Answer(mrOk,
                 "A senha do papel ZORVA_USER nas configurações deve ter 29 letras "
                 "maiúsculas e dígitos");
        s.CloseWindow();
    });
    EXPECT_TRUE(screen.OpenedDocuments().empty());
}

TEST_F(AnexosJanela, TheInvoiceWindowListsItsOwnAndItsTitlesFiles) {
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Nota Entrada").Click("B_AnexosNotaEntrada");
        s.ExpectWindow("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada").Do("rows", [&](TCustomForm&) {
            TQuery& q = *F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->Q_NotaEntradaAnexos;
            std::string linhas;
            // Builds one text from all rows, which checks their order too: the invoice's own files
            // come first, then those of its title.
            for (q.First(); !q.Eof(); q.Next())
                linhas += q.FieldByName("TIPO").AsString() + "|" +
                          q.FieldByName("ORIGEM").AsString() + "|" +
                          q.FieldByName("NOME_ARQUIVO").AsString() + ";";
            EXPECT_EQ(linhas,
                      "N|Nota Entrada|danfe 7001.pdf;T|Título - 1005|conhecimento frete 7001.pdf;"
                      "T|Título - 1005|../../limpa.sh;");
            // The loop ended past the last row, and AbreArquivo works on the current one, so the
            // cursor goes back to the invoice's PDF.
            q.First();
            F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->AbreArquivo();
        });
        s.CloseWindow();
        // Both tables are emptied while the detail window stays open, so the next click must query
        // again and give the notice instead of an empty list.
        s.Do("invoice without files", [&](TCustomForm&) {
            db.run(
                "DELETE FROM ZORVA_MAT__NOTA_ENTRADA_ANEXOS; DELETE FROM "
                "ZORVA_FIN__TITULO_PAGAR_ANEXOS;");
        });
        s.Click("B_AnexosNotaEntrada")
            .Answer(mrOk, "ATENÇÃO! A Nota Fiscal selecionada não possue anexos.");
        s.CloseWindow();
    });
    ASSERT_EQ(screen.OpenedDocuments().size(), 1u);
    // The copy made from this window keeps the blank in its name, unlike those opened from the
    // title's tab.
    EXPECT_EQ(screen.OpenedDocuments()[0].second, (ambiente.copias() / "danfe 7001.pdf").string());
}

TEST_F(AnexosJanela, ALargeFileIsCopiedWholeAndAGoneRowIsToldWithoutACopy) {
    // Larger than the pieces it is read in, with every byte value.
    db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR_ANEXOS SET ARQUIVO = randomblob(700000) "
        "WHERE ID_TITULO_PAGAR_ANEXOS = 3201");
    // The contents are random on each run, so the reference is read from the database before the
    // window opens.
    const std::string bytes = gravado(db.handle, 3201);
    ASSERT_EQ(bytes.size(), 700000u);
    noDetalhe(screen, 1005, [&](HeadlessScreen& s) {
        s.Choose("PageControl1", "Anexos");
        clicaArquivo(s, 0);
        // The row disappears after the grid has loaded it, so the click still finds it on screen
        // and only the fetch can discover the loss.
        s.Do("gone", [&](TCustomForm&) {
            db.run(
                "DELETE FROM ZORVA_FIN__TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = 3202");
        });
        clicaArquivo(s, 1);
        s.Answer(mrOk, "O anexo 3202 não foi encontrado no banco de dados.");
        s.Do("disconnected", [&](TCustomForm&) { EXPECT_FALSE(aba().DB_Anexos->Connected()); });
        s.Choose("PageControl1", "Nota Entrada").Click("B_AnexosNotaEntrada");
        s.ExpectWindow("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada").Do("gone", [&](TCustomForm&) {
            // The invoice's attachment has the number 3201 too, and the title's 3201 still exists.
            // A lookup in the wrong table would therefore open a file instead of reporting the
            // loss.
            db.run("DELETE FROM ZORVA_MAT__NOTA_ENTRADA_ANEXOS");
            F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->cxGridAnexos->OnCellClick(
                F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada->cxGridAnexos->Columns(2));
        });
        s.Answer(mrOk, "O anexo 3201 não foi encontrado no banco de dados.");
        s.CloseWindow();
        // The first close ends the invoice window, the second the detail window beneath it.
        s.CloseWindow();
    });
    ASSERT_EQ(screen.OpenedDocuments().size(), 1u);
    const fs::path copia = ambiente.copias() / "conhecimento_frete_7001.pdf";
    EXPECT_EQ(screen.OpenedDocuments()[0].second, copia.string());
    // Compared as a plain condition, so a mismatch doesn't print two texts of 700000 bytes.
    EXPECT_TRUE(zv::test::readFile(copia) == bytes);
    std::vector<std::string> arquivos;
    for (const auto& e : fs::directory_iterator(ambiente.copias()))
        arquivos.push_back(e.path().filename().string());
    // Neither of the two missing rows may leave an empty or partial copy behind.
    EXPECT_EQ(arquivos, std::vector<std::string>{"conhecimento_frete_7001.pdf"});
}

}  // namespace
}  // namespace zv
