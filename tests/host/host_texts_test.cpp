// What the host tells of a failure and how its output reaches the user in the session's language.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "host/host_texts.h"
#include "host/job.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"

namespace zv::host {
namespace {

// A real failure of a database that has no room left: SQLite's page limit stands for the disk.
EDatabaseError fullDatabase() {
    sqlite3* h = openServerConnection(":memory:");
    // The table is created within the limit, so it is the insert that runs out of room: at
    // SQLite's default page size of 4096 bytes, three pages hold 12288 bytes, fewer than the 20000
    // characters bound below.
    sqlite3_exec(h, "CREATE TABLE T (X TEXT); PRAGMA max_page_count = 3;", nullptr, nullptr,
                 nullptr);
    // The query names the same database, "Full_Test", and so runs on the connection lent to it by
    // SetHandle.
    TDatabase db("Full_Test");
    db.SetHandle(h);
    TQuery q("Full_Test");
    q.SQL().Add("INSERT INTO T (X) VALUES (:x)");
    q.ParamByName("x").SetAsString(std::string(20000, 'x'));
    // Stands in the result if the insert succeeds; the caller's check for "database or disk is
    // full" then stops the test.
    EDatabaseError failure("no failure");
    try {
        q.ExecSQL();
    } catch (const EDatabaseError& e) {
        // Copied out of the handler, so the cleanup below runs before the failure is returned.
        failure = e;
    }
    // Detached before the connection is closed, because db lives on until the function returns and
    // must not keep a closed handle.
    db.SetHandle(nullptr);
    closeServerConnection(h);
    return failure;
}

TEST(HostTexts, FailuresOfTheSystemSayTheCauseAndWhatToDoBeforeTheTechnicalText) {
    // The language is shared by the whole process, so each test sets the one it needs and puts 1
    // back at its end.
    setHostLanguage(1);
    const EDatabaseError full = fullDatabase();
    ASSERT_NE(full.Message().find("database or disk is full"), std::string::npos) << full.Message();
    const std::filesystem::filesystem_error denied(
        "cannot create directory", std::filesystem::path("/x/y"),
        std::make_error_code(std::errc::permission_denied));
    // The first six cases expect the cause, the advice and then the technical text in parentheses.
    // The others differ: advice already present is left alone, a UNIQUE failure gives only its
    // column ("T.X" becomes "mesmo X") and drops the technical text, and an unrecognised database
    // error gets general advice with its text at the end.
    struct Case {
        std::string technical;
        std::string told;
    } cases[] = {
        {full.Message(),
         "o disco está cheio: libere espaço no disco (ou peça mais cota) e rode de novo (" +
             full.Message() + ")"},
        {denied.what(),
         "sem permissão de acesso ao arquivo ou à pasta: peça a permissão (ou use outro caminho) e "
         "rode de novo (" +
             std::string(denied.what()) + ")"},
        {"attempt to write a readonly database",
         "sem permissão de acesso ao arquivo ou à pasta: peça a permissão (ou use outro caminho) e "
         "rode de novo (attempt to write a readonly database)"},
        {"Cannot open file \"/r/x.ret\"",
         "não foi possível abrir o arquivo: confira se o caminho existe e está escrito certo e "
         "rode de novo (Cannot open file \"/r/x.ret\")"},
        {"unable to open database file",
         "não foi possível abrir o arquivo: confira se o caminho existe e está escrito certo e "
         "rode de novo (unable to open database file)"},
        {"database is locked",
         "o banco de dados está bloqueado por outro programa: espere ele terminar (ou feche-o) e "
         "rode de novo (database is locked)"},
        // a message that says what to do already is left as it is
        {"Disco cheio ao gravar o arquivo de remessa /r/PG: libere espaço e gere a remessa de "
         "novo (No space left on device)",
         "Disco cheio ao gravar o arquivo de remessa /r/PG: libere espaço e gere a remessa de "
         "novo (No space left on device)"},
        {"UNIQUE constraint failed: T.X",
         "já existe um registro com o mesmo X: nada foi gravado; mude o valor e grave de novo"},
        {"near \"FORM\": syntax error",
         "erro no banco de dados: confira os dados e rode de novo, ou chame o suporte com esta "
         "mensagem: near \"FORM\": syntax error"},
    };
    // Every text goes in as an EDatabaseError, even the filesystem one, so here the cause has to
    // be recognised from the words.
    for (const Case& c : cases) EXPECT_EQ(userMessage(EDatabaseError(c.technical)), c.told);
    // The filesystem exception passed directly must give the same sentence as its text did; the
    // index relies on its place in the table.
    EXPECT_EQ(userMessage(denied), cases[1].told);
    // the system's own words, with nothing technical, are the user's already
    EXPECT_EQ(userMessage(Exception("Tipo de dado inválido!")), "Tipo de dado inválido!");

    setHostLanguage(3);
    // The command's name and the technical text in parentheses stay as they are; only the words
    // around them change to English.
    EXPECT_EQ(translatedLine("zorvafin-host remessa: erro: " + userMessage(full)),
              "zorvafin-host remessa: error: the disk is full: free space on the disk (or ask for "
              "a larger quota) and run again (" +
                  full.Message() + ")");
    setHostLanguage(1);
}

TEST(HostTexts, OutputIsTranslatedLineByLineKeepingMarginsAndPendingText) {
    std::ostringstream target;
    setHostLanguage(2);
    {
        // The inner block destroys the output before target is read, so text with no line end must
        // have arrived by then, through the flush or at the latest on destruction.
        TranslatedOutput out(target);
        // Covers the ways a piece of text can end: a newline, a carriage return with spaces before
        // it, and a flushed prompt with neither. The unknown line must pass unchanged, and the
        // path after a known label too.
        target << "  resumo:\n"
               << "    arquivo de remessa: /r/PG1612001.REM  \r"
               << "outra linha qualquer\n"
               << "  resposta [ok, cancel]: " << std::flush;
    }
    setHostLanguage(1);
    EXPECT_EQ(target.str(),
              "  resumen:\n    archivo de remesa: /r/PG1612001.REM  \routra linha qualquer\n"
              "  respuesta [ok, cancel]: ");
}

// What the host prints of answers, windows, batches, usage and refusals, line by line, in English.
TEST(HostTexts, EveryKindOfLineTheHostPrintsIsInTheSessionsLanguage) {
    // Portuguese first, English second. Component names, captions, file positions and keys are
    // carried over as they stand, and a value may move within the sentence: "(digitados 100)"
    // becomes "(100 typed)".
    const std::pair<const char*, const char*> lines[] = {
        {"  -> cancel (padrão, fim das respostas)", "  -> cancel (default, end of the answers)"},
        {"  -> ok (padrão)", "  -> ok (default)"},
        {"zorvafin-host titulo: erro: a.answers:2: a grade DBGrid1 não tem a linha 4 (tem 3)",
         "zorvafin-host titulo: error: a.answers:2: grid DBGrid1 has no row 4 (it has 3)"},
        {"zorvafin-host titulo: erro: a.answers:3: tecla desconhecida \"F99\"",
         "zorvafin-host titulo: error: a.answers:3: unknown key \"F99\""},
        {"zorvafin-host titulo: erro: a.answers:4: DBEdit1 aceita no máximo 20 caracteres "
         "(digitados 100)",
         "zorvafin-host titulo: error: a.answers:4: DBEdit1 takes at most 20 characters (100 "
         "typed)"},
        {"    grade DBGrid1: 3 linhas", "    grid DBGrid1: 3 rows"},
        {"    grade DBGrid1: fechada", "    grid DBGrid1: closed"},
        {"      botão B_Grava \"Grava\" (desabilitado)",
         "      button B_Grava \"Grava\" (disabled)"},
        {"    foco: nenhum", "    focus: none"},
        {"boletos impressos: 3", "boletos printed: 3"},
        {"  titulo [<chave>]", "  titulo [<key>]"},
        {"uso: zorvafin-host duplicata graulmon|fernolda <chave>...",
         "usage: zorvafin-host duplicata graulmon|fernolda <key>..."},
        {"zorvafin-host remessa: leiaute desconhecido: xyz; os leiautes conhecidos são:",
         "zorvafin-host remessa: unknown layout: xyz; the known layouts are:"},
        {"mensagem (erro): ORA-12899: valor muito grande para a coluna "
         "\"ZORVA_FIN\".\"TITULO_PAGAR\".\"OBSERVACAO\" (máximo: 2000)",
         "message (error): ORA-12899: value too large for column "
         "\"ZORVA_FIN\".\"TITULO_PAGAR\".\"OBSERVACAO\" (maximum: 2000)"},
        {"Pagamentos: 2", "Payments: 2"},
        {"Modalidades de pagamento: 1", "Payment modalities: 1"},
    };
    setHostLanguage(3);
    for (const auto& [portuguese, english] : lines) EXPECT_EQ(translatedLine(portuguese), english);
    setHostLanguage(1);
    // In language 1 the same lines must come back untouched, Portuguese being the language they
    // are written in.
    for (const auto& [portuguese, english] : lines)
        EXPECT_EQ(translatedLine(portuguese), portuguese);
}

TEST(HostTexts, OnlyTheThreeLanguagesOfTheInterface) {
    for (int n : {1, 2, 3}) EXPECT_NO_THROW(setHostLanguage(n));
    // 0 and 4 lie just outside the accepted range of 1 to 3.
    for (int n : {0, 4, 9}) EXPECT_THROW(setHostLanguage(n), UsageError);
    // Still 3, the last number accepted above: a refused one must leave the language as it was.
    EXPECT_EQ(hostLanguage(), 3);
    setHostLanguage(1);
}

}  // namespace
}  // namespace zv::host
