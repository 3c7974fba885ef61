#pragma once
// A table of whole runs of one writer, each on its demo batch with one change, and what each run
// leaves behind: the log, the messages, the file and the batch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fake_environment.h"
#include "remittance/remittance_run.h"
#include "tampering_writer.h"

namespace zv::remessa::testing {

struct RunCase {
    const char* what;
    std::function<void(FakeEnvironment&)> setup;
    std::vector<std::string> log;         // log rows after the run, in order
    std::vector<std::string> transcript;  // expected exactly, when not empty
    bool cancelled;                       // ended by the silent abort
    bool sent;                            // file written, checked and the batch marked sent
};

inline const std::string kReportAndCancel = "info: Envio do arquivo cancelado !";
inline const std::string kRefused = "Modalidade de pagamento inválida ou não preenchida!";

// The item row at `index` of a case's batch, for a setup to change.
inline std::function<MapRow&(FakeEnvironment&)> itemAt(size_t index) {
    return [index](FakeEnvironment& e) -> MapRow& { return e.items.at(index); };
}

// A setup that sets one column of the item row at `index`.
inline std::function<void(FakeEnvironment&)> setCell(size_t index, const char* column,
                                                     CellValue value) {
    return [=](FakeEnvironment& e) { e.items.at(index).set(column, value); };
}

// A run whose title `title` is settled by the time the batch is sent: the run logs it and ends,
// writing nothing, with the messages of `transcript`.
inline RunCase settledTitle(int64_t title,
                            std::vector<std::string> transcript = {"report", kReportAndCancel}) {
    return {"settled title",
            [title](FakeEnvironment& e) { e.settledTitles.insert(title); },
            {"Título já está liquidado!"},
            std::move(transcript),
            true,
            false};
}

// A run that finds rows of an earlier run in the log: it keeps them and ends, writing nothing,
// with the messages of `transcript`.
inline RunCase staleLog(std::vector<std::string> transcript = {"report", kReportAndCancel}) {
    return {"stale log rows block a clean batch",
            [](FakeEnvironment& e) { e.log = {"linha antiga"}; },
            {"linha antiga"},
            std::move(transcript),
            true,
            false};
}

inline std::string leftOutOfTheFile(const std::string& who) {
    return who +
           " não entrou em nenhum lote do arquivo (modalidade ou finalidade sem lote/registro)! O "
           "arquivo não pode ser gerado sem ele.";
}

// Runs every case in a fresh directory; `demo` gives the batch for a directory.
inline void runCases(const RemittanceWriter& writer,
                     const std::function<FakeEnvironment(const std::filesystem::path&)>& demo,
                     const std::filesystem::path& root, const std::vector<RunCase>& cases) {
    namespace fs = std::filesystem;
    for (const auto& c : cases) {
        const fs::path dir = root / "case";
        fs::remove_all(dir);
        fs::create_directories(dir);
        FakeEnvironment env = demo(dir);
        c.setup(env);
        bool cancelled = false;
        cancelled = runRemittance(writer, env).end == RunEnd::Cancelled;
        EXPECT_EQ(cancelled, c.cancelled) << c.what;
        EXPECT_EQ(env.log, c.log) << c.what;
        if (!c.transcript.empty()) {
            EXPECT_EQ(env.transcript, c.transcript) << c.what;
        }
        EXPECT_EQ(env.sent.size(), c.sent ? 1u : 0u) << c.what;
        if (cancelled) {
            EXPECT_TRUE(fs::is_empty(dir)) << c.what << ": a file was written";
        }
    }
}

}  // namespace zv::remessa::testing
