// The CNAB 240 lot loop as every writer on it shares it: how a row whose amounts do not convert
// reaches the log of the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "demo_environments.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/itau_cnab240.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

const std::string kLeftOut =
    " não entrou em nenhum lote do arquivo (modalidade ou finalidade sem lote/registro)! O arquivo "
    "não pode ser gerado sem ele.";

// A row with an amount that does not convert is named once, by that problem, not as left out of
// the file too; a row of a modality without records is only left out, whatever its amounts hold.
TEST(Cnab240Frame, RowWithUnreadableAmountIsReportedOnce) {
    struct Case {
        const char* what;
        bool itau;
        std::function<void(FakeEnvironment&)> spoil;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"Itaú credit with charges that are no number",
         true,
         [](FakeEnvironment& e) {
             e.items.push_back(itau::row(20, "D", "01", 10));
             e.items.back().set("DESPESAS", T("12a"));
         },
         {"Item 6020: campo DESPESAS: '12a' não é um número válido"}},
        {"Itaú bill whose payment is no number",
         true,
         [](FakeEnvironment& e) {
             e.items.push_back(itau::row(21, "D", "13", 10));
             e.items.back().set("LINHA_DIGITAVEL_BOLETO", T("8364")).set("VALOR_BRUTO", T("12a"));
         },
         {"Item 6021: a linha digitável (campo LINHA_DIGITAVEL_BOLETO) '8364' deve ter 47 dígitos "
          "(boleto) ou 48 (conta ou tributo), só dígitos!",
          "Item 6021: campo VALOR_BRUTO: '12a' não é um número válido"}},
        {"Itaú row of a modality without records",
         true,
         [](FakeEnvironment& e) {
             e.items.push_back(itau::row(22, "D", "99", 10));
             e.items.back().set("VALOR_BRUTO", T("12a"));
         },
         {"Item 6022" + kLeftOut}},
        {"Bradesco row of a modality without records",
         false,
         [](FakeEnvironment& e) {
             e.items[0].set("MODALIDADE_PAGAMENTO", T("05")).set("MULTA", T("dez"));
         },
         {"Título NF-1001" + kLeftOut}},
    };
    for (const auto& c : cases) {
        const fs::path dir = fs::path(ZV_BINARY_DIR) / "remittance_frame";
        fs::remove_all(dir);
        fs::create_directories(dir);
        FakeEnvironment env = c.itau ? itau::demo(dir) : bradescoDemo(dir);
        c.spoil(env);
        const std::unique_ptr<RemittanceWriter> writer =
            c.itau ? std::unique_ptr<RemittanceWriter>(std::make_unique<ItauCnab240Writer>())
                   : std::make_unique<BradescoCnab240Writer>();
        EXPECT_EQ(runRemittance(*writer, env).end, RunEnd::Cancelled) << c.what;
        EXPECT_EQ(env.log, c.log) << c.what;
        EXPECT_TRUE(fs::is_empty(dir)) << c.what;
    }
}

}  // namespace
}  // namespace zv::remessa
