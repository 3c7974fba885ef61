#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data_module.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
struct TempDir {
    fs::path path = zv::test::uniqueTempPath("zv_dm");
    // Owner-only, so the files a test opens up to others for a mode check stay its own.
    TempDir() {
        fs::create_directories(path);
        fs::permissions(path, fs::perms::owner_all);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Owner-only, as settings that hold passwords must be.
    std::string file(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        fs::permissions(path / name, fs::perms::owner_read | fs::perms::owner_write);
        return (path / name).string();
    }
};

// The settings file of the installation, for the life of a test.
struct Settings {
    explicit Settings(const std::string& file) { setenv("ZORVAFIN_CONFIG", file.c_str(), 1); }
    ~Settings() { unsetenv("ZORVAFIN_CONFIG"); }
};

std::string scalar(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
    std::string out = "NULL";
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
}

// A host connection with the schema and the session rows the host leaves.
sqlite3* hostConnection(const std::string& rows) {
    sqlite3* h = openServerConnection(":memory:", "HOST");
    loadSchema(h);
    sqlite3_exec(h, rows.c_str(), nullptr, nullptr, nullptr);
    return h;
}

TEST(DataModule, HandOverAdoptReadDeleteAndAdoptAgain) {
    TempDir dir;
    Settings settings(dir.file("zorvafin.ini", ""));
    sqlite3* h = hostConnection(
        "INSERT INTO ZORVA__ZORVA_SESSION (NAME, N_VALUE, C_VALUE) VALUES"
        " ('*BDE*USER NAME', 2, 'operador'), ('*BDE*LANGUAGE', 3, '2'), ('*BDE**BDE*DEFAULT "
        "COMPANY', 1, '4'),"
        " ('OUTRA', 0, 'fica'), ('x*BDE*', 5, 'fica também');");
    TDataModule_Library dm;
    // as DBSync does it
    dm.Database1->SetHandle(h);
    std::string text = LeParametrosSessao();
    EXPECT_EQ(text, "DEFAULT COMPANY=4\r\nUSER NAME=operador\r\nLANGUAGE=2\r\n");
    EXPECT_EQ(scalar(h, "SELECT group_concat(NAME, '|') FROM ZORVA__ZORVA_SESSION"),
              "OUTRA|x*BDE*");
    dm.Database1->SetHandle(nullptr);
    dm.Database1->Params().SetText(text);
    dm.Database1->SetHandle(h);
    EXPECT_EQ(languageParameter(dm.Database1->Params()), 2);
    EXPECT_EQ(dm.Database1->Params().Values("USER NAME"), "operador");
    // adopting runs none of the after-connect statements
    EXPECT_FALSE(serverSession(h).nlsSet);
    EXPECT_TRUE(serverSession(h).roles.empty());
    EXPECT_TRUE(VarIsNull(serverSession(h).empresa));
    // the rows are consumed: a second hand-over finds none
    EXPECT_EQ(LeParametrosSessao(), "");
    dm.Database1->SetHandle(nullptr);
    dm.Database1->Params().SetText("");
    EXPECT_EQ(languageParameter(dm.Database1->Params()), 1);
    closeServerConnection(h);
}

TEST(DataModule, SessionParametersAreReadAndDeletedTogether) {
    TempDir dir;
    Settings settings(dir.file("zorvafin.ini", ""));
    sqlite3* h = hostConnection(
        "INSERT INTO ZORVA__ZORVA_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*A', 1, 'x');");
    // a deletion the server refuses must leave the rows where they were
    sqlite3_exec(h,
                 "CREATE TRIGGER NO_DELETE BEFORE DELETE ON ZORVA__ZORVA_SESSION BEGIN SELECT "
                 "RAISE(ABORT, 'ORA-01031: insufficient privileges'); END;",
                 nullptr, nullptr, nullptr);
    TDataModule_Library dm;
    dm.Database1->SetHandle(h);
    EXPECT_THROW(LeParametrosSessao(), EDatabaseError);
    EXPECT_FALSE(dm.Database1->InTransaction());
    EXPECT_EQ(scalar(h, "SELECT COUNT(*) FROM ZORVA__ZORVA_SESSION"), "1");
    dm.Database1->SetHandle(nullptr);
    closeServerConnection(h);
}

TEST(DataModule, LanguageAndCompanyParameters) {
    struct Case {
        const char* lines;
        int language;
        std::int64_t company;
    } cases[] = {{"LANGUAGE=3\r\nDEFAULT COMPANY=7", 3, 7},
                 {"LANGUAGE=dois\r\nDEFAULT COMPANY=x", 1, 1},
                 {"", 1, 1},
                 // read as an integer: every digit, a zero fraction allowed, a fraction no code
                 {"DEFAULT COMPANY=9007199254740993", 1, 9007199254740993},
                 {"DEFAULT COMPANY=12.0", 1, 12},
                 {"DEFAULT COMPANY=12,0", 1, 12},
                 {"DEFAULT COMPANY=1,5", 1, 1}};
    for (const auto& c : cases) {
        TSQLStrings p;
        p.SetText(c.lines);
        EXPECT_EQ(languageParameter(p), c.language) << c.lines;
        EXPECT_EQ(defaultCompanyParameter(p), c.company) << c.lines;
    }
    // a code past 64 bits is refused, never wrapped into some other company
    TSQLStrings enorme;
    enorme.SetText("DEFAULT COMPANY=99999999999999999999");
    EXPECT_THROW(defaultCompanyParameter(enorme), EConvertError);
}

TEST(DataModule, OwnLoginRunsTheAfterConnectStatements) {
    TempDir dir;
    std::string dbPath = (dir.path / "base.db").string();
    createDatabase(dbPath);
    Settings settings(dir.file(
        "zorvafin.ini", "[database]\nserver_name=" + dbPath +
                            "\nuser_name=zorva\nrole_password=ROLE2026ABCDEFGHIJKLMNOPQRSTU\n"));
    registerServerRole("ZORVA_USER", "ROLE2026ABCDEFGHIJKLMNOPQRSTU");
    TDataModule_Library dm;
    EXPECT_EQ(dm.Database1->DatabaseName(), "Data_Base");
    dm.Database1->Params().SetValues("DEFAULT COMPANY", "3");
    EXPECT_FALSE(dm.Database1->Connected());
    TQuery q("Data_Base");
    q.SQL().Add("select ZORVA.PKG_ZORVA.Get_Empresa EMPRESA, user \"USER\" from dual");
    q.Open();  // the first query logs in
    EXPECT_FALSE(dm.Database1->handleAdopted());
    EXPECT_EQ(q.FieldByName("EMPRESA").AsInteger(), 3);
    EXPECT_EQ(q.FieldByName("USER").AsString(), "ZORVA");
    ServerSession& s = serverSession(dm.Database1->Handle());
    EXPECT_TRUE(s.nlsSet);
    EXPECT_EQ(s.roles, std::vector<std::string>{"ZORVA_USER"});
    q.Close();
    dm.SetEmpresa(9);
    EXPECT_EQ(s.empresa.AsInteger(), 9);
}

TEST(DataModule, WrongRolePasswordFailsButTheLoginStays) {
    TempDir dir;
    std::string dbPath = (dir.path / "base.db").string();
    createDatabase(dbPath);
    Settings settings(dir.file(
        "zorvafin.ini",
        "[database]\nserver_name=" + dbPath + "\nrole_password=ERRADA1ERRADA1ERRADA1ERRADA12\n"));
    registerServerRole("ZORVA_USER", "ROLE2026ABCDEFGHIJKLMNOPQRSTU");
    TDataModule_Library dm;
    dm.Database1->Params().SetValues("DEFAULT COMPANY", "");
    try {
        dm.Database1->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("ORA-01979"), std::string::npos);
        EXPECT_EQ(e.Message().find("ERRADA1ERRADA1"),
                  std::string::npos);  // the password is never shown
    }
    EXPECT_TRUE(dm.Database1->Connected());
    EXPECT_FALSE(serverSession(dm.Database1->Handle()).nlsSet);
}

