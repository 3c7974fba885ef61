#pragma once
// Return records (CNAB 240 by default) for the tests and the benchmark, put together from
// positions written by hand (1-based), never from the layouts' own tables.

#include <string>
#include <utility>
#include <vector>

namespace zv::retorno::testing {

using Placed = std::vector<std::pair<int, std::string>>;

inline std::string record(const Placed& at, int width = 240) {
    std::string l(static_cast<size_t>(width), ' ');
    for (const auto& [pos, text] : at) l.replace(static_cast<size_t>(pos - 1), text.size(), text);
    return l;
}

// File header: "2" (return) or "1" (remittance) at 143; HSBC's mode digit at 181.
inline std::string fileHeader(const std::string& bank, const std::string& at143 = "2",
                              const std::string& at181 = " ") {
    return record({{1, bank}, {4, "0000"}, {8, "0"}, {143, at143}, {181, at181}});
}

// Lot header: service type at 10, payment form at 12.
inline std::string lotHeader(const std::string& bank, const std::string& service,
                             const std::string& form) {
    return record({{1, bank}, {4, "0001"}, {8, "1"}, {9, "C"}, {10, service}, {12, form}});
}

// Detail segment; its number in the lot (9-13) is left blank for numberDetails().
inline std::string detail(const std::string& bank, char segment, Placed fields) {
    fields.insert(fields.begin(),
                  {{1, bank}, {4, "0001"}, {8, "3"}, {14, std::string(1, segment)}});
    return record(fields);
}

// Writes each CNAB 240 detail's number within its lot where a test left it blank, as a bank
// numbers them.
inline std::vector<std::string> numberDetails(std::vector<std::string> lines) {
    int n = 0;
    for (std::string& l : lines) {
        size_t characters = 0;  // a UTF-8 name takes more bytes than characters
        for (char c : l) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (characters != 240) continue;
        if (l[7] == '1') n = 0;
        if (l[7] != '3') continue;
        ++n;
        if (l.compare(8, 5, "     ") == 0) {
            const std::string t = std::to_string(n);
            l.replace(8, 5, std::string(5 - t.size(), '0') + t);
        }
    }
    return lines;
}

inline std::string zeros(long long n, size_t width) {
    const std::string t = std::to_string(n);
    return std::string(width - t.size(), '0') + t;
}

inline std::string count6(int n) {
    return zeros(n, 6);
}

// Lot trailer: the lot's records, its header and this trailer included, at 18; the sum of its
// amounts in cents at 24-41.
inline std::string lotTrailer(const std::string& bank, int records, long long cents = 0) {
    return record(
        {{1, bank}, {4, "0001"}, {8, "5"}, {18, count6(records)}, {24, zeros(cents, 18)}});
}

// Itaú's trailer of a tax lot: the sum at 24-37 and again at 66-79.
inline std::string itauTaxLotTrailer(int records, long long cents) {
    return record({{1, "341"},
                   {4, "0001"},
                   {8, "5"},
                   {18, count6(records)},
                   {24, zeros(cents, 14)},
                   {66, zeros(cents, 14)}});
}

// File trailer: the lots at 18 and every record of the file at 24.
inline std::string fileTrailer(const std::string& bank, int lots, int records) {
    return record({{1, bank}, {4, "9999"}, {8, "9"}, {18, count6(lots)}, {24, count6(records)}});
}

// The bank of each CNAB 240 reader's files (the generic reader reads any).
inline std::string bankOf(const std::string& layout) {
    if (layout == "bradescocnab240") return "237";
    if (layout == "itau") return "341";
    if (layout == "santander") return "033";
    if (layout == "hsbc") return "399";
    if (layout == "real") return "356";
    return "001";
}

}  // namespace zv::retorno::testing
