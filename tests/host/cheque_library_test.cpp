// The cheque window through the built library on the demo database: a print run of 100 to 102
// over the Itaú account's five cheques, with the fronts, backs and copies kept in a spool folder
// and the list and receipts saved from their previews.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "include/zorvafin/library_api.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/report/preview.h"
#include "platform/report/renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Runs the cheque window of the built library from a scripted headless screen over a seeded SQLite
// database, then compares the spool files and saved PDFs with literal text. The configuration file
// and database must exist before the library is loaded and DBSync hands it the connection, and the
// whole script is queued before the job is called. The small helpers build runs of blanks and
// asterisks and cut a text dump into pages, so the expected strings show their column arithmetic.
// Results are read only after the script reports no failures.
std::string sp(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
std::string st(int n) {
    return std::string(static_cast<std::size_t>(n), '*');
}
// The lines of page `n` (1-based) of a text page dump.
std::vector<std::string> pagina(const std::string& dump, int n) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    std::string line;
    // Zero means no marker has been seen yet, so text before the first marker belongs to no page.
    int atual = 0;
    while (std::getline(in, line)) {
        // Pages are counted by their markers, not by the number printed in them. A page past the
        // end gives an empty vector, which the check for a fifth page relies on.
        if (line.rfind("--- página ", 0) == 0) {
            ++atual;
            continue;
        }
        if (atual == n) out.push_back(line);
    }
    return out;
}
// The cast gives null for a control that is not a TEdit, and the script dereferences the result at
// once, so each name must be an edit box of the window.
TEdit* edit(TCustomForm& f, const char* nome) {
    return dynamic_cast<TEdit*>(FindControlOf(f, nome));
}

