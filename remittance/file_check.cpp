#include "remittance/file_check.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <unordered_set>

#include "remittance/field_filling.h"

namespace zv::remessa {

FileLayout::~FileLayout() = default;
std::string FileLayout::lotModality(const ParsedRecord&) const {
    return {};
}

namespace {

const char* const kTrailerFinal =
    "Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo novamente!";
const char* const kMissingLines = "Faltando linhas no arquivo, tente gerá-lo novamente!";
const char* const kHeaderFile = "Problemas com o Header do arquivo, tente gerá-lo novamente!";

std::string trailerAtLine(int64_t n) {
    return "Problemas com o registro Trailler(linha " + std::to_string(n) +
           ")! Tente gerá-lo novamente!";
}

std::string amountText(Currency v) {
    return FormatCurr("0.00", v);
}

// A position read as a number that is not one ends the check with this message.
EConvertError notNumeric(int64_t n, int from, int to, const std::string& text) {
    return EConvertError("Arquivo com erro na linha " + std::to_string(n) + ", posições " +
                         std::to_string(from) + "-" + std::to_string(to) + ": '" + text +
                         "' não é um número." + "\r" + "Tente gerá-lo novamente!");
}

// Positions from..to (1-based) of a line (nullptr: a missing line, read as empty).
std::string fieldOf(const std::string* line, int from, int to) {
    return line ? charsAt(*line, from, to - from + 1) : std::string();
}

int64_t numberOf(const std::string* line, int64_t n, int from, int to) {
    const std::string text = fieldOf(line, from, to);
    if (auto v = layouts::strictWholeNumber(text)) return *v;
    throw notNumeric(n, from, to, text);
}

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

// One pass over the file: the rules that look at every line run as it is read, the ones on the
// header and the last line keep only those lines. The messages come out in the order the rules
// are told: lengths, header, trailer, counts, total, CNAB 240 trailers, items.
class Check {
  public:
    explicit Check(const CheckRequest& req)
        : req_(req), rules_(rulesFor(req.bankCode, req.layoutName)) {
        L_ = expectedRecordLength(req.bankCode, req.layoutName);
        citi_ = req.bankCode == 745 && req.layoutName != "CNAB 240";
        cnab240_ = L_ == 240;
        items_ = req.layout && req.batch;
        if (items_) seen_.reserve(static_cast<size_t>(std::max<int64_t>(req.batch->items, 0)));
    }

    void line(std::string&& text) {
        ++n_;
        if (!lengthFailed_) lengthOf(text);
        if (cnab240_ && !cnabStop_) cnabLine(text);
        if (items_ && !itemsStop_) itemLine(text);
        if (n_ == 1)
            first_ = text;
        else if (n_ == 2)
            second_ = text;
        last_ = std::move(text);
    }

    CheckOutcome finish() {
        if (lengthFailed_) fail(lengthMessage_);
        try {
            if (header()) {
                trailer();
                counts();
                total();
                batchRules();
            }
        } catch (const EConvertError& e) {
            fail(e.Message());
        }
        return std::move(out_);
    }

  private:
    void fail(std::string message) {
        out_.failed = true;
        out_.messages.push_back(std::move(message));
    }
    const std::string* lineAt(int64_t k) const {
        if (k < 1 || k > n_) return nullptr;
        if (k == n_) return &last_;
        if (k == 1) return &first_;
        if (k == 2) return &second_;
        return nullptr;  // only the first two and the last line are kept
    }
    int64_t number(int64_t k, int from, int to) const { return numberOf(lineAt(k), k, from, to); }
    std::string field(int64_t k, int from, int to) const { return fieldOf(lineAt(k), from, to); }

    void lengthOf(const std::string& line) {
        const int64_t len = lengthChars(line);
        bool ok = true;
        if (citi_) {
            const std::string head = charsAt(line, 1, 3);
            if (head == "PAY")
                ok = len == 600;
            else if (head == "TRL")
                ok = len == 100;
        } else {
            ok = len == L_;
        }
        if (!ok) {
            lengthFailed_ = true;
            lengthMessage_ = "Arquivo com erro na linha " + std::to_string(n_) +
                             " (Tamanho inválido)." + "\r" + "Tente gerá-lo novamente!";
        }
    }

