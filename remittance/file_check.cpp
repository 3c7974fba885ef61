#include "remittance/file_check.h"

#include "platform/rtl/format.h"

#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "remittance/field_filling.h"

namespace zv::remessa {

FileLayout::~FileLayout() = default;
std::string FileLayout::lotModality(const ParsedRecord&) const { return {}; }

namespace {

const char* const kTrailerFinal =
    "Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo novamente!";
const char* const kMissingLines = "Faltando linhas no arquivo, tente gerá-lo novamente!";
const char* const kHeaderFile = "Problemas com o Header do arquivo, tente gerá-lo novamente!";

std::string trailerAtLine(int64_t n) {
    return "Problemas com o registro Trailler(linha " + std::to_string(n) +
           ")! Tente gerá-lo novamente!";
}

std::string amountText(Currency v) { return FormatCurr("0.00", v); }

std::string centsAsText(int64_t cents) {
    const bool neg = cents < 0;
    const int64_t a = neg ? -cents : cents;
    std::string frac = std::to_string(a % 100);
    if (frac.size() < 2) frac = "0" + frac;
    return (neg ? "-" : "") + std::to_string(a / 100) + "," + frac;
}

// A position read as a number that is not one ends the check with this.
struct NotNumeric {
    std::string message;
};

class Reader {
public:
    explicit Reader(const std::vector<std::string>& lines) : lines_(lines) {}

    // Positions from..to (1-based) of line `n` (1-based) as a whole number; a missing line
    // reads as empty.
    int64_t number(int64_t n, int from, int to) const {
        const std::string text = field(n, from, to);
        if (auto v = strictWholeNumber(text)) return *v;
        throw NotNumeric{"Arquivo com erro na linha " + std::to_string(n) + ", posições " +
                         std::to_string(from) + "-" + std::to_string(to) + ": '" + text +
                         "' não é um número." + "\r" + "Tente gerá-lo novamente!"};
    }
    std::string field(int64_t n, int from, int to) const {
        if (n < 1 || n > static_cast<int64_t>(lines_.size())) return {};
        return charsAt(lines_[static_cast<size_t>(n - 1)], from, to - from + 1);
    }

private:
    const std::vector<std::string>& lines_;
};

enum class HeaderRule { None, Cnab240, Cnab500, Unibanco };
enum class TrailerRule { None, Type9Final, Type9AtLine, Cnab500, Unibanco, Citibank };
enum class CountRule { None, DiffLong, DiffShort, LinesMinus2, Sum };

struct BankRules {
    HeaderRule header = HeaderRule::None;
    TrailerRule trailer = TrailerRule::None;
    CountRule count = CountRule::None;
};

BankRules rulesFor(int64_t bank, const std::string& layout) {
    BankRules r;
    const bool b237_240 = bank == 237 && layout == "CNAB 240";
    const bool b237_500 = bank == 237 && layout == "CNAB 500";
    if (bank == 1 || b237_240 || bank == 341 || bank == 356 || bank == 399)
        r.header = HeaderRule::Cnab240;
    else if (b237_500)
        r.header = HeaderRule::Cnab500;
    else if (bank == 409)
        r.header = HeaderRule::Unibanco;

    if (bank == 1 || bank == 399)
        r.trailer = TrailerRule::Type9Final;
    else if (b237_500)
        r.trailer = TrailerRule::Cnab500;
    else if (b237_240 || bank == 341 || bank == 356)
        r.trailer = TrailerRule::Type9AtLine;
    else if (bank == 409)
        r.trailer = TrailerRule::Unibanco;
    else if (bank == 745)
        r.trailer = TrailerRule::Citibank;

    if (bank == 1)
        r.count = CountRule::DiffLong;
    else if (b237_500)
        r.count = CountRule::LinesMinus2;
    else if (b237_240 || bank == 341 || bank == 356 || bank == 399)
        r.count = CountRule::DiffShort;
    else if (bank == 409)
        r.count = CountRule::Sum;
    return r;
}

class Check {
public:
    Check(const CheckRequest& req, const std::vector<std::string>& lines)
        : req_(req), lines_(lines), rd_(lines), rules_(rulesFor(req.bankCode, req.layoutName)) {}

    CheckOutcome run() {
        lengths();
        try {
            if (header()) {
                trailer();
                counts();
                total();
                batchRules();
            }
        } catch (const NotNumeric& e) {
            fail(e.message);
        } catch (const RecordError& e) {
            fail(e.what());
        }
        return std::move(out_);
    }

private:
    void fail(std::string message) {
        out_.failed = true;
        out_.messages.push_back(std::move(message));
    }
    int64_t lineCount() const { return static_cast<int64_t>(lines_.size()); }

