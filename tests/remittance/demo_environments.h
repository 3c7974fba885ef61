#pragma once
// The demo batch of every writer as a run over the fake environment sees it: its batch row, its
// paying account (writing into `dir`) and its item rows.

#include <filesystem>

#include "brasil/demo_batch.h"
#include "demo_batch.h"
#include "fake_environment.h"
#include "generic/demo_batch.h"
#include "hsbc/demo_batch.h"
#include "itau/demo_batch.h"
#include "real/demo_batch.h"
#include "record/demo_batches.h"
#include "santander/demo_batch.h"
#include "unibanco/demo_batch.h"

namespace zv::remessa::testing {

inline FakeEnvironment bradescoDemo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(demoBatch(), demoAccount(dir.string()), demoItems());
}

namespace brasil {
inline FakeEnvironment demo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(batchRow(), account(dir.string()), items());
}
}  // namespace brasil

namespace real {
inline FakeEnvironment demo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(batchRow(), account(dir.string()), items());
}
}  // namespace real

namespace hsbc {
inline FakeEnvironment demo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(batchRow(), account(dir.string()), items());
}
}  // namespace hsbc

namespace santander {
inline FakeEnvironment demo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(batchRow(), account(dir.string()), items());
}
}  // namespace santander

namespace itau {
// Itaú pays from the Bradesco demo's account row.
inline FakeEnvironment demo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(batchRow(), demoAccount(dir.string()), items());
}
}  // namespace itau

namespace unibanco {
inline FakeEnvironment demo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(batchRow(), account(dir.string()), items());
}
}  // namespace unibanco

namespace generic {
inline FakeEnvironment demo(const Bank& b, const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(batchRow(b), account(b, dir.string()),
                       b.code == kSicredi.code ? sicrediItems() : banrisulItems());
}
}  // namespace generic

namespace record {
inline FakeEnvironment pagforDemo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(pagforBatch(), pagforAccount(dir.string()), pagforItems());
}
inline FakeEnvironment safraDemo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(safraBatch(), safraAccount(dir.string()), safraItems());
}
inline FakeEnvironment citibankDemo(const std::filesystem::path& dir = "remessas") {
    return demoBatchOf(citibankBatch(), citibankAccount(dir.string()), citibankItems());
}
}  // namespace record

}  // namespace zv::remessa::testing
