/*
 * Runs queries, fields, parameters and transactions against a small SQLite database whose tables
 * are written OWNER__TABLE and queried as OWNER.TABLE. Most tests create the database first, since
 * a query finds its connection through an alias, then set the text, give the parameters, open and
 * read. Edits go through Post, ApplyUpdates and CommitUpdates, and are checked by a second query
 * so that cached values cannot hide a failed write. Tests of fields alone use a dataset held in
 * memory, with no statement. The last tests cover who owns a connection and what a query keeps
 * when it is reopened or a read fails.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/memory_dataset.h"
#include "platform/db/param.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

using test::MemoryDatabase;

// Row 1 falls due at midnight and row 2 at 14:30, which separates the two ways a date is shown.
// Row 3 has nothing but its number, for the null cases. Several tests count on exactly these three
// rows.
const char* kTitulos =
    "CREATE TABLE ZORVA_FIN__TITULO (NUMERO NUMBER(9), NOME VARCHAR2(30), VALOR NUMBER(15,2),"
    " VENCIMENTO DATE, ANEXO BLOB);"
    "INSERT INTO ZORVA_FIN__TITULO VALUES (1, 'Alfa', 10.5, '2026-01-05 00:00:00', NULL);"
    "INSERT INTO ZORVA_FIN__TITULO VALUES (2, 'Beta', 20.25, '2026-02-10 14:30:00', NULL);"
    "INSERT INTO ZORVA_FIN__TITULO VALUES (3, NULL, NULL, NULL, NULL);";

// Names become numbered marks, so a name used twice shares one mark and one value; the list keeps
// the spelling met first. Colons inside single or double quotes, and the one in :=, start no
// parameter.
TEST(ParamParser, NamesColonsAndQuotes) {
    struct Case {
        const char* sql;
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"select * from t where a = :A and b = :b2",
         "select * from t where a = ?1 and b = ?2",
         {"A", "b2"}},
        // the same name twice is one parameter, whatever its case
        {"x = :Chave or y = :CHAVE", "x = ?1 or y = ?1", {"Chave"}},
        // a doubled colon is a literal colon (criteria blocks switched off)
        {"/*C(R) and d = ::HOJE C(R)*/", "/*C(R) and d = :HOJE C(R)*/", {}},
        {"select '10:30', \"a:b\" from dual where h = :1",
         "select '10:30', \"a:b\" from dual where h = ?1",
         {"1"}},
        {"x := 1", "x := 1", {}},
        {"'it''s :not' || :yes", "'it''s :not' || ?1", {"yes"}},
    };
    for (const auto& c : cases) {
        ParsedSql p = parseSqlParams(c.sql);
        EXPECT_EQ(p.text, c.text) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}

TEST(Query, OpensReadsTypedFieldsAndNavigates) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    // The two lines must be joined with a break between them: run together, TITULO and WHERE would
    // read as one name.
    q.SQL().Add("SELECT NUMERO, NOME, VALOR, VENCIMENTO FROM ZORVA_FIN.TITULO");
    q.SQL().Add("WHERE NUMERO >= :minimo ORDER BY NUMERO");
    // The statement writes the name in small letters and it is found in capitals, so the lookup
    // ignores case.
    q.ParamByName("MINIMO").SetAsInteger(1);
    q.Open();
    EXPECT_EQ(q.FieldCount(), 4);
    EXPECT_EQ(q.FieldByName("numero").DataType(), ftInteger);
    EXPECT_EQ(q.FieldByName("nome").DataType(), ftString);
    EXPECT_EQ(q.FieldByName("nome").Size(), 30);
    EXPECT_EQ(q.FieldByName("valor").DataType(), ftBCD);
    EXPECT_EQ(q.FieldByName("vencimento").DataType(), ftDateTime);
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.Fields(1).AsString(), "Alfa");
    // Raw currency counts ten-thousandths: 10.5 is 105000.
    EXPECT_EQ(q.FieldByName("VALOR").AsCurrency(), Currency::fromRaw(105000));
    // A time of midnight is left out of the text; row 2 below shows its 14:30:00.
    EXPECT_EQ(q.FieldByName("VENCIMENTO").AsString(), "05/01/2026");
    q.Next();
    EXPECT_EQ(q.FieldByName("VENCIMENTO").AsString(), "10/02/2026 14:30:00");
    EXPECT_EQ(q.FieldByName("VENCIMENTO").AsDateTime(), EncodeDateTime(2026, 2, 10, 14, 30, 0));
    EXPECT_EQ(q.FieldByName("VALOR").AsString(), "20,25");
    q.Next();
    EXPECT_TRUE(q.FieldByName("NOME").IsNull());
    // A null reads as zero through AsFloat, so a caller that must tell the two apart has to ask
    // IsNull.
    EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 0.0);
    EXPECT_TRUE(VarIsNull(q.FieldByName("VENCIMENTO").Value()));
    // Standing on the last record is not yet the end. Eof turns true with the Next that finds no
    // further row.
    EXPECT_FALSE(q.Eof());
    q.Next();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 3);
    // The Next that met the end left the cursor on record 3, so two steps back reach record 1. Bof
    // turns true with the step after that, which has nowhere to go.
    q.Prior();
    q.Prior();
    EXPECT_EQ(q.RecNo(), 1);
    q.Prior();
    EXPECT_TRUE(q.Bof());
    q.Last();
    EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 3);
    EXPECT_THROW(q.FieldByName("NAO_EXISTE"), EDatabaseError);
}