    void lengths() {
        const int L = expectedRecordLength(req_.bankCode, req_.layoutName);
        const bool citi = req_.bankCode == 745 && req_.layoutName != "CNAB 240";
        for (int64_t i = 0; i < lineCount(); ++i) {
            const std::string& line = lines_[static_cast<size_t>(i)];
            const int64_t len = lengthChars(line);
            bool ok = true;
            if (citi) {
                const std::string head = charsAt(line, 1, 3);
                if (head == "PAY") ok = len == 600;
                else if (head == "TRL") ok = len == 100;
            } else {
                ok = len == L;
            }
            if (!ok) {
                fail("Arquivo com erro na linha " + std::to_string(i + 1) + " (Tamanho inválido)." +
                     "\r" + "Tente gerá-lo novamente!");
                return;
            }
        }
    }

    bool header() {
        switch (rules_.header) {
            case HeaderRule::None:
                headerLines_ = 1;
                return true;
            case HeaderRule::Cnab240:
                headerLines_ = 2;
                if (rd_.number(1, 1, 3) != req_.bankCode || rd_.number(1, 8, 8) != 0) {
                    fail(kHeaderFile);
                    return false;
                }
                if (rd_.number(2, 1, 3) != req_.bankCode || rd_.number(2, 8, 8) != 1) {
                    fail("Problemas com o Header do Lote, tente gerá-lo novamente!");
                    return false;
                }
                return true;
            case HeaderRule::Cnab500:
                headerLines_ = 1;
                if (rd_.number(1, 1, 1) != 0 || rd_.number(1, 495, 500) != 1) {
                    fail(kHeaderFile);
                    return false;
                }
                return true;
            case HeaderRule::Unibanco:
                headerLines_ = 1;
                if (rd_.number(1, 1, 1) != 0 || rd_.number(1, 315, 320) != 1) {
                    fail("Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!");
                    return false;
                }
                return true;
        }
        return true;
    }

    void trailer() {
        if (rules_.trailer == TrailerRule::None) return;
        const int64_t n = lineCount();
        const bool hasLast = n > headerLines_;
        auto failTrailer = [&](bool atLine) { fail(atLine ? trailerAtLine(n) : kTrailerFinal); };
        switch (rules_.trailer) {
            case TrailerRule::None:
                return;
            case TrailerRule::Type9Final:
                if (!hasLast || rd_.number(n, 8, 8) != 9) failTrailer(false);
                return;
            case TrailerRule::Type9AtLine:
                if (!hasLast || rd_.number(n, 8, 8) != 9) failTrailer(true);
                return;
            case TrailerRule::Cnab500:
                if (!hasLast || rd_.number(n, 1, 1) != 9)
                    failTrailer(false);
                else if (rd_.number(n, 495, 500) != n)
                    fail(kMissingLines);
                return;
            case TrailerRule::Unibanco:
                if (!hasLast || rd_.number(n, 1, 1) != 9)
                    failTrailer(true);
                else if (rd_.number(n, 315, 320) != n)
                    fail(kMissingLines);
                return;
            case TrailerRule::Citibank:
                if (!hasLast || rd_.field(n, 1, 3) != "TRL")
                    failTrailer(true);
                else if (rd_.number(n, 4, 18) + 1 != n)
                    fail(kMissingLines);
                return;
        }
    }

    void counts() {
        const RunCounters& c = req_.counters;
        const std::string shortMsg = std::string("A quantidade de títulos que deveriam ser enviados ao banco,") +
                                     "\r" + "não confere com a quantidade gerada!";
        switch (rules_.count) {
            case CountRule::None:
                return;
            case CountRule::DiffLong:
                if (c.QtdeRegistrosArquivo - c.QtdeRegistrosConferidos != c.QtdeRegistrosRemessa)
                    fail(std::string("A quantidade de títulos/lançamentos que deveriam ser enviados ao banco,") +
                         "\r" + "não confere com a quantidade gerada!");
                return;
            case CountRule::DiffShort:
                if (c.QtdeRegistrosArquivo - c.QtdeRegistrosConferidos != c.QtdeRegistrosRemessa)
                    fail(shortMsg);
                return;
            case CountRule::LinesMinus2:
                if (lineCount() - 2 != c.QtdeRegistrosRemessa) fail(shortMsg);
                return;
            case CountRule::Sum:
                if (c.QtdeRegistrosArquivo + c.QtdeRegistrosConferidos != c.QtdeRegistrosRemessa)
                    fail(shortMsg);
                return;
        }
    }

