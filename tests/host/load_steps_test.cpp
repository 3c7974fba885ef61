// The system libraries linked as plain archives with the library's list of load steps: every
// layer's step is there, and the load makes the load-time objects in the library's order.

#include "core/load_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/library.h"
#include "platform/ui/application.h"

namespace zv {
namespace {

std::vector<std::string> applicationComponents() {
    std::vector<std::string> names;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        names.push_back(Application->Components(i)->Name());
    return names;
}

TEST(LibrarySteps, EveryLayersStepRunsInTheLibrarysOrder) {
    EXPECT_TRUE(loadStepNames().empty());
    addLibraryLoadSteps();
    addLibraryLoadSteps();  // once only
    EXPECT_THAT(loadStepNames(),
                ::testing::ElementsAre("services.soap", "cobranca.published_classes",
                                       "cobranca.bank_classes", "cobranca.collection_layouts",
                                       "remittance.layout_proofs", "forms.search_dialogs",
                                       "banks.server_routines"));
    ASSERT_TRUE(applicationComponents().empty());

    libraryLoad();
    EXPECT_EQ(loadStepNames().size(), 9u);  // and the core's own two
    EXPECT_THAT(applicationComponents(),
                ::testing::ElementsAre("F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                       "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"));
    libraryExit();
    EXPECT_THAT(applicationComponents(), ::testing::ElementsAre("F_PesquisaGlobal5Report"));
}

}  // namespace
}  // namespace zv