// The role's password has one form, 29 upper-case letters and digits, for the main connection
// and the attachments' alike: a setting of another form stops the login before any statement.
TEST(DataModule, RolePasswordHasOneForm) {
    TempDir dir;
    std::string dbPath = (dir.path / "base.db").string();
    createDatabase(dbPath);
    for (const char* senha : {"X; DROP", "ROLE2026ABC", "role2026abcdefghijklmnopqrstu",
                              "ROLE2026ABCDEFGHIJKLMNOPQRSTUV", ""}) {
        Settings settings(dir.file("zorvafin.ini", "[database]\nserver_name=" + dbPath +
                                                       "\nrole_password=" + senha + "\n"));
        registerServerRole("ZORVA_USER", senha);
        TDataModule_Library dm;
        try {
            dm.Database1->Open();
            ADD_FAILURE() << senha;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message().find("ORA-"), std::string::npos) << senha << ": " << e.Message();
            if (*senha) {
                EXPECT_EQ(e.Message().find(senha), std::string::npos) << "shown";
            }
        }
        if (dm.Database1->Connected()) {
            EXPECT_TRUE(serverSession(dm.Database1->Handle()).roles.empty()) << senha;
        }
    }
}

// The file ZORVAFIN_CONFIG names must be there and readable; only the default beside the program
// may be missing.
TEST(DataModule, SettingsFile) {
    TempDir dir;
    EXPECT_EQ(settingValue("database", "user_name"), "");  // no ZORVAFIN_CONFIG, nothing beside
    EXPECT_NO_THROW(checkSettingsFile());
    {
        Settings settings(dir.file("zorvafin.ini", "[Database]\n User_Name = operador \n"));
        EXPECT_EQ(settingValue("database", "USER_NAME"), "operador");
        EXPECT_EQ(settingValue("database", "password"), "");
    }
    fs::create_symlink(dir.path / "b.ini", dir.path / "a.ini");
    fs::create_symlink(dir.path / "a.ini", dir.path / "b.ini");
    struct Case {
        fs::path file;
        const char* says;
    } cases[] = {
        {dir.path / "nada.ini",
         "(ZORVAFIN_CONFIG) não existe: confira o caminho ou crie o arquivo"},
        {dir.path / "nada" / "zorvafin.ini", "não existe"},
        {dir.path, "não é um arquivo comum"},
        {dir.path / "a.ini", "é um link simbólico"},
    };
    for (const Case& c : cases) {
        Settings settings(c.file.string());
        for (int call = 0; call < 2; ++call) {
            try {
                call == 0 ? checkSettingsFile() : (void)settingValue("database", "user_name");
                ADD_FAILURE() << c.file;
            } catch (const EFOpenError& e) {
                EXPECT_NE(e.Message().find(c.file.string()), std::string::npos) << e.Message();
                EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
            }
        }
    }
}