// Text stored in a numeric or date column is an error naming table, column and row; it never
// reads as zero.
TEST(Query, TextInNumericAndDateColumnsNamesTableColumnAndRow) {
    // SQLite keeps text that is no number as text even in a column declared NUMBER, so these rows
    // go in without complaint and the fault can show no earlier than the read.
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__ITEM (SEQ NUMBER(9) PRIMARY KEY, VALOR NUMBER(15,2),"
        " QTDE NUMBER(5), DATA DATE, NOME VARCHAR2(10));"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (7, 'abc', 1, '2026-01-05', 'x');"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (8, 1.5, 'dois', '2026-01-05', 'y');"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (9, 2, 3, '31/02/2026', 'z');"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (10, '', ' 4 ', '', '12a');");
    // Each faulty row has one bad column, and the statement selects that one, with or without the
    // key. The message is compared whole, so the owner, table, column and key value all count.
    struct Case {
        const char* select;
        int seq;
        const char* message;  // empty: reads fine
    } cases[] = {
        {"SEQ, VALOR", 7,
         "Valor 'abc' na coluna VALOR da tabela ZORVA_FIN.ITEM (SEQ = 7) não é um número."},
        // the key is found even when the query does not select it
        {"VALOR", 7,
         "Valor 'abc' na coluna VALOR da tabela ZORVA_FIN.ITEM (SEQ = 7) não é um número."},
        {"QTDE", 8,
         "Valor 'dois' na coluna QTDE da tabela ZORVA_FIN.ITEM (SEQ = 8) não é um número."},
        {"SEQ, DATA", 9,
         "Valor '31/02/2026' na coluna DATA da tabela ZORVA_FIN.ITEM (SEQ = 9) não é uma data."},
        // empty text is null, numeric text reads as its number, a text column takes anything
        {"VALOR, QTDE, DATA, NOME", 10, ""},
    };
    // The error has to come from Open itself, which already reads the first row; no field is
    // touched before it.
    for (const auto& c : cases) {
        TQuery q;
        q.SQL().Add(std::string("SELECT ") + c.select + " FROM ZORVA_FIN.ITEM WHERE SEQ = :seq");
        q.ParamByName("seq").SetAsInteger(c.seq);
        if (*c.message == 0) {
            q.Open();
            EXPECT_TRUE(q.FieldByName("VALOR").IsNull());
            EXPECT_EQ(q.FieldByName("QTDE").AsInteger(), 4);
            EXPECT_EQ(q.FieldByName("NOME").AsString(), "12a");
            continue;
        }
        try {
            q.Open();
            ADD_FAILURE() << c.select << " of " << c.seq << " read without an error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Keys of more than nine digits and amounts with decimals never pass through a double: a
// double holds 15 to 17 digits, so 19-digit keys and 16-digit amounts came back changed.
TEST(Query, DeclaredNumbersReadEveryDigit) {
    // 1e20 does not fit SQLite's 64-bit integer and is stored as a floating number, which is why
    // the refusal below quotes it as 1e+20.
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__CONTA (SEQ NUMBER(9) PRIMARY KEY, CHAVE NUMBER(19),"
        " CONTA NUMBER(12), VALOR NUMBER(15,2), SALDO NUMBER(17,4), COTACAO NUMBER(17,6),"
        " LIVRE NUMBER);"
        "INSERT INTO ZORVA_FIN__CONTA VALUES (1, 1234567890123456789, 123456789012, 0.284951,"
        " 123456789012.3456, 1.123456, 5);"
        "INSERT INTO ZORVA_FIN__CONTA VALUES (2, 1e20, NULL, -0.005, NULL, NULL, NULL);");
    TQuery q;
    // MAX(CHAVE) OVER () is an expression with no declared type, yet it must still come back as a
    // 64-bit integer with its nineteen digits.
    q.SQL().Add("SELECT SEQ, CHAVE, CONTA, VALOR, SALDO, COTACAO, LIVRE, MAX(CHAVE) OVER () M");
    q.SQL().Add("FROM ZORVA_FIN.CONTA WHERE SEQ = 1");
    q.Open();
    // Up to nine digits give a plain integer and more give a 64-bit one. Two or four decimals give
    // money; six are more than the four that Currency keeps, so COTACAO is a float, as is a NUMBER
    // with no size.
    const struct {
        const char* campo;
        TFieldType tipo;
    } tipos[] = {{"SEQ", ftInteger}, {"CHAVE", ftLargeint}, {"CONTA", ftLargeint},
                 {"VALOR", ftBCD},   {"SALDO", ftBCD},      {"COTACAO", ftFloat},
                 {"LIVRE", ftFloat}, {"M", ftLargeint}};
    for (const auto& t : tipos) EXPECT_EQ(q.FieldByName(t.campo).DataType(), t.tipo) << t.campo;
    EXPECT_EQ(q.FieldByName("CHAVE").AsLargeInt(), 1234567890123456789);
    EXPECT_EQ(q.FieldByName("CHAVE").AsString(), "1234567890123456789");
    EXPECT_EQ(q.FieldByName("M").AsLargeInt(), 1234567890123456789);
    EXPECT_EQ(q.FieldByName("SALDO").AsCurrency(), Currency::fromRaw(1234567890123456));
    // Finer than 1/10,000 a value stays as stored, to be rounded once where it is used.
    EXPECT_EQ(q.FieldByName("VALOR").Value().type(), varDouble);
    EXPECT_EQ(q.FieldByName("VALOR").AsString(), "0,284951");
    EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 0.284951);

    q.Close();
    q.SQL().Clear();
    // -0.005 has three decimals, which fit in ten-thousandths as -50, so it stays a Currency
    // although the column is declared with two.
    q.SQL().Add("SELECT VALOR FROM ZORVA_FIN.CONTA WHERE SEQ = 2");
    q.Open();
    // a fraction of a cent is kept: validation must see it
    EXPECT_EQ(q.FieldByName("VALOR").Value().AsCurrency(), Currency::fromRaw(-50));

    // The largest 64-bit integer is about 9.2e18. The statement does not select SEQ, yet the
    // message must still name the row by it.
    TQuery fora;
    fora.SQL().Add("SELECT CHAVE FROM ZORVA_FIN.CONTA WHERE SEQ = 2");
    try {
        fora.Open();
        ADD_FAILURE() << "a key past 64 bits was read";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "Valor '1e+20' na coluna CHAVE da tabela ZORVA_FIN.CONTA (SEQ = 2) não é um "
                  "número inteiro de 64 bits.");
    }
}

// Each storage class read into each declared kind comes back as a value of the field's kind,
// whichever way the row was read: whole, forward only, or keys first.
TEST(Query, EveryStoredClassReadsInTheKindOfItsColumn) {
    // Row 1 holds ordinary values, row 2 negative numbers and values of another storage class, row
    // 3 nulls, and row 4 numbers written as text, empty content and an integer one past the 32-bit
    // limit.
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__CELULA (SEQ NUMBER(9) PRIMARY KEY, INTEIRO NUMBER(9),"
        " GRANDE NUMBER(18), VALOR NUMBER(15,2), TAXA FLOAT, DATA DATE, NOME VARCHAR2(20),"
        " LIGADO BOOLEAN, ANEXO BLOB, MEMO CLOB);"
        "INSERT INTO ZORVA_FIN__CELULA VALUES (1, 7, 5000000000, 12, 2, '2026-03-04 05:06:07',"
        " 'Ana', 1, x'00ff41', 'longo texto de memorando');"
        "INSERT INTO ZORVA_FIN__CELULA VALUES (2, -2147483648, -3, 0.5, 1.25, 46000.5, 42, 0,"
        " 'bytes', 7);"
        "INSERT INTO ZORVA_FIN__CELULA VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
        " NULL);"
        "INSERT INTO ZORVA_FIN__CELULA VALUES (4, 2147483648, '12', '3.25', '0.5', '', '', 5,"
        " x'', '');");
    // The type expected is that of the value, which can differ within one column: GRANDE gives
    // varInt64 for 5000000000 but varInteger for -3, and INTEIRO gives varInt64 for 2147483648. A
    // number in a date column counts days from 30/12/1899, so 46000.5 is noon on 09/12/2025. Any
    // number but zero in LIGADO reads as True, as 5 does.
    struct Cell {
        int seq;
        const char* field;
        TVarType type;
        std::string text;  // AsString
    } cells[] = {
        {1, "INTEIRO", varInteger, "7"},
        {1, "GRANDE", varInt64, "5000000000"},
        {1, "VALOR", varCurrency, "12"},
        {1, "TAXA", varDouble, "2"},
        {1, "DATA", varDate, "04/03/2026 05:06:07"},
        {1, "NOME", varString, "Ana"},
        {1, "LIGADO", varBoolean, "True"},
        {1, "ANEXO", varString, std::string{'\0', '\xFF', 'A'}},
        {1, "MEMO", varString, "longo texto de memorando"},
        {2, "INTEIRO", varInteger, "-2147483648"},
        {2, "GRANDE", varInteger, "-3"},
        {2, "VALOR", varCurrency, "0,5"},
        {2, "TAXA", varDouble, "1,25"},
        {2, "DATA", varDate, "09/12/2025 12:00:00"},
        {2, "NOME", varString, "42"},
        {2, "LIGADO", varBoolean, "False"},
        {2, "ANEXO", varString, "bytes"},
        {2, "MEMO", varString, "7"},
        {4, "INTEIRO", varInt64, "2147483648"},
        {4, "GRANDE", varInteger, "12"},
        {4, "VALOR", varCurrency, "3,25"},
        {4, "TAXA", varDouble, "0,5"},
        {4, "LIGADO", varBoolean, "True"},
    };
    const char* nulls[] = {"INTEIRO", "GRANDE", "VALOR", "TAXA", "DATA",
                           "NOME",    "LIGADO", "ANEXO", "MEMO"};
    // Way 0 reads whole rows, 1 goes forward only and 2 reads the keys first. The expectations are
    // the same for the three, so a conversion changed on one path alone fails with its number in
    // the message.
    for (int way = 0; way < 3; ++way) {
        TQuery q;
        q.SQL().Add("SELECT * FROM ZORVA_FIN.CELULA ORDER BY SEQ");
        q.SetUniDirectional(way == 1);
        if (way == 2) q.SetKeyField("SEQ");
        q.Open();
        int rows = 0;
        for (; !q.Eof(); q.Next()) {
            ++rows;
            const int seq = q.FieldByName("SEQ").AsInteger();
            // The table of cells covers three rows; a cell belonging to another row than the
            // current one is passed over.
            for (const Cell& c : cells) {
                if (c.seq != seq) continue;
                const TField& f = q.FieldByName(c.field);
                EXPECT_EQ(f.Value().type(), c.type) << way << " " << seq << " " << c.field;
                EXPECT_EQ(f.AsString(), c.text) << way << " " << seq << " " << c.field;
            }
            if (seq == 3) {
                for (const char* n : nulls) EXPECT_TRUE(q.FieldByName(n).IsNull()) << way << n;
            }
            // Empty texts and blobs are null, as the server reads them.
            if (seq == 4) {
                for (const char* n : {"DATA", "NOME", "ANEXO", "MEMO"})
                    EXPECT_TRUE(q.FieldByName(n).IsNull()) << way << n;
            }
        }
        // Without this count, a way that returned no rows would skip the loop and pass.
        EXPECT_EQ(rows, 4) << way;
    }
}

TEST(Query, MoneyBoundAndReadBackIsItself) {
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__LANCAMENTO (SEQ NUMBER(9), VALOR NUMBER(15,2), SALDO "
        "NUMBER(17,4));");
    // The position in this list becomes SEQ, and the checks after the loop read row 12, which is
    // 9,999,999,999,999.9999. An amount added before it moves that row, so add new ones at the
    // end.
    const Currency casos[] = {
        Currency::fromCents(1),
        Currency::fromCents(29),
        Currency::fromCents(123456789012),
        Currency::fromCents(99999999999999),  // 999,999,999,999.99
        Currency::fromCents(-99999999999999),
        Currency::fromRaw(999999999999999),   // 99,999,999,999.9999
        Currency::fromRaw(1234567890123456),  // 123,456,789,012.3456
        Currency(7),
        Currency::fromRaw(1),               // 0.0001
        Currency::fromRaw(-9999999999999),  // -999,999,999.9999, the last read without text
        Currency::fromRaw(10000000000001),  // 1,000,000,000.0001, the first read through it
        // No double holds these: through one they were 10,000,000,000,000 and ...370.497.
        Currency::fromRaw(99999999999999999),
        Currency::fromRaw(-99999999999999999),
        Currency::fromRaw(45035996273704967),
    };
    int seq = 0;
    for (Currency c : casos) {
        TQuery ins;
        ins.SQL().Add("INSERT INTO ZORVA_FIN.LANCAMENTO VALUES (:SEQ, :VALOR, :SALDO)");
        ins.ParamByName("SEQ").SetAsInteger(++seq);
        // VALOR is declared with two decimals and gets the amount rounded to them, while SALDO
        // gets it whole: 0.0001 is stored as 0 and as 0.0001. The twelfth amount rounds up to
        // 10,000,000,000,000.00, past NUMBER(15,2), and must still come back, so a bound parameter
        // is not held to the column's size.
        ins.ParamByName("VALOR").SetAsCurrency(c.rounded(2));
        ins.ParamByName("SALDO").SetAsCurrency(c);
        ins.ExecSQL();
        TQuery q;
        q.SQL().Add("SELECT VALOR, SALDO FROM ZORVA_FIN.LANCAMENTO WHERE SEQ = :SEQ");
        q.ParamByName("SEQ").SetAsInteger(seq);
        q.Open();
        EXPECT_EQ(q.FieldByName("VALOR").AsCurrency(), c.rounded(2)) << c.toString();
        EXPECT_EQ(q.FieldByName("SALDO").AsCurrency(), c) << c.toString();
    }
    // The server's own arithmetic reads the stored amount exactly too.
    TQuery q;
    // The result is compared as text, so no conversion to a number on the reading side can hide a
    // lost digit: 9999999999999.9999 less 0.0001 ends in .9998.
    q.SQL().Add("SELECT TO_CHAR(SALDO - 0.0001) T FROM ZORVA_FIN.LANCAMENTO WHERE SEQ = :SEQ");
    q.ParamByName("SEQ").SetAsInteger(12);
    q.Open();
    EXPECT_EQ(q.FieldByName("T").AsString(), "9999999999999.9998");
    // A column of no declared type that reads such an amount is money as well.
    TQuery nvl;
    // NVL hides the column's declaration, so the kind of S has to come from the value read.
    nvl.SQL().Add("SELECT NVL(SALDO, 0) S FROM ZORVA_FIN.LANCAMENTO WHERE SEQ = 12");
    nvl.Open();
    EXPECT_EQ(nvl.FieldByName("S").DataType(), ftBCD);
    EXPECT_EQ(nvl.FieldByName("S").AsCurrency(), Currency::fromRaw(99999999999999999));
}

// Typed text becomes money in decimal, within the column's NUMBER(p,s): a value too large or
// with more decimals than the column keeps is refused saying which, by the field's label.
TEST(Field, TypedMoneyIsExactAndWithinItsColumn) {
    // NUMBER(15,2) leaves thirteen digits before the comma, and so does NUMBER(17,4). Both limits
    // are tried from each side: 9999999999999,99 goes in and a fourteenth digit is refused.
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__TITULO (SEQ NUMBER(9), VALOR NUMBER(15,2), SALDO NUMBER(17,4));"
        "INSERT INTO ZORVA_FIN__TITULO VALUES (1, 1, 1);");
    // Typed text uses a decimal comma, while the stored column here uses a point. Spaces around
    // the number and zeros at its end do no harm, so 1,2300 fits two decimals, and 1,5E3 is 1500.
    // A point between thousands is refused as not valid.
    const struct {
        const char* field;
        const char* typed;
        const char* stored;   // nullptr: refused
        const char* message;  // of the refusal
    } casos[] = {
        {"SALDO", "9999999999999,9999", "9999999999999.9999", nullptr},
        {"SALDO", "-4503599627370,4967", "-4503599627370.4967", nullptr},
        {"SALDO", "1,5E3", "1500", nullptr},
        {"VALOR", "9999999999999,99", "9999999999999.99", nullptr},
        {"VALOR", " 1,2300 ", "1.23", nullptr},
        {"SALDO", "10000000000000", nullptr,
         "'10000000000000' é grande demais para o campo 'Saldo' (máximo "
         "9.999.999.999.999,9999)"},
        {"VALOR", "-10000000000000", nullptr,
         "'-10000000000000' é grande demais para o campo 'VALOR' (máximo 9.999.999.999.999,99)"},
        {"SALDO", "1,23456", nullptr,
         "'1,23456' tem mais casas decimais do que o campo 'Saldo' guarda (4)"},
        {"VALOR", "0,001", nullptr,
         "'0,001' tem mais casas decimais do que o campo 'VALOR' guarda (2)"},
        {"VALOR", "1.234,56", nullptr, "'1.234,56' não é um valor válido para o campo 'VALOR'"},
    };
    // The cases share one row and the accepted ones write to it, so a case starts from what
    // earlier ones left. That is why the value before typing is read and not assumed.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.typed);
        TQuery q;
        TUpdateSQL upd;
        q.SQL().Add("SELECT SEQ, VALOR, SALDO FROM ZORVA_FIN.TITULO WHERE SEQ = 1");
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        // Both amounts are written whichever was typed, the other with the value it was read with.
        // :OLD_SEQ carries the key as it was before the edit, so the statement finds its row.
        upd.ModifySQL().Add(
            "UPDATE ZORVA_FIN.TITULO SET VALOR = :VALOR, SALDO = :SALDO WHERE SEQ = :OLD_SEQ");
        q.Open();
        // Just SALDO gets a label, so its messages say 'Saldo' while those of VALOR fall back on
        // the field name.
        q.FieldByName("SALDO").DisplayLabel = "Saldo";
        q.Edit();
        TField& f = q.FieldByName(c.field);
        const Currency lido = f.AsCurrency();
        try {
            f.SetText(c.typed);
            // Reached when the text was taken, so a case that expects a refusal fails here.
            EXPECT_EQ(c.message, nullptr);
        } catch (const EFieldValueError& e) {
            ASSERT_NE(c.message, nullptr) << e.Message();
            EXPECT_EQ(e.Message(), c.message);
            // A refused text leaves the field with the amount it had. The edit is never posted, so
            // nothing of this case reaches the database.
            EXPECT_EQ(f.AsCurrency(), lido);
            continue;
        }
        q.Post();
        q.ApplyUpdates();
        q.CommitUpdates();
        // A separate query reads the table itself; the first one would show its cached record even
        // if the update had matched no row.
        TQuery lida;
        lida.SQL().Add("SELECT " + std::string(c.field) + " FROM ZORVA_FIN.TITULO WHERE SEQ = 1");
        lida.Open();
        EXPECT_EQ(lida.Fields(0).AsCurrency(), Currency::parse(c.stored));
    }
    // Money set by the program is held to the column's size as well, in the same words.
    TMemoryDataset m;
    // The 2 is the number of decimals. Precision is set after Open, on the field itself, and the
    // two leave 15 - 2 = 13 digits for whole units; the amount below has fourteen.
    m.addFieldDef("VALOR", ftBCD, 2);
    m.Open();
    m.FieldByName("VALOR").Precision = 15;
    m.Append();
    try {
        m.FieldByName("VALOR").SetAsCurrency(Currency(10000000000000));
        ADD_FAILURE() << "an amount past NUMBER(15,2) was taken";
    } catch (const EFieldValueError& e) {
        EXPECT_EQ(e.Message(),
                  "'10000000000000' é grande demais para o campo 'VALOR' (máximo "
                  "9.999.999.999.999,99)");
    }
}