    void total() {
        if (amountText(req_.counters.ValorTotalGerado) != amountText(req_.counters.ValorTotalPagar))
            fail(std::string("O Valor Total a Pagar não confere com a soma ") + "\r" +
                 "dos valores de pagamento de cada título!");
    }

    // Rules on the file against the batch, for every writer.
    void batchRules() {
        if (expectedRecordLength(req_.bankCode, req_.layoutName) == 240) cnab240Trailers();
        if (req_.layout && req_.batch) items();
    }

    void cnab240Trailers() {
        int64_t lotStart = 0;
        for (int64_t n = 1; n <= lineCount(); ++n) {
            const std::string type = rd_.field(n, 8, 8);
            if (type == "1") {
                lotStart = n;
            } else if (type == "5") {
                const int64_t stated = rd_.number(n, 18, 23);
                const int64_t actual = lotStart ? n - lotStart + 1 : 0;
                if (stated != actual)
                    fail("O registro Trailler do lote (linha " + std::to_string(n) + ") informa " +
                         std::to_string(stated) + " registros, mas o lote tem " +
                         std::to_string(actual) + "! Tente gerá-lo novamente!");
                lotStart = 0;
            } else if (type == "9") {
                const int64_t stated = rd_.number(n, 24, 29);
                if (stated != n)
                    fail("O registro Trailler do arquivo (linha " + std::to_string(n) + ") informa " +
                         std::to_string(stated) + " registros, mas o arquivo tem " +
                         std::to_string(n) + " até ele! Tente gerá-lo novamente!");
            }
        }
    }

    void items() {
        std::unordered_set<std::string> seen;
        seen.reserve(static_cast<size_t>(lineCount()));
        int64_t count = 0, cents = 0;
        std::optional<int64_t> stated;
        std::string modality;
        for (int64_t n = 1; n <= lineCount(); ++n) {
            const std::string& line = lines_[static_cast<size_t>(n - 1)];
            const RecordShape* shape = req_.layout->identify(line);
            if (!shape || lengthChars(line) != shape->length()) continue;  // reported by lengths
            const ParsedRecord rec = shape->parse(line, n);
            if (std::string m = req_.layout->lotModality(rec); !m.empty()) modality = m;
            if (auto t = req_.layout->statedTotal(rec)) stated = t;
            auto item = req_.layout->itemOf(rec, modality);
            if (!item) continue;
            if (!seen.insert(item->key).second)
                fail("O pagamento " + item->key + " está gravado mais de uma vez no arquivo (linha " +
                     std::to_string(n) + ")! Tente gerá-lo novamente!");
            ++count;
            cents += item->cents;
        }
        if (count != req_.batch->items)
            fail("O arquivo contém " + std::to_string(count) +
                 " pagamento(s), mas o lote de pagamento tem " + std::to_string(req_.batch->items) +
                 "! Tente gerá-lo novamente!");
        if (stated) cents = *stated;
        if (cents != req_.batch->cents)
            fail("A soma dos pagamentos gravados no arquivo (" + centsAsText(cents) + ")" + "\r" +
                 "não confere com o valor total do pagamento (" + centsAsText(req_.batch->cents) +
                 ")! Tente gerá-lo novamente!");
    }

    const CheckRequest& req_;
    const std::vector<std::string>& lines_;
    Reader rd_;
    BankRules rules_;
    int64_t headerLines_ = 1;
    CheckOutcome out_;
};

}  // namespace

int expectedRecordLength(int64_t bank, const std::string& layout) {
    if (bank == 1) return 240;
    if (bank == 237 && layout == "CNAB 500") return 500;
    if (bank == 237 && layout == "CNAB 240") return 240;
    if (bank == 341 || bank == 356 || bank == 399) return 240;
    if (bank == 409) return 320;
    if (bank == 33 || bank == 756) return 240;
    if (layout == "CNAB 240") return 240;
    if (bank == 745) return 600;
    if (layout == "CNAB 320") return 320;
    if (layout == "CNAB 400") return 400;
    if (layout == "CNAB 500") return 500;
    if (layout == "CNAB 600") return 600;
    return 0;
}

CheckOutcome checkRemittanceFile(const CheckRequest& request) {
    const std::vector<std::string> lines = readRemittanceLines(request.path, request.codePage);
    return Check(request, lines).run();
}

}  // namespace zv::remessa
