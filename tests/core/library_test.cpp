// The library's load, LibExit and unload steps run through the core alone: the steps of the
// higher layers are not linked here, one test step stands after the core's own.

#include "core/library.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/data_module.h"
#include "core/error_dialog.h"
#include "core/load_steps.h"
#include "platform/rtl/format.h"
#include "platform/ui/application.h"

namespace zv {
namespace {

bool failLate = true;
int lateLoads = 0;
bool madeBefore = false;

const bool added = (addLoadStep({"test.late", 5000,
                                 [] {
                                     ++lateLoads;
                                     madeBefore =
                                         F_Erro != nullptr && DataModule_Library != nullptr;
                                     if (failLate) throw std::runtime_error("late");
                                 },
                                 nullptr, nullptr}),
                    true);

TEST(Library, AFailedLoadLeavesNothingMadeAndTheNextEntryLoadsAgain) {
    ASSERT_TRUE(added);
    const int components = Application->ComponentCount();
    FormatSettings.ShortDateFormat = "yyyy-mm-dd";

    EXPECT_THROW(libraryLoad(), std::runtime_error);
    EXPECT_EQ(lateLoads, 1);
    EXPECT_TRUE(madeBefore);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(Application->ComponentCount(), components);

    failLate = false;
    libraryLoad();
    EXPECT_EQ(lateLoads, 2);
    ASSERT_NE(F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(F_Erro->Owner(), Application);
    EXPECT_EQ(FormatSettings.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(libraryState(), LibraryState::Loaded);

    // Later entries find it loaded.
    libraryLoad();
    EXPECT_EQ(lateLoads, 2);

    libraryExit();
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(Application->ComponentCount(), components);
    EXPECT_EQ(libraryState(), LibraryState::Released);
}

}  // namespace
}  // namespace zv
