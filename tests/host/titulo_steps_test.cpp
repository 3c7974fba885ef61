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
// The same with a value of 14 whole digits, and one of five decimals: VALOR is NUMBER(17,4).
const char* const kValorGrande =
    "clica B_Novo\ndigita DBEdit7: 10000000000000\ntecla Tab\nok\nfecha\nno\nfecha\n";
const char* const kValorPreciso =
    "clica B_Novo\ndigita DBEdit7: 0,00001\ntecla Tab\nok\nfecha\nno\nfecha\n";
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
        {"the conversion error of the data layer, naming the field by its label",
         "titulo",
         kValorInvalido,
         0,
         {"mensagem (erro): '12a,50' não é um valor válido para o campo 'Valor'\n  -> ok ("},
         {"janela: Mensagem"}},
        {"the conversion error in English",
         "--language 3 titulo",
         kValorInvalido,
         0,
         {"message (error): '12a,50' is not a valid value for field 'Valor'\n"},
         {}},
        {"a value too large for its column",
         "titulo",
         kValorGrande,
         0,
         {"mensagem (erro): '10000000000000' é grande demais para o campo 'Valor' (máximo "
          "9.999.999.999.999,9999)\n"},
         {}},
        {"a value too large, in Spanish",
         "--language 2 titulo",
         kValorGrande,
         0,
         {"mensaje (error): '10000000000000' es demasiado grande para el campo 'Valor' (máximo "
          "9.999.999.999.999,9999)\n"},
         {}},
        {"a value with more decimals than its column keeps",
         "titulo",
         kValorPreciso,
         0,
         {"mensagem (erro): '0,00001' tem mais casas decimais do que o campo 'Valor' guarda "
          "(4)\n"},
         {}},
        {"too many decimals, in English",
         "--language 3 titulo",
         kValorPreciso,
         0,
         {"message (error): '0,00001' has more decimals than field 'Valor' keeps (4)\n"},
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

// A new title of 13 whole digits and 4 decimals, saved and opened again: no digit is lost (a
// double made it 10,000,000,000,000).
TEST(TituloSteps, AnAmountOfThirteenWholeDigitsIsKeptToItsLastDecimal) {
    const fs::path dir = zv::test::uniqueTempPath("zv_titulo_valor");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string host = "cd '" + dir.string() + "' && (ZORVAFIN_DATA_SERVIDOR='2026-12-15 " +
                             "10:00:00' '" + ZV_HOST_PATH + "' ";
    ASSERT_NE(run("cd '" + dir.string() + "' && '" + ZV_HOST_PATH + "' init 2>&1")
                  .find("banco de dados criado"),
              std::string::npos);
    std::ofstream(dir / "novo.answers")
        << "clica B_Novo\ndigita DBEdit20: 1\ndigita DBEdit13: 1\ndigita DBEdit4: 1\n"
           "digita DBEdit2: 801\ndigita DBEdit1: NF 77\ndigita DBDateEdit2: 28/12/2026\n"
           "digita DBDateEdit3: 28/12/2026\ndigita DBEdit7: 9999999999999,9999\ntecla Tab\n"
           "escolhe PageControl1: Distribuição Financeira\nclica b_adiciona\n"
           "digita DBEdit3: 3101\ndigita DBEdit2: 10\nclica B_Grava\nmostra\nclica B_Grava\n"
           "fecha\n";
    const std::string novo = run(host + "--answers novo.answers titulo; echo status=$?) 2>&1");
    ASSERT_NE(novo.find("status=0\n"), std::string::npos) << novo;
    const std::string marca = "DBText_Chave [SEQUENCIAL_TITULO_PAGAR] = \"";
    const std::size_t at = novo.find(marca);
    ASSERT_NE(at, std::string::npos) << novo;
    const std::string chave =
        novo.substr(at + marca.size(), novo.find('"', at + marca.size()) - at - marca.size());
    std::ofstream(dir / "ver.answers") << "mostra\nfecha\nfecha\n";
    const std::string visto =
        run(host + "--answers ver.answers titulo " + chave + "; echo status=$?) 2>&1");
    EXPECT_NE(visto.find("DBEdit7 [VALOR] = \"9999999999999,9999\""), std::string::npos) << visto;
    EXPECT_NE(visto.find("status=0\n"), std::string::npos) << visto;
    fs::remove_all(dir);
}

}  // namespace
