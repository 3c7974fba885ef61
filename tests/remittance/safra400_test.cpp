/*
 * Checks the 400-position writer from its small rules up to whole runs. Two tables try the
 * functions that sort a modality into its group and reduce a person's number to its digits. The
 * last test then changes one thing at a time in the demo batch and lets runCases compare the log,
 * the messages and the folder with what each case expects. A refused batch has to leave no file
 * behind.
 */
#include "remittance/safra400.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_environments.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

TEST(Safra400, GroupsAreExactMembers) {
    struct Case {
        const char* modality;
        SafraGroup group;
    };
    // The near misses matter most: "DO" is part of "DOC", "C" is part of "CC", and "CC, DOC" lists
    // two members, so a search inside a joined text would accept them. Lower case is no member
    // either.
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
    // The 15-character shape carries filler before the two check digits. 123456789 + 0000 + 09
    // becomes 12345678909, and 112223330001 + 0 + 81 becomes 11222333000181. Cutting at a fixed
    // length would lose the check digits.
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
    // The setups below hold these by reference, so they have to stay alive until runCases returns.
    const auto ted = itemAt(0), bill = itemAt(2), transfer = itemAt(4);
    const std::vector<RunCase> cases = {
        settledTitle(31002),
        {"modality empty",
         [&](FakeEnvironment& e) { bill(e).set("MODALIDADE_PAGAMENTO", T("")); },
         {kRefused},
         {},
         true,
         false},
        {"modality empty on a transfer row",
         [&](FakeEnvironment& e) { transfer(e).set("MODALIDADE_PAGAMENTO", T(" ")); },
         {kRefused},
         {},
         true,
         false},
        {"a part of a group's text is no member",
         [&](FakeEnvironment& e) { ted(e).set("MODALIDADE_PAGAMENTO", T("DO")); },
         {kRefused},
         {},
         true,
         false},
        {"unknown code",
         [&](FakeEnvironment& e) { bill(e).set("MODALIDADE_PAGAMENTO", T("XYZ")); },
         {kRefused},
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
        staleLog(),
    };
    std::vector<RunCase> all = cases;
    // Index 5, counted from zero, is the case of the CNPJ with 15 digits for a field of 14; a case
    // inserted before it shifts this number. The five lines follow the order of the batch and show
    // that the run reports each detail before it ends, not just the first.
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
    runCases(Safra400Writer(), record::safraDemo, test::freshFolder("cases"), all);
}

}  // namespace
}  // namespace zv::remessa
