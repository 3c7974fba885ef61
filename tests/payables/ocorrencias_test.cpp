// Occurrence rules: the complement by type and the delete refusals.

#include "payables/ocorrencias.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Checks the occurrence rules as plain function calls, with no window or database.
// ComplementoDoTipo turns a type and two candidate numbers into the state of the complement box,
// and RecusaExclusao compares an occurrence with the title's whole list and returns a refusal
// text, or an empty string when the delete may go ahead.
TEST(ComplementoDoTipo, FollowsTheTypesComplementKind) {
    struct Caso {
        TipoOcorrencia tipo;
        bool habilitado;
        const char* mascara;
        const char* texto;    // nullptr: left for typing
        const char* gravado;  // nullptr: nothing stored at once
    } casos[] = {
        {{"Sem complemento", 0, "D", ""}, false, "", nullptr, "."},
        {{"Prorrogação", 1, "D", ""}, true, "!99/99/0000;0;", nullptr, nullptr},
        {{"Novo número", 1, "C", "U"}, true, "", "1234-1", nullptr},
        {{"Número banco", 1, "C", "R"}, true, "", "998877", nullptr},
        {{"Geral", 1, "C", "G"}, false, "", ".", nullptr},
        {{"Texto livre", 1, "C", ""}, true, "", nullptr, nullptr},
        {{"Aviso", 1, "V", ""}, false, "", nullptr, "."},
    };
    for (const Caso& c : casos) {
        // Both numbers are passed for every type, so the table also shows which one is picked: U
        // proposes 1234-1, R proposes 998877, and the others ignore both.
        EstadoComplemento e = ComplementoDoTipo(c.tipo, "1234-1", "998877");
        EXPECT_EQ(e.habilitado, c.habilitado) << c.tipo.descricao;
        EXPECT_EQ(e.mascara, c.mascara) << c.tipo.descricao;
        EXPECT_EQ(e.texto.has_value(), c.texto != nullptr) << c.tipo.descricao;
        // EXPECT does not stop the test, so this guard keeps an empty optional from being read
        // after the presence check has failed.
        if (c.texto && e.texto) {
            EXPECT_EQ(*e.texto, c.texto) << c.tipo.descricao;
        }
        EXPECT_EQ(e.gravado.has_value(), c.gravado != nullptr) << c.tipo.descricao;
    }
}

TEST(ComplementoDoTipo, PermissionTextsKeepTheirWording) {
    // The comparison is exact, down to the double o in "oocorrencia" and the two spaces before
    // "Por favor".
    EXPECT_EQ(SemPermissaoTipo("ZORVA", "Prorrogação"),
              "Operação não permitida! Usuário: \"ZORVA\", não tem permissão na oocorrencia a "
              "pagar: \"Prorrogação\".  Por favor, verifique!");
    EXPECT_EQ(SemPermissaoExcluir("ZORVA"),
              "Operação não permitida! Usuário: \"ZORVA\", não tem permissão na Ocorrência à "
              "pagar.  Por favor, verifique!");
}

TEST(RecusaExclusao, UpdatingOccurrencesGoLastInFirstOutAndFixedDayOnesStay) {
    const TDateTime d1 = EncodeDateTime(2026, 12, 1, 9, 0, 0);
    const TDateTime d2 = EncodeDateTime(2026, 12, 1, 10, 0, 0);
    const TDateTime d3 = EncodeDateTime(2026, 12, 2, 8, 0, 0);
    OcorrenciaTitulo antiga{1, false, "", "", true, d1};
    OcorrenciaTitulo nova{2, false, "", "", true, d2};
    OcorrenciaTitulo aviso{3, false, "", "", false, d3};  // later, but changes nothing
    std::vector<OcorrenciaTitulo> todas{antiga, nova, aviso};
    // antiga (9:00) is refused because nova updated the title at 10:00 the same day, so the time
    // counts and not just the date. Without nova it may go, even though aviso is later.
    EXPECT_NE(RecusaExclusao(antiga, todas), "");
    EXPECT_EQ(RecusaExclusao(nova, todas), "");
    EXPECT_EQ(RecusaExclusao(aviso, todas), "");
    EXPECT_EQ(RecusaExclusao(antiga, {antiga, aviso}), "");

    // The first row meets the three conditions and is refused; the others each break one: no note,
    // origin M, or (CVF) not at the start of the remark.
    struct Caso {
        bool nota;
        const char* origem;
        const char* observacao;
        bool recusa;
    } casos[] = {
        {true, "A", "(CVF) vencimento ajustado", true},
        {false, "A", "(CVF) vencimento ajustado", false},
        {true, "M", "(CVF) vencimento ajustado", false},
        {true, "A", "ajuste (CVF)", false},
    };
    for (const Caso& c : casos) {
        // The occurrence updates nothing and is alone in its list, so the last-in first-out rule
        // cannot cause the refusal here.
        OcorrenciaTitulo o{9, c.nota, c.origem, c.observacao, false, d1};
        EXPECT_EQ(
            RecusaExclusao(o, {o}).rfind("Operação não Permitida. A Ocorrência foi gerada", 0) == 0,
            c.recusa)
            << c.origem << " " << c.observacao;
    }
}

}  // namespace
}  // namespace zv
