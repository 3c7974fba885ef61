/*
 * Prints jobs into a spool folder and checks which files appear, what they hold, how they are
 * numbered and who may read them. Jobs come either from TTextPrinter, from Abrir through Imp and
 * Novapagina to Fechar, or straight from a call to the sink's print or printFile. A job leaves a
 * text dump and a PDF, and printFile also keeps the original bytes as .prn. The remaining tests
 * cover folders that are refused, jobs left half done and jobs that are abandoned.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/document.h"
#include "platform/report/print_sink.h"
#include "platform/report/renderer.h"
#include "platform/report/text_printer.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Gives a test its own folder name and removes whatever is there before and after. The folder
// itself is not created, so a test can check that the sink makes it, or that nothing did.
struct Pasta {
    Pasta() {
        path = zv::test::uniqueTempPath("zv-spool");
        fs::remove_all(path);
    }
    ~Pasta() { fs::remove_all(path); }
    fs::path path;
};

TEST(SpoolFolderSink, EachJobKeepsItsTextDumpAndPdfNumberedOn) {
    Pasta pasta;
    TTextPrinter rd;
    // The printer takes ownership of the sink. Neither the folder nor its parent exists yet, so
    // the sink has to create both.
    rd.setSink(std::make_unique<TSpoolFolderSink>((pasta.path / "novo").string()));
    rd.Titulo = "Cheque";
    rd.Abrir();
    // The arguments are row, column and text, counted from 1: column 3 gives two leading spaces,
    // and the unused row 2 comes out as an empty line.
    rd.Imp(1, 3, "Olá");
    rd.Imp(3, 1, "fim");
    rd.Novapagina();
    rd.Imp(2, 2, "x");
    rd.Fechar();
    rd.Abrir();
    rd.Imp(1, 1, "segundo");
    rd.Fechar();
    const fs::path dir = pasta.path / "novo";
    EXPECT_EQ(zv::test::readFile(dir / "0001-Cheque.txt"),
              "--- página 1 ---\n  Olá\n\nfim\n--- página 2 ---\n\n x\n");
    // The second job has the same title and printer but gets the next number, so it does not
    // replace the first.
    EXPECT_EQ(zv::test::readFile(dir / "0002-Cheque.txt"), "--- página 1 ---\nsegundo\n");
    // Looking for the mark at position 0 only means that the file must begin with it.
    EXPECT_EQ(zv::test::readFile(dir / "0001-Cheque.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(fs::exists(dir / "0002-Cheque.pdf"));
}

TEST(SpoolFolderSink, AFilePrintedAsItStandsIsKeptAndPagedByItsLines) {
    Pasta pasta;
    fs::create_directories(pasta.path);
    const fs::path arquivo = pasta.path / "Cheque.txt";
    {
        // The inner block closes the stream, so the bytes are on disk before the sink reads the
        // file.
        std::ofstream out(arquivo, std::ios::binary);
        out << "a\r\nb\r\n\r\nc\r\n\xC7\r\n";  // "Ç" in Windows-1252
    }
    TSpoolFolderSink sink((pasta.path / "spool").string());
    // Two lines to a page turn five lines into three pages. The .prn stays byte for byte the same,
    // while the .txt is converted to UTF-8 and loses the carriage returns. The accent in the title
    // is dropped from the file name.
    sink.printFile(arquivo.string(), "Cópia", textFileSetup(2));
    EXPECT_EQ(zv::test::readFile(pasta.path / "spool" / "0001-Copia.prn"),
              zv::test::readFile(arquivo));
    EXPECT_EQ(zv::test::readFile(pasta.path / "spool" / "0001-Copia.txt"),
              "--- página 1 ---\na\nb\n--- página 2 ---\n\nc\n--- página 3 ---\nÇ\n");
}

// A closing printer code on a line of its own after a full page (Graulmon's ESC DC2) feeds no
// blank page; a blank page between pages of text is kept.
TEST(SpoolFolderSink, AClosingCodeAfterTheLastPageMakesNoPage) {
    Pasta pasta;
    fs::create_directories(pasta.path);
    const fs::path arquivo = pasta.path / "Dup.txt";
    std::ofstream(arquivo, std::ios::binary) << "\x1b\x0f\r\na\r\n\r\n\r\nb\r\n\x1b\x12\r\n";
    // With two lines to a page the pairs are: code and a, two empty lines, b and code. The codes
    // leave no text behind, so page 1 starts with an empty line, and page 2 stays because text
    // follows it.
    EXPECT_EQ(textPageDump(textFilePages(arquivo.string(), 2)),
              "--- página 1 ---\n\na\n--- página 2 ---\n--- página 3 ---\nb\n");
    std::ofstream(arquivo, std::ios::binary) << "a\r\nb\r\n\x1b\x12\r\n\r\n";
    // The lines after b hold only a code and nothing, so they don't make a second page.
    EXPECT_EQ(textFilePages(arquivo.string(), 2).size(), 1u);
}

// Returns the permission bits with the sticky and set-id bits, or 0 if the file can't be examined.
// A missing file therefore fails a comparison with 0600.
unsigned modo(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Print files carry payers' data: a new file is its owner's only, and so is an older file that
// was readable by others before it was written over.
TEST(PrintFiles, AreWrittenOwnerOnly) {
    Pasta pasta;
    fs::create_directories(pasta.path);
    const fs::path texto = pasta.path / "Dup.txt";
    std::ofstream(texto) << "linha\r\n";
    TSpoolFolderSink spool((pasta.path / "spool").string());
    spool.printFile(texto.string(), "Dup", textFileSetup(36));
    TTextPage pagina;
    pagina.Itens.push_back({1, 1, "Maria Souza 529.982.247-25", Normal});
    spool.print({pagina}, TTextSetup{}, "Boleto");
    // The job from a file leaves three files and the job from pages two, as there are no original
    // bytes to keep.
    for (const char* nome :
         {"0001-Dup.prn", "0001-Dup.txt", "0001-Dup.pdf", "0002-Boleto.txt", "0002-Boleto.pdf"})
        EXPECT_EQ(modo(pasta.path / "spool" / nome), 0600u) << nome;

    // A file already there is never written over, whatever it is.
    const Document doc = textPagesToDocument({pagina}, TTextSetup{}, "Boleto");
    const fs::path antigos[] = {pasta.path / "velho.pdf", pasta.path / "velho.png",
                                pasta.path / "velho.prn"};
    for (const fs::path& p : antigos) std::ofstream(p) << "antigo";
    EXPECT_THROW(renderPdf(doc, antigos[0].string()), EInOutError);
    EXPECT_THROW(renderPng(doc, 0, antigos[1].string()), EInOutError);
    EXPECT_THROW(TPrinterBytesSink(antigos[2].string()).print({pagina}, TTextSetup{}, "Boleto"),
                 EInOutError);
    // Raising is not enough: the old contents must still be there, so the files may not be emptied
    // before the refusal.
    for (const fs::path& p : antigos) EXPECT_EQ(zv::test::readFile(p), "antigo") << p;

    // Under any umask: new files 0600, new folders 0700.
    const mode_t antes = ::umask(0);
    renderPdf(doc, (pasta.path / "novo.pdf").string());
    renderPng(doc, 0, (pasta.path / "novo.png").string());
    TSpoolFolderSink((pasta.path / "a" / "b").string()).print({pagina}, TTextSetup{}, "Boleto");
    ::umask(antes);
    for (const fs::path& p : {pasta.path / "novo.pdf", pasta.path / "novo.png",
                              pasta.path / "a" / "b" / "0001-Boleto.txt"})
        EXPECT_EQ(modo(p), 0600u) << p;
    // Both levels are made by the sink, and the parent has to be as closed as the folder itself.
    EXPECT_EQ(modo(pasta.path / "a"), 0700u);
    EXPECT_EQ(modo(pasta.path / "a" / "b"), 0700u);
}

// A spool folder that other users can write is refused, naming chmod; with the sticky bit it
// serves.
TEST(SpoolFolderSink, RefusesAFolderOthersCanWrite) {
    Pasta pasta;
    fs::create_directories(pasta.path / "spool");
    // Set explicitly because the mode of a newly made folder is reduced by the umask. This gives
    // 0777 without the sticky bit.
    fs::permissions(pasta.path / "spool", fs::perms::all);
    TTextPage pagina;
    pagina.Itens.push_back({1, 1, "x", Normal});
    try {
        TSpoolFolderSink((pasta.path / "spool").string()).print({pagina}, TTextSetup{}, "Cheque");
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("chmod"), std::string::npos) << e.Message();
    }
    // The refusal comes before any file is created.
    EXPECT_TRUE(fs::is_empty(pasta.path / "spool"));
    // Adds the bit to the permissions already there, giving 01777. In such a folder users can't
    // remove or rename each other's files.
    fs::permissions(pasta.path / "spool", fs::perms::sticky_bit, fs::perm_options::add);
    TSpoolFolderSink((pasta.path / "spool").string()).print({pagina}, TTextSetup{}, "Cheque");
    EXPECT_TRUE(fs::exists(pasta.path / "spool" / "0001-Cheque.pdf"));
}

// A job killed between its files' names left its text without its PDF: the next job of the folder
// takes it away, and never a whole job's files.
TEST(SpoolFolderSink, AJobLeftWithoutItsPdfIsTakenAway) {
    Pasta pasta;
    const fs::path spool = pasta.path / "spool";
    fs::create_directories(spool);
    // Job 1 has a text and no PDF, so it counts as left half done. Job 2 has its PDF and is whole
    // even without a .txt, and notas.txt does not follow the numbering, so both must stay.
    std::ofstream(spool / "0001-Cheque.txt") << "metade";
    std::ofstream(spool / "0002-Dup.prn") << "inteiro";
    std::ofstream(spool / "0002-Dup.pdf") << "%PDF";
    std::ofstream(spool / "notas.txt") << "do usuário";
    TTextPage pagina;
    pagina.Itens.push_back({1, 1, "x", Normal});
    TSpoolFolderSink(spool.string()).print({pagina}, TTextSetup{}, "Cheque");
    EXPECT_FALSE(fs::exists(spool / "0001-Cheque.txt"));
    // The new job takes 0003: the number freed by removing job 1 is not used again.
    for (const char* nome :
         {"0002-Dup.prn", "0002-Dup.pdf", "notas.txt", "0003-Cheque.txt", "0003-Cheque.pdf"})
        EXPECT_TRUE(fs::exists(spool / nome)) << nome;
}

TEST(PrintFiles, AFolderThatCannotBeWrittenIsNamed) {
    try {
        renderPdf(Document{}, "/nao-existe/x.pdf");
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        // The message names the folder, in quotes, and not just the file that was asked for.
        EXPECT_NE(e.Message().find("\"/nao-existe\""), std::string::npos) << e.Message();
    }
}

TEST(TextPrinter, AbandonedJobReachesNeitherSinkNorPreview) {
    Pasta pasta;
    TTextPrinter rd;
    rd.setSink(std::make_unique<TSpoolFolderSink>(pasta.path.string()));
    bool previewed = false;
    rd.OnPreview = [&](const Document&) { previewed = true; };
    // Both ways out are tried, straight to the sink and through the preview. Abandonar closes the
    // job and drops its pages, so a later Imp raises until Abrir starts another.
    for (bool preview : {false, true}) {
        rd.Preview = preview;
        rd.Abrir();
        rd.Imp(1, 1, "nada");
        rd.Abandonar();
        EXPECT_FALSE(rd.Aberto());
        EXPECT_TRUE(rd.Paginas().empty());
        EXPECT_THROW(rd.Imp(1, 1, "x"), Exception);
    }
    EXPECT_FALSE(previewed);
    // The sink was given the folder but received no job, so it has not even created it.
    EXPECT_FALSE(fs::exists(pasta.path));
}

}  // namespace
}  // namespace zv
