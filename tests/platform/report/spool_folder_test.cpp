#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/print_sink.h"
#include "platform/report/text_printer.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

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
    rd.setSink(std::make_unique<TSpoolFolderSink>((pasta.path / "novo").string()));
    rd.Titulo = "Cheque";
    rd.Abrir();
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
    EXPECT_EQ(zv::test::readFile(dir / "0002-Cheque.txt"), "--- página 1 ---\nsegundo\n");
    EXPECT_EQ(zv::test::readFile(dir / "0001-Cheque.pdf").rfind("%PDF", 0), 0u);
    EXPECT_TRUE(fs::exists(dir / "0002-Cheque.pdf"));
}

TEST(SpoolFolderSink, AFilePrintedAsItStandsIsKeptAndPagedByItsLines) {
    Pasta pasta;
    fs::create_directories(pasta.path);
    const fs::path arquivo = pasta.path / "Cheque.txt";
    {
        std::ofstream out(arquivo, std::ios::binary);
        out << "a\r\nb\r\n\r\nc\r\n\xC7\r\n";  // "Ç" in Windows-1252
    }
    TSpoolFolderSink sink((pasta.path / "spool").string());
    sink.printFile(arquivo.string(), "Cópia", 2);
    EXPECT_EQ(zv::test::readFile(pasta.path / "spool" / "0001-Copia.prn"),
              zv::test::readFile(arquivo));
    EXPECT_EQ(zv::test::readFile(pasta.path / "spool" / "0001-Copia.txt"),
              "--- página 1 ---\na\nb\n--- página 2 ---\n\nc\n--- página 3 ---\nÇ\n");
}

TEST(TextPrinter, AbandonedJobReachesNeitherSinkNorPreview) {
    Pasta pasta;
    TTextPrinter rd;
    rd.setSink(std::make_unique<TSpoolFolderSink>(pasta.path.string()));
    bool previewed = false;
    rd.OnPreview = [&](const Document&) { previewed = true; };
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
    EXPECT_FALSE(fs::exists(pasta.path));
}

}  // namespace
}  // namespace zv
