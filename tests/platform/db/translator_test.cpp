/*
 * Runs statements written for Oracle against SQLite and compares the rows, stored effects or error
 * texts with Oracle's answers. Most tests build a MemoryDatabase from kFixture, whose tables
 * already carry the mapped SCHEMA__TABLE names, and send the Oracle text through TQuery. The
 * parameterised suite covers queries; the tests after it cover blocks, exact decimals, national
 * settings, refusals, sequences and roles. Session state such as the company, the number
 * conventions and the roles belongs to a connection, while the server clock is set for none in
 * particular and has to be given back.
 */
#include <gtest/gtest.h>

#include "platform/db/oracle_translator.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

using test::MemoryDatabase;

// Tables as the translator maps them, with rows whose Oracle answers are known.
const char* kFixture = R"(
CREATE TABLE ZORVA__CONFIG_ZORVA (VALIDAR_CNPJ_CPF NUMBER(1), MOEDA_NACIONAL NUMBER(5));
INSERT INTO ZORVA__CONFIG_ZORVA VALUES (1, 790);
CREATE TABLE ZORVA__USUARIO_DIREITO (USUARIO VARCHAR2(30), NO_INSERT NUMBER(1), NO_UPDATE NUMBER(1), NO_DELETE NUMBER(1));
INSERT INTO ZORVA__USUARIO_DIREITO VALUES ('TESTE', 1, NULL, 2);
CREATE TABLE ZORVA__CLAUSULA_IN (CHAVE NUMBER(9), NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000));
INSERT INTO ZORVA__CLAUSULA_IN VALUES (7, 1, NULL, NULL), (7, 2, NULL, NULL), (8, 3, NULL, NULL);
CREATE TABLE ZORVA_FIN__TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR NUMBER(9), NUMERO_TITULO VARCHAR2(20),
  CODIGO_FORNECEDOR NUMBER(9), DATA_VENCIMENTO DATE, VALOR NUMBER(15,2));
INSERT INTO ZORVA_FIN__TITULO_PAGAR VALUES (10, 'NF-10', 100, '2026-03-31 00:00:00', 150.5),
  (11, 'NF-11', NULL, '2026-04-15 00:00:00', 20), (12, 'NF-12', 200, '2026-01-31 00:00:00', 0.1);
CREATE TABLE ZORVA_MAT__FORNECEDOR (CODIGO_FORNECEDOR NUMBER(9), RAZAO_SOCIAL VARCHAR2(60));
INSERT INTO ZORVA_MAT__FORNECEDOR VALUES (100, 'Fornecedor Cem');
CREATE TABLE ZORVA_FIN__LOG_REMESSA_PAGFOR (SEQUENCIAL_TITULO_PAGAR NUMBER(9), CODIGO_FORNECEDOR NUMBER(9),
  OBSERVACAO VARCHAR2(200));
INSERT INTO ZORVA_FIN__LOG_REMESSA_PAGFOR VALUES (10, 100, 'sem banco'), (11, NULL, 'sem fornecedor'),
  (99, NULL, 'titulo sumiu');
INSERT INTO ZV_SEQUENCE VALUES ('ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE', 41, 1);
)";

// One query and the rows it must return. The strings of sql are added to the query one by one, so
// a statement can be broken across lines just as calling code does. The name becomes part of the
// test's name.
struct Case {
    const char* name;
    std::vector<std::string> sql;  // lines, as the system writes them
    // Each row's columns joined by '|', rows joined by ';'
    const char* expected;
};

std::string rowsOf(TQuery& q) {
    std::string out;
    for (q.First(); !q.Eof(); q.Next()) {
        if (!out.empty()) out += ';';
        for (int i = 0; i < q.FieldCount(); ++i) {
            if (i) out += '|';
            out += q.Fields(i).IsNull() ? "null" : q.Fields(i).AsString();
        }
    }
    return out;
}

// Carries no state: every case builds its own database in the test body, so a number drawn from
// the sequence in one case is not missing in another.
class OracleStatements : public ::testing::TestWithParam<Case> {};