// A settings file another user owns (a print command of theirs would run as this user), or one
// that would block its reader, is refused, naming it and what mends it.
TEST(DataModule, SettingsOfAnotherUserOrAFifoAreNeverRead) {
    TempDir dir;
    const std::string fifo = (dir.path / "fila.ini").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::pair<std::string, std::string>> cases = {
        {fifo, "não é um arquivo comum (é um FIFO)"}};
    if (::geteuid() == 0) {  // giving a file away takes root
        const std::string other = dir.file("alheio.ini", "[impressao]\ncomando=/bin/sh -c x\n");
        ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
        cases.emplace_back(other, "pertence a outro usuário (uid 65534)");
    }
    for (const auto& [file, says] : cases) {
        Settings settings(file);
        try {
            settingValue("impressao", "comando");
            ADD_FAILURE() << file;
        } catch (const EFOpenError& e) {
            EXPECT_NE(e.Message().find("O arquivo de configurações \"" + file + "\" " + says),
                      std::string::npos)
                << e.Message();
        }
    }
}

// Settings others can change, or read while they hold a password, are refused with the chmod to
// run; a key file the same way, always as a secret; a certificate only when others can change it.
TEST(DataModule, SettingsAndKeyFilesOnlyForTheirOwner) {
    TempDir dir;
    const struct {
        const char* text;
        fs::perms mode;
        const char* says;     // empty: accepted
        const char* what{};   // the kind of file the settings name; none: the settings file
        bool secret = false;  // for a file the settings name
    } cases[] = {
        {"[impressao]\npasta=/x\n", fs::perms(0644), ""},
        {"[impressao]\npasta=/x\n", fs::perms(0666), "(modo 666): ajuste com chmod 644"},
        {"[impressao]\npasta=/x\n", fs::perms(0620), "(modo 620): ajuste com chmod 600"},
        {"[database]\nrole_password=R1\n", fs::perms(0600), ""},
        {"[database]\nrole_password=R1\n", fs::perms(0640),
         "guarda segredos e pode ser lido por outros usuários (modo 640): ajuste com chmod 600"},
        {"[pix_itau]\nclient_secret=S\n", fs::perms(0644), "ajuste com chmod 600"},
        {"[pix_itau]\nclient_secret=S\n", fs::perms(0666),
         "alterado por outros usuários (modo 666): ajuste com chmod 600"},
        {"[database]\nrole_password=\n", fs::perms(0644), ""},  // no value, no secret
        {"-----BEGIN PRIVATE KEY-----\n", fs::perms(0600), "", "arquivo de chave", true},
        {"-----BEGIN PRIVATE KEY-----\n", fs::perms(0644),
         "guarda segredos e pode ser lido por outros usuários (modo 644): ajuste com chmod 600",
         "arquivo de chave", true},
        // a CA or client certificate: others may read it, never change it
        {"-----BEGIN CERTIFICATE-----\n", fs::perms(0644), "", "arquivo de certificado"},
        {"-----BEGIN CERTIFICATE-----\n", fs::perms(0666),
         "pode ser alterado por outros usuários (modo 666): ajuste com chmod 644",
         "arquivo de certificado"},
        {"-----BEGIN CERTIFICATE-----\n", fs::perms(0664),
         "pode ser alterado por outros usuários (modo 664): ajuste com chmod 644",
         "arquivo de certificado"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.file(c.what ? "cliente.pem" : "zorvafin.ini", c.text);
        fs::permissions(file, c.mode);
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(static_cast<int>(c.mode)));
        if (c.what) {
            if (*c.says == 0) {
                EXPECT_NO_THROW(checkPrivateFile(file, c.secret, c.what));
                continue;
            }
            try {
                checkPrivateFile(file, c.secret, c.what);
                ADD_FAILURE() << "accepted";
            } catch (const EFOpenError& e) {
                EXPECT_NE(e.Message().find(std::string("O ") + c.what + " \"" + file + "\""),
                          std::string::npos)
                    << e.Message();
                EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
            }
            continue;
        }
        Settings settings(file);
        if (*c.says == 0) {
            EXPECT_NO_THROW(checkSettingsFile());
            continue;
        }
        try {
            settingValue("impressao", "pasta");
            ADD_FAILURE() << "accepted";
        } catch (const EFOpenError& e) {
            EXPECT_NE(e.Message().find("arquivo de configurações \"" + file + "\""),
                      std::string::npos)
                << e.Message();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
    }
    EXPECT_NO_THROW(checkPrivateFile((dir.path / "nada.key").string(), true, "arquivo de chave"));
}

TEST(DataModule, GridTranslationsWhenTheFileIsThere) {
    TempDir dir;
    TDataModule_Library dm;
    dm.loadGridTranslations(dir.path.string());
    EXPECT_FALSE(dm.cxLocalizer.Active);
    dir.file("traducaodevexpress.ini", "[Português]\nsGrid=Grade\n[English]\nsGrid=Grid\n");
    dm.loadGridTranslations(dir.path.string());
    EXPECT_TRUE(dm.cxLocalizer.Active);
    EXPECT_EQ(dm.cxLocalizer.LanguageIndex(), 1);
    EXPECT_EQ(dm.cxLocalizer.Text("sGrid"), "Grid");
    dir.file("traducaodevexpress.ini", "[Português]\nsGrid=Grade\n");
    TDataModule_Library one;
    one.loadGridTranslations(dir.path.string());
    EXPECT_EQ(one.cxLocalizer.LanguageIndex(), 0);  // clamped to the languages present
    EXPECT_EQ(dm.siLangDispatcher_Main->ActiveLanguage(), 1);
}

}  // namespace
}  // namespace zv
