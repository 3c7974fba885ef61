// Every writer run whole on its demo batch, one table a writer family: the hand-written file, the
// batch marked sent and the confirmation form's counters; a file that cannot be written; and, for
// the record layouts, a batch without items.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo_environments.h"
#include "remittance/brasil_cnab240.h"
#include "remittance/citibank600.h"
#include "remittance/generic_cnab240.h"
#include "remittance/hsbc_cnab240.h"
#include "remittance/itau_cnab240.h"
#include "remittance/pagfor500.h"
#include "remittance/real_cnab240.h"
#include "remittance/remittance_file.h"
#include "remittance/safra400.h"
#include "remittance/santander_cnab240.h"
#include "remittance/unibanco320.h"
#include "tests/support/test_folder.h"

namespace zv::remessa {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// The confirmation form's counters after the run; those left out are not checked.
struct Counters {
    // Optional so that an expected zero differs from a counter left out: pagfor's 0 is compared,
    // an empty value is skipped. The tables mostly fill these by position, so reordering the
    // fields would silently change what the numbers mean.
    std::optional<int64_t> arquivo = std::nullopt;
    std::optional<int64_t> conferidos = std::nullopt;
    std::optional<int64_t> remessa = std::nullopt;
    std::optional<Currency> gerado = std::nullopt;
    std::optional<Currency> pagar = std::nullopt;
};

// The tables name these fields with designated initializers, which must follow the declaration
// order; a new field needs a default or a value in every entry.
struct DemoRun {
    const char* name;
    // A shared pointer to the base class lets entries of different writer types sit in one table
    // and be copied by GoogleTest. The copies share one const writer.
    std::shared_ptr<const RemittanceWriter> writer;
    std::function<FakeEnvironment(const fs::path&)> demo;
    // Called inside the test body, as demo is, so the table itself builds no batch and no lines.
    std::vector<std::string> (*golden)();
    size_t width;
    // Zero means that the last line is as wide as the others; only citibank sets it, with 100
    // after lines of 600.
    size_t lastWidth = 0;  // of the file's last line, when it differs
    // Its stem, such as PG151200, is also the name the batch is expected to be marked sent with.
    const char* file = "PG151200.REM";
    const char* done = " gerado !";  // the final message after "Arquivo <path>"
    Counters counters = {};
    bool staleLog = false;  // the log holds rows of another run, which the run empties first
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const DemoRun& d, std::ostream* os) {
    *os << d.name;
}

// In each entry the first counter is the sum of the next two, for example 31 = 18 + 13 for brasil.
// Sicredi and banrisul use the same writer class; their lambdas choose the bank, which
// generic::demo takes before the folder.
const DemoRun kCnab240[] = {
    {.name = "brasil",
     .writer = std::make_shared<BrasilCnab240Writer>(),
     .demo = brasil::demo,
     .golden = brasil::goldenLines,
     .width = 240,
     // this bank keeps no run totals
     .counters = {31, 18, 13, Currency(), Currency()}},
    {.name = "real",
     .writer = std::make_shared<RealCnab240Writer>(),
     .demo = real::demo,
     .golden = real::goldenLines,
     .width = 240,
     .counters = {28, 18, 10, Currency::parse("2753.45"), Currency::parse("2753.45")},
     .staleLog = true},
    {.name = "hsbc",
     .writer = std::make_shared<HsbcCnab240Writer>(),
     .demo = hsbc::demo,
     .golden = hsbc::goldenLines,
     .width = 240,
     .counters = {19, 10, 9, Currency::parse("2230.00"), Currency::parse("2230.00")}},
    {.name = "santander",
     .writer = std::make_shared<SantanderCnab240Writer>(),
     .demo = santander::demo,
     .golden = santander::goldenLines,
     .width = 240,
     .file = "PG151200.TXT",
     .done = " gerado!",
     .counters = {20, 12, 8, Currency::parse("3260.50"), Currency::parse("3260.50")}},
    {.name = "itau",
     .writer = std::make_shared<ItauCnab240Writer>(),
     .demo = itau::demo,
     .golden = itau::goldenLines,
     .width = 240,
     .counters = {38, 18, 20, Currency::parse("4355.75"), Currency::parse("4355.75")}},
    // kept by no CNAB 240 twin: the generated total
    {.name = "sicredi",
     .writer = std::make_shared<GenericCnab240Writer>(),
     .demo = [](const fs::path& d) { return generic::demo(generic::kSicredi, d); },
     .golden = generic::sicrediGolden,
     .width = 240,
     .counters = {21, 12, 9, Currency(), std::nullopt}},
    {.name = "banrisul",
     .writer = std::make_shared<GenericCnab240Writer>(),
     .demo = [](const fs::path& d) { return generic::demo(generic::kBanrisul, d); },
     .golden = generic::banrisulGolden,
     .width = 240,
     .counters = {13, 8, 5, Currency(), std::nullopt}},
};

// Both pagfor variants run on the same demo batch and differ in the lines expected. An entry
// without counters, such as pagfor_v2, has only its file, end, log, messages and sent mark
// checked.
const DemoRun kRecords[] = {
    {.name = "pagfor",
     .writer = std::make_shared<Pagfor500Writer>(Pagfor500Writer::Variant::Bradesco),
     .demo = record::pagforDemo,
     .golden = record::pagforGoldenLines,
     .width = 500,
     .counters = {0, 0, 9, Currency::parse("9455.50"), Currency::parse("9455.50")}},
    {.name = "pagfor_v2",
     .writer = std::make_shared<Pagfor500Writer>(Pagfor500Writer::Variant::BradescoV2),
     .demo = record::pagforDemo,
     .golden = record::pagforV2GoldenLines,
     .width = 500},
    {.name = "safra",
     .writer = std::make_shared<Safra400Writer>(),
     .demo = record::safraDemo,
     .golden = record::safraGoldenLines,
     .width = 400,
     .counters = {.remessa = 5, .gerado = Currency::parse("2030.50")}},
    {.name = "citibank",
     .writer = std::make_shared<Citibank600Writer>(),
     .demo = record::citibankDemo,
     .golden = record::citibankGoldenLines,
     .width = 600,
     .lastWidth = 100,
     .counters = {4, 1, 5, Currency::parse("1135.00")}},
    {.name = "unibanco",
     .writer = std::make_shared<UnibancoWriter>(),
     .demo = testing::unibanco::demo,
     .golden = testing::unibanco::goldenLines,
     .width = 320,
     .counters = {9, 2, 11, Currency::parse("2330.00"), Currency::parse("2330.00")},
     .staleLog = true},
};

class DemoRunTest : public ::testing::TestWithParam<DemoRun> {};
// A type of its own so that its tests can be instantiated for the record layouts alone. Tests
// written for the base fixture do not come along with the inheritance.
class RecordDemoRunTest : public DemoRunTest {};

TEST_P(DemoRunTest, DemoBatchGivesTheHandWrittenFileAndIsMarkedSent) {
    const DemoRun& d = GetParam();
    const fs::path dir = test::freshFolder("demo");
    FakeEnvironment env = d.demo(dir);
    // With a row already in the log, the empty log expected below shows that the run cleared it,
    // not merely that it added nothing.
    if (d.staleLog) env.log = {"linha de outra remessa"};
    const RunResult r = runRemittance(*d.writer, env);

    EXPECT_EQ(r.end, RunEnd::Sent);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(env.log.empty()) << env.log.front();
    const fs::path path = dir / d.file;
    EXPECT_EQ(r.path, path.string());
    // Comparing whole one-element vectors also proves the count: the batch is marked once, and the
    // run shows one message and no other.
    EXPECT_EQ(env.sent, std::vector<std::string>{path.stem().string()});
    EXPECT_EQ(env.transcript, std::vector<std::string>{"info: Arquivo " + path.string() + d.done});

    test::expectFileLines(path, d.golden(), d.width, d.lastWidth);

    // Currency() is a value and demands a zero total, as for brasil; std::nullopt skips the check,
    // as for sicredi's total to pay.
    const Counters& c = d.counters;
    if (c.arquivo) {
        EXPECT_EQ(r.counters.QtdeRegistrosArquivo, *c.arquivo);
    }
    if (c.conferidos) {
        EXPECT_EQ(r.counters.QtdeRegistrosConferidos, *c.conferidos);
    }
    if (c.remessa) {
        EXPECT_EQ(r.counters.QtdeRegistrosRemessa, *c.remessa);
    }
    if (c.gerado) {
        EXPECT_EQ(r.counters.ValorTotalGerado, *c.gerado);
    }
    if (c.pagar) {
        EXPECT_EQ(r.counters.ValorTotalPagar, *c.pagar);
    }
}

TEST_P(DemoRunTest, WriteFailureEndsTheRunAndNothingIsSent) {
    const DemoRun& d = GetParam();
    const fs::path notADir = test::freshFolder("writefail") / "arquivo";
    // A regular file stands where the folder should be, so nothing can be created beneath it,
    // whatever rights the test runs with. The temporary stream closes at the end of the statement,
    // before the run starts.
    std::ofstream(notADir) << "x";
    FakeEnvironment env = d.demo(notADir);
    // The error leaves runRemittance itself. The two checks after it hold the order of steps: no
    // sent mark and no message may come before the file is written.
    EXPECT_THROW(runRemittance(*d.writer, env), FileWriteError);
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(env.transcript.empty());
}

TEST_P(RecordDemoRunTest, EmptyBatchWritesNothingAndSaysSo) {
    const DemoRun& d = GetParam();
    const fs::path dir = test::freshFolder("empty");
    FakeEnvironment env = d.demo(dir);
    // Only the items go; the rest of the demo environment stays, so the missing payments alone
    // decide the outcome.
    env.items.clear();
    const RunResult r = runRemittance(*d.writer, env);
    EXPECT_EQ(r.end, RunEnd::NothingToSend);
    // Not even a file with just a header and trailer may be left behind.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(env.sent.empty());
    EXPECT_TRUE(env.log.empty());
    EXPECT_EQ(env.transcript,
              std::vector<std::string>{
                  "info: O lote de pagamento não tem pagamentos: não há nada a enviar ao banco e "
                  "nenhum arquivo foi gerado."});
}

// GoogleTest accepts only letters, digits and underscores here and needs each name once per
// instantiation, which a new entry's name must respect.
auto byName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Cnab240, DemoRunTest, ::testing::ValuesIn(kCnab240), byName);
INSTANTIATE_TEST_SUITE_P(Records, DemoRunTest, ::testing::ValuesIn(kRecords), byName);
// kRecords is instantiated a second time because the derived fixture is a separate suite; this
// line runs only the empty-batch test. The prefix can repeat because the fixture name differs.
INSTANTIATE_TEST_SUITE_P(Records, RecordDemoRunTest, ::testing::ValuesIn(kRecords), byName);

}  // namespace
}  // namespace zv::remessa
