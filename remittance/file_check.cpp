#include "remittance/file_check.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "layouts/cnab240_shapes.h"
#include "layouts/fixed_shapes.h"
#include "layouts/unibanco320_shapes.h"
#include "platform/rtl/fd.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/trusted_file.h"
#include "platform/rtl/utf8.h"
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

// The sums a check compares and tells, ungrouped.
std::string amountText(Currency v) {
    return moneyText(v, MoneyGrouping::None);
}

// A position read as a number that is not one ends the check with this message.
EConvertError notNumeric(int64_t n, int from, int to, const std::string& text) {
    return EConvertError("Arquivo com erro na linha " + std::to_string(n) + ", posições " +
                         std::to_string(from) + "-" + std::to_string(to) + ": '" + text +
                         "' não é um número." + "\r" + "Tente gerá-lo novamente!");
}

// A field of a record read on a line of any length (nullopt: a missing line, read as empty), so
// a line of the wrong size still has its header and trailer checked.
std::string fieldOf(std::optional<std::string_view> line, const layouts::FieldDef& f) {
    return line ? charsAt(*line, f.first, f.width) : std::string();
}

int64_t numberOf(std::optional<std::string_view> line, int64_t n, const layouts::FieldDef& f) {
    const std::string text = fieldOf(line, f);
    if (auto v = layouts::strictWholeNumber(text)) return *v;
    throw notNumeric(n, f.first, f.last(), text);
}

// A line as the check reads it: its text (decoded from the file's code page) and its length in
// characters; an ASCII line is its own bytes, one a character.
struct Line {
    std::string_view text;
    bool ascii = true;
    int64_t chars = 0;

    // The characters of field `f` (those of it the line has).
    std::string_view field(const layouts::FieldDef& f) const {
        const auto from = static_cast<size_t>(f.first - 1);
        const auto count = static_cast<size_t>(f.width);
        if (ascii) return text.substr(std::min(from, text.size()), count);
        return utf8::substr(text, from, count);
    }
    int64_t number(int64_t n, const layouts::FieldDef& f) const {
        const std::string_view t = field(f);
        if (auto v = layouts::strictWholeNumber(t)) return *v;
        throw notNumeric(n, f.first, f.last(), std::string(t));
    }
};

// The item keys met so far: each once in one text, after its length, and an open-addressed table
// of their hashes and places, so that a key costs one probe mostly and no allocation of its own.
class ItemKeys {
  public:
    explicit ItemKeys(size_t expected) {
        size_t slots = 16;
        while (slots < expected * 2) slots *= 2;
        slots_.resize(slots);
        text_.reserve(expected * 16);
    }
    // The hash of a key about to be inserted; its slot is fetched meanwhile.
    size_t announce(std::string_view key) const {
        const size_t hash = std::hash<std::string_view>{}(key);
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
        return hash;
    }
    // False when the key was met before.
    bool insert(std::string_view key, size_t hash) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.at == 0) {
                slot = {hash, text_.size() + 1};
                const size_t size = key.size();
                text_.append(reinterpret_cast<const char*>(&size), sizeof size);
                text_ += key;
                ++count_;
                return true;
            }
            if (slot.hash == hash && keyAt(slot.at - 1) == key) return false;
        }
    }

  private:
    struct Slot {
        size_t hash = 0;
        size_t at = 0;  // 1 + the place of the key's length in text_; 0: empty
    };
    std::string_view keyAt(size_t at) const {
        size_t size;
        std::memcpy(&size, text_.data() + at, sizeof size);
        return std::string_view(text_).substr(at + sizeof size, size);
    }
    void grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        for (const Slot& slot : slots_) {
            if (slot.at == 0) continue;
            size_t i = slot.hash & (bigger.size() - 1);
            while (bigger[i].at != 0) i = (i + 1) & (bigger.size() - 1);
            bigger[i] = slot;
        }
        slots_.swap(bigger);
    }
    std::vector<Slot> slots_;
    std::string text_;
    size_t count_ = 0;
};

enum class HeaderRule { None, Cnab240, Cnab500, Unibanco };
enum class TrailerRule { None, Type9Final, Type9AtLine, Cnab500, Unibanco, Citibank };
enum class CountRule { None, DiffLong, DiffShort, LinesMinus2, Sum };

struct BankRules {
    int64_t bank = 0;              // 0: any bank
    const char* layout = nullptr;  // nullptr: any layout
    int length = 0;                // 0: no layout known
    HeaderRule header = HeaderRule::None;
    TrailerRule trailer = TrailerRule::None;
    CountRule count = CountRule::None;
    bool lengthByKind = false;  // PAY lines of 600, TRL lines of 100
};

