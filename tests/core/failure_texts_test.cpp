#include "core/failure_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/translation.h"

namespace zv {
namespace {

// Each failure the database or the file system reports, by the text it carries, and the start of
// what the user reads about it.
TEST(FailureMessage, TellsEachCauseWithItsRemedy) {
    struct Case {
        const char* technical;
        const char* starts;
    };
    const Case cases[] = {
        {"database is locked", "o banco de dados está bloqueado por outro programa: espere"},
        {"database is locked: ZORVA_FIN.SQ_TITULO_PAGAR.NEXTVAL waited 5 s",
         "o banco de dados está bloqueado"},
        {"file is not a database", "o arquivo não é um banco de dados do zorvafin"},
        {"db/seeds/demo.sql, line 12: disk I/O error (File too large)",
         "o arquivo chegou ao tamanho máximo que este programa pode gravar: aumente o limite "
         "(ulimit -f)"},
        {"database or disk is full", "o disco está cheio: libere espaço"},
        {"attempt to write a readonly database", "sem permissão de acesso"},
        {"disk I/O error (Input/output error)", "erro de leitura ou gravação no disco"},
        {"unable to open database file", "não foi possível abrir o arquivo"},
    };
    for (const Case& c : cases) {
        const auto words = failureMessage(c.technical);
        ASSERT_TRUE(words) << c.technical;
        EXPECT_TRUE(words->starts_with(c.starts)) << *words;
        // the technical text is kept, last, for support
        EXPECT_TRUE(words->ends_with("(" + std::string(c.technical) + ")")) << *words;
    }
    EXPECT_FALSE(failureMessage("ORA-00001: unique constraint violated"));
    EXPECT_FALSE(failureMessage("Sequence ZORVA_FIN.SQ_NADA não existe!"));
}

TEST(FailureMessage, AMessageThatSaysWhatToDoIsLeftAsItIs) {
    const std::string told =
        "o arquivo x.db não é um banco de dados do zorvafin: confira --db ou crie um com: "
        "zorvafin-host init (file is not a database)";
    EXPECT_EQ(failureMessage(told), told);
}

TEST(FailureMessage, EveryCauseHasItsTranslations) {
    TsiLangDispatcher dispatcher;
    dispatcher.AddTexts(failureTexts());
    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(dispatcher.TranslateText(*failureMessage("database is locked")),
              "the database is locked by another program: wait for it to finish (or close it) and "
              "run again (database is locked)");
    EXPECT_EQ(dispatcher.TranslateText(*failureMessage("disk I/O error (File too large)")),
              "the file reached the largest size this program may write: raise the limit (ulimit "
              "-f) or free quota and run again (disk I/O error (File too large))");
    dispatcher.SetActiveLanguage(2);
    EXPECT_TRUE(dispatcher.TranslateText(*failureMessage("database or disk is full"))
                    .starts_with("el disco está lleno"));
}

}  // namespace
}  // namespace zv
