/*
 * Composes the Citibank600Writer's lines from fake environments of demo rows and checks single
 * fields of them. The first two tests build a new environment on each pass, replace its items with
 * one changed row and compare parts of the first line by zero-based offset. The last test hands a
 * table of changed batches, each with its expected messages and outcome, to runCases.
 */
#include "remittance/citibank600.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_environments.h"
#include "run_cases.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

std::vector<std::string> compose(FakeEnvironment env) {
    return composeLines(Citibank600Writer(), std::move(env));
}

TEST(Citibank600, PaymentIsTheApprovedAmountWhateverTheDailyDiscount) {
    // A daily discount before, on and after the due date: the bank is asked for VALOR_BRUTO.
    for (const TDateTime today :
         {EncodeDate(2026, 12, 15), EncodeDate(2026, 12, 18), EncodeDate(2026, 12, 20)}) {
        // Built inside the loop, so neither the clock nor the changed row of one date reaches the
        // next.
        FakeEnvironment env = record::citibankDemo();
        MapRow r = record::citibankItems()[0];
        r.set("DESCONTO", N(0))
            .set("DESCONTO_DIARIO", N(1.00))
            .set("DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 18));
        env.items = {r};
        env.clockDate = today;
        const auto lines = compose(env);
        ASSERT_EQ(lines.size(), 2u);
        // The row's 200.00 is 20000 cents in 15 digits on all three dates. Taking off 1.00 a day
        // for the three days from 15 to 18 December would give 19700 instead.
        EXPECT_EQ(lines[0].substr(75, 15), "000000000020000") << DayOf(today);
    }
}

TEST(Citibank600, PayeeBankComparedAsANumber) {
    for (const char* bank : {"745", "0745", " 745"}) {
        FakeEnvironment env = record::citibankDemo();
        MapRow r = record::citibankItems()[0];
        r.set("CODIGO_BANCO_FORNECEDOR", T(bank));
        env.items = {r};
        const auto lines = compose(env);
        ASSERT_EQ(lines.size(), 2u);
        // All three spellings must give the same fields; compared as text, 0745 would count as
        // another bank than 745.
        EXPECT_EQ(lines[0].substr(312, 7), zeros(7)) << bank;
        EXPECT_EQ(lines[0].substr(433, 12), "0000456789" + std::string("01")) << bank;
    }
}

TEST(Citibank600, RunCases) {
    const std::vector<RunCase> cases = {
        {"administrative cheque without its branch",
         [](FakeEnvironment& e) { e.items[1].set("CODIGO_FILIAL", T(" ")); },
         {"Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!"},
         {"report", kReportAndCancel},
         true,
         false},
        {"modality empty on a transfer row",
         [](FakeEnvironment& e) { e.items[2].set("MODALIDADE_PAGAMENTO", T("")); },
         {"Modalidade de pagamento inválida ou não preenchida!"},
         {},
         true,
         false},
        settledTitle(41004, {}),
        {"a two-digit clearing code is zero-filled",
         [](FakeEnvironment& e) { e.items[0].set("CODIGO_COMPENSACAO", T("01")); },
         {},
         {},
         false,
         true},
        {"batch sequence longer than its field",
         [](FakeEnvironment& e) {
             // Sixteen digits for a field of 15: the run has to refuse the row, since a cut number
             // would name another payment.
             e.items[3].set("SEQUENCIAL_ITEM_PAGAMENTO", T("1234567890123456"));
         },
         {"Item 1234567890123456: campo numero_pagamento do registro PAY (posição 26, 15 "
          "caracteres) recebeu '1234567890123456', maior que o campo!"},
         {},
         true,
         false},
    };
    runCases(Citibank600Writer(), record::citibankDemo, test::freshFolder("cases"), cases);
}

}  // namespace
}  // namespace zv::remessa
