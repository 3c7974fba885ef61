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
        {"open: Permission denied", "sem permissão de acesso"},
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

// What the engine says of a missing table or column, a broken reference or key, another user's
// save and a file the user may not open is told in the session's language with its remedy,
// naming the table or file as the user knows it and showing neither the engine's words nor its
// internal table names.
TEST(FailureMessage, SchemaAndConstraintFailuresInEachLanguage) {
    struct Case {
        const char* technical;
        const char* portuguese;
        const char* spanish;
        const char* english;
    };
    const Case cases[] = {
        {"no such table: ZORVA_FIN__CUSTO_TITULO_PAGAR",
         "falta a tabela zorva_fin.custo_titulo_pagar no banco de dados: crie o banco de novo com: "
         "zorvafin-host init",
         "falta la tabla zorva_fin.custo_titulo_pagar en la base de datos: cree la base de nuevo "
         "con: zorvafin-host init",
         "the table zorva_fin.custo_titulo_pagar is missing from the database: create the "
         "database again with: zorvafin-host init"},
        // the platform's own words for it are the same
        {"falta a tabela zorva_fin.banco no banco de dados: crie o banco de novo com: "
         "zorvafin-host init",
         "falta a tabela zorva_fin.banco no banco de dados: crie o banco de novo com: "
         "zorvafin-host init",
         "falta la tabla zorva_fin.banco en la base de datos: cree la base de nuevo con: "
         "zorvafin-host init",
         "the table zorva_fin.banco is missing from the database: create the database again "
         "with: zorvafin-host init"},
        {"titulo: no such column: T.VALOR_IOF",
         "falta a coluna VALOR_IOF no banco de dados: crie o banco de novo com: zorvafin-host init",
         "falta la columna VALOR_IOF en la base de datos: cree la base de nuevo con: "
         "zorvafin-host init",
         "the column VALOR_IOF is missing from the database: create the database again with: "
         "zorvafin-host init"},
        {"FOREIGN KEY constraint failed",
         "há registros que se referem a este, ou ele se refere a um registro que não existe: nada "
         "foi gravado; confira os dados e grave de novo",
         "hay registros que se refieren a este, o él se refiere a un registro que no existe: no "
         "se grabó nada; revise los datos y grabe de nuevo",
         "other records refer to this one, or it refers to a record that does not exist: nothing "
         "was saved; check the data and save again"},
        {"UNIQUE constraint failed: ZORVA_FIN__BANCO.CODIGO_BANCO",
         "já existe um registro com o mesmo CODIGO_BANCO: nada foi gravado; mude o valor e grave "
         "de novo",
         "ya existe un registro con el mismo CODIGO_BANCO: no se grabó nada; cambie el valor y "
         "grabe de nuevo",
         "a record with the same CODIGO_BANCO already exists: nothing was saved; change the value "
         "and save again"},
        {"NOT NULL constraint failed: ZORVA_FIN__TITULO_PAGAR.NUMERO_TITULO",
         "falta o valor obrigatório NUMERO_TITULO: nada foi gravado; preencha-o e grave de novo",
         "falta el valor obligatorio NUMERO_TITULO: no se grabó nada; complételo y grabe de nuevo",
         "the required value NUMERO_TITULO is missing: nothing was saved; fill it in and save "
         "again"},
        {"CHECK constraint failed: VALOR > 0",
         "um valor não obedece às regras do banco de dados: nada foi gravado; confira os dados e "
         "grave de novo",
         "un valor no cumple las reglas de la base de datos: no se grabó nada; revise los datos y "
         "grabe de nuevo",
         "a value breaks the database's rules: nothing was saved; check the data and save again"},
        // a database file the user may not open, from the platform or the file system
        {"Não foi possível abrir o banco de dados \"dados/zorvafin.db\": unable to open database "
         "file (Permission denied)",
         "o usuário não tem permissão para o arquivo dados/zorvafin.db: peça ao dono do arquivo "
         "(ou ao administrador) a permissão de leitura e gravação, ou use outro caminho, e rode "
         "de novo",
         "el usuario no tiene permiso para el archivo dados/zorvafin.db: pida al dueño del "
         "archivo (o al administrador) el permiso de lectura y escritura, o use otra ruta, y "
         "ejecute de nuevo",
         "the user has no permission to the file dados/zorvafin.db: ask the file's owner (or the "
         "administrator) for permission to read and write it, or use another path, and run "
         "again"},
        {"filesystem error: status: Permission denied [pasta/zorvafin.db]",
         "o usuário não tem permissão para o arquivo pasta/zorvafin.db: peça ao dono do arquivo "
         "(ou ao administrador) a permissão de leitura e gravação, ou use outro caminho, e rode "
         "de novo",
         "el usuario no tiene permiso para el archivo pasta/zorvafin.db: pida al dueño del "
         "archivo (o al administrador) el permiso de lectura y escritura, o use otra ruta, y "
         "ejecute de nuevo",
         "the user has no permission to the file pasta/zorvafin.db: ask the file's owner (or the "
         "administrator) for permission to read and write it, or use another path, and run "
         "again"},
    };
    TsiLangDispatcher dispatcher;
    dispatcher.AddTexts(failureTexts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technical);
        const auto words = failureMessage(c.technical);
        ASSERT_TRUE(words);
        EXPECT_EQ(*words, c.portuguese);
        dispatcher.SetActiveLanguage(2);
        EXPECT_EQ(dispatcher.TranslateText(*words), c.spanish);
        dispatcher.SetActiveLanguage(3);
        EXPECT_EQ(dispatcher.TranslateText(*words), c.english);
        dispatcher.SetActiveLanguage(1);
    }
}

}  // namespace
}  // namespace zv