// Whole units of money round from the exact amount, half away from zero.
TEST(Field, WholeUnitsOfMoneyRoundFromTheExactAmount) {
    TMemoryDataset m;
    m.addFieldDef("VALOR", ftCurrency);
    m.addFieldDef("SALDO", ftBCD);
    m.addFieldDef("CHAVE", ftLargeint);
    m.Open();
    // The amounts sit at the half: 2.5 gives 3, -2.5 gives -3 and 2.4999 gives 2. The first is
    // 123456789012345.4999, whose distance from the half is too small for a double of that size.
    const struct {
        Currency valor;
        std::int64_t inteiro;
    } casos[] = {
        // a double of this amount is ...345.5: it rounded up to ...346
        {Currency::fromRaw(1234567890123454999), 123456789012345},
        {Currency::fromRaw(25000), 3},
        {Currency::fromRaw(-25000), -3},
        {Currency::fromRaw(24999), 2},
    };
    for (const auto& c : casos) {
        m.Append();
        m.FieldByName("VALOR").SetAsCurrency(c.valor);
        m.FieldByName("SALDO").SetAsCurrency(c.valor);
        // CHAVE holds whole numbers, so here money is put into an integer field; the other two are
        // money fields read as integers. All three must round alike.
        m.FieldByName("CHAVE").SetAsCurrency(c.valor);
        m.Post();
        EXPECT_EQ(m.FieldByName("VALOR").AsLargeInt(), c.inteiro) << c.valor.toString();
        EXPECT_EQ(m.FieldByName("SALDO").AsLargeInt(), c.inteiro) << c.valor.toString();
        EXPECT_EQ(m.FieldByName("CHAVE").AsLargeInt(), c.inteiro) << c.valor.toString();
        // Reading whole units changes nothing in the field: the decimals are still there.
        EXPECT_EQ(m.FieldByName("SALDO").AsCurrency(), c.valor);
    }
}

