/*
 * Builds databases from the schema and seed scripts and checks what they then enforce: references
 * between rows, text widths, and scripts that succeed whole or leave nothing. The first test works
 * on a file and manages the raw connection itself; the others run on a MemoryDatabase. Where the
 * shipped tables are needed, loadSchema runs first, then the seeds, then the statements under
 * test. Statements sent through TQuery name tables as SCHEMA.TABLE, while db.scalar and db.run
 * address the stored SCHEMA__TABLE names directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/schema.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

TEST(Schema, CreatesADatabaseFromTheBuiltInScripts) {
    // The process id in the name keeps two test processes running at once from sharing one file.
    auto path = std::filesystem::temp_directory_path() /
                ("zv_schema_" + std::to_string(::getpid()) + ".db");
    // A file left behind under the same name would make the first createDatabase throw, as the
    // second one must.
    std::filesystem::remove(path);
    createDatabase(path.string());
    EXPECT_THROW(createDatabase(path.string()), EDatabaseError);  // never over an existing file
    sqlite3* h = openServerConnection(path.string());
    loadSeed(h, "demo");
    {
        // The query reaches the connection through the shared name "Schema_Base", so the handle
        // has to be set on d before q opens.
        TDatabase d("Schema_Base");
        d.SetHandle(h);
        TQuery q("Schema_Base");
        q.SQL().Add("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
        q.Open();
        EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), "Zorva Demonstração Ltda");
        // The handle is taken back before d goes out of scope, because the test opened h and
        // closes it below.
        d.SetHandle(nullptr);
    }
    closeServerConnection(h);
    std::filesystem::remove(path);
    // every script is there, in name order
    const auto& files = ddlFiles();
    // An empty list counts as sorted, so without this check the order test below would pass on
    // nothing.
    ASSERT_FALSE(files.empty());
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                               [](const SqlFile& a, const SqlFile& b) { return a.name < b.name; }));
}

// The demo data obeys every reference the schema declares, and a title that payments, or a
// batch that items, refer to is not deleted from under them.
TEST(Schema, TheDemoDataObeysTheReferencesAndARowReferredToStays) {
    test::MemoryDatabase db;
    loadSchema(db.handle);
    for (const SqlFile& seed : seedFiles()) {
        // The stem drops folder and extension: a seed named demo_payables.sql is loaded as
        // demo_payables, and seeds outside the demo family are skipped.
        const std::string name = std::filesystem::path(seed.name).stem().string();
        if (name == "demo" || name.starts_with("demo_")) loadSeed(db.handle, name);
    }
    // SQLite's foreign_key_check gives one row per broken reference and works even with
    // enforcement switched off. The next line therefore reads the switch itself, without which the
    // deletes below would not be refused.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM pragma_foreign_key_check"), "0");
    EXPECT_EQ(db.scalar("PRAGMA foreign_keys"), "1");
    // A delete that must throw, and a count of the dependent rows that must read the same before
    // and after it.
    struct Refused {
        const char* sql;
        const char* stays;
    };
    for (const Refused& r : {
             Refused{"DELETE FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1003",
                     "SELECT COUNT(*) FROM ZORVA_FIN__PAGAMENTO_TITULO WHERE "
                     "SEQUENCIAL_TITULO_PAGAR = 1003"},
             Refused{"DELETE FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = 501",
                     "SELECT COUNT(*) FROM ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO WHERE "
                     "SEQUENCIAL_PAGAMENTO = 501"},
         }) {
        // With no dependent rows in the seed the delete would break no reference, so the count has
        // to start above zero.
        const std::string before = db.scalar(r.stays);
        ASSERT_NE(before, "0") << r.stays;
        TQuery q;
        q.SQL().Add(r.sql);
        EXPECT_THROW(q.ExecSQL(), EDatabaseError) << r.sql;
        // An unchanged count also rules out a delete that cascaded to the dependents before
        // failing.
        EXPECT_EQ(db.scalar(r.stays), before) << r.sql;
    }
    // What is the title's own (its approvals, apportionment) goes with it.
    TQuery apaga;
    apaga.SQL().Add("DELETE FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1004");
    apaga.ExecSQL();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_APROVACAO WHERE "
                        "SEQUENCIAL_TITULO_PAGAR = 1004"),
              "0");
    // Run over the whole database again, this would also reveal orphans in tables the count above
    // does not look at.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM pragma_foreign_key_check"), "0");
    // Nor may a payment name a title that does not exist.
    EXPECT_THROW(db.run("INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, "
                        "SEQUENCIAL_TITULO_PAGAR) VALUES (990, 99999)"),
                 std::runtime_error);
}

// Whoever writes a row, a text longer than its declared column is refused with the server's
// words, naming the column and its width; a text as long as the column, accents and all, is kept.
TEST(Schema, ATextLongerThanItsColumnIsRefusedByTheDatabase) {
    test::MemoryDatabase db;
    loadSchema(db.handle);
    loadSeed(db.handle, "demo");
    loadSeed(db.handle, "demo_payables");
    // One value for one column of TITULO_PAGAR, tried first by UPDATE and then by INSERT.
    struct Case {
        const char* column;
        std::string value;
        const char* refusal;  // empty: stored whole
    };
    // The accepted values separate characters from bytes. 1998 letters plus two accented ones are
    // 2000 characters but 2002 bytes in UTF-8, and the accented title number is 19 characters in
    // 23 bytes, over its limit of 20 if bytes were counted.
    const Case cases[] = {
        {"NUMERO_TITULO", std::string(100, 'N'),
         "ORA-12899: valor muito grande para a coluna "
         "\"ZORVA_FIN\".\"TITULO_PAGAR\".\"NUMERO_TITULO\" "
         "(máximo: 20)"},
        {"OBSERVACAO", std::string(2500, 'o'),
         "ORA-12899: valor muito grande para a coluna "
         "\"ZORVA_FIN\".\"TITULO_PAGAR\".\"OBSERVACAO\" "
         "(máximo: 2000)"},
        {"OBSERVACAO", std::string(1998, 'o') + "çã", ""},
        {"NUMERO_TITULO", "Nº 1001/ação-ümlaut", ""},
    };
    for (const Case& c : cases) {
        // The INSERT fills both text columns, so this flag decides which one carries the tested
        // value; the other gets a short filler that cannot cause the refusal.
        const bool numero = std::string(c.column) == "NUMERO_TITULO";
        for (bool insert : {false, true}) {
            TQuery q;
            if (insert) {
                q.SQL().Add(
                    "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, "
                    "NUMERO_TITULO, OBSERVACAO) VALUES (1990, :N, :O)");
                q.ParamByName("N").SetAsString(numero ? c.value : "X");
                q.ParamByName("O").SetAsString(numero ? "" : c.value);
            } else {
                // A column name cannot be bound as a parameter, so it is joined into the text,
                // while the value still goes through :V.
                q.SQL().Add(std::string("UPDATE ZORVA_FIN.TITULO_PAGAR SET ") + c.column +
                            " = :V WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
                q.ParamByName("V").SetAsString(c.value);
            }
            const std::string chave = insert ? "1990" : "1001";
            if (*c.refusal) {
                try {
                    q.ExecSQL();
                    // ADD_FAILURE records the miss and carries on, so the remaining cases still
                    // run.
                    ADD_FAILURE() << c.column << " stored";
                } catch (const EDatabaseError& e) {
                    EXPECT_NE(e.Message().find(c.refusal), std::string::npos) << e.Message();
                }
            } else {
                q.ExecSQL();
                EXPECT_EQ(
                    db.scalar(
                        std::string("SELECT ") + c.column +
                        " FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = " + chave),
                    c.value);
            }
            // Frees key 1990 for the next INSERT. After an UPDATE or a refused INSERT there is no
            // such row and nothing is deleted.
            db.run("DELETE FROM ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1990");
        }
    }
}

TEST(Schema, AFailingScriptNamesItsLineAndLeavesNothing) {
    test::MemoryDatabase db;
    const char* script =
        "CREATE TABLE ZORVA.A (X NUMBER);\n"
        "INSERT INTO ZORVA.A VALUES (1);\n"
        "\n"
        "INSERT INTO ZORVA.NAO_HA VALUES (2);\n";
    try {
        runScript(db.handle, "teste.sql", script);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("teste.sql, line 4"), std::string::npos) << e.Message();
    }
    // The CREATE TABLE before the error is undone too, not just the inserted row.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ZORVA__A'"), "0");
    // The connection is still usable after the failed script. The first NEXTVAL gives the START
    // value 5 itself, and the increment applies from the second on, giving 10.
    runScript(db.handle, "seq.sql", "CREATE SEQUENCE ZORVA_FIN.SQ_T START WITH 5 INCREMENT BY 5;");
    TQuery q;
    q.SQL().Add("SELECT ZORVA_FIN.SQ_T.NEXTVAL A FROM DUAL");
    q.Open();
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 5);
    // Closing and opening again runs the statement anew, which is what draws the next number.
    q.Close();
    q.Open();
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 10);
}

}  // namespace
}  // namespace zv