TEST_P(OracleStatements, ReturnOracleRows) {
    MemoryDatabase db(kFixture);
    // The two clocks differ by 42 seconds on purpose. The sysdate case expects 09:15:42, which
    // proves that SYSDATE follows the server and not the local machine.
    ScopedClock local(EncodeDateTime(2026, 3, 31, 9, 15, 0));
    setServerClock([] { return EncodeDateTime(2026, 3, 31, 9, 15, 42); });
    TQuery q;
    for (const auto& l : GetParam().sql) q.SQL().Add(l);
    q.Open();
    EXPECT_EQ(rowsOf(q), GetParam().expected);
    // Reached even after a failed EXPECT, which does not leave the test, so the fixed time does
    // not carry over to the next one.
    setServerClock({});
}

// Some answers worth tracing: the sequence stands at 41, so NEXTVAL gives 42. One month after
// 31/01 is 28/02, the last day of the shorter month. ROWNUM = 2 finds nothing, since a row is
// numbered 2 only after a first was accepted. In the join with P.VALOR(+) > 100, title 11 is worth
// 20 and fails inside the join, so its log row stays with a null; tested in WHERE, the rows 11 and
// 99 would vanish.
INSTANTIATE_TEST_SUITE_P(
    Cases, OracleStatements,
    ::testing::Values(
        Case{"rights",
             {"SELECT NVL(zorva.pkg_zorva.get_NO_INSERT,0) NO_INSERT, "
              "NVL(zorva.pkg_zorva.get_NO_UPDATE,0) NO_UPDATE, "
              "NVL(zorva.pkg_zorva.get_NO_DELETE,0) NO_DELETE from DUAL"},
             "1|0|2"},
        Case{"configuration", {"SELECT validar_cnpj_cpf FROM ZORVA.CONFIG_ZORVA"}, "1"},
        Case{"sequence",
             {"SELECT ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE.NEXTVAL SEQUENCIAL FROM DUAL"},
             "42"},
        Case{"sysdate", {"SELECT SYSDATE \"Data\" FROM DUAL"}, "31/03/2026 09:15:42"},
        Case{"user and uid",
             {"select user \"USER\", uid \"CODIGO_USER\" from zorva.dual"},
             "TESTE|1"},
        Case{"log report outer join",
             {"SELECT L.*,", "              P.NUMERO_TITULO,", "              F.RAZAO_SOCIAL",
              "FROM  ZORVA_FIN.LOG_REMESSA_PAGFOR L,", "            ZORVA_FIN.TITULO_PAGAR P,",
              "            ZORVA_MAT.FORNECEDOR F",
              "WHERE L.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR (+)",
              "AND P.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR (+)",
              "ORDER BY L.SEQUENCIAL_TITULO_PAGAR"},
             "10|100|sem banco|NF-10|Fornecedor Cem;11|null|sem "
             "fornecedor|NF-11|null;99|null|titulo sumiu|null|null"},
        Case{"outer join keeps a constant in the join",
             {"SELECT L.SEQUENCIAL_TITULO_PAGAR, P.NUMERO_TITULO FROM ZORVA_FIN.LOG_REMESSA_PAGFOR "
              "L, ZORVA_FIN.TITULO_PAGAR P",
              "WHERE L.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR(+) AND P.VALOR(+) > 100 "
              "ORDER BY 1"},
             "10|NF-10;11|null;99|null"},
        Case{"rownum limit",
             {"SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR WHERE ROWNUM <= 2 AND VALOR > 0"},
             "NF-10;NF-11"},
        Case{"rownum less than",
             {"SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR WHERE ROWNUM < 2"},
             "NF-10"},
        Case{"rownum equal to two gives nothing",
             {"SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR WHERE ROWNUM = 2"},
             ""},
        Case{"value list sub-select",
             {"SELECT NUMERO_TITULO FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR - 9 "
              "in ( SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 7) ORDER BY 1"},
             "NF-10;NF-11"},
        Case{"decode with null and default",
             {"SELECT DECODE(CODIGO_FORNECEDOR, NULL, 'sem', 100, 'cem', 'outro') X FROM "
              "ZORVA_FIN.TITULO_PAGAR ORDER BY SEQUENCIAL_TITULO_PAGAR"},
             "cem;sem;outro"},
        Case{"date plus days and date minus date",
             {"SELECT TO_CHAR(DATA_VENCIMENTO + 1, 'DD/MM/YYYY') A, DATA_VENCIMENTO - "
              "TO_DATE('01/03/2026', 'DD/MM/YYYY') B FROM ZORVA_FIN.TITULO_PAGAR WHERE "
              "SEQUENCIAL_TITULO_PAGAR = 10"},
             "01/04/2026|30"},
        Case{"trunc of sysdate and add_months at month end",
             {"SELECT TRUNC(SYSDATE) A, ADD_MONTHS(DATA_VENCIMENTO, 1) B, TRUNC(15.79, 1) C FROM "
              "ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 12"},
             "31/03/2026|28/02/2026|15,7"},
        Case{"to_char and to_number masks",
             {"SELECT TO_CHAR(VALOR, 'FM999G990D00') A, TO_NUMBER('1,234.5', '9,999.9') + 1 B, "
              "TO_CHAR(SYSDATE, 'YYYYMMDD HH24MISS') C FROM ZORVA_FIN.TITULO_PAGAR WHERE "
              "SEQUENCIAL_TITULO_PAGAR = 10"},
             "150.50|1235,5|20260331 091542"},
        Case{"concatenation with null keeps the text",
             {"SELECT NUMERO_TITULO || '-' || CODIGO_FORNECEDOR X FROM ZORVA_FIN.TITULO_PAGAR "
              "WHERE SEQUENCIAL_TITULO_PAGAR = 11"},
             "NF-11-"},
        Case{"empty text is null",
             {"SELECT COUNT(*) N FROM ZORVA_FIN.TITULO_PAGAR WHERE NVL(NUMERO_TITULO, '') IS NULL "
              "OR '' IS NULL"},
             "3"},
        Case{"rowid",
             {"SELECT COUNT(*) N FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.ROWID = (SELECT MIN(ROWID) "
              "FROM ZORVA_FIN.TITULO_PAGAR)"},
             "1"},
        Case{"minus", {"SELECT CHAVE FROM ZORVA.CLAUSULA_IN MINUS SELECT 8 FROM DUAL"}, "7"},
        Case{"large object length, null for null",
             {"SELECT DBMS_LOB.GETLENGTH('abcd') A, NVL(DBMS_LOB.GETLENGTH(NULL), -1) B FROM DUAL"},
             "4|-1"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest takes just letters, digits and underscores in a parameter name, so "rownum
        // less than" becomes rownum_less_than. Names must also be unique, so two cases may not
        // differ in punctuation alone.
        std::string n;
        for (char c : std::string(info.param.name))
            n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        // The conversion to unsigned char above matters because isalnum is undefined for negative
        // values, which a plain char can hold.
        return n;
    });

TEST(OracleBlocks, LogBlockWithCommitWritesAndCommits) {
    MemoryDatabase db(kFixture);
    // A transaction is opened first so that the block's COMMIT has one of the caller's to end.
    db.database.StartTransaction();
    TQuery q;
    // The block arrives in pieces with stray blanks, and its parameters stand inside the INSERT;
    // they are found by name across the joined text.
    for (const char* l : {"Begin ",
                          "INSERT INTO ZORVA_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_TITULO_PAGAR, "
                          "CODIGO_FORNECEDOR, OBSERVACAO) ",
                          " VALUES (:SEQUENCIAL, :CODIGO, :MENSAGEM); ", " COMMIT; ", "End; "})
        q.SQL().Add(l);
    q.ParamByName("SEQUENCIAL").SetAsFloat(12);
    q.ParamByName("CODIGO").SetAsFloat(200);
    q.ParamByName("MENSAGEM").SetAsString("Modalidade inválida");
    q.ExecSQL();
    // COMMIT inside the block ends the caller's transaction too, as on the server
    EXPECT_FALSE(db.database.InTransaction());
    EXPECT_EQ(db.scalar("SELECT OBSERVACAO FROM ZORVA_FIN__LOG_REMESSA_PAGFOR WHERE "
                        "SEQUENCIAL_TITULO_PAGAR = 12"),
              "Modalidade inválida");
}

// The DELETE removes the two rows of key 7 before the INSERT meets a table that does not exist.
// Counting two rows again proves that a block takes effect as a whole or not at all.
TEST(OracleBlocks, FailingBlockUndoesItsStatements) {
    MemoryDatabase db(kFixture);
    TQuery q;
    q.SQL().SetText(
        "BEGIN\n DELETE ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave;\n INSERT INTO ZORVA.NAO_EXISTE "
        "VALUES (1);\nEND;");
    // The same name as in the text, :Chave, although the column is written CHAVE.
    q.ParamByName("Chave").SetAsInteger(7);
    EXPECT_THROW(q.ExecSQL(), EDatabaseError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA__CLAUSULA_IN WHERE CHAVE = 7"), "2");
}

// The queries name no connection. The checks at the end show that they ran on db, the first one
// opened, and left the session of other untouched.
TEST(OracleBlocks, PackageCallsKeepStatePerConnection) {
    MemoryDatabase db(kFixture);
    MemoryDatabase other;
    TQuery set;
    set.SQL().Add("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;");
    set.ParamByName("empresa").SetAsFloat(3);
    set.ExecSQL();
    TQuery nls;
    nls.SQL().Add("BEGIN ZORVA.SET_NLS_PARAMETERS; END;");
    nls.ExecSQL();
    EXPECT_TRUE(serverSession(db.handle).nlsSet);
    // A separate query reads the value back, so it has to live in the connection's session and not
    // in the query that set it.
    TQuery get;
    get.SQL().Add("select ZORVA.PKG_ZORVA.Get_Empresa EMPRESA from dual");
    get.Open();
    EXPECT_EQ(get.FieldByName("EMPRESA").AsInteger(), 3);
    // A company that was never set is a null variant, not zero.
    EXPECT_TRUE(VarIsNull(serverSession(other.handle).empresa));
}

// Gives the first column of the first row as text. Errors from Open are let through, since the
// refusal checks below catch them by message.
std::string firstText(const std::string& sql) {
    TQuery q;
    q.SQL().Add(sql);
    q.Open();
    return q.Fields(0).AsString();
}

// TO_NUMBER, TO_CHAR and the arithmetic of translated statements keep every digit.
TEST(ServerStandIns, ExactDecimalsUpTo38Digits) {
    MemoryDatabase db(kFixture);
    // 38 digits fit neither a 64-bit integer, which ends at 19, nor a double, which keeps 15 to
    // 17; the value survives only in decimal arithmetic.
    const std::string n38 = "12345678901234567890123456789012345678";
    // An expression and its exact text. Near 1234567890123456 a double moves in steps of 0.25, so
    // .785 would be read as .75; the expected .79 needs the decimal digits and rounding half up.
    // -0.004 rounds to zero under its mask and loses the sign as well.
    struct Case {
        std::string expr;
        std::string text;
    } cases[] = {
        {"TO_CHAR(TO_NUMBER('123456789012345678'), 'FM000000000000000000')", "123456789012345678"},
        {"TO_CHAR(TO_NUMBER('999999999999999999') + 1)", "1000000000000000000"},
        {"TO_CHAR(TO_NUMBER('" + n38 + "'))", n38},
        {"TO_CHAR(TO_NUMBER('" + n38 + "'), 'FM" + std::string(38, '9') + "')", n38},
        {"TO_CHAR(TO_NUMBER('" + n38 + "') - TO_NUMBER('" + n38 + "') + 7)", "7"},
        {"TO_CHAR(TO_NUMBER('12345678901234567890.25') + 1)", "12345678901234567891.25"},
        {"TO_CHAR(TO_NUMBER('0.1') + 0.2)", "0.3"},
        {"TO_CHAR(TO_NUMBER('1234567890123456.785'), 'FM0000000000000000D00')",
         "1234567890123456.79"},
        {"TO_CHAR(TO_NUMBER('-0.004'), 'FM990D00')", "0.00"},
        {"TO_CHAR(TO_NUMBER('1,234,567.5', '9,999,999.9'), 'FM9,999,990.00')", "1,234,567.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstText("SELECT " + c.expr + " X FROM DUAL"), c.text) << c.expr;
    TQuery bad;
    bad.SQL().Add("SELECT TO_NUMBER('12a') X FROM DUAL");
    // A number followed by a letter is an error. SQLite's own CAST would read the leading 12 and
    // go on.
    EXPECT_THROW(bad.Open(), EDatabaseError);
}

// TRUNC, MOD, CEIL/FLOOR, MONTHS_BETWEEN, * and / keep every digit as + and - do. A quotient that
// does not end is rounded to 38 significant digits, half away from zero, when an operand is long;
// of ordinary operands it stays a number (15 significant digits), as a month fraction does.
TEST(ServerStandIns, ExactFunctionsAndProductsUpTo38Digits) {
    MemoryDatabase db(kFixture);
    // These two are pieces of SQL, not values: they are joined into the expressions below, so the
    // digits pass through TO_NUMBER each time.
    const std::string n18 = "TO_NUMBER('123456789012345678')";
    const std::string n38 = "TO_NUMBER('12345678901234567890123456789012345678')";
    // MOD takes the sign of the dividend, so -11 by 4 gives -3, and a zero divisor returns the
    // dividend. A negative place in TRUNC zeroes whole digits: -3 turns ...678 into ...000. Two
    // month ends count as whole months, so 31/03 and 28/02 are 1 apart; otherwise leftover days
    // are divided by 31, and 16/03 against 15/01 gives 2 + 1/31. The CASE on 10 / 3 checks the
    // type: SQLite sorts text above every number, so a text quotient would fail the test against
    // 4.
    struct Case {
        std::string expr;
        std::string text;
    } cases[] = {
        {"TO_CHAR(" + n18 + " * 10)", "1234567890123456780"},
        {"TO_CHAR(" + n18 + " * " + n18 + ")", "15241578753238836527968299765279684"},
        {"TO_CHAR(TO_NUMBER('1234567890123456.78') * 3)", "3703703670370370.34"},
        {"TO_CHAR(" + n38 + " * -1)", "-12345678901234567890123456789012345678"},
        {"TO_CHAR(" + n38 + " * 10)", "123456789012345678901234567890123456780"},
        {"TO_CHAR(" + n38 + " * 1.5)", "18518518351851851835185185183518518517"},
        {"TO_CHAR(" + n18 + " / 1000)", "123456789012345.678"},
        {"TO_CHAR(7 / 2)", "3.5"},
        {"TO_CHAR(-7 / 2)", "-3.5"},
        {"TO_CHAR(2 / 3)", "0.666666666666667"},
        {"TO_CHAR(TO_NUMBER('20000000000000000000') / 3)",
         "6666666666666666666.6666666666666666667"},
        {"TO_CHAR(" + n38 + " / 7)", "1763668414462081127160493827001763668.3"},
        {"TO_CHAR(1 + 2 * 3 - 8 / 4)", "5"},
        {"CASE WHEN 10 / 3 > 3 AND 10 / 3 < 4 THEN 'number' ELSE 'text' END", "number"},
        {"TO_CHAR(TRUNC(" + n18 + " / 1000, 2))", "123456789012345.67"},
        {"TO_CHAR(TRUNC(TO_NUMBER('-123456789012345678.999')))", "-123456789012345678"},
        {"TO_CHAR(TRUNC(" + n18 + ", -3))", "123456789012345000"},
        {"TO_CHAR(TRUNC(15.79, 1))", "15.7"},
        {"TO_CHAR(MOD(" + n38 + ", 97))", "44"},
        {"TO_CHAR(MOD(TO_NUMBER('-123456789012345678.5'), 10))", "-8.5"},
        {"TO_CHAR(MOD(11, 0))", "11"},
        {"TO_CHAR(MOD(-11, 4))", "-3"},
        {"TO_CHAR(CEIL(TO_NUMBER('123456789012345678.01')))", "123456789012345679"},
        {"TO_CHAR(CEIL(TO_NUMBER('-123456789012345678.99')))", "-123456789012345678"},
        {"TO_CHAR(FLOOR(TO_NUMBER('-123456789012345678.01')))", "-123456789012345679"},
        {"TO_CHAR(FLOOR(" + n38 + "))", "12345678901234567890123456789012345678"},
        {"TO_CHAR(MONTHS_BETWEEN(TO_DATE('2026-03-31', 'YYYY-MM-DD'), "
         "TO_DATE('2026-02-28', 'YYYY-MM-DD')))",
         "1"},
        {"TO_CHAR(MONTHS_BETWEEN(TO_DATE('2026-03-16', 'YYYY-MM-DD'), "
         "TO_DATE('2026-01-15', 'YYYY-MM-DD')))",
         "2.03225806451613"},
        {"TO_CHAR(MONTHS_BETWEEN(TO_DATE('2026-01-15 12:00', 'YYYY-MM-DD HH24:MI'), "
         "TO_DATE('2026-03-16', 'YYYY-MM-DD')))",
         "-2.01612903225806"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstText("SELECT " + c.expr + " X FROM DUAL"), c.text) << c.expr;
    // An expression that must fail and the code its message must contain. The first matters
    // because SQLite by itself answers a division by zero with NULL and no error.
    struct Refused {
        const char* expr;
        const char* error;
    } refused[] = {
        {"1 / 0", "ORA-01476"},
        {"'12a' * 2", "ORA-01722"},
        {"SYSDATE * 2", "ORA-00932"},
        {"MOD('x', 2)", "ORA-01722"},
    };
    for (const auto& r : refused) {
        try {
            firstText(std::string("SELECT ") + r.expr + " X FROM DUAL");
            // Reached when the expression gave a value; the loop goes on so that the other
            // refusals are still checked.
            ADD_FAILURE() << r.expr;
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(r.error), std::string::npos)
                << r.expr << ": " << e.Message();
        }
    }
}

// After SET_NLS_PARAMETERS the masks' G and D are the Brazilian "." and ","; "," and "." in a
// mask stay what they are, and dates read as DD/MM/YYYY.
TEST(ServerStandIns, NationalSettingsGiveTheBrazilianConventions) {
    MemoryDatabase db(kFixture);
    // The same expression with its text before and after the settings change. By default '1.234,5'
    // has its point as the decimal sign and comes out as 1.23; afterwards the point groups
    // thousands and the value is 1234.5. The mask with literal comma and point gives one text both
    // times, and so does the date.
    struct Case {
        const char* expr;
        const char* before;
        const char* after;
    } cases[] = {
        {"TO_CHAR(1234567.5, 'FM9G999G990D00')", "1,234,567.50", "1.234.567,50"},
        {"TO_CHAR(TO_NUMBER('1.234,5', '9G999D9'), 'FM9990D00')", "1.23", "1234,50"},
        {"TO_CHAR(1234.5, 'FM9,990.00')", "1,234.50", "1,234.50"},
        {"TO_CHAR(TO_DATE('2026-03-05', 'YYYY-MM-DD'))", "05/03/2026", "05/03/2026"},
    };
    // An error becomes an empty string, which matches no expected text, so a failing expression is
    // reported with its own text and the rest are still run.
    auto run = [&](const char* expr) {
        try {
            return firstText(std::string("SELECT ") + expr + " X FROM DUAL");
        } catch (const EDatabaseError&) {
            return std::string();
        }
    };
    // Has to run before the block below: the settings stay with the connection, and nothing in
    // this test takes them back.
    for (const auto& c : cases) EXPECT_EQ(run(c.expr), c.before) << c.expr;
    TQuery nls;
    nls.SQL().Add("BEGIN ZORVA.SET_NLS_PARAMETERS; END;");
    nls.ExecSQL();
    for (const auto& c : cases) EXPECT_EQ(run(c.expr), c.after) << c.expr;
}

// Oracle lets DELETE omit FROM and SQLite does not, so the translation has to supply it. Key 7 has
// two of the three rows, which gives two affected and one left.
TEST(OracleStatementsText, DeleteWithoutFromAndCachedTranslation) {
    MemoryDatabase db(kFixture);
    TQuery q;
    q.SQL().Add("DELETE ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    q.ParamByName("Chave").SetAsInteger(7);
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA__CLAUSULA_IN"), "1");
    // Compares addresses, not contents. Both results are alive during the comparison, so equal
    // pointers mean that the second call returned the stored translation.
    EXPECT_EQ(translateCached("SELECT 1 FROM DUAL").get(),
              translateCached("SELECT 1 FROM DUAL").get());
}

// Works on text alone, with no database open: a construct without an equivalent has to be refused
// during translation, before a statement is run.
TEST(OracleStatementsText, UntranslatableConstructsAreNamed) {
    // The statement and the word its error must contain, so that whoever meets the message can
    // find the construct. Some are close to forms that do translate: ROWNUM = 2 simply gives no
    // rows above, while ROWNUM > 5 is refused, and (+) is accepted in conditions joined by AND but
    // not inside OR.
    struct Refused {
        const char* sql;
        const char* construct;
    } cases[] = {
        {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", "CONNECT"},
        {"SELECT A.X FROM A, B WHERE A.X = B.X(+) OR A.Y = 1", "(+) inside OR"},
        {"SELECT X FROM A WHERE ROWNUM > 5", "ROWNUM"},
        {"SELECT ZORVA.PKG_NADA.FAZ(1) FROM DUAL", "ZORVA.PKG_NADA.FAZ"},
        {"DECLARE X NUMBER; BEGIN NULL; END;", "DECLARE"},
        {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "IF"},
        {"MERGE INTO A USING B ON (A.X = B.X) WHEN MATCHED THEN UPDATE SET A.Y = 1", "MERGE"},
    };
    for (const auto& c : cases) {
        try {
            // The translation is discarded; getting one at all is the failure recorded on the next
            // line.
            translateOracle(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find(c.construct), std::string::npos)
                << c.sql << " -> " << e.Message();
        }
    }
}

TEST(ServerStandIns, SequencesAndRolesReportServerErrors) {
    MemoryDatabase db(kFixture);
    TQuery q;
    // The translation accepts a sequence name it cannot check; the error appears on Open, because
    // the fixture registers just one sequence and this is not it.
    q.SQL().Add("SELECT ZORVA_FIN.SQ_NAO_EXISTE.NEXTVAL SEQUENCIAL FROM DUAL");
    try {
        q.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("ORA-02289"), std::string::npos);
    }
    // Registered without naming a connection, and before the first SET ROLE, so the refusal below
    // comes from the wrong word after IDENTIFIED BY and not from an unknown role.
    registerServerRole("ZORVA_USER", "ABC123");
    TQuery role;
    role.SQL().Add("SET ROLE ZORVA_USER IDENTIFIED BY XYZ999");
    EXPECT_THROW(role.ExecSQL(), EDatabaseError);
    // SetText replaces the refused statement. Add would append a second line to it.
    role.SQL().SetText("SET ROLE ZORVA_USER IDENTIFIED BY ABC123");
    role.ExecSQL();
    // The list holds the role once: the refused attempt left no entry behind, and the accepted one
    // added it to this connection's session.
    EXPECT_EQ(serverSession(db.handle).roles, std::vector<std::string>{"ZORVA_USER"});
}

}  // namespace
}  // namespace zv