    void cnabLine(const std::string& line) {
        try {
            const std::string type = charsAt(line, 8, 1);
            if (type == "1") {
                lotStart_ = n_;
            } else if (type == "5") {
                const int64_t stated = numberOf(&line, n_, 18, 23);
                const int64_t actual = lotStart_ ? n_ - lotStart_ + 1 : 0;
                if (stated != actual)
                    cnabMessages_.push_back("O registro Trailler do lote (linha " +
                                            std::to_string(n_) + ") informa " +
                                            std::to_string(stated) + " registros, mas o lote tem " +
                                            std::to_string(actual) + "! Tente gerá-lo novamente!");
                lotStart_ = 0;
            } else if (type == "9") {
                const int64_t stated = numberOf(&line, n_, 24, 29);
                if (stated != n_)
                    cnabMessages_.push_back(
                        "O registro Trailler do arquivo (linha " + std::to_string(n_) +
                        ") informa " + std::to_string(stated) + " registros, mas o arquivo tem " +
                        std::to_string(n_) + " até ele! Tente gerá-lo novamente!");
            }
        } catch (const EConvertError& e) {
            cnabStop_ = e.Message();
        }
    }

    void itemLine(const std::string& line) {
        const RecordShape* shape = req_.layout->identify(line);
        if (!shape || lengthChars(line) != shape->length()) return;  // reported by lengths
        try {
            const ParsedRecord rec = shape->parse(line, n_);
            if (std::string m = req_.layout->lotModality(rec); !m.empty()) {
                modality_ = m;
                lotCents_ = 0;
            }
            if (auto t = req_.layout->lotTotal(rec, line, modality_)) {
                stated("lote", *t, lotCents_);
                lotCents_ = 0;
            }
            if (auto t = req_.layout->fileTotal(rec)) stated("arquivo", *t, itemCents_);
            auto item = req_.layout->itemOf(rec, modality_);
            if (!item) return;
            if (!seen_.insert(item->key).second)
                itemMessages_.push_back("O pagamento " + item->key +
                                        " está gravado mais de uma vez no arquivo (linha " +
                                        std::to_string(n_) + ")! Tente gerá-lo novamente!");
            ++itemCount_;
            itemCents_ += item->cents;
            lotCents_ += item->cents;
        } catch (const layouts::RecordError& e) {
            itemsStop_ = e.what();
        }
    }

    void stated(const char* what, int64_t statedCents, int64_t sum) {
        if (statedCents == sum) return;
        itemMessages_.push_back(
            "O registro Trailler do " + std::string(what) + " (linha " + std::to_string(n_) +
            ") soma " + amountText(Currency::fromCents(statedCents)) +
            ", mas os pagamentos que ele fecha somam " + amountText(Currency::fromCents(sum)) +
            "! Tente gerá-lo novamente!");
    }

    bool header() {
        switch (rules_.header) {
            case HeaderRule::None:
                headerLines_ = 1;
                return true;
            case HeaderRule::Cnab240:
                headerLines_ = 2;
                if (number(1, 1, 3) != req_.bankCode || number(1, 8, 8) != 0) {
                    fail(kHeaderFile);
                    return false;
                }
                if (number(2, 1, 3) != req_.bankCode || number(2, 8, 8) != 1) {
                    fail("Problemas com o Header do Lote, tente gerá-lo novamente!");
                    return false;
                }
                return true;
            case HeaderRule::Cnab500:
                headerLines_ = 1;
                if (number(1, 1, 1) != 0 || number(1, 495, 500) != 1) {
                    fail(kHeaderFile);
                    return false;
                }
                return true;
            case HeaderRule::Unibanco:
                headerLines_ = 1;
                if (number(1, 1, 1) != 0 || number(1, 315, 320) != 1) {
                    fail("Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!");
                    return false;
                }
                return true;
        }
        return true;
    }

