// The two entry points that open a window themselves: the cheque window's clock rule and the
// modal window that is always released.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/library.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// Stands in for the cheque and title windows.
class TStandInWindow : public TForm {
  public:
    explicit TStandInWindow(TComponent* owner) : TForm(owner) {
        SetName("F_StandIn");
        Caption = "Impressão dos Cheques";
        // The lambda captures nothing and can still count because destroyed is static. The count
        // outlives the window, so a test can read it once the pointer is null.
        OnDestroy = [](TObject*) { ++destroyed; };
    }
    static inline int destroyed = 0;
};

TStandInWindow* F_StandIn = nullptr;

// 86,400,000 / 24 = 3,600,000 ms, so the three-hour limit used below is 10,800,000 ms.
constexpr std::int64_t kHour = TDateTime::MSecsPerDay / 24;

// The limit itself agrees and one second past it does not, on both sides. The 24-hour row has the
// same time of day on another date, so a rule that compared only the time of day would fail it.
TEST(ChequeClock, ToleranceIsThreeHoursEitherWay) {
    const TDateTime local = EncodeDateTime(2026, 12, 15, 9, 0, 0);
    struct Case {
        std::int64_t serverAheadMs;
        bool agrees;
    };
    const Case cases[] = {
        {0, true},          {3 * kHour, true},          {3 * kHour + 1000, false},
        {-3 * kHour, true}, {-3 * kHour - 1000, false}, {24 * kHour, false},
    };
    for (const Case& c : cases) {
        TDateTime server = TDateTime::fromMilliseconds(local.milliseconds() + c.serverAheadMs);
        EXPECT_EQ(relogiosConferem(server, local), c.agrees) << c.serverAheadMs;
    }
}

// The server's clock is read through the library's connection, as the window's job does.
class ChequeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        handle = openServerConnection(":memory:");
        database.SetHandle(handle);
        TStandInWindow::destroyed = 0;
    }
    // The server clock goes first because its lambda reads this fixture, and the database lets go
    // of the handle before it is closed. FreeAndNil is needed for the test that leaves its window
    // open.
    void TearDown() override {
        setServerClock(nullptr);
        FreeAndNil(F_StandIn);
        database.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    // The server runs `aheadMs` ahead of the workstation.
    void clocks(std::int64_t aheadMs) {
        setServerClock([this, aheadMs] {
            return TDateTime::fromMilliseconds(local.milliseconds() + aheadMs);
        });
    }

    // Must stay above localClock: members are initialised in declaration order and localClock
    // takes this value.
    const TDateTime local = EncodeDateTime(2026, 12, 15, 9, 0, 0);
    ScopedClock localClock{local};
    sqlite3* handle = nullptr;
    TDatabase database{"Data_Base"};
    HeadlessScreen screen;
};

TEST_F(ChequeWindowTest, ExactlyThreeHoursAheadStillShowsTheWindowModally) {
    clocks(3 * kHour);
    Application->CreateForm(F_StandIn);
    // The script is laid down before the call because the modal display happens inside it. A
    // display with no step left raises EHeadlessScript, as the last test shows.
    screen.ExpectWindow("F_StandIn").CloseWindow();
    ImprimeChequeComVerificacao(F_StandIn, true);
    EXPECT_EQ(F_StandIn, nullptr);
    EXPECT_EQ(TStandInWindow::destroyed, 1);
    EXPECT_TRUE(screen.Messages().empty());
    EXPECT_TRUE(screen.Failures().empty());
}

TEST_F(ChequeWindowTest, OneSecondMoreWarnsAndFreesTheWindowUnshown) {
    clocks(3 * kHour + 1000);
    Application->CreateForm(F_StandIn);
    screen.Answer(mrOk, kMensagemRelogio);
    ImprimeChequeComVerificacao(F_StandIn, true);
    EXPECT_EQ(F_StandIn, nullptr);
    EXPECT_EQ(TStandInWindow::destroyed, 1);
    // Asserted rather than expected, because the next line indexes entry 0.
    ASSERT_EQ(screen.Transcript().size(), 1u) << screen.TranscriptText();
    EXPECT_EQ(screen.Transcript()[0].kind, "message");
}

TEST_F(ChequeWindowTest, ServerBehindByMoreThanThreeHoursWarnsToo) {
    // The difference is -10,801,000 ms here; a check that compared it with the limit without
    // taking its size would let it pass.
    clocks(-3 * kHour - 1000);
    Application->CreateForm(F_StandIn);
    screen.Answer(mrOk, kMensagemRelogio);
    ImprimeChequeComVerificacao(F_StandIn, true);
    EXPECT_EQ(F_StandIn, nullptr);
    EXPECT_TRUE(screen.Failures().empty());
}

TEST_F(ChequeWindowTest, WithoutTheFlagTheWindowStaysOpenWhateverTheClocks) {
    clocks(24 * kHour);
    Application->CreateForm(F_StandIn);
    ImprimeChequeComVerificacao(F_StandIn, false);
    // Stops the test before the pointer is dereferenced below.
    ASSERT_NE(F_StandIn, nullptr);
    EXPECT_TRUE(F_StandIn->Visible);
    EXPECT_FALSE(F_StandIn->Modal());
    EXPECT_EQ(TStandInWindow::destroyed, 0);
    EXPECT_TRUE(screen.Messages().empty());
}

TEST(ShowModalWindow, ReferenceIsClearedAndWindowFreedAlsoWhenTheDisplayRaises) {
    HeadlessScreen screen;
    TStandInWindow::destroyed = 0;
    screen.ExpectWindow("F_StandIn").CloseWindow();
    // The pointer is null on entry and one destruction is counted afterwards, so the call creates
    // the window itself as well as freeing it.
    ShowModalWindow(F_StandIn);
    EXPECT_EQ(F_StandIn, nullptr);
    EXPECT_EQ(TStandInWindow::destroyed, 1);

    // The scripted user is out of steps: the display raises, the window still goes.
    EXPECT_THROW(ShowModalWindow(F_StandIn), EHeadlessScript);
    EXPECT_EQ(F_StandIn, nullptr);
    EXPECT_EQ(TStandInWindow::destroyed, 2);
}

}  // namespace
}  // namespace zv