// A value of the kind the field keeps goes in as it came, posted and read back; empty text is no
// value, and a date field keeps no time of day.
TEST(Field, ValuesOfTheFieldsOwnKindAreKeptAsTheyCame) {
    TMemoryDataset m;
    m.addFieldDef("TEXTO", ftString, 60);
    m.addFieldDef("CHAVE", ftLargeint);
    m.addFieldDef("VALOR", ftCurrency);
    m.addFieldDef("DIA", ftDate);
    m.addFieldDef("MOMENTO", ftDateTime);
    m.Open();
    const TDateTime at = EncodeDateTime(2026, 12, 18, 10, 30, 0);
    // These 43 characters fit the field's 60 but not the short buffer usual in std::string, so a
    // text on the heap is kept as well. The case below points into this string, which must
    // therefore outlive the list.
    const std::string longa = "FORNECEDORA DE PECAS E SERVICOS GERAIS LTDA";
    const struct {
        const char* field;
        Variant value;
        const char* shown;  // nullptr: no value
    } casos[] = {
        {"TEXTO", Variant("OK"), "OK"},
        {"TEXTO", Variant(longa), longa.c_str()},
        {"TEXTO", Variant(std::string()), nullptr},
        {"CHAVE", Variant(static_cast<long long>(1234567890123)), "1234567890123"},
        {"VALOR", Variant(Currency::fromRaw(150050000)), "15005"},
        {"DIA", Variant(at), "18/12/2026"},
        {"MOMENTO", Variant(at), "18/12/2026 10:30:00"},
    };
    for (const auto& c : casos) {
        // Each case has a record of its own with one field set. After Post the cursor stays on
        // that record, so the read below sees the posted value and not the one being edited.
        m.Append();
        m.FieldByName(c.field).SetValue(c.value);
        m.Post();
        const TField& f = m.FieldByName(c.field);
        EXPECT_EQ(f.IsNull(), c.shown == nullptr) << c.field;
        EXPECT_EQ(f.AsString(), c.shown ? c.shown : "") << c.field;
        if (f.DataType() == ftDate) {
            EXPECT_EQ(f.AsDateTime(), at.datePart());
        }
    }
}