    void trailer() {
        if (rules_.trailer == TrailerRule::None) return;
        const int64_t n = n_;
        const bool hasLast = n > headerLines_;
        auto failTrailer = [&](bool atLine) { fail(atLine ? trailerAtLine(n) : kTrailerFinal); };
        switch (rules_.trailer) {
            case TrailerRule::None:
                return;
            case TrailerRule::Type9Final:
                if (!hasLast || number(n, 8, 8) != 9) failTrailer(false);
                return;
            case TrailerRule::Type9AtLine:
                if (!hasLast || number(n, 8, 8) != 9) failTrailer(true);
                return;
            case TrailerRule::Cnab500:
                if (!hasLast || number(n, 1, 1) != 9)
                    failTrailer(false);
                else if (number(n, 495, 500) != n)
                    fail(kMissingLines);
                return;
            case TrailerRule::Unibanco:
                if (!hasLast || number(n, 1, 1) != 9)
                    failTrailer(true);
                else if (number(n, 315, 320) != n)
                    fail(kMissingLines);
                return;
            case TrailerRule::Citibank:
                if (!hasLast || field(n, 1, 3) != "TRL")
                    failTrailer(true);
                else if (number(n, 4, 18) + 1 != n)
                    fail(kMissingLines);
                return;
        }
    }

    void counts() {
        const RunCounters& c = req_.counters;
        const std::string shortMsg =
            std::string("A quantidade de títulos que deveriam ser enviados ao banco,") + "\r" +
            "não confere com a quantidade gerada!";
        switch (rules_.count) {
            case CountRule::None:
                return;
            case CountRule::DiffLong:
                if (c.QtdeRegistrosArquivo - c.QtdeRegistrosConferidos != c.QtdeRegistrosRemessa)
                    fail(std::string("A quantidade de títulos/lançamentos que deveriam ser "
                                     "enviados ao banco,") +
                         "\r" + "não confere com a quantidade gerada!");
                return;
            case CountRule::DiffShort:
                if (c.QtdeRegistrosArquivo - c.QtdeRegistrosConferidos != c.QtdeRegistrosRemessa)
                    fail(shortMsg);
                return;
            case CountRule::LinesMinus2:
                if (n_ - 2 != c.QtdeRegistrosRemessa) fail(shortMsg);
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
        if (cnab240_) {
            for (auto& m : cnabMessages_) fail(std::move(m));
            if (cnabStop_) {
                fail(*cnabStop_);
                return;
            }
        }
        if (!items_) return;
        for (auto& m : itemMessages_) fail(std::move(m));
        if (itemsStop_) {
            fail(*itemsStop_);
            return;
        }
        if (itemCount_ != req_.batch->items)
            fail("O arquivo contém " + std::to_string(itemCount_) +
                 " pagamento(s), mas o lote de pagamento tem " + std::to_string(req_.batch->items) +
                 "! Tente gerá-lo novamente!");
        const int64_t cents = itemCents_;
        if (cents != req_.batch->cents)
            fail("A soma dos pagamentos gravados no arquivo (" +
                 amountText(Currency::fromCents(cents)) + ")" + "\r" +
                 "não confere com o valor total do pagamento (" +
                 amountText(Currency::fromCents(req_.batch->cents)) +
                 ")! Tente gerá-lo novamente!");
    }

    const CheckRequest& req_;
    BankRules rules_;
    int L_ = 0;
    bool citi_ = false, cnab240_ = false, items_ = false;
    int64_t n_ = 0;
    int64_t headerLines_ = 1;
    std::string first_, second_, last_;
    bool lengthFailed_ = false;
    std::string lengthMessage_;
    int64_t lotStart_ = 0;
    std::vector<std::string> cnabMessages_;
    std::optional<std::string> cnabStop_;
    std::unordered_set<std::string> seen_;
    std::vector<std::string> itemMessages_;
    std::optional<std::string> itemsStop_;
    std::string modality_;
    int64_t itemCount_ = 0, itemCents_ = 0, lotCents_ = 0;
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
    std::ifstream in(request.path, std::ios::binary);
    if (!in) throw FileWriteError("Erro ao ler o arquivo de remessa " + request.path);
    Check check(request);
    std::string bytes;
    int64_t lines = 0;
    while (std::getline(in, bytes)) {
        if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        check.line(decodeLine(bytes, request.codePage));
        if (request.progress && (++lines % 1024) == 0) request.progress(lines);
    }
    if (in.bad()) throw FileWriteError("Erro ao ler o arquivo de remessa " + request.path);
    if (request.progress) request.progress(lines);
    return check.finish();
}

}  // namespace zv::remessa
