/*
 * Checks the text-level SQL helpers with no database: literal replacement in a string, the same
 * replacement over a list of lines, and switching named blocks off and on. An on block sits
 * between NAME(I) and NAME(F) comments; an off one is a single comment from NAME(R) to NAME(R)
 * with its colons doubled. Several switching tests start from the shared Sql text and expect
 * switching back on to restore it exactly.
 */
#include "core/sql_text.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// CRITERIO-1 appears twice and is also the start of CRITERIO-10, so a missed repeat or a prefix
// match would show. The double colon in HH24::MI is part of the text, and must come back as two
// colons after the block goes off and on.
const std::string Sql =
    "SELECT TP.* FROM ZORVA_FIN.TITULO_PAGAR TP WHERE 1 = 1\n"
    "/*CRITERIO-1(I)*/ AND TP.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-1(F)*/\n"
    "/*CRITERIO-10(I)*/ AND TP.DATA_VENCIMENTO <= :HOJE /*CRITERIO-10(F)*/\n"
    "/*CRITERIO-E(I)*/ AND TO_CHAR(TP.DATA, 'HH24::MI') = :HORA /*CRITERIO-E(F)*/\n"
    "/*CRITERIO-1(I)*/ AND TP.SITUACAO = :SITUACAO /*CRITERIO-1(F)*/";

TEST(SubstituiTexto, ReplacesLeftToRightWithoutRescanning) {
    // Each colon found becomes two and the inserted ones are not searched again, so two colons end
    // as four.
    EXPECT_EQ(SubstituiTexto("a::b", ":", "::"), "a::::b");
    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTexto("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(SubstituiTexto("WHERE /*FILTRO*/", "/*FILTRO*/", "AND X = :X"), "WHERE AND X = :X");
    // An empty search text matches nothing and leaves the text as it was.
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("abc", "z", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("", "a", "x"), "");
}

TEST(SubstituiNoSQL, WorksLineByLine) {
    TStringList sql{"SELECT /*NOME_CAMPO*/", "FROM T WHERE /*NOME_", "CAMPO*/ = 1",
                    "/*NOME_CAMPO*/"};
    // Each line is searched alone, so the marker split over the second and third lines stays.
    SubstituiNoSQL(sql, "/*NOME_CAMPO*/", "CODIGO");
    EXPECT_EQ(sql.lines(), (std::vector<std::string>{"SELECT CODIGO", "FROM T WHERE /*NOME_",
                                                     "CAMPO*/ = 1", "CODIGO"}));
}

TEST(AlternaTrechosSQL, OffDoublesColonsAndOnGivesTheTextBack) {
    const std::string off = AlternaTrechosSQL(Sql, {"CRITERIO-E"}, false);
    EXPECT_EQ(off,
              "SELECT TP.* FROM ZORVA_FIN.TITULO_PAGAR TP WHERE 1 = 1\n"
              "/*CRITERIO-1(I)*/ AND TP.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-1(F)*/\n"
              "/*CRITERIO-10(I)*/ AND TP.DATA_VENCIMENTO <= :HOJE /*CRITERIO-10(F)*/\n"
              "/*CRITERIO-E(R) AND TO_CHAR(TP.DATA, 'HH24::::MI') = ::HORA CRITERIO-E(R)*/\n"
              "/*CRITERIO-1(I)*/ AND TP.SITUACAO = :SITUACAO /*CRITERIO-1(F)*/");
    EXPECT_EQ(AlternaTrechosSQL(off, {"CRITERIO-E"}, true), Sql);
}

TEST(AlternaTrechosSQL, NamesAreExactAndEveryBlockOfANameSwitches) {
    const std::string off = AlternaTrechosSQL(Sql, {"CRITERIO-1"}, false);
    EXPECT_NE(off.find("/*CRITERIO-1(R) AND TP.CODIGO_EMPRESA = ::EMPRESA CRITERIO-1(R)*/"),
              std::string::npos);
    EXPECT_NE(off.find("/*CRITERIO-1(R) AND TP.SITUACAO = ::SITUACAO CRITERIO-1(R)*/"),
              std::string::npos);
    EXPECT_NE(off.find("/*CRITERIO-10(I)*/ AND TP.DATA_VENCIMENTO <= :HOJE /*CRITERIO-10(F)*/"),
              std::string::npos);
    EXPECT_EQ(AlternaTrechosSQL(off, {"CRITERIO-1"}, true), Sql);
    const std::string off10 = AlternaTrechosSQL(Sql, {"CRITERIO-10"}, false);
    EXPECT_NE(off10.find("/*CRITERIO-1(I)*/ AND TP.CODIGO_EMPRESA = :EMPRESA"), std::string::npos);
    EXPECT_NE(off10.find("/*CRITERIO-10(R) AND TP.DATA_VENCIMENTO <= ::HOJE CRITERIO-10(R)*/"),
              std::string::npos);
}

TEST(AlternaTrechosSQL, IdempotentAndAllOffThenOneOn) {
    const std::vector<std::string> all{"CRITERIO-1", "CRITERIO-10", "CRITERIO-E", "CRITERIO-X"};
    const std::string off = AlternaTrechosSQL(Sql, all, false);
    // A block already off has no (I) marker left, so its colons are not doubled a second time.
    // CRITERIO-X names no block and changes nothing.
    EXPECT_EQ(AlternaTrechosSQL(off, all, false), off);
    EXPECT_EQ(AlternaTrechosSQL(Sql, all, true), Sql);
    // The first ":EMPRESA" must be the second colon of "::EMPRESA", one place further on.
    EXPECT_EQ(off.find(":EMPRESA"), off.find("::EMPRESA") + 1);
    const std::string one = AlternaTrechosSQL(off, {"CRITERIO-10"}, true);
    EXPECT_NE(one.find("/*CRITERIO-10(I)*/ AND TP.DATA_VENCIMENTO <= :HOJE /*CRITERIO-10(F)*/"),
              std::string::npos);
    EXPECT_NE(one.find("::EMPRESA"), std::string::npos);
    // An empty list of names switches nothing.
    EXPECT_EQ(AlternaTrechosSQL(AlternaTrechosSQL(one, all, true), {}, true), Sql);
}

TEST(AlternaTrechosSQL, MisplacedOrMissingMarkersEnd) {
    // A closing marker before its opening one is not taken as the block's end.
    const std::string odd = "/*A(F)*/ x :P /*A(I)*/ y :Q /*A(F)*/";
    // The end is looked for after the opening marker, so :P before it keeps its single colon.
    EXPECT_EQ(AlternaTrechosSQL(odd, {"A"}, false), "/*A(F)*/ x :P /*A(R) y ::Q A(R)*/");
    EXPECT_EQ(AlternaTrechosSQL("/*A(F)*/ :P /*A(I)*/", {"A"}, false), "/*A(F)*/ :P /*A(I)*/");
    EXPECT_EQ(AlternaTrechosSQL("/*A(I)*/ :P", {"A"}, false), "/*A(I)*/ :P");
    // An off block with nothing inside still switches back on.
    EXPECT_EQ(AlternaTrechosSQL("/*A(R)A(R)*/", {"A"}, true), "/*A(I)*//*A(F)*/");
    EXPECT_EQ(AlternaTrechosSQL("", {"A"}, true), "");
}

}  // namespace
}  // namespace zv
