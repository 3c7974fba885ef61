// Whole texts translated by their Portuguese form, with "{}" standing for the parts that vary.

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/ui/translation.h"

namespace zv {
namespace {

// Each entry gives the Portuguese, Spanish and English forms in that order, matching languages 1,
// 2 and 3. Text caught by a hole is translated in turn: in the dbsync case "dbsync" is unknown and
// stays, while the rest matches "erro: {}", whose own hole matches the database form.
TEST(TranslateText, FormsWithHolesKeepWhatVariesAndTranslateItInItsTurn) {
    TsiLangDispatcher d;
    d.AddText({"cancelado", "cancelado", "cancelled"});
    d.AddText({"erro: {}", "error: {}", "error: {}"});
    d.AddText({"zorvafin-host {}: {}", "zorvafin-host {}: {}", "zorvafin-host {}: {}"});
    d.AddText({"banco de dados {} não existe", "la base de datos {} no existe",
               "database {} does not exist"});
    d.AddText({"de {} para {}", "de {} a {}", "from {} to {}"});
    d.AddText({"só português", "", ""});
    d.SetActiveLanguage(3);
    struct Case {
        const char* text;
        const char* english;
    } cases[] = {
        {"cancelado", "cancelled"},
        {"erro: cancelado", "error: cancelled"},  // the hole is a known text too
        {"zorvafin-host dbsync: erro: banco de dados x.db não existe",
         "zorvafin-host dbsync: error: database x.db does not exist"},
        {"de 1 para 2", "from 1 to 2"},
        {"de para 2", "de para 2"},  // a hole takes at least one character
        {"erro: ", "erro: "},
        {"cancelado!", "cancelado!"},      // a form is the whole text, never a part of one
        {"só português", "só português"},  // no translation: the Portuguese
        {"outro texto", "outro texto"},
    };
    for (const Case& c : cases) EXPECT_EQ(d.TranslateText(c.text), c.english) << c.text;

    d.SetActiveLanguage(2);
    EXPECT_EQ(d.TranslateText("zorvafin-host init: erro: cancelado"),
              "zorvafin-host init: error: cancelado");
    // Language 1 is the Portuguese itself, so the text comes back as it went in.
    d.SetActiveLanguage(1);
    EXPECT_EQ(d.TranslateText("erro: cancelado"), "erro: cancelado");
}

// The first text fits the three forms, whose fixed parts have 2, 20 and 8 characters, and the 20
// wins. That form is added neither first nor last, so the order of adding cannot explain the
// result.
TEST(TranslateText, TheFormWithMostFixedTextWins) {
    TsiLangDispatcher d;
    d.AddText({"{}: {}", "{}: {}", "{}: {}"});
    d.AddText({"arquivo de remessa: {}", "archivo de remesa: {}", "remittance file: {}"});
    d.AddText({"arquivo {}", "archivo {}", "file {}"});
    d.SetActiveLanguage(3);
    EXPECT_EQ(d.TranslateText("arquivo de remessa: /tmp/PG1"), "remittance file: /tmp/PG1");
    EXPECT_EQ(d.TranslateText("arquivo x"), "file x");
}

// In turn: a form with no fixed text, which would match anything; two holes side by side, with
// nothing to show where one ends; a translation with fewer holes than the Portuguese, which would
// drop a part; and an empty entry.
TEST(TranslateText, BadFormsAreRefused) {
    TsiLangDispatcher d;
    EXPECT_THROW(d.AddText({"{}", "{}", "{}"}), ELogicError);
    EXPECT_THROW(d.AddText({"a {}{} b", "a {} {} b", "a {} {} b"}), ELogicError);
    EXPECT_THROW(d.AddText({"erro: {}", "error", "error: {}"}), ELogicError);
    EXPECT_THROW(d.AddText({}), ELogicError);
}

TEST(TranslateText, AnyDispatcherNewestFirstInItsOwnLanguage) {
    TsiLangDispatcher host;
    host.AddText({"zorvafin-host {}: erro: {}", "zorvafin-host {}: error: {}",
                  "zorvafin-host {}: error: {}"});
    host.SetActiveLanguage(3);
    // The host knows the outer form but not the message in its hole, which therefore stays in
    // Portuguese.
    EXPECT_EQ(TsiLangDispatcher::TranslateWithAny("zorvafin-host x: erro: Tipo de dado inválido!"),
              "zorvafin-host x: error: Tipo de dado inválido!");
    {
        // Takes part only while it is alive. The host still translates the outer form, and this
        // one supplies the hole's text in its own active language, Spanish, although the host is
        // set to English. Once the block ends, the same message has no translation again.
        TsiLangDispatcher library;
        library.AddText(
            {"Tipo de dado inválido!", "¡Tipo de dato no válido!", "Invalid data type!"});
        library.SetActiveLanguage(2);
        EXPECT_EQ(
            TsiLangDispatcher::TranslateWithAny("zorvafin-host x: erro: Tipo de dado inválido!"),
            "zorvafin-host x: error: ¡Tipo de dato no válido!");
    }
    EXPECT_EQ(TsiLangDispatcher::TranslateWithAny("Tipo de dado inválido!"),
              "Tipo de dado inválido!");
}

}  // namespace
}  // namespace zv
