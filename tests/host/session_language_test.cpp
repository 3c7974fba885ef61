// zorvafin-host in the session's language and with the session's own parameters: the texts of
// the program and of the library in the language asked for, the failures of the database and of
// the file system told with what to do, and jobs started together on one file each seeing their
// own user, company and language.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct HostRun {
    int status = -1;
    std::string output;  // standard output and error together
};

// Started at once, read to their ends in order.
std::vector<HostRun> hostsTogether(const std::vector<std::string>& commands) {
    std::vector<FILE*> pipes;
    for (const std::string& c : commands) {
        const std::string line = c + " 2>&1 </dev/null";
        pipes.push_back(popen(line.c_str(), "r"));
    }
    std::vector<HostRun> runs(commands.size());
    for (std::size_t i = 0; i < pipes.size(); ++i) {
        if (pipes[i] == nullptr) continue;
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipes[i]))
            runs[i].output.append(buffer, n);
        const int status = pclose(pipes[i]);
        runs[i].status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return runs;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

class HostSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_host_session");
        fs::remove_all(dir);
        fs::create_directories(dir);
        database = dir / "demo.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The program with `args`, after `before` (shell commands that end with ";": settings,
    // limits).
    std::string command(const std::string& args, const std::string& before = "") const {
        return before + " exec " + quoted(ZV_HOST_PATH) + " --db " + quoted(database) + " " + args;
    }
    HostRun host(const std::string& args, const std::string& before = "") const {
        return hostsTogether({command(args, before)}).front();
    }
    void init() const { ASSERT_EQ(host("init").status, 0); }

    fs::path dir;
    fs::path database;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(HostSessionTest, UsageStatesAndErrorsInTheLanguageAskedFor) {
    init();
    struct Case {
        std::string args;
        int status;
        std::vector<std::string> says;
    };
    const std::string missing = " --db " + quoted(dir / "nada.db") + " ";
    // a remittance file offered as a return: its file header says so at position 143
    const fs::path remittance = dir / "remessa.rem";
    std::string header(240, ' ');
    header.replace(0, 3, "341");
    header[7] = '0';
    header[142] = '1';
    std::ofstream(remittance) << header << "\r\n";
    const Case cases[] = {
        {"--language 2 --help",
         0,
         {"uso: zorvafin-host [opciones] <comando> [argumentos]\n\nopciones:\n",
          "  --db ARCHIVO        base de datos embebida (predeterminada: zorvafin.db)\n",
          "  --out CARPETA ", "\n  lotes\n",
          "\n      entrega la conexión a la biblioteca (DBSync), verifica lo que adoptó y la "
          "libera\n",
          "salida: 0 hecho, 1 cancelado por el usuario, 2 error, 3 detenido por "
          "inconsistencias\n"}},
        {"--help --language 3",
         0,
         {"usage: zorvafin-host [options] <command> [arguments]\n\noptions:\n",
          "  --language N        language of the session: 1 Portuguese, 2 Spanish, 3 English\n",
          "\ncommands:\n  demo\n      runs the main command with the demonstration data\n",
          "  --user NAME ", "\n  lotes\n", "(PDF in --out)"}},
        {"--version", 0, {"zorvafin-host 0.1\n"}},
        {"--language 3 dbsync",
         0,
         {"Data_Base: the host's connection adopted\n", "language: 3 (English)\n",
          "*BDE* rows left: 0\n", "dbsync: ok\n"}},
        {"--language 2 dbsync",
         0,
         {"Data_Base: conexión del host adoptada\n", "idioma: 2 (Spanish)\n", "dbsync: ok\n"}},
        {"--language 2" + missing + "dbsync",
         2,
         {"zorvafin-host dbsync: error: la base de datos " + (dir / "nada.db").string() +
          " no existe; créela con: zorvafin-host init\n"}},
        {"--language 3" + missing + "dbsync",
         2,
         {"zorvafin-host dbsync: error: database " + (dir / "nada.db").string() +
          " does not exist; create it with: zorvafin-host init\n"}},
        // a mistake before the option is told in its language too
        {"--nada --language 3 dbsync",
         2,
         {"zorvafin-host: unknown option: --nada\nto see the usage: zorvafin-host --help\n"}},
        {"--language 2 lots",
         2,
         {"zorvafin-host: comando desconocido: lots\npara ver el uso: zorvafin-host --help\n"}},
        // the library's own message, through its dispatcher, in the language of the session
        {"--language 3 retorno itau " + quoted(remittance),
         2,
         {"zorvafin-host retorno: error: Attention! A remittance file cannot be processed as a "
          "return!\n"}},
        {"--language 2 retorno itau " + quoted(remittance),
         2,
         {"zorvafin-host retorno: error: ¡Atención! ¡No se puede procesar en el Retorno un archivo "
          "de Remesa!\n"}},
    };
    for (const Case& c : cases) {
        HostRun run = host(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
        for (const std::string& s : c.says)
            EXPECT_NE(run.output.find(s), std::string::npos) << c.args << ": " << s << "\n"
                                                             << run.output;
    }
}

// Every command's summary has its translation: a new command without one is caught here.
TEST_F(HostSessionTest, EveryLineOfTheUsageIsTranslated) {
    const std::vector<std::string> pt = linesOf(host("--help").output);
    for (const char* language : {"2", "3"}) {
        const std::vector<std::string> other =
            linesOf(host(std::string("--language ") + language + " --help").output);
        ASSERT_EQ(other.size(), pt.size()) << language;
        for (std::size_t i = 0; i < pt.size(); ++i) {
            if (pt[i].starts_with("      ")) {  // a summary
                EXPECT_NE(other[i], pt[i]) << "language " << language;
            }
        }
    }
}

TEST_F(HostSessionTest, AnUnknownLanguageIsRefused) {
    init();
    for (const char* args : {"--language 9 dbsync", "--language 0 --help", "dbsync --language 4"}) {
        HostRun run = host(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("idioma desconhecido: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("os idiomas são 1 (português), 2 (espanhol) ou 3 (inglês)"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("dbsync: ok"), std::string::npos) << run.output;
    }
}

// Failures of the settings, the database and the file system: the cause in plain words with what
// to do, then the technical text (a full disk: host_texts_test).
TEST_F(HostSessionTest, SystemFailuresSayWhatToDo) {
    init();
    const fs::path loop = dir / "laco.ini";
    fs::create_symlink(dir / "laco2.ini", loop);
    fs::create_symlink(loop, dir / "laco2.ini");
    // a print command nobody may run, root included
    const fs::path printer = dir / "imprime";
    std::ofstream(printer) << "#!/bin/sh\n";
    fs::permissions(printer, fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(dir / "comando.ini") << "[impressao]\ncomando = " << printer.string() << "\n";
    auto config = [](const fs::path& file) {
        return "export ZORVAFIN_CONFIG=" + quoted(file) + ";";
    };

    struct Case {
        std::string before;
        std::string args;
        std::vector<std::string> says;
    };
    const std::string fresh = " --db " + quoted(dir / "novo.db") + " ";
    const Case cases[] = {
        {config(dir / "nada.ini"),
         "dbsync",
         {"zorvafin-host: O arquivo de configurações \"" + (dir / "nada.ini").string() +
          "\" (ZORVAFIN_CONFIG) não existe: confira o caminho ou crie o arquivo\n"}},
        {config(dir / "nada.ini"),
         "--language 3 init",
         {"zorvafin-host: The settings file \"" + (dir / "nada.ini").string() +
          "\" (ZORVAFIN_CONFIG) does not exist: check the path or create the file\n"}},
        {config(loop),
         "dbsync",
         {"zorvafin-host: O arquivo de configurações \"" + loop.string() +
          "\" é um link simbólico, e o sistema não segue links nos arquivos em que confia: "
          "indique o próprio arquivo"}},
        // a file that may not grow: a write of the database fails
        {"trap '' XFSZ; ulimit -f 65;",
         fresh + "init",
         {"zorvafin-host init: erro: o arquivo chegou ao tamanho máximo que este programa pode "
          "gravar: aumente o limite (ulimit -f) ou libere cota e rode de novo (disk I/O error "
          "(File too large))\n"}},
        {"trap '' XFSZ; ulimit -f 65;",
         "--language 2" + fresh + "init",
         {"zorvafin-host init: error: el archivo llegó al tamaño máximo que este programa puede "
          "grabar: aumente el límite (ulimit -f) o libere cuota y ejecute de nuevo (disk I/O error "
          "(File too large))\n"}},
        {config(dir / "comando.ini"),
         "boleto-nf bradesco 500 2001",
         {"zorvafin-host boleto-nf: erro: sem permissão de acesso ao arquivo ou à pasta: peça a "
          "permissão (ou use outro caminho) e rode de novo (",
          printer.string() +
              "\": Permission denied. Nenhum boleto foi impresso; não impressos: 500.)\n"}},
        {"",
         "--language 3 retorno itau " + quoted(dir / "nada.ret"),
         {"zorvafin-host retorno: error: File " + (dir / "nada.ret").string() + " not found.\n"}},
    };
    for (const Case& c : cases) {
        HostRun run = host(c.args, c.before);
        EXPECT_EQ(run.status, 2) << c.before << " " << c.args << "\n" << run.output;
        for (const std::string& s : c.says)
            EXPECT_NE(run.output.find(s), std::string::npos)
                << c.before << " " << c.args << ": " << s << "\n"
                << run.output;
    }
    EXPECT_FALSE(fs::exists(dir / "novo.db"));  // the database that did not fit is not left
}

// Thirty pairs of jobs started together on one file, each pair with two languages, users and
// companies: each job sees its own, and every one finds its parameters (none read another's).
TEST_F(HostSessionTest, JobsStartedTogetherEachSeeTheirOwnSession) {
    init();
    constexpr int kPairs = 30;
    constexpr int kTogether = 5;  // pairs started at once; more would only crowd the machine
    for (int first = 0; first < kPairs; first += kTogether) {
        std::vector<std::string> commands;
        std::vector<std::vector<std::string>> expected;
        for (int pair = first; pair < first + kTogether; ++pair) {
            for (int side = 0; side < 2; ++side) {
                const int company = 10 + pair * 2 + side;
                const std::string user = "OPERADOR" + std::to_string(company);
                const std::string language = side == 0 ? "3" : "2";
                commands.push_back(command("--language " + language + " --user " + user +
                                           " --empresa " + std::to_string(company) + " dbsync"));
                if (side == 0)
                    expected.push_back({"user: " + user + "\n",
                                        "company: " + std::to_string(company) + "\n",
                                        "language: 3 (English)\n", "dbsync: ok\n"});
                else
                    expected.push_back({"usuario: " + user + "\n",
                                        "empresa: " + std::to_string(company) + "\n",
                                        "idioma: 2 (Spanish)\n", "dbsync: ok\n"});
            }
        }
        const std::vector<HostRun> runs = hostsTogether(commands);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].status, 0) << commands[i] << "\n" << runs[i].output;
            for (const std::string& s : expected[i])
                EXPECT_NE(runs[i].output.find(s), std::string::npos)
                    << commands[i] << ": " << s << "\n"
                    << runs[i].output;
        }
    }
}

// What the windows a clerk opens show, under Spanish and English: the list's delete confirmation
// and its refusals, the error window of a title others refer to, a refused save and the question
// on closing. Every message and window title is in the session's language; in English no line
// keeps its Portuguese text.
TEST_F(HostSessionTest, TheWindowsMessagesInTheLanguageAskedFor) {
    init();
    struct Case {
        const char* what;
        std::string answers;
        std::vector<std::string> spanish;
        std::vector<std::string> english;
    };
    const Case cases[] = {
        {"the list's delete confirmation, answered no",
         "clica B_Exclui\nno\nfecha\n",
         {"ventana: Título a Pagar (F_Titulo_Pagar)\n",
          "mensaje (confirmación): Desea borrar el registro?\n"},
         {"window: Payable Title (F_Titulo_Pagar)\n",
          "message (confirmation): Do you delete record?\n"}},
        {"an approved title's delete refused",
         "linha DBGrid1: 3\nclica B_Exclui\nyes\nok\nfecha\n",
         {"mensaje (información): ¡Atención! ¡No se permite borrar un título ya aprobado!\n"},
         {"message (information): Attention! An approved title cannot be deleted!\n"}},
        {"the error window of a title with payments",
         "marca CheckBox2\nclica B_Pesquisa\nlinha DBGrid1: 2\nclica B_Exclui\nyes\nok\nfecha\n",
         {"mensaje (error): El título 1003 no puede excluirse: hay registros que se refieren a él. "
          "Nada fue excluido.\nPagos: 2\n"},
         {"message (error): Title 1003 cannot be deleted: there are rows that refer to it. Nothing "
          "was deleted.\nPayments: 2\n"}},
        {"a new title saved without its number, then closed",
         "clica B_Novo\nclica B_Grava\nok\nfecha\nno\nfecha\n",
         {"ventana: Título a Pagar Detalle (F_Titulo_Pagar_Detalhe)\n",
          "mensaje (error): ¡El Número del Título debe completarse!\n",
          "mensaje (confirmación): Desea gravar el registro?\n"},
         {"window: Payable Title Detail (F_Titulo_Pagar_Detalhe)\n",
          "message (error): The Title Number must be filled in!\n",
          "message (confirmation): Do you save record?\n"}},
    };
    const std::string servidor = "export ZORVAFIN_DATA_SERVIDOR='2026-12-15 10:00:00';";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path answers = dir / "passos.answers";
        std::ofstream(answers) << c.answers;
        const std::string args = "--answers " + quoted(answers) + " titulo";
        const std::vector<std::string> pt = linesOf(host(args, servidor).output);
        for (const auto& [language, says] :
             {std::pair{"2", &c.spanish}, std::pair{"3", &c.english}}) {
            const HostRun run = host(std::string("--language ") + language + " " + args, servidor);
            EXPECT_EQ(run.status, 0) << run.output;
            for (const std::string& s : *says)
                EXPECT_NE(run.output.find(s), std::string::npos) << s << "\n" << run.output;
            if (std::string(language) != "3") continue;
            // the steps echoed are the clerk's own words
            for (const std::string& line : linesOf(run.output)) {
                if (line.starts_with("  -> ")) continue;
                EXPECT_EQ(std::find(pt.begin(), pt.end(), line), pt.end())
                    << "left in Portuguese: " << line << "\n"
                    << run.output;
            }
        }
    }
}

}  // namespace
