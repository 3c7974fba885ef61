/*
 * Checks how a print command line is split into words and which print sink the configuration file
 * leads to. Each case writes a temporary file, points ZORVAFIN_CONFIG at it and asks for a sink,
 * whose concrete type and settings are then inspected. A folder comes before a command, and with
 * neither set the default spool folder or else the platform's command is used.
 */
#include "core/print_sink_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/report/print_sink.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

TEST(PrintCommandWords, SplitAtBlanksWithQuotedStretchesKept) {
    EXPECT_EQ(PalavrasComando("lp -d \"Matricial 1\"  -o raw"),
              (std::vector<std::string>{"lp", "-d", "Matricial 1", "-o", "raw"}));
    EXPECT_EQ(PalavrasComando("  "), std::vector<std::string>{});
    // An empty quoted pair still counts as a word, so an empty argument can be passed on.
    EXPECT_EQ(PalavrasComando("a \"\" b"), (std::vector<std::string>{"a", "", "b"}));
    // No shell meaning is given to the semicolon: it stays part of its word.
    EXPECT_EQ(PalavrasComando("lp; rm -rf x"), (std::vector<std::string>{"lp;", "rm", "-rf", "x"}));
    EXPECT_THROW(PalavrasComando("lp -d \"aberto"), EConvertError);
}

// Lives for one block: the variable and the file go away with it, so the next case starts without
// them.
struct Configuracao {
    explicit Configuracao(const std::string& texto) {
        path = zv::test::uniqueTempPath("zv-impressao") += ".ini";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is published.
        std::ofstream(path) << texto;
        setenv("ZORVAFIN_CONFIG", path.c_str(), 1);
    }
    ~Configuracao() {
        unsetenv("ZORVAFIN_CONFIG");
        std::filesystem::remove(path);
    }
    std::filesystem::path path;
};

TEST(LibraryPrintSink, FolderWinsOverCommandAndTheDefaultIsThePlatformsCommand) {
    {
        Configuracao c("[impressao]\npasta = /tmp/zv-spool\ncomando = lp -o raw\n");
        auto sink = SinkImpressaoConfigurado();
        auto* pasta = dynamic_cast<TSpoolFolderSink*>(sink.get());
        ASSERT_NE(pasta, nullptr);
        EXPECT_EQ(pasta->folder(), "/tmp/zv-spool");
    }
    {
        Configuracao c("[impressao]\ncomando = lp -d \"Matricial 1\" -o raw\n");
        auto sink = SinkImpressaoConfigurado();
        auto* comando = dynamic_cast<TPrintCommandSink*>(sink.get());
        ASSERT_NE(comando, nullptr);
        EXPECT_EQ(comando->command(),
                  (std::vector<std::string>{"lp", "-d", "Matricial 1", "-o", "raw"}));
    }
    {
        Configuracao c("[database]\nserver_name = x\n");
        auto sink = SinkImpressaoConfigurado();
        auto* comando = dynamic_cast<TPrintCommandSink*>(sink.get());
        ASSERT_NE(comando, nullptr);
        EXPECT_EQ(comando->command(), defaultPrintCommand());
        // A host that keeps its jobs: neither setting named, they go to its folder.
        setDefaultSpoolFolder("/tmp/zv-host-spool");
        sink = SinkImpressaoConfigurado();
        // Reset before the assertions, since a failing ASSERT returns at once and would leave the
        // folder set for later tests. The sink keeps the folder it was made with.
        setDefaultSpoolFolder({});
        auto* pasta = dynamic_cast<TSpoolFolderSink*>(sink.get());
        ASSERT_NE(pasta, nullptr);
        EXPECT_EQ(pasta->folder(), "/tmp/zv-host-spool");
    }
}

}  // namespace
}  // namespace zv
