// zorvafin-host titulo with answers files written here, on a folder made by init: each scripted
// step acts on the control it names or fails naming the control that has the focus; messages
// print their line breaks; a title that does not exist and answers nobody took are errors; the
// data layer's conversion error is printed in the host's language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using zv::test::run;

struct Case {
    const char* what;
    std::string args;     // after the options
    std::string answers;  // the answers file; empty: none
    int status;
    std::vector<std::string> printed;
    std::vector<std::string> absent;
};

// A new title's value typed, then its discount: leaving the value sends the focus to the fine.
const char* const kNovoValor = "clica B_Novo\ndigita DBEdit7: 100\n";
// An Itaú PIX row of 1001's modalities with a CPF/CNPJ key of 12 digits.
const char* const kChaveErrada =
    "escolhe PageControl1: Modalidade Pagamento\nclica SpeedButton1\ndigita DBEdit2: 341\n"
    "tecla DBEdit2: Tab\nescolhe dbFormaLancamentoItau: PIX TRANSFERÊNCIA\n"
    "escolhe cxTipoChave: CPF/CNPJ\ndigita memoChave: 123456789012\n";
// A new title's value that is no amount, left with Tab: the error window, then the window closed
// without saving.
const char* const kValorInvalido =
    "clica B_Novo\ndigita DBEdit7: 12a,50\ntecla Tab\nok\nfecha\nno\nfecha\n";
const char* const kDuasLinhas =
    "mensagem (erro): Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\nFavor verificar.\n";

TEST(TituloSteps, StepsActOnWhatTheyNameAndTheHostSaysWhatHappened) {
    const Case cases[] = {
        {"the discount typed where the fine has the focus",
         "titulo",
         std::string(kNovoValor) + "digita AdrockDBCalcEdit4: 5\n",
         2,
         {"-> digita AdrockDBCalcEdit4: 5 (",
          "AdrockDBCalcEdit4 não recebeu o foco: o foco está "
          "em dbMultaPerc"},
         {}},
        {"the discount typed after the fine took the focus",
         "titulo",
         std::string(kNovoValor) +
             "tecla Tab\ndigita AdrockDBCalcEdit4: 5\nmostra\nfecha\nno\nfecha\n",
         0,
         {"    foco: AdrockDBCalcEdit4\n", "AdrockDBCalcEdit4 [DESCONTO] = \"5\"",
          "dbMultaPerc [JUROS_MULTA] = \"0\""},
         {}},
        {"a key type chosen while the refused key keeps the focus",
         "titulo 1001",
         std::string(kChaveErrada) + "escolhe cxTipoChave: E-mail\nok\n",
         2,
         {kDuasLinhas, "cxTipoChave não recebeu o foco: o foco está em memoChave"},
         {}},
        {"no such title",
         "titulo 999999",
         "",
         2,
         {"não há título a pagar de chave 999999"},
         {"janela"}},
        {"answers left when the windows have closed",
         "titulo 1004",
         "fecha\nfecha\nok\nfecha\n",
         2,
         {".answers:3: passo não usado: \"ok\""},
         {}},
        {"the conversion error of the data layer",
         "titulo",
         kValorInvalido,
         0,
         {"mensagem (erro): '12a,50' não é um valor válido para o campo 'VALOR'\n  -> ok ("},
         {"janela: Mensagem"}},
        {"the conversion error in English",
         "--language 3 titulo",
         kValorInvalido,
         0,
         {"message (error): '12a,50' is not a valid value for field 'VALOR'\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = zv::test::uniqueTempPath("zv_titulo_passos");
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_NE(run("cd '" + dir.string() + "' && '" + ZV_HOST_PATH + "' init 2>&1")
                      .find("banco de dados criado"),
                  std::string::npos);
        std::string options;
        if (!c.answers.empty()) {
            std::ofstream(dir / "passos.answers") << c.answers;
            options = "--answers passos.answers ";
        }
        const std::string out =
            run("cd '" + dir.string() + "' && (ZORVAFIN_DATA_SERVIDOR='2026-12-15 10:00:00' '" +
                ZV_HOST_PATH + "' " + options + c.args + "; echo status=$?) 2>&1");
        EXPECT_NE(out.find("status=" + std::to_string(c.status) + "\n"), std::string::npos) << out;
        for (const std::string& p : c.printed)
            EXPECT_NE(out.find(p), std::string::npos) << p << "\n" << out;
        for (const std::string& p : c.absent)
            EXPECT_EQ(out.find(p), std::string::npos) << p << "\n" << out;
        fs::remove_all(dir);
    }
}

}  // namespace