// The rules of a bank and layout: the first row that matches both.
const BankRules& rulesFor(int64_t bank, const std::string& layout) {
    using H = HeaderRule;
    using T = TrailerRule;
    using C = CountRule;
    static const BankRules kRules[] = {
        {1, nullptr, 240, H::Cnab240, T::Type9Final, C::DiffLong},
        {237, "CNAB 500", 500, H::Cnab500, T::Cnab500, C::LinesMinus2},
        {237, "CNAB 240", 240, H::Cnab240, T::Type9AtLine, C::DiffShort},
        {341, nullptr, 240, H::Cnab240, T::Type9AtLine, C::DiffShort},
        {356, nullptr, 240, H::Cnab240, T::Type9AtLine, C::DiffShort},
        {399, nullptr, 240, H::Cnab240, T::Type9Final, C::DiffShort},
        {409, nullptr, 320, H::Unibanco, T::Unibanco, C::Sum},
        {33, nullptr, 240},
        {756, nullptr, 240},
        {745, "CNAB 240", 240, H::None, T::Citibank},
        {0, "CNAB 240", 240},
        {745, nullptr, 600, H::None, T::Citibank, C::None, true},
        {0, "CNAB 320", 320},
        {0, "CNAB 400", 400},
        {0, "CNAB 500", 500},
        {0, "CNAB 600", 600},
    };
    static const BankRules kUnknown{};
    for (const BankRules& r : kRules)
        if ((r.bank == 0 || r.bank == bank) && (!r.layout || layout == r.layout)) return r;
    return kUnknown;
}

// One pass over the file: the rules that look at every line run as it is read, the ones on the
// header and the last line keep only those lines. The messages come out in the order the rules
// are told: lengths, header, trailer, counts, total, CNAB 240 trailers, items.
class Check {
  public:
    explicit Check(const CheckRequest& req)
        : req_(req), rules_(rulesFor(req.bankCode, req.layoutName)) {
        L_ = rules_.length;
        citi_ = rules_.lengthByKind;
        cnab240_ = L_ == 240;
        items_ = req.layout && req.batch;
        if (items_) seen_.emplace(static_cast<size_t>(std::max<int64_t>(req.batch->items, 0)));
        if (citi_) citiType_ = &layouts::citibank600::pay().field("tipo_registro");
        if (cnab240_) {
            namespace shapes = layouts::cnab240;
            cnabType_ = &shapes::fileHeader().field("tipo_registro");
            lotCount_ = &shapes::lotTrailer().field("quantidade_registros");
            fileCount_ = &shapes::fileTrailer().field("quantidade_registros");
        }
    }

    // One line of the file as read, without its line end; `bytes` need only live for the call
    // (and until keep(), for the last line so far).
    void line(std::string_view bytes) {
        ++n_;
        Line l{bytes, layouts::asciiOnly(bytes)};
        if (l.ascii) {
            l.chars = static_cast<int64_t>(bytes.size());
        } else {
            if (req_.codePage != CodePage::Utf8) {
                decoded_ = decodeLine(bytes, req_.codePage);
                l.text = decoded_;
            }
            l.chars = lengthChars(l.text);
        }
        if (!lengthFailed_) lengthOf(l);
        if (cnab240_ && !cnabStop_) cnabLine(l);
        if (items_ && !itemsStop_) itemLine(l);
        if (n_ == 1)
            first_ = l.text;
        else if (n_ == 2)
            second_ = l.text;
        last_ = l.text;
    }

