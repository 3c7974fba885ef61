#include "remittance/safra400.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_environment.h"
#include "record/demo_batches.h"
#include "remittance/remittance_file.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

FakeEnvironment demoEnvironment(const fs::path& dir = "remessas") {
    return demoBatchOf(record::safraBatch(), record::safraAccount(dir.string()),
                       record::safraItems());
}

TEST(Safra400, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const fs::path dir = test::freshFolder("demo");
    FakeEnvironment env = demoEnvironment(dir);
    const RunResult r = runRemittance(Safra400Writer(), env);

    EXPECT_EQ(r.end, RunEnd::Sent);
    EXPECT_TRUE(env.log.empty()) << env.log.front();
    const fs::path path = dir / "PG151200.REM";
    EXPECT_EQ(env.sent, std::vector<std::string>{"PG151200"});
    EXPECT_EQ(env.transcript,
              std::vector<std::string>{"info: Arquivo " + path.string() + " gerado !"});

    test::expectFileLines(path, record::safraGoldenLines(), 400);
    EXPECT_EQ(r.counters.QtdeRegistrosRemessa, 5);
    EXPECT_EQ(r.counters.ValorTotalGerado, Currency::parse("2030.50"));
}

TEST(Safra400, GroupsAreExactMembers) {
    struct Case {
        const char* modality;
        SafraGroup group;
    };
    const Case cases[] = {
        {"CC", SafraGroup::Credit},  {"DOC", SafraGroup::Credit}, {"TED", SafraGroup::Credit},
        {"CHQ", SafraGroup::Cheque}, {"COB", SafraGroup::Bill},   {"CAB", SafraGroup::Bill},
        {"DO", SafraGroup::None},    {"C", SafraGroup::None},     {"CC, DOC", SafraGroup::None},
        {"cob", SafraGroup::None},   {"", SafraGroup::None},
    };
    for (const auto& c : cases) EXPECT_EQ(safraGroup(c.modality), c.group) << c.modality;
}

TEST(Safra400, PersonNumberKeepsEveryDigit) {
    struct Case {
        const char* number;
        bool individual;
        const char* expected;
    };
    const Case cases[] = {
        {"123456789000009", true, "12345678909"},      // CPF in the host's 15-character shape
        {"112223330001081", false, "11222333000181"},  // CNPJ in the same shape
        {"123.456.789-09", true, "12345678909"},       // a plain CPF
        {"11.222.333/0001-81", false, "11222333000181"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safraPersonNumber(c.number, c.individual), c.expected) << c.number;
}

TEST(Safra400, RunCases) {
    const std::string refused = "Modalidade de pagamento inválida ou não preenchida!";
    auto item = [](int n) {
        return [n](FakeEnvironment& e) -> MapRow& { return e.items[static_cast<size_t>(n - 1)]; };
    };
    const auto ted = item(1), bill = item(3), transfer = item(5);
    const std::vector<RunCase> cases = {
        {"settled title",
         [](FakeEnvironment& e) { e.settledTitles.insert(31002); },
         {"Título já está liquidado!"},
         {"report", kReportAndCancel},
         true,
         false},
        {"modality empty",
         [&](FakeEnvironment& e) { bill(e).set("MODALIDADE_PAGAMENTO", T("")); },
         {refused},
         {},
         true,
         false},
        {"modality empty on a transfer row",
         [&](FakeEnvironment& e) { transfer(e).set("MODALIDADE_PAGAMENTO", T(" ")); },
         {refused},
         {},
         true,
         false},
        {"a part of a group's text is no member",
         [&](FakeEnvironment& e) { ted(e).set("MODALIDADE_PAGAMENTO", T("DO")); },
         {refused},
         {},
         true,
         false},
        {"unknown code",
         [&](FakeEnvironment& e) { bill(e).set("MODALIDADE_PAGAMENTO", T("XYZ")); },
         {refused},
         {},
         true,
         false},
        {"company CNPJ longer than its field",
         [](FakeEnvironment& e) { e.accountRow->set("CNPJ_EMPRESA", T("123456780001950")); },
         {},  // set below: one message per detail
         {},
         true,
         false},
        {"punctuated company CNPJ is written as its digits",
         [](FakeEnvironment& e) { e.accountRow->set("CNPJ_EMPRESA", T("12.345.678/0001-95")); },
         {},
         {},
         false,
         true},
        {"stale log rows block a clean batch",
         [](FakeEnvironment& e) { e.log = {"linha antiga"}; },
         {"linha antiga"},
         {"report", kReportAndCancel},
         true,
         false},
    };
    std::vector<RunCase> all = cases;
    all[5].log = {
        "Título 12-34/5678-9: campo cnpj_empresa do registro detalhe_credito (posição 4, 14 "
        "caracteres) recebeu '123456780001950', maior que o campo!",
        "Título NF 3102: campo cnpj_empresa do registro detalhe_cheque (posição 4, 14 caracteres) "
        "recebeu '123456780001950', maior que o campo!",
        "Título NF 3103: campo cnpj_empresa do registro detalhe_cobranca (posição 4, 14 "
        "caracteres) recebeu '123456780001950', maior que o campo!",
        "Título NF 3104: campo cnpj_empresa do registro detalhe_cobranca (posição 4, 14 "
        "caracteres) recebeu '123456780001950', maior que o campo!",
        "Item T" + zeros(20) +
            "3105: campo cnpj_empresa do registro detalhe_credito (posição 4, 14 caracteres) "
            "recebeu '123456780001950', maior que o campo!",
    };
    runCases(
        Safra400Writer(), [](const fs::path& d) { return demoEnvironment(d); },
        test::freshFolder("cases"), all);
}

TEST(Safra400, WriteFailureEndsTheRunAndNothingIsSent) {
    const fs::path dir = test::freshFolder("writefail");
    const fs::path notADir = dir / "arquivo";
    std::ofstream(notADir) << "x";
    FakeEnvironment env = demoEnvironment(notADir);
    EXPECT_THROW(runRemittance(Safra400Writer(), env), FileWriteError);
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(env.transcript.empty());
}

}  // namespace
}  // namespace zv::remessa