TEST(Query, BookmarksAndLocate) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    q.SQL().Add("SELECT NUMERO, NOME FROM ZORVA_FIN.TITULO ORDER BY NUMERO");
    q.Open();
    q.Next();
    // Taken on record 2, then used from the last record, so a return that did nothing would show
    // 3.
    TBookmark b = q.GetBookmark();
    q.Last();
    q.GotoBookmark(b);
    EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 2);
    // "alf" finds "Alfa" because one option ignores case and the other accepts the beginning of a
    // value. With no options, as in the next search, the whole text must match exactly.
    EXPECT_TRUE(q.Locate("NOME", Variant("alf"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), 1);
    EXPECT_FALSE(q.Locate("NOME", Variant("alf"), 0));
    // Several fields are named with semicolons, and the array gives their values in the same
    // order; both must match in one record.
    EXPECT_TRUE(q.Locate("NUMERO;NOME", VarArrayOf({Variant(2), Variant("Beta")})));
    EXPECT_EQ(q.RecNo(), 2);
}

TEST(Query, SettingSqlClosesAndKeepsSurvivingParameters) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    q.SQL().Add("SELECT NUMERO FROM ZORVA_FIN.TITULO WHERE NUMERO = :N AND NOME = :NOME");
    q.ParamByName("N").SetAsInteger(2);
    q.ParamByName("NOME").SetAsString("Beta");
    q.Open();
    EXPECT_FALSE(q.IsEmpty());
    // Changing the text closes the query and reads the parameters again. :n matches the former :N
    // without regard to case and keeps its 2, while NOME is dropped. The Open below succeeds
    // without the value being set again.
    q.SQL().SetText("SELECT NOME FROM ZORVA_FIN.TITULO WHERE NUMERO = :n");
    EXPECT_FALSE(q.Active());
    ASSERT_EQ(q.ParamCount(), 1);
    EXPECT_EQ(q.ParamByName("N").AsInteger(), 2);
    EXPECT_THROW(q.ParamByName("NOME"), EDatabaseError);
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Beta");
}

