/*
 * Runs the database routines against an in-memory database that carries the schema and the few
 * rows each test inserts. The routines take no connection, so a Base must be alive while they
 * query. Rows are inserted under the stored table names, such as ZORVA_VEN__ENTIDADE, while the
 * routines and queries use the dotted form ZORVA_VEN.ENTIDADE. Some tests also set state outside
 * the tables, such as the current company, the server clock or an environment variable.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "core/u_zorva_db.h"
#include "platform/db/schema.h"
#include "platform/rtl/strutils.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

// The schema from db/ plus the rows a test needs.
struct Base : test::MemoryDatabase {
    // The rows go in after the schema because they need its tables; an empty text runs nothing.
    explicit Base(const std::string& rows = {}) {
        loadSchema(handle);
        if (!rows.empty()) run(rows);
    }
};

TEST(ValorConfiguracao, ReadsTheFirstRowOrNull) {
    Base empty;
    // A table with no row gives Null instead of raising.
    EXPECT_TRUE(VarIsNull(ValorConfiguracao("validar_cnpj_cpf")));
    empty.run("INSERT INTO ZORVA__CONFIG_ZORVA (VALIDAR_CNPJ_CPF, MOEDA_NACIONAL) VALUES (1, 790)");
    EXPECT_EQ(ValorConfiguracao("validar_cnpj_cpf").AsInteger(), 1);
    EXPECT_EQ(ValorConfiguracao("MOEDA_NACIONAL").AsInteger(), 790);
    // A column name cannot be bound as a value, so text that is more than a name must raise.
    EXPECT_THROW(ValorConfiguracao("1 FROM ZORVA.USUARIO_DIREITO --"), EDatabaseError);
}

TEST(BuscaCampo, FirstRowFirstColumnWithBoundValues) {
    Base db("INSERT INTO ZORVA_VEN__ENTIDADE VALUES (1, 'Ana', 1), (2, 'Ana', 0), (3, NULL, 1);");
    EXPECT_EQ(VarToStr(BuscaCampo("ZORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", Variant(1))), "Ana");
    EXPECT_TRUE(VarIsNull(BuscaCampo("ZORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", Variant(9))));
    // Two rows are named Ana; the extra condition, with its own bound value, leaves only row 2,
    // whose ATIVA is 0.
    EXPECT_EQ(BuscaCampo("ZORVA_VEN.ENTIDADE E", "E.ID_ENTIDADE", "E.NOME", Variant("Ana"),
                         "E.ATIVA = :ativa", {{"ativa", Variant(0)}})
                  .AsInteger(),
              2);
    // text from the caller never becomes SQL through these names
    EXPECT_THROW(BuscaCampo("ZORVA_VEN.ENTIDADE; DELETE ZORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE",
                            Variant(1)),
                 EDatabaseError);
    // The key column and the result column are held to the same rule as the table: a condition or
    // a literal in their place raises.
    EXPECT_THROW(BuscaCampo("ZORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE = 1 OR 1", Variant(1)),
                 EDatabaseError);
    EXPECT_THROW(BuscaCampo("ZORVA_VEN.ENTIDADE", "'x'", "ID_ENTIDADE", Variant(1)),
                 EDatabaseError);
}

TEST(BuscaRegistro, OneEntryPerColumnAsText) {
    Base db(
        "INSERT INTO ZORVA_FIN__LIBERACAO_VENCIMENTO VALUES (1, 12, 'NF-1', 'ANA', '2026-05-04 "
        "00:00:00');"
        "INSERT INTO ZORVA_VEN__ENTIDADE VALUES (7, NULL, 1);");
    // A key given as the double 7.0 still finds the integer key 7. The entries follow the order of
    // the column list.
    auto r = BuscaRegistro("ZORVA_VEN.ENTIDADE", "ID_ENTIDADE, NOME, ATIVA", "ID_ENTIDADE",
                           Variant(7.0));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Count(), 3);
    EXPECT_EQ(r->Items(0).Name(), "ID_ENTIDADE");
    EXPECT_EQ(r->Items(0).AsString(), "7");
    EXPECT_EQ(r->Items(0).ParamType(), ptInputOutput);
    // The NULL name reads as empty text.
    EXPECT_EQ(r->Items(1).AsString(), "");
    // No matching row gives an empty result, not a record without entries, so callers must test it
    // before use.
    EXPECT_FALSE(BuscaRegistro("ZORVA_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", Variant(8)));
    auto d = BuscaRegistro("ZORVA_FIN.LIBERACAO_VENCIMENTO", "DATA_VENCIMENTO", "CODIGO_FORNECEDOR",
                           Variant(12));
    ASSERT_TRUE(d);
    // The date is stored as text but comes back typed as a date; 2026-05-04 reads day first, as
    // 04/05/2026.
    EXPECT_EQ(d->Items(0).DataType(), ftDateTime);
    EXPECT_EQ(d->Items(0).AsString(), "04/05/2026");
}

TEST(SessionRoutines, CompanyUserAndServerTime) {
    Base db(
        "INSERT INTO ZORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Açúcar Três "
        "Ltda');");
    TQuery set;
    set.SQL().Add("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;");
    set.ParamByName("empresa").SetAsFloat(3);
    set.ExecSQL();
    // The company went in as the float 3 and must come back as an integer.
    EXPECT_EQ(EmpresaAtual().type(), varInteger);
    EXPECT_EQ(EmpresaAtual().AsInteger(), 3);
    EXPECT_EQ(UsuarioAtual(), "TESTE");
    EXPECT_EQ(CodigoUsuarioAtual(), 1);
    // A fixed clock makes the expected time exact; the empty function below removes it so it does
    // not outlast this check.
    setServerClock([] { return EncodeDateTime(2026, 7, 1, 23, 59, 58); });
    EXPECT_EQ(DataServidor(), EncodeDateTime(2026, 7, 1, 23, 59, 58));
    setServerClock({});
    // Accented letters are upper-cased too, and an unknown company gives empty text.
    EXPECT_EQ(RazaoSocialEmpresa(3), "AÇÚCAR TRÊS LTDA");
    EXPECT_EQ(RazaoSocialEmpresa(4), "");
    // No entity row was inserted, so an entity that does not exist counts as not active.
    EXPECT_EQ(EntidadeAtiva(1), 0);
}

TEST(SessionRoutines, AllCompaniesNeedNoDatabase) {
    // no connection exists under "Data_Base" here: a query would raise
    EXPECT_EQ(RazaoSocialEmpresa(0), "<Todas>");
    EXPECT_EQ(RazaoSocialEmpresa(-1), "<Todas>");
}

TEST(ProximoSequencial, NextValueOrItsOwnMessage) {
    Base db;
    runScript(db.handle, "seq.sql",
              "CREATE SEQUENCE ZORVA_FIN.SQ_TESTE_PROXIMO START WITH 100;");
    // Blanks and tabs around the name are dropped. The first call gives the START WITH value, 100,
    // and the next one 101.
    EXPECT_EQ(ProximoSequencial(" ZORVA_FIN.SQ_TESTE_PROXIMO\t"), 100);
    EXPECT_EQ(ProximoSequencial("ZORVA_FIN.SQ_TESTE_PROXIMO"), 101);
    try {
        ProximoSequencial(" ZORVA_FIN.SQ_NADA ");
        FAIL();
    } catch (const ESequenceError& e) {
        // The message shows the trimmed name, while the database's own error code stays in the
        // technical text.
        EXPECT_EQ(e.Message(), "Sequence ZORVA_FIN.SQ_NADA não existe!");
        EXPECT_NE(e.TechnicalText().find("ORA-02289"), std::string::npos);
    }
    // A name that carries further SQL ends in the same exception type as a missing sequence.
    EXPECT_THROW(ProximoSequencial("DUAL; DELETE ZORVA.CLAUSULA_IN"), ESequenceError);
}

TEST(LogotipoEmpresa, PictureOfTheCurrentCompanyOrNothing) {
    Base db(
        "INSERT INTO ZORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (1, 'A', "
        "x'89504E470D0A1A0A00');"
        "INSERT INTO ZORVA_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (2, 'B', "
        "x'00010203');");
    EXPECT_FALSE(LogotipoEmpresa());  // no current company
    // The company is set straight on the session here, without the package call.
    serverSession(db.handle).empresa = Variant(1);
    auto logo = LogotipoEmpresa();
    ASSERT_TRUE(logo);
    // All nine bytes of the stored picture come back.
    EXPECT_EQ(logo->size(), 9u);
    serverSession(db.handle).empresa = Variant(2);
    EXPECT_FALSE(LogotipoEmpresa());  // not a picture
}

TEST(VerificaLiberacaoVencimento, AsksTheDatabaseFunction) {
    Base db(
        "INSERT INTO ZORVA_FIN__LIBERACAO_VENCIMENTO VALUES (1, 12, 'NF-1', 'ANA', '2026-05-04 "
        "00:00:00');");
    // The user "ana" matches the row stored as ANA; the date must match too, so one day later
    // gives 0.
    EXPECT_EQ(VerificaLiberacaoVencimento(1, 12, "NF-1", "ana", EncodeDate(2026, 5, 4)), 1);
    EXPECT_EQ(VerificaLiberacaoVencimento(1, 12, "NF-1", "ana", EncodeDate(2026, 5, 5)), 0);
}

TEST(AbreConsulta, HandsAnOpenQueryToTheCaller) {
    Base db("INSERT INTO ZORVA_VEN__ENTIDADE VALUES (1, 'Ana', 1);");
    TQuery* q = nullptr;
    TQuery* r = AbreConsulta(q, "select nome from zorva_ven.entidade where id_entidade = :id",
                             {{"id", Variant(1)}});
    // AbreConsulta fills q and the caller must free it. Declared after db, this owner frees the
    // query before the database goes.
    std::unique_ptr<TQuery> owned(q);
    EXPECT_EQ(r, q);
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "Ana");
}

TEST(NomeComputadorCliente, UsableClientNameOrTheLocalOne) {
    char host[17] = {};
    // One byte less than the zeroed buffer is offered, so the name stays terminated even when it
    // is cut.
    gethostname(host, sizeof host - 1);
    std::string local = AnsiUpperCase(host);
    struct Case {
        const char* env;
        std::string expected;
    } cases[] = {
        {"CONSOLE", "CONSOLE"},
        {"Console", local},
        {"abc", local},
        {" pc-01 ", " PC-01 "},
        {"MS Sans Serif", local},
        {"pc?01", local},
        {"pc\xC3\xBF"
         "01",
         local},
        {"", local},
    };
    // CONSOLE is taken in capitals only. An accepted name is upper-cased but keeps its blanks, as
    // " PC-01 " shows; the refused ones give the local name.
    for (const auto& c : cases) {
        setenv("ClientName", c.env, 1);
        EXPECT_EQ(NomeComputadorCliente(), c.expected) << c.env;
    }
    // Removing the variable checks the unset case and keeps the last value from reaching other
    // tests.
    unsetenv("ClientName");
    EXPECT_EQ(NomeComputadorCliente(), local);
}

TEST(ClausulaIn, StoresTypedValuesUnderTheKey) {
    Base db;
    // Each value goes to the column of its type: 42 and 2.5 to NUMERO, the date to DATA and the
    // text to CARACTER.
    InsereClausulaIn(5, Variant(42));
    InsereClausulaIn(5, Variant(2.5));
    InsereClausulaIn(5, Variant(EncodeDate(2026, 1, 31)));
    InsereClausulaIn(5, Variant("abc"));
    // The raw amount counts ten-thousandths, so 12345 is stored as 1.2345.
    InsereClausulaIn(6, Variant(Currency::fromRaw(12345)));
    // typeof shows that 42 is kept as an integer and not turned into a real or a text.
    EXPECT_EQ(db.scalar("SELECT group_concat(typeof(NUMERO) || ':' || NUMERO) FROM "
                        "ZORVA__CLAUSULA_IN WHERE NUMERO IS NOT NULL AND CHAVE = 5"),
              "integer:42,real:2.5");
    EXPECT_EQ(db.scalar("SELECT DATA FROM ZORVA__CLAUSULA_IN WHERE DATA IS NOT NULL"),
              "2026-01-31 00:00:00");
    EXPECT_EQ(db.scalar("SELECT CARACTER FROM ZORVA__CLAUSULA_IN WHERE CARACTER IS NOT NULL"),
              "abc");
    EXPECT_EQ(db.scalar("SELECT NUMERO FROM ZORVA__CLAUSULA_IN WHERE CHAVE = 6"), "1.2345");
    // the values reach a query through the sub-select of their key
    TQuery q;
    q.SQL().Add(
        "SELECT COUNT(*) N FROM ZORVA.CLAUSULA_IN WHERE 42 in ( SELECT NUMERO FROM "
        "ZORVA.CLAUSULA_IN WHERE CHAVE = 5)");
    q.Open();
    // 42 is in the sub-select, so the condition holds for every row: four under key 5 and one
    // under key 6.
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 5);
    // A long long is refused although the plain int 42 was taken; Null, Unassigned and a boolean
    // end in the same message.
    for (const Variant& bad :
         {Null(), Variant(true), Variant(static_cast<long long>(1)), Unassigned()}) {
        try {
            InsereClausulaIn(5, bad);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Tipo de dado inválido!");
        }
    }
    LimpaClausulaIn(5);
    // Only the rows of key 5 are removed.
    EXPECT_EQ(db.scalar("SELECT group_concat(CHAVE) FROM ZORVA__CLAUSULA_IN"), "6");
}

TEST(AlternaTrechosSQL, SwitchingABlockOffHidesItsParameters) {
    Base db("INSERT INTO ZORVA_VEN__ENTIDADE VALUES (1, 'Ana', 1), (2, 'Bia', 0);");
    TQuery q;
    const std::string original =
        "SELECT NOME FROM ZORVA_VEN.ENTIDADE WHERE 1 = 1\n"
        "/*CRITERIO-01(I)*/ AND ATIVA = :ATIVA /*CRITERIO-01(F)*/\n"
        "/*CRITERIO-10(I)*/ AND NOME = :NOME /*CRITERIO-10(F)*/\n"
        "ORDER BY NOME";
    // Setting the text creates the parameters, so NOME can be given a value before the switch.
    q.SQL().SetText(original);
    q.ParamByName("NOME").SetAsString("Bia");
    AlternaTrechosSQL(q, {"CRITERIO-01"}, false);
    // ATIVA now lies in a comment with its colon doubled, so it is no longer a parameter that
    // would need a value.
    ASSERT_EQ(q.ParamCount(), 1);
    EXPECT_EQ(q.Params()[0].Name(), "NOME");
    EXPECT_EQ(q.ParamByName("NOME").AsString(), "Bia");  // surviving parameters keep their value
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Bia");
    AlternaTrechosSQL(q, {"CRITERIO-01"}, true);
    // Changing the text closes the open query, so it must be opened again before its fields are
    // read.
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.SQL().joined(), original);
    EXPECT_EQ(q.ParamCount(), 2);
    SubstituiNoSQL(q, "ORDER BY NOME", "ORDER BY NOME DESC");
    // Index 3 is the fourth line, the ORDER BY.
    EXPECT_EQ(q.SQL()[3], "ORDER BY NOME DESC");
}

}  // namespace
}  // namespace zv
