#pragma once
// A run environment in memory: the host's queries over a list of item rows, the log as a list,
// and a transcript of every message and dialog.

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "remittance/field_filling.h"
#include "remittance/remittance_run.h"

namespace zv::remessa::testing {

class FakeEnvironment : public RunEnvironment {
  public:
    MapRow batchRow;
    std::optional<MapRow> accountRow;
    std::vector<MapRow> items;
    std::set<int64_t> settledTitles;
    std::map<std::string, std::string> config;
    std::vector<std::string> log;         // OBSERVACAO of each log row
    std::vector<std::string> transcript;  // "info: ...", "error: ...", "warning: ...", "report"
    std::deque<std::optional<std::string>> dialogAnswers;
    std::string fileNumber = "0";
    std::vector<std::string> sent;                     // bare names marked sent
    std::set<std::string> usedNames;                   // file names of other batches
    std::set<std::pair<int64_t, std::string>> sentAs;  // batches sent, with their names
    std::vector<std::string> recoveredLines;
    std::string database = "maquina:/dados/zorvafin.db";  // its name in the markers
    TDateTime clockDate = EncodeDate(2026, 12, 15);
    int clockSeconds = 8 * 3600 + 30 * 60 + 5;

    const RowView& batch() override { return batchRow; }
    const RowView* account() override { return accountRow ? &*accountRow : nullptr; }

    void forEachItem(const RowFn& fn) override {
        for (const auto& i : items) fn(i);
    }

    // The host's lot query: one lot per distinct (FINALIDADE_DOC, MODALIDADE_PAGAMENTO); items
    // without FINALIDADE_DOC are in none.
    void forEachLot(const RowFn& fn) override {
        std::set<std::pair<std::string, std::string>> keys;
        for (const auto& i : items) {
            const std::string fin = trim(i.value("FINALIDADE_DOC").asText());
            if (!fin.empty()) keys.insert({fin, trim(i.value("MODALIDADE_PAGAMENTO").asText())});
        }
        int n = 0;
        for (const auto& [fin, mod] : keys) {
            MapRow lot{{"NUMERO_LOTE", N(++n)},
                       {"FINALIDADE_DOC", T(fin)},
                       {"MODALIDADE_PAGAMENTO", T(mod)},
                       {"QTDE_LOTES", N(static_cast<double>(keys.size()))}};
            fn(lot);
        }
    }

    void forEachItemOfLot(const RowView& lot, LotFilter, const RowFn& fn) override {
        const std::string mod = trim(lot.value("MODALIDADE_PAGAMENTO").asText());
        const std::string fin = trim(lot.value("FINALIDADE_DOC").asText());
        for (const auto& i : items)
            if (trim(i.value("MODALIDADE_PAGAMENTO").asText()) == mod &&
                trim(i.value("FINALIDADE_DOC").asText()) == fin)
                fn(i);
    }

    bool titleSettled(const RowView& item) override {
        return settledTitles.count(item.value("SEQUENCIAL_TITULO_PAGAR").asInteger()) > 0;
    }
    std::string supplierPersonType(const RowView&) override { return "J"; }
    std::string configValue(const std::string& c) override {
        auto it = config.find(c);
        return it == config.end() ? std::string() : it->second;
    }
    bool validCpf(const std::string&) override { return false; }
    bool validCnpj(const std::string&) override { return false; }

    void clearLog() override { log.clear(); }
    void gravarLogRemessa(const std::string& m, int64_t, int64_t) override { log.push_back(m); }
    bool logHasRows() override { return !log.empty(); }
    void showInconsistencyReport(int64_t unlisted) override {
        transcript.push_back(unlisted ? "report (+" + std::to_string(unlisted) + ")" : "report");
    }

    std::string nextFileNumber() override { return fileNumber; }
    void showInformation(const std::string& m) override { transcript.push_back("info: " + m); }
    void showError(const std::string& m) override { transcript.push_back("error: " + m); }
    void showWarning(const std::string& m) override { transcript.push_back("warning: " + m); }
    void showPlainMessage(const std::string& m) override { transcript.push_back("plain: " + m); }
    std::optional<std::string> chooseOtherFile(const std::string& path) override {
        transcript.push_back("dialog: " + path);
        if (dialogAnswers.empty()) return std::nullopt;
        auto a = dialogAnswers.front();
        dialogAnswers.pop_front();
        return a;
    }
    bool fileNameUsed(const std::string& n) override { return usedNames.count(n) > 0; }
    bool fileNameSent(const std::string& n) override {
        return std::any_of(sentAs.begin(), sentAs.end(),
                           [&](const auto& s) { return s.second == n; });
    }
    std::string databaseIdentity() override { return database; }
    void markSent(const std::string& bareName) override { sent.push_back(bareName); }
    bool batchSentAs(int64_t s, const std::string& n) override { return sentAs.count({s, n}) > 0; }
    void recovered(const std::string& what) override { recoveredLines.push_back(what); }
    TDateTime today() override { return clockDate; }
    int secondsOfDay() override { return clockSeconds; }
};

// Collects lines in memory.
class LinesSink : public LineSink {
  public:
    std::vector<std::string> lines;
    void writeLine(std::string_view l) override { lines.emplace_back(l); }
};

// The lines `writer` composes for the batch of `env`, as a run writes them.
inline std::vector<std::string> composeLines(const RemittanceWriter& writer, FakeEnvironment env) {
    ComposeState state;
    LinesSink sink;
    writer.compose(env, sink, state);
    return sink.lines;
}

// `env` with `items` in place of its own item rows.
inline FakeEnvironment withItems(FakeEnvironment env, std::vector<MapRow> items) {
    env.items = std::move(items);
    return env;
}

// A run over a demo batch: its batch row, its account row and its item rows.
inline FakeEnvironment demoBatchOf(MapRow batch, std::optional<MapRow> account,
                                   std::vector<MapRow> items) {
    FakeEnvironment env;
    env.batchRow = std::move(batch);
    env.accountRow = std::move(account);
    env.items = std::move(items);
    return env;
}

}  // namespace zv::remessa::testing