TEST(Query, TypedParametersAndEmptyTextAsNull) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    q.SQL().Add("SELECT COUNT(*) N FROM ZORVA_FIN.TITULO WHERE VENCIMENTO = :D");
    // the type is set before the value: the text is read as a date
    q.ParamByName("D").SetDataType(ftDate);
    // Day comes first, so this is 5 January and matches row 1, stored as 2026-01-05 00:00:00.
    // Compared as plain text it would match nothing.
    q.ParamByName("D").SetValue(Variant("05/01/2026"));
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);

    TQuery ins;
    ins.SQL().Add("INSERT INTO ZORVA_FIN.TITULO (NUMERO, NOME) VALUES (:N, :NOME)");
    ins.ParamByName("N").SetAsInteger(9);
    // Empty text is bound as NULL, as Oracle treats it, so a search for such rows needs IS NULL
    // and not a comparison with ''.
    ins.ParamByName("NOME").SetAsString("");
    ins.ExecSQL();
    EXPECT_EQ(ins.RowsAffected(), 1);
    EXPECT_EQ(db.scalar("SELECT NOME IS NULL FROM ZORVA_FIN__TITULO WHERE NUMERO = 9"), "1");

    TQuery missing;
    // A parameter that was never given a value stops the Open; it is not quietly taken as null.
    missing.SQL().Add("SELECT 1 X FROM DUAL WHERE 1 = :sem_valor");
    EXPECT_THROW(missing.Open(), EDatabaseError);
}

