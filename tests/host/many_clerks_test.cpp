// Several clerks on one database, each running zorvafin-host at the same time: a payable-title
// list left open while a person thinks stops no one's save, remittance or return; ten clerks
// pressing "Novo" together all get their titles; a file-size limit is a write error told in
// Portuguese, leaving the database whole.

#include <gtest/gtest.h>
#include <pty.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/demo_folder_fixture.h"
#include "tests/support/payment_date.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

using zv::test::CommandRun;
using zv::test::runCommand;
using zv::test::runHost;

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The demo scene that types a new title and saves it, with its own title number.
std::string novoScene(const std::string& numero) {
    std::string scene = readFile(fs::path(ZV_SOURCE_DIR) / "db/seeds/demo_payables_novo.answers");
    return std::regex_replace(scene, std::regex("digita DBEdit1: [^\n]*"),
                              "digita DBEdit1: " + numero);
}

// A clerk at the terminal: zorvafin-host reading its steps from a terminal, as a person types
// them, its screen written to a file.
class Clerk {
  public:
    Clerk(const std::vector<std::string>& args, const fs::path& screen) : screen_(screen) {
        pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            FILE* out = std::fopen(screen.c_str(), "w");
            if (out == nullptr) ::_exit(120);
            ::dup2(fileno(out), STDOUT_FILENO);
            ::dup2(fileno(out), STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(ZV_HOST_PATH)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ZV_HOST_PATH, argv.data());
            ::_exit(121);
        }
    }
    ~Clerk() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) ::close(terminal_);
    }
    bool started() const { return pid_ > 0; }
    // Waits (a minute at most) until the screen shows `text`.
    bool waitFor(const std::string& text) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < end) {
            if (readFile(screen_).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void type(const std::string& line) const {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(terminal_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    int exitStatus() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string screen() const { return readFile(screen_); }

  private:
    fs::path screen_;
    int terminal_ = -1;
    pid_t pid_ = -1;
    bool waited_ = false;
};

class ManyClerks : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_many_clerks");
        fs::remove_all(dir);
        fs::create_directories(dir / "remessas");
        dbPath = dir / "demo.db";
        db = "--db " + quoted(dbPath) + " ";
    }
    void TearDown() override { fs::remove_all(dir); }

    void init() { ASSERT_TRUE(zv::test::demoFolder(dbPath)); }
    std::string one(const std::string& sql) const {
        sqlite3* h = nullptr;
        sqlite3_open_v2(dbPath.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(h, 5000);
        sqlite3_stmt* s = nullptr;
        std::string out = "<erro>";
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_ROW)
                out = sqlite3_column_type(s, 0) == SQLITE_NULL
                          ? "<null>"
                          : reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            else if (rc == SQLITE_DONE)
                out = "<nenhuma>";
        }
        sqlite3_finalize(s);
        sqlite3_close(h);
        return out;
    }
    int titles() const { return std::stoi(one("SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR")); }
    fs::path scene(const std::string& name, const std::string& text) const {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    // The command that runs the host at the demo's server date.
    std::string atDemoDate(const std::string& args) const {
        return "ZORVAFIN_DATA_SERVIDOR='2026-12-15 10:00:00' " + zv::test::hostCommand(db + args);
    }

    fs::path dir;
    fs::path dbPath;
    std::string db;
};

TEST_F(ManyClerks, AListLeftOpenStopsNoOtherJob) {
    init();
    one("UPDATE ZORVA_FIN__PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '" +
        (dir / "remessas").string() + "' WHERE SEQUENCIAL_CONTA_CORRENTE = 101");
    one("UPDATE ZORVA_FIN__PAGAMENTO_ELETRONICO SET DATA_PAGAMENTO = '" +
        zv::test::paymentDateAhead() + "' WHERE SEQUENCIAL_PAGAMENTO = 1001");
    const int before = titles();

    Clerk list({"--db", dbPath.string(), "titulo"}, dir / "lista.txt");
    ASSERT_TRUE(list.started());
    ASSERT_TRUE(list.waitFor("resposta [")) << list.screen();  // the list waits for its clerk

    const CommandRun save = runCommand(
        atDemoDate("titulo --answers " + quoted(scene("novo.answers", novoScene("77")))));
    EXPECT_EQ(save.status, 0) << save.output;
    EXPECT_EQ(titles(), before + 1);

    const CommandRun remessa = runHost(db + "remessa brasil 1001");
    EXPECT_EQ(remessa.status, 0) << remessa.output;
    EXPECT_EQ(one("SELECT SITUACAO FROM ZORVA_FIN__PAGAMENTO_ELETRONICO"
                  " WHERE SEQUENCIAL_PAGAMENTO = 1001"),
              "E");

    const CommandRun retorno = runHost(
        db + "retorno itau " + quoted(fs::path(ZV_SOURCE_DIR) / "db/demo/retorno_itau.ret"));
    EXPECT_EQ(retorno.status, 0) << retorno.output;

    // The clerk at the list saves too, after all of them.
    std::istringstream steps(novoScene("78"));
    for (std::string step; std::getline(steps, step);)
        if (!step.empty() && step.front() != '#') list.type(step);
    EXPECT_EQ(list.exitStatus(), 0) << list.screen();
    EXPECT_EQ(list.screen().find("bloqueado"), std::string::npos) << list.screen();
    EXPECT_EQ(titles(), before + 2);
}

TEST_F(ManyClerks, TenClerksPressingNovoTogetherAllGetTheirTitles) {
    init();
    const int before = titles();
    std::string script;
    for (int i = 0; i < 10; ++i) {
        const fs::path answers =
            scene("novo" + std::to_string(i) + ".answers", novoScene("90" + std::to_string(i)));
        const fs::path out = dir / ("novo" + std::to_string(i) + ".txt");
        script += "(" + atDemoDate("titulo --answers " + quoted(answers)) + " >" + quoted(out) +
                  "; echo $? >" + quoted(fs::path(out.string() + ".rc")) + ") & ";
    }
    ASSERT_EQ(runCommand(script + "wait").status, 0);
    for (int i = 0; i < 10; ++i) {
        const fs::path out = dir / ("novo" + std::to_string(i) + ".txt");
        EXPECT_EQ(readFile(out.string() + ".rc"), "0\n") << readFile(out);
        EXPECT_EQ(readFile(out).find("não existe"), std::string::npos) << readFile(out);
    }
    EXPECT_EQ(titles(), before + 10);
    EXPECT_EQ(one("SELECT COUNT(DISTINCT SEQUENCIAL_TITULO_PAGAR) FROM ZORVA_FIN__TITULO_PAGAR"),
              std::to_string(before + 10));
}

// ulimit -f: the write that passes the limit fails (the signal is ignored), the job says so in
// Portuguese and ends with status 2, and no half database is left.
TEST_F(ManyClerks, AFileSizeLimitIsAWriteErrorAndLeavesNoHalfDatabase) {
    const CommandRun limited = runCommand("ulimit -f 64; " + zv::test::hostCommand(db + "init"));
    EXPECT_EQ(limited.status, 2) << limited.output;
    EXPECT_NE(limited.output.find("tamanho máximo que este programa pode gravar"),
              std::string::npos)
        << limited.output;
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("demo.db"), std::string::npos)
            << entry.path();

    // Made whole without the limit: a save under it fails, and the database stays whole and
    // takes the next save.
    init();
    const int before = titles();
    // The log starts empty: the limit lets the job open and read, and stops it at a write.
    const CommandRun save =
        runCommand("ulimit -f 64; " + atDemoDate("titulo --answers " +
                                                 quoted(scene("novo.answers", novoScene("55")))));
    EXPECT_EQ(save.status, 2) << save.output;
    EXPECT_NE(save.output.find("tamanho máximo que este programa pode gravar"), std::string::npos)
        << save.output;
    EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
    const CommandRun again = runCommand(
        atDemoDate("titulo --answers " + quoted(scene("novo2.answers", novoScene("56")))));
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_GT(titles(), before);
}

