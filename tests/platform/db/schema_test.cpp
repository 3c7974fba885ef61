#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/schema.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

TEST(Schema, CreatesADatabaseFromTheBuiltInScripts) {
    auto path = std::filesystem::temp_directory_path() /
                ("zv_schema_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    createDatabase(path.string());
    EXPECT_THROW(createDatabase(path.string()), EDatabaseError);  // never over an existing file
    sqlite3* h = openServerConnection(path.string());
    loadSeed(h, "demo");
    {
        TDatabase d("Schema_Base");
        d.SetHandle(h);
        TQuery q("Schema_Base");
        q.SQL().Add("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
        q.Open();
        EXPECT_EQ(q.FieldByName("RAZAO_SOCIAL").AsString(), "Zorva Demonstração Ltda");
        d.SetHandle(nullptr);
    }
    closeServerConnection(h);
    std::filesystem::remove(path);
    // every script is there, in name order
    const auto& files = ddlFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                               [](const SqlFile& a, const SqlFile& b) { return a.name < b.name; }));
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
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ZORVA__A'"), "0");
    runScript(db.handle, "seq.sql", "CREATE SEQUENCE ZORVA_FIN.SQ_T START WITH 5 INCREMENT BY 5;");
    TQuery q;
    q.SQL().Add("SELECT ZORVA_FIN.SQ_T.NEXTVAL A FROM DUAL");
    q.Open();
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 5);
    q.Close();
    q.Open();
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 10);
}

}  // namespace
}  // namespace zv