TEST(Query, ErrorsCarryTheDatabaseMessage) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    q.SQL().Add("SELECT NAO_EXISTE FROM ZORVA_FIN.TITULO");
    try {
        q.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("NAO_EXISTE"), std::string::npos) << e.Message();
    }
    // A failed Open leaves the query closed, so a caller that catches the error holds no half-open
    // result.
    EXPECT_FALSE(q.Active());
    // A double-quoted name is an identifier, as on the server: a mistyped one is an error, not
    // text.
    TQuery quoted;
    // SQLite by default takes an unknown name in double quotes as a string, so without a stricter
    // setting this would return the name itself on every row.
    quoted.SQL().Add("SELECT \"NAO_EXISTE\" FROM ZORVA_FIN.TITULO");
    EXPECT_THROW(quoted.Open(), EDatabaseError);
    // The statement is valid here; what fails is that no database goes by this alias.
    TQuery unknownAlias("Outra_Base");
    unknownAlias.SQL().Add("SELECT 1 FROM DUAL");
    EXPECT_THROW(unknownAlias.Open(), EDatabaseError);
}

TEST(Query, BlobsRoundTripAndReportModified) {
    MemoryDatabase db(kTitulos);
    // The length is given because the first byte is NUL, where a plain C string would end. These
    // six bytes would also be damaged by any handling as text.
    std::string bytes("\x00\x01\xffPNG", 6);
    TQuery up;
    up.SQL().Add("UPDATE ZORVA_FIN.TITULO SET ANEXO = :A WHERE NUMERO = 1");
    up.ParamByName("A").SetAsBlob(bytes);
    up.ExecSQL();
    TQuery q;
    q.SQL().Add("SELECT NUMERO, ANEXO FROM ZORVA_FIN.TITULO WHERE NUMERO = 1");
    // Cached updates let the record be edited without an update object. Nothing is posted, so the
    // stored blob stays as it was.
    q.SetCachedUpdates(true);
    q.Open();
    EXPECT_EQ(q.FieldByName("ANEXO").DataType(), ftBlob);
    EXPECT_EQ(q.FieldByName("ANEXO").AsString(), bytes);
    EXPECT_FALSE(q.FieldByName("ANEXO").Modified());
    q.Edit();
    q.FieldByName("ANEXO").SetAsString("novo");
    EXPECT_TRUE(q.FieldByName("ANEXO").Modified());
    // Modified is kept by field: changing ANEXO does not mark its neighbour in the same record.
    EXPECT_FALSE(q.FieldByName("NUMERO").Modified());
}

TEST(Query, RefreshReadsAgainAndKeepsThePosition) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    q.SQL().Add("SELECT NUMERO, NOME FROM ZORVA_FIN.TITULO ORDER BY NUMERO");
    q.Open();
    // The address is kept to show that Refresh reuses the field objects. Were they built anew,
    // pointers and event handlers held by the program would be lost.
    TField* nome = &q.FieldByName("NOME");
    nome->OnChange = [](TField&) {};
    q.Next();
    // Written past the query, which goes on holding the old name until Refresh runs the statement
    // again.
    db.run("UPDATE ZORVA_FIN__TITULO SET NOME = 'Beta 2' WHERE NUMERO = 2");
    q.Refresh();
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Beta 2");
    // the fields, and what the program hung on them, survive
    EXPECT_EQ(&q.FieldByName("NOME"), nome);
    EXPECT_TRUE(static_cast<bool>(nome->OnChange));
}

TEST(Query, TwoStatementsInOneTextAreRefused) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    // DELETE without FROM is Oracle's short form and is accepted elsewhere here, so the refusal is
    // due to the second statement. All three rows remaining shows that the first did not run
    // either.
    q.SQL().Add("DELETE ZORVA_FIN.TITULO WHERE NUMERO = 1; DELETE ZORVA_FIN.TITULO");
    EXPECT_THROW(q.ExecSQL(), EDatabaseError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__TITULO"), "3");
}

TEST(Database, TransactionsAndAutocommit) {
    MemoryDatabase db(kTitulos);
    TDatabase& d = db.database;
    EXPECT_FALSE(d.InTransaction());
    // The same deletion is done twice, first rolled back and then committed, so the counts of 3
    // and 2 differ by nothing but how the transaction ended.
    d.StartTransaction();
    EXPECT_TRUE(d.InTransaction());
    d.execute("DELETE ZORVA_FIN.TITULO WHERE NUMERO = 1");
    d.Rollback();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__TITULO"), "3");
    d.StartTransaction();
    d.execute("DELETE ZORVA_FIN.TITULO WHERE NUMERO = 1");
    d.Commit();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__TITULO"), "2");
    // The transaction ended with the Commit above; a second one has nothing to end and is an
    // error.
    EXPECT_THROW(d.Commit(), EDatabaseError);
}