// A fresh demo database obeys every reference it declares.
TEST_F(ManyClerks, TheDemoDataObeysEveryReference) {
    init();
    EXPECT_EQ(one("SELECT COUNT(*) FROM pragma_foreign_key_check"), "0");
    // A transfer between own accounts pays no title.
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO I"
                  " WHERE I.SEQUENCIAL_TITULO_PAGAR IS NOT NULL AND NOT EXISTS "
                  "(SELECT 1 FROM ZORVA_FIN__TITULO_PAGAR T"
                  " WHERE T.SEQUENCIAL_TITULO_PAGAR = I.SEQUENCIAL_TITULO_PAGAR)"),
              "0");
}

// Each kind of row that refers to a title keeps the title from being deleted: the clerk is told
// what refers to it, in the session's language, and the title and its rows stay.
TEST_F(ManyClerks, ATitleOthersReferToIsNotDeleted) {
    init();
    struct Case {
        const char* insert;  // one more row referring to title 1003
        const char* table;
        const char* portuguese;
        const char* english;
    };
    const Case cases[] = {
        {"INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO,"
         " SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, VALOR_BRUTO)"
         " VALUES (99001, 501, 'D', 1003, 803, 1000)",
         "ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO",
         "Itens de lote de pagamento eletrônico: ", "Items of an electronic payment batch: "},
        {"INSERT INTO ZORVA_FIN__TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
         " SEQUENCIAL_TITULO_PAGAR) VALUES (99001, 1003)",
         "ZORVA_FIN__TITULO_PAGAR_MODALIDADE",
         "Modalidades de pagamento: ", "Payment modalities: "},
        {"INSERT INTO ZORVA_FIN__ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO,"
         " SEQUENCIAL_TITULO_PAGAR) VALUES (99001, 1003)",
         "ZORVA_FIN__ADIANTAMENTO_RESARCIMENTO", "Adiantamentos: ", "Advances: "},
        {"INSERT INTO ZORVA_FIN__ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO,"
         " SEQUENCIAL_TITULO_PAGAR) VALUES (99001, 1003)",
         "ZORVA_FIN__ESTORNO_PAGAMENTO_TITULO", "Estornos de pagamento: ", "Payment reversals: "},
        {"INSERT INTO ZORVA_FIN__TRANSACAO_TITULO_PAGAR (ID_TRANSACAO, SEQUENCIAL_TITULO_PAGAR)"
         " VALUES (99001, 1003)",
         "ZORVA_FIN__TRANSACAO_TITULO_PAGAR",
         "Transações financeiras: ", "Financial transactions: "},
        {"INSERT INTO ZORVA_FIN__LOG_REMESSA_PAGFOR (SEQUENCIAL_TITULO_PAGAR, OBSERVACAO)"
         " VALUES (1003, 'conta inválida')",
         "ZORVA_FIN__LOG_REMESSA_PAGFOR",
         "Registros do log de remessa: ", "Remittance log entries: "},
        {"INSERT INTO ZORVA_FIN__HISTORICO_CANCELAMENTO_PAGFOR (ID_HISTORICO_CANCELAMENTO,"
         " SEQUENCIAL_TITULO_PAGAR) VALUES (99001, 1003)",
         "ZORVA_FIN__HISTORICO_CANCELAMENTO_PAGFOR",
         "Cancelamentos de pagamento eletrônico: ", "Electronic payment cancellations: "},
        {"INSERT INTO ZORVA_MAT__VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA,"
         " SEQUENCIAL_TITULO_PAGAR) VALUES (99001, 1003)",
         "ZORVA_MAT__VENCIMENTOS_NOTA",
         "Parcelas de nota de entrada: ", "Instalments of a purchase invoice: "},
    };
    // The settled title 1003 (its two payments refer to it too), second in the list of all.
    const fs::path steps = scene("exclui.answers",
                                 "marca CheckBox2\nclica B_Pesquisa\n"
                                 "linha DBGrid1: 2\nclica B_Exclui\nyes\nok\n"
                                 "fecha\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        one(c.insert);
        const std::string rows = one(std::string("SELECT COUNT(*) FROM ") + c.table +
                                     " WHERE SEQUENCIAL_TITULO_PAGAR = 1003");
        ASSERT_NE(rows, "0");
        for (const auto& [language, says] : {std::pair{"1", c.portuguese}, {"3", c.english}}) {
            const CommandRun run = runCommand(atDemoDate(
                std::string("--language ") + language + " --answers " + quoted(steps) + " titulo"));
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("ZORVA_"), std::string::npos) << run.output;
        }
        EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR"
                      " WHERE SEQUENCIAL_TITULO_PAGAR = 1003"),
                  "1");
        EXPECT_EQ(one(std::string("SELECT COUNT(*) FROM ") + c.table +
                      " WHERE SEQUENCIAL_TITULO_PAGAR = 1003"),
                  rows);
    }
    EXPECT_EQ(one("SELECT COUNT(*) FROM pragma_foreign_key_check"), "0");
}

