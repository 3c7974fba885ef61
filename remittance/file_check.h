#pragma once
// The check of a written remittance file against the run that wrote it: record lengths, header,
// trailer, record counts and total by bank and layout, and, for every writer, that each item of
// the batch is in the file exactly once with its amount, that CNAB 240 trailers count the lines
// they close, and that every trailer's amount is the sum of the payments it closes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "platform/rtl/currency.h"
#include "remittance/remittance_file.h"

namespace zv::remessa {

using layouts::ParsedRecord;

// One payment item as a detail record carries it.
struct ItemRef {
    std::string key;
    int64_t cents = 0;
};

// What the check reads of a writer's records beyond the bank rules.
class FileLayout {
  public:
    virtual ~FileLayout();
    // The record a line is, or nullptr when it is none of the layout's.
    virtual const RecordShape* identify(std::string_view line) const = 0;
    // The modality a lot header opens (empty when the layout has no lots).
    virtual std::string lotModality(const ParsedRecord& record) const;
    // The item a record opens; nullopt for records that open none (headers, continuations).
    virtual std::optional<ItemRef> itemOf(const ParsedRecord& record,
                                          const std::string& lotModality) const = 0;
    // The sum of the payments a lot trailer states (nullopt: the record is no lot trailer, or
    // states none); it must equal the payments of the items read since the lot's header.
    virtual std::optional<int64_t> lotTotal(const ParsedRecord&, std::string_view /*line*/,
                                            const std::string& /*lotModality*/) const {
        return std::nullopt;
    }
    // The same for a file trailer: it must equal the payments of every item of the file.
    virtual std::optional<int64_t> fileTotal(const ParsedRecord&) const { return std::nullopt; }
};

// The counters and totals the writer kept (meaning by layout family, see the run).
struct RunCounters {
    int64_t QtdeRegistrosArquivo = 0;
    int64_t QtdeRegistrosConferidos = 0;
    int64_t QtdeRegistrosRemessa = 0;
    Currency ValorTotalGerado;
    Currency ValorTotalPagar;
};

// What the batch says it holds: `qtd_pagamentos` and `valor_total` of its items.
struct BatchTotals {
    int64_t items = 0;
    int64_t cents = 0;
};

struct CheckRequest {
    int64_t bankCode = 0;
    std::string layoutName;  // LEIAUTE_PAGFOR, compared exactly
    std::string path;        // named in messages; opened when `fd` is not given
    // The descriptor that wrote the file: read from its start, never through the name.
    int fd = -1;
    CodePage codePage = CodePage::Windows1252;
    RunCounters counters;
    std::optional<BatchTotals> batch;
    const FileLayout* layout = nullptr;
    // Called with the lines read so far, now and then and at the end.
    std::function<void(int64_t linesRead)> progress;
};

struct CheckOutcome {
    bool failed = false;
    std::vector<std::string> messages;  // in the order they are shown
};

// Expected record length for a bank and layout (0: no layout known; 600 for bank 745's PAY lines).
int expectedRecordLength(int64_t bankCode, const std::string& layoutName);

CheckOutcome checkRemittanceFile(const CheckRequest& request);

}  // namespace zv::remessa