// Work of its own commits or rolls back as a whole; inside an open transaction the caller decides.
TEST(Database, RunInTransaction) {
    MemoryDatabase db(kTitulos);
    TDatabase& d = db.database;
    auto count = [&] { return db.scalar("SELECT COUNT(*) FROM ZORVA_FIN__TITULO"); };
    auto drop = [&d](int numero) {
        d.execute("DELETE ZORVA_FIN.TITULO WHERE NUMERO = " + std::to_string(numero));
    };
    // Returns the work instead of doing it. The number is captured by value because the inner
    // function runs after this one has returned, when a reference to the argument would dangle.
    auto dropThenFail = [&](int numero) {
        return [&, numero] {
            drop(numero);
            throw EDatabaseError("falhou");
        };
    };
    // The row is deleted before the error is thrown, so a count still at 3 shows that the deletion
    // was undone. The error itself passes on to the caller.
    EXPECT_THROW(d.runInTransaction(dropThenFail(1)), EDatabaseError);
    EXPECT_FALSE(d.InTransaction());
    EXPECT_EQ(count(), "3");
    d.runInTransaction([&] { drop(1); });
    EXPECT_FALSE(d.InTransaction());
    EXPECT_EQ(count(), "2");

    // With a transaction already open, neither the failure nor the success ends it. The Rollback
    // below undoes the deletions of rows 2 and 3 together, which returns the count to 2.
    d.StartTransaction();
    EXPECT_THROW(d.runInTransaction(dropThenFail(2)), EDatabaseError);
    EXPECT_TRUE(d.InTransaction());  // the caller's to end
    d.runInTransaction([&] { drop(3); });
    EXPECT_TRUE(d.InTransaction());
    d.Rollback();
    EXPECT_EQ(count(), "2");
}

TEST(Database, AdoptingConnectsWithoutLoginAndReleasingCloses) {
    sqlite3* h = openServerConnection(":memory:");
    int connects = 0;
    {
        TDatabase d("Outra");
        // Set before the handle is given, so a count still at zero shows that adopting a
        // connection does not raise the event.
        d.AfterConnect = [&](TDatabase&) { ++connects; };
        d.SetHandle(h);
        EXPECT_TRUE(d.Connected());
        EXPECT_TRUE(d.handleAdopted());
        TQuery q("Outra");
        q.SQL().Add("SELECT 1 UM FROM DUAL");
        q.Open();
        EXPECT_EQ(q.FieldByName("UM").AsInteger(), 1);
        // Giving up the handle closes the query opened on it, while the query object itself stays
        // usable enough to be asked.
        d.SetHandle(nullptr);
        EXPECT_FALSE(q.Active());
        EXPECT_FALSE(d.Connected());
    }
    EXPECT_EQ(connects, 0);
    // the adopted handle stays the host's to close
    EXPECT_EQ(sqlite3_exec(h, "SELECT 1", nullptr, nullptr, nullptr), SQLITE_OK);
    closeServerConnection(h);
}

// A destroyed database lets go of the queries on its alias: the query destroyed after it touches
// nothing of it.
TEST(Database, AQueryOutlivesItsDatabase) {
    sqlite3* h = openServerConnection(":memory:");
    // Made before any database has this alias: the name is looked up when the query is used, not
    // when it is built.
    auto q = std::make_unique<TQuery>("Outra");
    {
        TDatabase d("Outra");
        d.SetHandle(h);
        q->SQL().Add("SELECT 1 UM FROM DUAL");
        q->Open();
        // Checked while the database is alive; otherwise the later check that nothing is prepared
        // would pass even if nothing ever had been.
        ASSERT_TRUE(q->Prepared());
    }
    EXPECT_FALSE(q->Active());
    EXPECT_FALSE(q->Prepared());
    // Destroys the query after the database but before the connection closes. A pointer still held
    // to the database would be followed here.
    q.reset();
    closeServerConnection(h);
}

// A look-up opened again and again keeps its field names (a repeated one numbered) and types an
// undeclared column by the first row of each opening.
TEST(Query, ReopenedQueryKeepsNamesAndTypesUndeclaredColumnsEachTime) {
    MemoryDatabase db(kTitulos);
    TQuery q;
    q.SQL().Add("SELECT NUMERO, NOME, NUMERO, NVL(NOME, 0) X FROM ZORVA_FIN.TITULO");
    q.SQL().Add(" WHERE NUMERO = :numero");
    // Row 3 has no NOME, so NVL gives the number 0 and X is an integer; rows 1 and 2 give text.
    // The integer stands between two texts, so a type kept from an earlier opening would fail.
    const struct {
        int numero;
        TFieldType x;
    } cases[] = {{1, ftString}, {3, ftInteger}, {2, ftString}};
    for (const auto& c : cases) {
        q.Close();
        q.ParamByName("numero").SetAsInteger(c.numero);
        q.Open();
        ASSERT_EQ(q.FieldCount(), 4);
        EXPECT_EQ(q.Fields(0).FieldName(), "NUMERO");
        // The second NUMERO is given a suffix, so both columns can be reached by name and the
        // first keeps its own.
        EXPECT_EQ(q.Fields(2).FieldName(), "NUMERO_1");
        EXPECT_EQ(q.FieldByName("NOME").Size(), 30);
        EXPECT_EQ(q.FieldByName("X").DataType(), c.x) << c.numero;
        EXPECT_EQ(q.FieldByName("NUMERO_1").AsInteger(), c.numero);
    }
}

// A row that cannot be read adds no record: the rows before it stay as they were read.
TEST(Query, AFailingReadAddsNoRecord) {
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__ITEM (SEQ NUMBER(9) PRIMARY KEY, VALOR NUMBER(15,2));"
        "INSERT INTO ZORVA_FIN__ITEM VALUES (1, 1.5), (2, 'abc');");
    TQuery q;
    q.SQL().Add("SELECT SEQ, VALOR FROM ZORVA_FIN.ITEM ORDER BY SEQ");
    q.Open();
    // Open has read row 1, and Next meets 'abc' in a NUMBER column. The cursor stays on row 1, and
    // the count is 1 and not 2, since a partly read row is not kept.
    EXPECT_THROW(q.Next(), EDatabaseError);
    EXPECT_EQ(q.FieldByName("SEQ").AsInteger(), 1);
    EXPECT_EQ(q.RecordCount(), 1);
}

}  // namespace
}  // namespace zv