// Clerk A holds title 1001 open and types; clerk B deletes it (with its cost rows or leaving
// them), or saves it, meanwhile. A's save is refused saying so and stores nothing, keeps what A
// typed, no apportionment check traps A, and A leaves the window; the job ends with status 2.
TEST_F(ManyClerks, ASaveOverAnotherClerksDeleteOrSaveIsRefused) {
    enum class ClerkB { deletesWithCostRows, deletesLeavingCostRows, saves };
    struct Case {
        const char* name;
        ClerkB b;
    };
    const Case cases[] = {{"deleted with its cost rows", ClerkB::deletesWithCostRows},
                          {"deleted leaving its cost rows", ClerkB::deletesLeavingCostRows},
                          {"saved", ClerkB::saves}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dbPath.string() + suffix);
        init();
        ::setenv("ZORVAFIN_DATA_SERVIDOR", "2026-12-15 10:00:00", 1);
        Clerk a({"--db", dbPath.string(), "titulo", "1001"},
                dir / ("a" + std::to_string(++run) + ".txt"));
        ::unsetenv("ZORVAFIN_DATA_SERVIDOR");
        ASSERT_TRUE(a.started());
        ASSERT_TRUE(a.waitFor("resposta [")) << a.screen();
        a.type("digita DBEdit12: 77");
        if (c.b == ClerkB::saves) {
            const fs::path steps =
                fs::path(ZV_SOURCE_DIR) / "db/seeds/demo_payables_encargos.answers";
            const CommandRun b = runCommand(atDemoDate("titulo 1001 --answers " + quoted(steps)));
            ASSERT_EQ(b.status, 0) << b.output;
        } else {
            if (c.b == ClerkB::deletesWithCostRows)
                one("DELETE FROM ZORVA_FIN__CUSTO_TITULO_PAGAR"
                    " WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
            one("DELETE FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
        }
        const std::string stored = one(
            "SELECT COUNT(*) || ':' || IFNULL(MAX(VALOR_JUROS), '') FROM ZORVA_FIN__TITULO_PAGAR"
            " WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
        a.type("clica B_Grava");
        EXPECT_TRUE(a.waitFor("outro usuário")) << a.screen();
        a.type("ok");
        // What A typed is still there: leaving on Esc asks whether to save it, and A leaves
        // without.
        a.type("tecla Esc");
        ASSERT_TRUE(a.waitFor("Deseja gravar o registro?")) << a.screen();
        a.type("no");
        a.type("fecha");  // the list the title was opened from
        // The job stored nothing of that save, and says so on the way out.
        EXPECT_EQ(a.exitStatus(), 2) << a.screen();
        EXPECT_NE(a.screen().find("erro: o registro foi alterado ou excluído por outro usuário"),
                  std::string::npos)
            << a.screen();
        EXPECT_EQ(a.screen().find("rateio"), std::string::npos) << a.screen();
        EXPECT_EQ(one("SELECT COUNT(*) || ':' || IFNULL(MAX(VALOR_JUROS), '') FROM"
                      " ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1001"),
                  stored);
    }
}

// A bank, a bar-code type and a payment modality that other rows name are not deleted either:
// each window tells the clerk what refers to the row, in the session's language, and nothing is
// deleted.
TEST_F(ManyClerks, ABankATypeOrAModalityOthersReferToIsNotDeleted) {
    init();
    // Bank 999, named by nothing yet; type 99901 of bank 341; modality 99001 of title 1001.
    one("INSERT INTO ZORVA_FIN__BANCO (CODIGO_BANCO, NOME) VALUES (999, 'BANCO DE TESTE')");
    one("INSERT INTO ZORVA_FIN__TIPO_CODBAR VALUES (99901, 341, 'BOLETO TESTE', 0)");
    one("INSERT INTO ZORVA_FIN__CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, TIPO,"
        " ORDEM, NOME_CAMPO) VALUES (99901, 99901, 0, 1, 'NOSSO_NUMERO')");
    one("INSERT INTO ZORVA_FIN__TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
        " SEQUENCIAL_TITULO_PAGAR, VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE)"
        " VALUES (99001, 1001, 10, '01', 341)");
    // From title 1001's modality tab: the bank register (bank 999 is its 14th row), or bank 341's
    // bar-code types (99901 second, its layout rows deleted on request), or the modality itself.
    const std::string aoCadastro =
        "escolhe PageControl1: Modalidade Pagamento\nclica SpeedButton1\nclica SpeedButton7\n";
    const std::string banco = aoCadastro +
                              "linha DBGrid1: 14\nclica B_Exclui\nok\n"
                              "fecha\nfecha\nno\nfecha\n";
    const std::string tipo = aoCadastro +
                             "linha DBGrid1: 5\nclica B_Altera\n"
                             "escolhe PageControl1: Tipos de Códigos de Barra\n"
                             "linha DBGridTipos: 2\nclica B_ExcluiTipo\nyes\nyes\nok\n"
                             "fecha\nfecha\nfecha\nno\nfecha\n";
    const std::string modalidade =
        "escolhe PageControl1: Modalidade Pagamento\nlinha DBGrid3: 1\n"
        "clica SpeedButton3\nyes\nok\nfecha\n";
    struct Case {
        const char* insert;  // one more row naming the parent
        const std::string& steps;
        const char* parent;    // counts the parent row
        const char* children;  // counts the rows that name it
        const char* says[3];   // Portuguese, Spanish, English
    };
    const Case cases[] = {
        {"INSERT INTO ZORVA_FIN__MODALIDADE_PAGAMENTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO,"
         " DESCRICAO_MODALIDADE) VALUES (999, '01', 'Crédito em conta')",
         banco,
         "SELECT COUNT(*) FROM ZORVA_FIN__BANCO WHERE CODIGO_BANCO = 999",
         "SELECT COUNT(*) FROM ZORVA_FIN__MODALIDADE_PAGAMENTO_BANCO WHERE CODIGO_BANCO = 999",
         {"O banco 999 não pode ser excluído: há registros que se referem a ele. Nada foi "
          "excluído.\nFormas de pagamento do banco: 1",
          "El banco 999 no puede excluirse: hay registros que se refieren a él. Nada fue "
          "excluido.\nFormas de pago del banco: 1",
          "Bank 999 cannot be deleted: there are rows that refer to it. Nothing was deleted.\n"
          "The bank's payment forms: 1"}},
        {"INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
         " CODIGO_BANCO, VALOR_BRUTO) VALUES (99001, 1002, 999, 5)",
         banco,
         "SELECT COUNT(*) FROM ZORVA_FIN__BANCO WHERE CODIGO_BANCO = 999",
         "SELECT COUNT(*) FROM ZORVA_FIN__PAGAMENTO_TITULO WHERE CODIGO_BANCO = 999",
         {"\nPagamentos: 1", "\nPagos: 1", "\nPayments: 1"}},
        {"UPDATE ZORVA_FIN__TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_MODALIDADE = 999"
         " WHERE ID_TITULO_PAGAR_MODALIDADE = 99001",
         banco,
         "SELECT COUNT(*) FROM ZORVA_FIN__BANCO WHERE CODIGO_BANCO = 999",
         "SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"
         " WHERE CODIGO_BANCO_MODALIDADE = 999",
         {"\nModalidades de pagamento: 1", "\nModalidades de pago: 1", "\nPayment modalities: 1"}},
        {"UPDATE ZORVA_FIN__TITULO_PAGAR_MODALIDADE SET ID_TIPO_CODBAR = 99901"
         " WHERE ID_TITULO_PAGAR_MODALIDADE = 99001",
         tipo,
         "SELECT COUNT(*) FROM ZORVA_FIN__TIPO_CODBAR WHERE ID_TIPO_CODBAR = 99901",
         "SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE WHERE ID_TIPO_CODBAR = 99901",
         {"O tipo de código de barras 99901 não pode ser excluído: há registros que se referem a "
          "ele. Nada foi excluído.\nModalidades de pagamento: 1",
          "El tipo de código de barras 99901 no puede excluirse: hay registros que se refieren a "
          "él. Nada fue excluido.\nModalidades de pago: 1",
          "Bar-code type 99901 cannot be deleted: there are rows that refer to it. Nothing was "
          "deleted.\nPayment modalities: 1"}},
        // A rejected item does not hold the modality for the window's own check; the key does.
        {"INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO,"
         " SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, VALOR_BRUTO,"
         " ID_TITULO_PAGAR_MODALIDADE, RETORNO) VALUES (99001, 501, 'D', 1001, 801, 10, 99001,"
         " 'R')",
         modalidade,
         "SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"
         " WHERE ID_TITULO_PAGAR_MODALIDADE = 99001",
         "SELECT COUNT(*) FROM ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO"
         " WHERE ID_TITULO_PAGAR_MODALIDADE = 99001",
         {"A modalidade de pagamento 99001 não pode ser excluída: há registros que se referem a "
          "ela. Nada foi excluído.\nItens de lote de pagamento eletrônico: 1",
          "La modalidad de pago 99001 no puede excluirse: hay registros que se refieren a ella. "
          "Nada fue excluido.\nÍtems de lote de pago electrónico: 1",
          "Payment modality 99001 cannot be deleted: there are rows that refer to it. Nothing "
          "was deleted.\nItems of an electronic payment batch: 1"}},
        {"INSERT INTO ZORVA_FIN__HISTORICO_CANCELAMENTO_PAGFOR (ID_HISTORICO_CANCELAMENTO,"
         " SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE) VALUES (99001, 1001, 99001)",
         modalidade,
         "SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"
         " WHERE ID_TITULO_PAGAR_MODALIDADE = 99001",
         "SELECT COUNT(*) FROM ZORVA_FIN__HISTORICO_CANCELAMENTO_PAGFOR"
         " WHERE ID_TITULO_PAGAR_MODALIDADE = 99001",
         {"\nCancelamentos de pagamento eletrônico: 1", "\nCancelaciones de pago electrónico: 1",
          "\nElectronic payment cancellations: 1"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        one(c.insert);
        const std::string rows = one(c.children);
        ASSERT_EQ(rows, "1");
        const fs::path steps = scene("refere" + std::to_string(++n) + ".answers", c.steps);
        for (int language = 1; language <= 3; ++language) {
            const CommandRun run =
                runCommand(atDemoDate("--language " + std::to_string(language) + " --answers " +
                                      quoted(steps) + " titulo 1001"));
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find(c.says[language - 1]), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("ZORVA_"), std::string::npos) << run.output;
        }
        EXPECT_EQ(one(c.parent), "1");
        EXPECT_EQ(one(c.children), rows);
    }
    // The refused type keeps the layout rows its delete would have taken with it.
    EXPECT_EQ(one("SELECT COUNT(*) FROM ZORVA_FIN__CONFIG_BOLETO WHERE ID_TIPO_CODBAR = 99901"),
              "1");
    EXPECT_EQ(one("SELECT COUNT(*) FROM pragma_foreign_key_check"), "0");
}

// No one else saved: a clerk who types, registers an occurrence that moves the due date (the
// database stores it and the window reads the title again) and then saves, saves both.
TEST_F(ManyClerks, ASaveNoOtherClerkOvertookIsStored) {
    init();
    const fs::path steps = scene("ocorrencia.answers",
                                 "digita DBEdit12: 77\n"
                                 "escolhe PageControl1: Ocorrências\n"
                                 "clica b_add_ocorrencia\n"
                                 "digita DBEdit1: 3201\n"
                                 "digita AdrockMaskEdit1: 10012027\n"
                                 "digita DBMemo1: prorrogado\n"
                                 "clica B_Grava\n"
                                 "clica B_Grava\n"
                                 "fecha\n");
    const CommandRun run = runCommand(atDemoDate("titulo 1005 --answers " + quoted(steps)));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("outro usuário"), std::string::npos) << run.output;
    EXPECT_EQ(one("SELECT VALOR_JUROS || ' ' || DATA_VENCIMENTO FROM ZORVA_FIN__TITULO_PAGAR"
                  " WHERE SEQUENCIAL_TITULO_PAGAR = 1005"),
              "77 2027-01-10 00:00:00");
}

}  // namespace