    // Copies the last line read, before the bytes it lies in are read over.
    void keep() {
        if (n_ == 0 || last_.data() == kept_.data()) return;
        kept_.assign(last_);
        last_ = kept_;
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
    std::optional<std::string_view> lineAt(int64_t k) const {
        if (k < 1 || k > n_) return std::nullopt;
        if (k == n_) return last_;
        if (k == 1) return first_;
        if (k == 2) return second_;
        return std::nullopt;  // only the first two and the last line are kept
    }
    // Field `name` of record `shape` on line k.
    int64_t number(int64_t k, const RecordShape& shape, std::string_view name) const {
        return numberOf(lineAt(k), k, shape.field(name));
    }
    std::string field(int64_t k, const RecordShape& shape, std::string_view name) const {
        return fieldOf(lineAt(k), shape.field(name));
    }

    void lengthOf(const Line& line) {
        const int64_t len = line.chars;
        bool ok = true;
        if (citi_) {
            namespace citi = layouts::citibank600;
            const std::string_view head = line.field(*citiType_);
            if (head == "PAY")
                ok = len == citi::pay().length();
            else if (head == "TRL")
                ok = len == citi::trl().length();
        } else {
            ok = len == L_;
        }
        if (!ok) {
            lengthFailed_ = true;
            lengthMessage_ = "Arquivo com erro na linha " + std::to_string(n_) +
                             " (Tamanho inválido)." + "\r" + "Tente gerá-lo novamente!";
        }
    }

    void cnabLine(const Line& line) {
        try {
            const std::string_view type = line.field(*cnabType_);
            if (type == "1") {
                lotStart_ = n_;
            } else if (type == "5") {
                const int64_t stated = line.number(n_, *lotCount_);
                const int64_t actual = lotStart_ ? n_ - lotStart_ + 1 : 0;
                if (stated != actual)
                    cnabMessages_.push_back("O registro Trailler do lote (linha " +
                                            std::to_string(n_) + ") informa " +
                                            std::to_string(stated) + " registros, mas o lote tem " +
                                            std::to_string(actual) + "! Tente gerá-lo novamente!");
                lotStart_ = 0;
            } else if (type == "9") {
                const int64_t stated = line.number(n_, *fileCount_);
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

    // The item of the line before, taken into the keys only now, so that its slot is at hand.
    void settleItem() {
        if (!pendingLine_) return;
        if (!seen_->insert(pendingKey_, pendingHash_))
            itemMessages_.push_back("O pagamento " + pendingKey_ +
                                    " está gravado mais de uma vez no arquivo (linha " +
                                    std::to_string(pendingLine_) + ")! Tente gerá-lo novamente!");
        pendingLine_ = 0;
    }

    void itemLine(const Line& l) {
        settleItem();
        const std::string_view line = l.text;
        const RecordShape* shape = req_.layout->identify(line);
        if (!shape || l.chars != shape->length()) return;  // reported by lengths
        try {
            const ParsedRecord rec = shape->readInPlace(line, n_);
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
            pendingKey_.swap(item->key);
            pendingHash_ = seen_->announce(pendingKey_);
            pendingLine_ = n_;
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
            case HeaderRule::Cnab240: {
                headerLines_ = 2;
                const RecordShape& file = layouts::cnab240::fileHeader();
                const RecordShape& lot = layouts::cnab240::lotHeader();
                if (number(1, file, "banco") != req_.bankCode ||
                    number(1, file, "tipo_registro") != 0) {
                    fail(kHeaderFile);
                    return false;
                }
                if (number(2, lot, "banco") != req_.bankCode ||
                    number(2, lot, "tipo_registro") != 1) {
                    fail("Problemas com o Header do Lote, tente gerá-lo novamente!");
                    return false;
                }
                return true;
            }
            case HeaderRule::Cnab500: {
                headerLines_ = 1;
                const RecordShape& h = layouts::pagfor500::header();
                if (number(1, h, "tipo_registro") != 0 || number(1, h, "sequencial") != 1) {
                    fail(kHeaderFile);
                    return false;
                }
                return true;
            }
            case HeaderRule::Unibanco: {
                headerLines_ = 1;
                const RecordShape& h = layouts::unibanco320::header();
                if (number(1, h, "tipo_registro") != 0 || number(1, h, "sequencial") != 1) {
                    fail("Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!");
                    return false;
                }
                return true;
            }
        }
        return true;
    }

    void trailer() {
        if (rules_.trailer == TrailerRule::None) return;
        const int64_t n = n_;
        const bool hasLast = n > headerLines_;
        auto failTrailer = [&](bool atLine) { fail(atLine ? trailerAtLine(n) : kTrailerFinal); };
        // The last line is a record `t` of this type.
        auto typed = [&](const RecordShape& t, int64_t type) {
            return hasLast && number(n, t, "tipo_registro") == type;
        };
        switch (rules_.trailer) {
            case TrailerRule::None:
                return;
            case TrailerRule::Type9Final:
            case TrailerRule::Type9AtLine:
                if (!typed(layouts::cnab240::fileTrailer(), 9))
                    failTrailer(rules_.trailer == TrailerRule::Type9AtLine);
                return;
            case TrailerRule::Cnab500: {
                const RecordShape& t = layouts::pagfor500::trailer();
                if (!typed(t, 9))
                    failTrailer(false);
                else if (number(n, t, "sequencial") != n)
                    fail(kMissingLines);
                return;
            }
            case TrailerRule::Unibanco: {
                const RecordShape& t = layouts::unibanco320::trailer();
                if (!typed(t, 9))
                    failTrailer(true);
                else if (number(n, t, "sequencial") != n)
                    fail(kMissingLines);
                return;
            }
            case TrailerRule::Citibank: {
                const RecordShape& t = layouts::citibank600::trl();
                if (!hasLast || field(n, t, "tipo_registro") != "TRL")
                    failTrailer(true);
                else if (number(n, t, "quantidade_pagamentos") + 1 != n)
                    fail(kMissingLines);
                return;
            }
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
        settleItem();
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
    const BankRules& rules_;
    int L_ = 0;
    bool citi_ = false, cnab240_ = false, items_ = false;
    int64_t n_ = 0;
    int64_t headerLines_ = 1;
    const layouts::FieldDef* citiType_ = nullptr;
    const layouts::FieldDef *cnabType_ = nullptr, *lotCount_ = nullptr, *fileCount_ = nullptr;
    std::string decoded_;  // the last line that was not ASCII, in UTF-8
    std::string first_, second_;
    std::string_view last_;
    std::string kept_;
    bool lengthFailed_ = false;
    std::string lengthMessage_;
    int64_t lotStart_ = 0;
    std::vector<std::string> cnabMessages_;
    std::optional<std::string> cnabStop_;
    std::optional<ItemKeys> seen_;
    std::string pendingKey_;
    size_t pendingHash_ = 0;
    int64_t pendingLine_ = 0;  // 0: no item waits
    std::vector<std::string> itemMessages_;
    std::optional<std::string> itemsStop_;
    std::string modality_;
    int64_t itemCount_ = 0, itemCents_ = 0, lotCents_ = 0;
    CheckOutcome out_;
};

// A file named by its path is opened as every file the system trusts: no link, no FIFO, no file
// others can write.
Fd openByPath(const std::string& path) {
    TrustedFileOptions options;
    options.what = "o arquivo de remessa";
    options.maxBytes = std::numeric_limits<std::size_t>::max() / 2;
    try {
        return openTrustedFile(path, options);
    } catch (const ETrustedFileError& e) {
        throw FileWriteError("Erro ao ler o arquivo de remessa " + path + ": " + e.Message());
    }
}

}  // namespace

int expectedRecordLength(int64_t bank, const std::string& layout) {
    return rulesFor(bank, layout).length;
}

CheckOutcome checkRemittanceFile(const CheckRequest& request) {
    const Fd opened = request.fd >= 0 ? Fd(-1) : openByPath(request.path);
    const int in = request.fd >= 0 ? request.fd : opened.get();
    off_t offset = 0;
    // From the start whatever the descriptor's position, a read cut by a signal made again.
    auto readAt = [&](char* data, size_t size) {
        for (;;) {
            const ssize_t got = ::pread(in, data, size, offset);
            if (got >= 0) offset += got;
            if (got >= 0 || errno != EINTR) return got;
        }
    };
    Check check(request);
    int64_t lines = 0;
    // Each line ends at a LF (a CR before it is dropped); a last line without one is a line too.
    auto line = [&](const char* from, const char* to) {
        if (to > from && to[-1] == '\r') --to;
        check.line(std::string_view(from, static_cast<size_t>(to - from)));
        if (request.progress && (++lines % 1024) == 0) request.progress(lines);
    };
    // Lines are read where they lie in the buffer; a line cut by its end moves to the front.
    std::string buffer(size_t{1} << 20, '\0');
    size_t held = 0;
    for (;;) {
        if (held == buffer.size()) buffer.resize(buffer.size() * 2);
        const ssize_t got = readAt(buffer.data() + held, buffer.size() - held);
        if (got < 0) throw FileWriteError("Erro ao ler o arquivo de remessa " + request.path);
        if (got == 0) break;
        const char* const end = buffer.data() + held + got;
        const char* from = buffer.data();
        while (const auto* lf = static_cast<const char*>(
                   std::memchr(from, '\n', static_cast<size_t>(end - from)))) {
            line(from, lf);
            from = lf + 1;
        }
        check.keep();
        held = static_cast<size_t>(end - from);
        std::memmove(buffer.data(), from, held);
    }
    if (held > 0) line(buffer.data(), buffer.data() + held);
    if (request.progress) request.progress(lines);
    return check.finish();
}

}  // namespace zv::remessa