TEST(ChequeThroughTheLibrary, RunOneHundredToOneHundredTwoPrintsFrontsBacksCopiesListAndReceipts) {
    const fs::path dir = zv::test::uniqueTempPath("zv_cheque");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path spool = dir / "spool";
    const fs::path config = dir / "zorvafin.ini";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the library can read it.
    std::ofstream(config) << "[impressao]\npasta = " << spool.string() << "\n";
    setenv("ZORVAFIN_CONFIG", config.c_str(), 1);

    const std::string path = (dir / "demo.db").string();
    createDatabase(path);
    sqlite3* db = openServerConnection(path);
    loadSeed(db, "demo");
    loadSeed(db, "demo_banks");
    serverSession(db).empresa = Variant(1LL);  // the host's session works for company 1
    TDatabase host("Host_Cheque");
    host.SetHandle(db);

    // RTLD_NOW resolves the library's functions here, so an unresolved one fails at the assert
    // below rather than in mid-job. RTLD_LOCAL keeps its names out of the global scope, so the
    // exports are looked up through this handle.
    void* library = dlopen(ZV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<host::DBSyncExport>(dlsym(library, "DBSync"));
    auto libExit = reinterpret_cast<host::LibExitExport>(dlsym(library, "LibExit"));
    auto cheque = reinterpret_cast<host::JobExport>(dlsym(library, "ex_impressao_cheque_pelvarin"));
    ASSERT_TRUE(dbSync && libExit && cheque);
    // The library gets the same connection the host holds, so the query after the job reads the
    // rows it worked on.
    dbSync(nullptr, db, nullptr);

    HeadlessScreen s;
    // The returned action runs later, while the script plays, so it keeps its own copy of the
    // path: the argument is a temporary that is gone by then. The cast to a reference throws if
    // the window on top is not a preview.
    auto salvaPreview = [](const fs::path& arquivo) {
        return [arquivo](TCustomForm& f) {
            auto& preview = dynamic_cast<TQRPreviewForm&>(f);
            renderPdf(preview.Viewer->Pages(), arquivo.string());
        };
    };
    // Nothing happens until the job runs; this only queues the steps. The three closes at the end
    // work from the inside out: the preview, the receipt window, then the cheque window.
    s.ExpectWindow("F_Impressao_Cheque_Pelvarin")
        .Type("E_Banco", "341")
        .Focus("E_Final")
        .Do("conta própria do banco",
            [](TCustomForm& f) {
                // Only the bank was typed. Branch, account and first cheque number must have been
                // filled in by the time the focus reaches the last number.
                EXPECT_EQ(edit(f, "E_Agencia")->Text(), "0350");
                EXPECT_EQ(edit(f, "E_Conta")->Text(), "45678");
                EXPECT_EQ(edit(f, "E_Inicial")->Text(), "100");
                edit(f, "E_Final")->SetText("102");
            })
        .Click("B_Consulta")
        .Click("B_Cheque")
        .Answer(mrYes, "Deseja imprimir o(s) cheque(s) ?")
        .AnswerPrint(true)
        .Answer(mrYes, "Deseja imprimir o(s) verso(s) do(s) cheque(s) ?")
        .AnswerPrint(true)
        .Answer(mrYes, "Deseja imprimir a(s) cópia(s) de cheque(s) ?")
        .ExpectWindow("F_Impressao_Cheque_Pelvarin_Numero")
        .Click("B_OK")
        .Answer(mrYes, "Deseja imprimir a relação de cheques emitidos ?")
        .ExpectWindow("TQRPreviewForm")
        .Do("relação em PDF", salvaPreview(dir / "relacao.pdf"))
        .CloseWindow()
        .Click("B_SelecionaTodos")
        .Click("B_Recibo")
        .ExpectWindow("F_Relatorio_Recibo")
        .Click("B_Visualiza")
        .AnswerPrint(true)
        .ExpectWindow("TQRPreviewForm")
        .Do("recibos em PDF", salvaPreview(dir / "recibos.pdf"))
        .CloseWindow()
        .CloseWindow()
        .CloseWindow();
    static int modal = 1;
    cheque(nullptr, &modal, nullptr);
    // Checked before any output is read, since a script that stopped early would show up below
    // only as missing or wrong files.
    ASSERT_TRUE(s.Failures().empty()) << s.TranscriptText();
    libExit();

    TQuery movimentos("Host_Cheque");
    movimentos.SQL().Add(
        "SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, DOCUMENTO, NOMINAL FROM ZORVA_FIN.MOVIMENTO_BANCARIO"
        " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO BETWEEN 801 AND 805 ORDER BY 1");
    movimentos.Open();
    std::string m;
    for (; !movimentos.Eof(); movimentos.Next())
        m += movimentos.Fields(0).AsString() + "=" + movimentos.Fields(1).AsString() + " ";
    // The numbers do not follow the row ids: 803 holds 100, 801 holds 101 and 804 holds 102. The
    // two rows outside the run show a dash.
    EXPECT_EQ(m, "801=101 802=- 803=100 804=102 805=- ");

    // Fronts: two a sheet, 80 columns each, a job a sheet; the third cheque on the next sheet.
    const std::string frentes =
        test::readFile(spool / "0001-Cheque.txt") + test::readFile(spool / "0002-Cheque.txt");
    const std::string data = "São Paulo, 15    Dezembro";
    // An unused second line of the amount in words: 54 asterisks and two parentheses make 56
    // columns.
    const std::string vazio56 = "(" + st(54) + ")";
    // The second cheque starts at column 80, so each gap is what is left of the first one's 80
    // columns plus the field's own indent. For the amount, 54 + 10 + 70 = 134 = 80 + 54. Words and
    // payee are both filled to 55 columns: 9 + 55 + 25 = 89 = 80 + 9.
    EXPECT_EQ(frentes,
              "--- página 1 ---\n"
              "\n" +
                  sp(54) + "(1.200,00)" + sp(70) +
                  "(2.000,00)\n"
                  "\n" +
                  sp(9) + "(MIL E DUZENTOS REAIS" + st(33) + ")" + sp(25) + "(DOIS MIL REAIS" +
                  st(39) + ")\n" + sp(1) + vazio56 + sp(24) + vazio56 +
                  "\n"
                  "\n" +
                  sp(9) + "Condomínio Edifício Sol" + st(32) + sp(25) + "Papelaria Central Ltda" +
                  st(33) +
                  "\n"
                  "\n" +
                  sp(34) + data + sp(6) + "2026" + sp(45) + data + sp(6) +
                  "2026\n"
                  "--- página 1 ---\n"
                  "\n" +
                  sp(54) +
                  "(89,90)\n"
                  "\n" +
                  sp(9) + "(OITENTA E NOVE REAIS E NOVENTA CENTAVOS" + st(14) + ")\n" + sp(1) +
                  vazio56 +
                  "\n"
                  "\n" +
                  sp(9) + "Prefeitura Municipal" + st(35) +
                  "\n"
                  "\n" +
                  sp(34) + data + sp(6) + "2026\n");
    const std::string frentesPdf = test::pdfText(spool / "0001-Cheque.pdf");
    EXPECT_NE(frentesPdf.find("Condomínio Edifício Sol"), std::string::npos) << frentesPdf;
    EXPECT_NE(frentesPdf.find("(DOIS MIL REAIS"), std::string::npos) << frentesPdf;

    // Backs of the listed cheques that pay titles: Transportes, then Papelaria's twenty titles.
    std::string titulos;
    for (int i = 1; i <= 20; ++i) titulos += (i > 1 ? ", NF-" : "NF-") + std::to_string(1000 + i);
    // The first title takes 7 characters and the other nineteen take 9 with their separator: 7 +
    // 19 * 9 = 178. The cuts below depend on this length.
    ASSERT_EQ(titulos.size(), 178u);
    const std::string frase = "Este cheque destina-se ao pagamento de: ";
    // The second back starts at column 84, which is 80 plus the indent of 4. Its titles are cut at
    // fixed widths, even inside a number: 20 characters after the phrase, then 60, 60 and the last
    // 38.
    EXPECT_EQ(test::readFile(spool / "0003-Cheque.txt"),
              "--- página 1 ---\n\n\n\n" + sp(4) + frase + " DP-B-2001" + sp(30) + frase + " " +
                  titulos.substr(0, 20) + "\n" + sp(84) + titulos.substr(20, 60) + "\n" + sp(84) +
                  titulos.substr(80, 60) + "\n" + sp(84) + titulos.substr(140) + "\n");

    // Copies: Transportes, the commitment of the Condomínio, and Papelaria on two pages.
    const std::string copias = test::readFile(spool / "0004-Cheque.txt");
    const std::string banco = sp(12) + "BANCO ITAU SA";
    const std::string agencia = sp(12) + "0350" + sp(44) + "15/12/2026";
    auto p1 = pagina(copias, 1);
    ASSERT_GE(p1.size(), 13u) << copias;
    // The first figure counts the cheques and the second the pages of that cheque, so Papelaria's
    // two pages are 3/1 and 3/2.
    EXPECT_EQ(p1[0], sp(46) + "Copia: 1/1");
    EXPECT_EQ(p1[1], banco);
    EXPECT_EQ(p1[2], agencia);
    // The cheque number is right-aligned in ten columns. This cheque is outside the run and has
    // none, hence the dash.
    EXPECT_EQ(p1[5], sp(8) + sp(9) + "-" + sp(30) + "350,50");
    EXPECT_EQ(p1[7], sp(7) + "TREZENTOS E CINQUENTA REAIS E CINQUENTA CENTAVOS");
    EXPECT_EQ(p1[10], sp(29) + "Transportes Rápido Sul SA");
    EXPECT_EQ(p1[11], sp(5) + std::string(69, '='));
    // Columns of a title row: kind in 5, number in 8, payee filled to 40 and value right-aligned
    // in 12, with one blank between them.
    EXPECT_EQ(p1[12], sp(3) + "   DP" + " " + "    2001" + " " + "Transportes Rápido Sul SA" +
                          sp(15) + " " + sp(6) + "350,50");
    auto p2 = pagina(copias, 2);
    ASSERT_GE(p2.size(), 13u);
    EXPECT_EQ(p2[0], sp(46) + "Copia: 2/1");
    EXPECT_EQ(p2[5], sp(8) + "       100" + sp(30) + "1.200,00");
    // No title stands behind this cheque, so kind and number are dashes and the commitment's text
    // takes the payee's place.
    EXPECT_EQ(p2[12], sp(3) + "    -" + " " + "       -" + " " +
                          "Manutenção predial - contrato 12/2026" + sp(1) + " " + sp(4) +
                          "1.200,00");
    auto p3 = pagina(copias, 3);
    ASSERT_EQ(p3.size(), 31u) << "14 details, then the notice on line 31";
    EXPECT_EQ(p3[0], sp(46) + "Copia: 3/1");
    // Details start at index 12, so the fourteenth and last of this page is at 12 + 13 = 25.
    EXPECT_EQ(p3[25], sp(3) + "   NF" + " " + "    1014" + " " + "Papelaria Central Ltda" + sp(18) +
                          " " + sp(6) + "100,00");
    EXPECT_EQ(p3[30], "       CONTINUA NA PROXIMA COPIA");
    auto p4 = pagina(copias, 4);
    // A continuation page has one header line more than a first page, so its details start at
    // index 13 and the sixth, title 1020, is at 18.
    ASSERT_EQ(p4.size(), 19u) << "13 header lines and 6 details";
    EXPECT_EQ(p4[0], "       CONTINUACAO DA COPIA ANTERIOR         Copia: 3/2");
    EXPECT_EQ(p4[18], sp(3) + "   NF" + " " + "    1020" + " " + "Papelaria Central Ltda" + sp(18) +
                          " " + sp(6) + "100,00");
    EXPECT_EQ(pagina(copias, 5).size(), 0u);
    // The printer file starts directly with the copy's first line, without the dump's page marker,
    // and ends its lines with CR LF.
    EXPECT_EQ(test::readFile(spool / "0004-Cheque.prn").find(sp(46) + "Copia: 1/1\r\n"), 0u);
    const std::string copiasPdf = test::pdfText(spool / "0004-Cheque.pdf");
    EXPECT_NE(copiasPdf.find("CONTINUACAO DA COPIA ANTERIOR"), std::string::npos) << copiasPdf;

    const std::string relacao = test::pdfText(dir / "relacao.pdf");
    EXPECT_NE(relacao.find("Relação Cheques Emitidos"), std::string::npos) << relacao;
    EXPECT_NE(relacao.find("Banco: BANCO ITAU SA"), std::string::npos) << relacao;
    EXPECT_NE(relacao.find("Papelaria Central Ltda"), std::string::npos) << relacao;
    EXPECT_NE(relacao.find("Condomínio Edifício Sol"), std::string::npos) << relacao;
    EXPECT_NE(relacao.find("2.000,00"), std::string::npos) << relacao;
    // The total of the three cheques of the run: 1.200,00 + 2.000,00 + 89,90.
    EXPECT_NE(relacao.find("3.289,90"), std::string::npos) << relacao;

    const std::string recibos = test::pdfText(dir / "recibos.pdf");
    EXPECT_NE(recibos.find("RECIBO"), std::string::npos)
        << recibos;  // pdftotext closes the letter spacing
    // Selecting all rows takes in the cheques outside the run too: 350,50 and 45,00 get receipts
    // although neither has a printed front.
    EXPECT_NE(recibos.find("TREZENTOS E CINQUENTA REAIS E CINQUENTA CENTAVOS"), std::string::npos)
        << recibos;
    EXPECT_NE(recibos.find("QUARENTA E CINCO REAIS"), std::string::npos) << recibos;
    EXPECT_NE(recibos.find("SÃO PAULO, 15 de DEZEMBRO de 2026"), std::string::npos) << recibos;

    // The handle is detached before the connection is closed, so the host's database object never
    // holds a closed one. The folder goes last because the database file lies in it.
    host.SetHandle(nullptr);
    closeServerConnection(db);
    unsetenv("ZORVAFIN_CONFIG");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zv
