#include "returns/return_run.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/rotinas.h"
#include "include/zorvafin/processar_retorno.h"
#include "layouts/cnab240_file_check.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/utf8.h"
#include "returns/item_lookup.h"

namespace zv::retorno {

namespace cnab = layouts::cnab240;

bool Codes::any(const char* code) const {
    for (const auto& c : ir)
        if (c == code) return true;
    return false;
}

namespace {

const SegmentMap* segmentOf(const ReturnProfile& p, char segment) {
    for (const auto& s : p.segments)
        if (s.segment == segment) return &s;
    return nullptr;
}

// The key to look up and the NUMERO_PAGAMENTO shown; no key when the text is no number.
struct Key {
    std::optional<int64_t> value;
    std::string shown;
};

Key keyOf(KeyForm form, std::string_view fieldText) {
    // Blanks hold no digits: the field's digits are those of its trimmed text.
    switch (form) {
        case KeyForm::Digits: {
            std::string d = SomenteDigitos(fieldText);
            const auto v = strictWholeNumber(d);
            return {v, std::move(d)};
        }
        case KeyForm::DigitsOrZero: {
            const std::string d = SomenteDigitos(fieldText);
            const auto v = d.empty() ? std::optional<int64_t>(0) : strictWholeNumber(d);
            return {v, v ? std::to_string(*v) : std::string()};
        }
        case KeyForm::Trimmed:
            break;
    }
    std::string trimmed = TiraBrancos(fieldText);
    const auto v = strictWholeNumber(trimmed);
    return {v, std::move(trimmed)};
}

}  // namespace

namespace {

// The start every run shares: the button disabled, the work set emptied of earlier rows.
TQuery& beginRun(TF_Processar_Retorno& form) {
    form.b_processa->Enabled = false;
    form.Conta = {};
    TQuery& work = *form.Q_Retorno;
    work.Close();
    work.Open();
    while (!work.IsEmpty()) work.Delete();
    return work;
}

// Posts the rows of the whole file and leaves the host what the rules decided.
void endRun(TF_Processar_Retorno& form, TQuery& work, const RunState& state, ReturnRows& rows) {
    postAll(work, rows);
    work.First();
    form.ConfirmacaoAgendamento = state.flag;
    if (!state.caption.empty()) form.Label8->Caption = state.caption;
    form.b_processa->Enabled = state.processa;
}

// A refusal of the file like any other, so the host tells it once and ends as for a bad file.
[[noreturn]] void refuseRemittance() {
    throw EReturnFileError(kArquivoRemessa);
}

std::string bankCode(int bank) {
    const std::string t = std::to_string(bank);
    return std::string(t.size() < 3 ? 3 - t.size() : 0, '0') + t;
}

// The file header's bank must be the reader's.
void checkBank(const ReturnProfile& profile, const ParsedRecord& header, const ReturnFile& file) {
    if (profile.bank <= 0) return;
    const std::string& found = header.text("banco");
    if (strictWholeNumber(found) != profile.bank) refuseBank(file, 1, found, profile.bank);
}

// A trailer's field that does not say what was read: the line, the field and both sides.
[[noreturn]] void differs(const ReturnFile& file, const ParsedRecord& r, const FieldPart& part,
                          const std::string& written, const std::string& found) {
    const int first = part.first(r.shape());
    throw EReturnFileError(file.where(r.lineNumber(), first, first + part.length(r.shape()) - 1) +
                           " (" + part.field + "): " + written + "; " + found + ".");
}

// The optional complement of a bar-code payment, by the reader's rule.
bool skipsAsJ52(J52Rule rule, const std::string& line) {
    if (rule == J52Rule::ReadEach) return false;
    return cnab::isJ52(line,
                       rule == J52Rule::Code ? cnab::J52Mark::None : cnab::J52Mark::BlankMovement);
}

// A segment's places, found once per run, the first time one of its lines is read.
struct SegmentPlaces {
    const SegmentMap* map = nullptr;
    Place key, numero, transferKey, fornecedor, banco, agencia, digitoAgencia, conta, digitoConta,
        valorDocumento, valorPagamento, centavosDocumento, centavosPagamento, vencimento, pagoEm,
        codigoBanco;
    Place codes[5];
};

class SegmentPlacesCache {
  public:
    explicit SegmentPlacesCache(int codeCount) : codeCount_(codeCount) {}

    const SegmentPlaces& of(const SegmentMap& m) {
        for (const auto& p : found_)
            if (p.map == &m) return p;
        const RecordShape& s = *m.shape;
        SegmentPlaces p;
        p.map = &m;
        p.key = placeOf(s, m.key);
        p.numero = placeOf(s, m.numero);
        p.transferKey = placeOf(s, m.transferKey);
        p.fornecedor = placeOf(s, m.fornecedor);
        p.banco = placeOf(s, m.banco);
        p.agencia = placeOf(s, m.agencia);
        p.digitoAgencia = placeOf(s, m.digitoAgencia);
        p.conta = placeOf(s, m.conta);
        p.digitoConta = placeOf(s, m.digitoConta);
        p.valorDocumento = placeOf(s, m.valorDocumento);
        p.valorPagamento = placeOf(s, m.valorPagamento);
        p.centavosDocumento = placeOf(s, m.centavosDocumento);
        p.centavosPagamento = placeOf(s, m.centavosPagamento);
        p.vencimento = placeOf(s, m.vencimento);
        p.pagoEm = placeOf(s, m.pagoEm);
        p.codigoBanco = placeOf(s, {"banco"});
        for (int c = 0; c < codeCount_; ++c) p.codes[c] = placeOf(s, {"ocorrencias", 1 + 2 * c, 2});
        found_.push_back(p);
        return found_.back();
    }

  private:
    int codeCount_;
    std::deque<SegmentPlaces> found_;  // a segment's places keep their address
};

// The lines of a CNAB 240 file after its header that the reader looks at, in order, to its bound
// (candidates no longer below the file's lines less two): lot headers to `lot`, detail segments of
// the reader's to `detail` with their 1-based place among those. It walks a part of the file at a
// time, going on where the last part ended.
class DetailWalk {
  public:
    DetailWalk(const ReturnFile& file, const ReturnProfile& profile, SegmentPlacesCache& places)
        : file_(file), profile_(profile), places_(places) {}

    // The lines up to `end` (0-based, after those walked before); false once the bound is met.
    template <class Lot, class Detail>
    bool to(size_t end, Lot&& lot, Detail&& detail) {
        const auto lineCount = static_cast<int64_t>(file_.lineCount());
        for (; next_ < end && candidates_ < lineCount - 2; ++next_) {
            line_.assign(file_.line(next_));
            const auto lineNumber = static_cast<int64_t>(next_ + 1);
            const std::string_view type = cnab::recordType(line_);
            if (type == "1") {
                lot(line_, lineNumber);
                continue;
            }
            if (type != "3") continue;
            const std::string_view segment = cnab::segmentLetter(line_);
            if (segment.size() != 1) continue;
            if (segment == "J" && skipsAsJ52(profile_.j52, line_)) continue;
            const SegmentMap* map = segmentOf(profile_, segment[0]);
            if (!map) continue;
            if (map->formOf) map = &map->formOf(file_, line_, lineNumber);
            detail(line_, lineNumber, ++candidates_, places_.of(*map));
        }
        return candidates_ < lineCount - 2;
    }

  private:
    const ReturnFile& file_;
    const ReturnProfile& profile_;
    SegmentPlacesCache& places_;
    size_t next_ = 1;  // after the file header
    int64_t candidates_ = 0;
    // Each line is read from one reused text: no allocation per line.
    std::string line_;
};

// A lot's sum can pass no trailer field (18 digits) once it reaches this.
constexpr int64_t kNoTrailerSum = 1'000'000'000'000'000'000;

// Whole cents as the back office reads them ("1.234,56").
std::string reais(int64_t cents) {
    if (cents >= kNoTrailerSum) return "mais do que um trailer de lote comporta";
    // Currency keeps 1/10,000 of a real in 64 bits: an 18-digit total can pass it.
    if (cents > std::numeric_limits<int64_t>::max() / 100) {
        const std::string c = std::to_string(cents % 100);
        return std::to_string(cents / 100) + "," + (c.size() < 2 ? "0" : "") + c;
    }
    return moneyText(Currency::fromCents(cents));
}

// The amount a detail adds to its lot's total, read where its segment keeps it (`at`).
int64_t lotAmountOf(const ReturnFile& file, const SegmentMap& map, const Place& at,
                    const std::string& line, int64_t lineNumber) {
    const std::string_view t = Reader(file, line, lineNumber, *map.shape).text(at);
    if (t.empty()) return 0;
    if (const auto v = strictWholeNumber(t)) return *v;
    throw EReturnFileError(file.where(lineNumber, at.first, at.first + at.width - 1) + " (" +
                           at.field + "): '" + std::string(t) + "' não é um valor.");
}

// The trailer form of a lot by the segments it holds.
const LotTotal* lotTotalOf(const ReturnProfile& profile, const std::string& segments) {
    for (const auto& t : profile.lotTotals)
        if (t.segment && segments.find(t.segment) != std::string::npos) return &t;
    for (const auto& t : profile.lotTotals)
        if (!t.segment) return &t;
    return nullptr;
}

// A J-52 complement by its layout: "52" where a bar code would start with its bank and currency.
bool isComplementJ52(const std::string& line) {
    return cnab::isJ52(line, cnab::J52Mark::NoCurrency);
}

// Each lot's trailer total, where the layout carries one, against the sum of the amounts its
// details carry; the refusal when one differs. The lots are whole here (cnab::FileCheck). A J in a
// lot of A's is the second record of a PIX payment whose A carries the amount already.
void checkLotTotals(const ReturnFile& file, const ReturnProfile& profile) {
    if (profile.lotTotals.empty()) return;
    int64_t sum = 0, sumJ = 0;
    bool carried = true;   // every detail of the lot carries its amount
    std::string segments;  // the kinds of detail the lot holds
    std::vector<std::pair<const SegmentMap*, Place>> amountPlaces;  // found once per segment
    auto amountPlace = [&](const SegmentMap& m) -> const Place& {
        for (const auto& [map, place] : amountPlaces)
            if (map == &m) return place;
        return amountPlaces.emplace_back(&m, placeOf(*m.shape, m.lotAmount)).second;
    };
    std::string line;
    for (size_t i = 1; i < file.lineCount(); ++i) {
        line.assign(file.line(i));
        const auto lineNumber = static_cast<int64_t>(i + 1);
        const std::string_view type = cnab::recordType(line);
        if (type == "1") {
            sum = sumJ = 0;
            carried = true;
            segments.clear();
        } else if (type == "3") {
            const std::string_view segment = cnab::segmentLetter(line);
            if (segment.size() != 1 || (segment == "J" && isComplementJ52(line))) continue;
            const SegmentMap* map = segmentOf(profile, segment[0]);
            if (!map) continue;
            if (map->formOf) map = &map->formOf(file, line, lineNumber);
            if (segments.find(segment[0]) == std::string::npos) segments += segment[0];
            if (map->lotAmount.empty()) {
                carried = false;
                continue;
            }
            int64_t& to = segment == "J" ? sumJ : sum;
            to = std::min(to + lotAmountOf(file, *map, amountPlace(*map), line, lineNumber),
                          kNoTrailerSum);
        } else if (type == "5" && carried) {
            const LotTotal* form = lotTotalOf(profile, segments);
            if (!form) continue;
            const int64_t found =
                segments.find('A') != std::string::npos ? sum : std::min(sum + sumJ, kNoTrailerSum);
            const ParsedRecord t = form->trailer->parse(line, lineNumber);
            const Reader r(file, line, lineNumber, *form->trailer);
            for (const FieldPart& part : form->sums) {
                const int64_t written = r.cents(part).value_or(0);
                if (written != found)
                    differs(file, t, part, "o trailer de lote soma " + reais(written),
                            "os detalhes do lote somam " + reais(found));
            }
        }
    }
}

// Every record the run looked an item up for, told in the form's account: those whose item is
// not found, those of an item another bank's or another batch's, those paid at another amount
// than their item's, and an item's records after its first (kept, as a scheduling and its payment
// may both come back; the host counts it once). Rows are kept as the readers build them.
class Accounting {
  public:
    Accounting(ReturnAccount& out, ItemLookup& lookup, std::optional<int64_t> fileBank)
        : out_(out), lookup_(lookup), fileBank_(fileBank) {}

    void notFound(int64_t line, std::string key, std::optional<int64_t> paid) {
        note(ReturnNote::Kind::NotFound, line, std::move(key), 0, paid);
    }

    // After a record's look-ups and its row, if it made one: whether the row is kept.
    bool keep(int64_t line, const ReturnRow* row) {
        const RecordLookup& r = lookup_.record();
        if (!r.made) return row != nullptr;
        if (!r.item) {
            notFound(line, r.key, row ? row->valorPagamento : std::nullopt);
            return false;
        }
        if (!row) return false;
        const FoundItem& item = *r.item;
        if (item.lote) {
            const std::optional<int64_t> bank = lookup_.bankOfBatch(*item.lote);
            if (fileBank_ && bank && *bank != *fileBank_) {
                foreign(ReturnNote::Kind::OtherBank, line, r.key, *row, item, bank);
                return true;
            }
            if (!batch_) {
                batch_ = item.lote;
            } else if (*batch_ != *item.lote) {
                foreign(ReturnNote::Kind::OtherBatch, line, r.key, *row, item, bank);
                return true;
            }
        }
        const auto [earlier, first] = seen_.try_emplace(row->tipo + r.key, line);
        if (!first)
            note(ReturnNote::Kind::Repeated, line, r.key, row->id, row->valorPagamento)
                .earlierLine = earlier->second;
        if (row->situacao == "OK" && item.valorCents && row->valorPagamento &&
            *row->valorPagamento != *item.valorCents)
            note(ReturnNote::Kind::AmountDiffers, line, r.key, row->id, row->valorPagamento)
                .itemCents = item.valorCents;
        return true;
    }

  private:
    ReturnNote& note(ReturnNote::Kind kind, int64_t line, std::string key, int64_t rowId,
                     std::optional<int64_t> paid) {
        ReturnNote& n = out_.notes.emplace_back();
        n.kind = kind;
        n.line = line;
        n.key = std::move(key);
        n.rowId = rowId;
        n.paidCents = paid;
        return n;
    }

    void foreign(ReturnNote::Kind kind, int64_t line, const std::string& key, const ReturnRow& row,
                 const FoundItem& item, std::optional<int64_t> bank) {
        ReturnNote& n = note(kind, line, key, row.id, row.valorPagamento);
        n.itemCents = item.valorCents;
        n.batch = item.lote;
        n.bank = bank;
    }

    ReturnAccount& out_;
    ItemLookup& lookup_;
    std::optional<int64_t> fileBank_;
    std::optional<int64_t> batch_;  // the batch of the file's first item of its bank
    std::unordered_map<std::string, int64_t> seen_;  // an item's first line, by its kind and key
};

}  // namespace

void refuseBank(const ReturnFile& file, int first, const std::string& found, int bank) {
    throw EReturnFileError(file.where(1, first, first + 2) + ": o header traz '" + found +
                           "' no lugar do banco; este retorno é do banco " + bankCode(bank) + ".");
}

void runReturn(const ReturnProfile& profile, TF_Processar_Retorno** formRef) {
    auto form = [formRef]() -> TF_Processar_Retorno& { return **formRef; };
    TQuery& work = beginRun(form());

    if (profile.startFlag >= 0) form().ConfirmacaoAgendamento = profile.startFlag;
    cnab::FileCheck check([&profile](const ReturnFile& f, const std::string& text) {
        const ParsedRecord header = cnab::fileHeader().parse(text, 1);
        checkBank(profile, header, f);
        if (header.text("codigo_remessa") == "1") refuseRemittance();
    });
    ReturnFile file = readReturnLines(form().Edit2->Text(), cnab::kRecordLength, check);
    RunState state;
    state.flag = form().ConfirmacaoAgendamento;

    const ParsedRecord header = cnab::fileHeader().parse(file.line(0), 1);
    // A differing total is told after the details, whose own faults name their fields first;
    // no row is posted before either.
    std::optional<std::string> totals;
    try {
        checkLotTotals(file, profile);
    } catch (const EReturnFileError& e) {
        totals = e.Message();
    }
    if (profile.startCaption) state.caption = profile.startCaption;
    if (profile.readHeader) profile.readHeader(state, header, file);

    ReturnRows rows;
    {
        // The look-ups and the account of the keys seen go before the work set takes the rows.
        ItemLookup lookup(profile.programTag);
        Accounting accounting(form().Conta, lookup, strictWholeNumber(header.text("banco")));
        SegmentPlacesCache places(profile.codeCount);
        const Place forma = placeOf(cnab::lotHeader(), {"forma_lancamento"});
        const Place tipo = placeOf(cnab::lotHeader(), {"tipo_servico"});

        // The file is walked a part at a time: first the keys of the part, read ahead in few
        // statements, then its rows; a line the rows' walk refuses ends the reading ahead there,
        // and that walk meets it in its place. A part's lines go once its rows are built.
        DetailWalk keysWalk(file, profile, places);
        bool keysReadable = true;
        std::vector<int64_t> keys;
        // Owned: the walk reads every line into one reused buffer, which a longer line moves.
        std::string keysServico;
        auto readAheadTo = [&](size_t end) {
            keys.clear();
            if (keysReadable) {
                try {
                    keysWalk.to(
                        end,
                        [&](const std::string& line, int64_t lineNumber) {
                            keysServico.assign(
                                Reader(file, line, lineNumber, cnab::lotHeader()).text(tipo));
                        },
                        [&](const std::string& line, int64_t lineNumber, int64_t,
                            const SegmentPlaces& p) {
                            if (profile.lotKind && keysServico == "50") return;
                            const Reader r(file, line, lineNumber, *p.map->shape);
                            if (const auto key = keyOf(profile.key, r.raw(p.key)).value)
                                keys.push_back(*key);
                        });
                } catch (const Exception&) {
                    keysReadable = false;
                }
            }
            lookup.readAhead(keys);
        };

        ReturnRow row;
        std::optional<int64_t> formaPagamento, tipoServico;
        std::string servico;
        DetailWalk rowsWalk(file, profile, places);
        auto rowsTo = [&](size_t end) {
            return rowsWalk.to(
                end,
                [&](const std::string& line, int64_t lineNumber) {
                    const Reader r(file, line, lineNumber, cnab::lotHeader());
                    formaPagamento = r.number(forma);
                    servico = r.text(tipo);
                    tipoServico = r.number(tipo);
                },
                [&](const std::string& line, int64_t lineNumber, int64_t looked,
                    const SegmentPlaces& p) {
                    const SegmentMap* map = p.map;
                    const Reader r(file, line, lineNumber, *map->shape);
                    Codes codes;
                    for (int c = 0; c < profile.codeCount; ++c) codes.ir[c] = r.text(p.codes[c]);
                    if (profile.candidate) profile.candidate(state, codes);

                    const bool transfer = profile.lotKind && servico == "50";
                    const Key key = keyOf(profile.key, r.raw(transfer ? p.transferKey : p.key));
                    // What a record without its item says was paid, when it can be read.
                    auto paid = [&]() -> std::optional<int64_t> {
                        try {
                            return r.cents(p.valorPagamento, p.centavosPagamento);
                        } catch (const Exception&) {
                            return std::nullopt;
                        }
                    };
                    // A J-52 complement read as a record of its own has no item of its own.
                    const bool complement = map->segment == 'J' && isComplementJ52(line);
                    lookup.startRecord();
                    if (!key.value) {
                        if (!complement) accounting.notFound(lineNumber, key.shown, paid());
                        return;
                    }
                    const auto item =
                        transfer ? lookup.transfer(*key.value) : lookup.titleItem(*key.value);
                    if (!item) {
                        if (!complement) accounting.notFound(lineNumber, key.shown, paid());
                        return;
                    }

                    // Built in one reused row and kept packed; a run that fails on a line posts no
                    // row.
                    row.clear();
                    row.id = looked;
                    row.tipo = transfer ? "T" : "D";
                    row.numeroPagamento.assign(cutView(
                        p.numero.empty() ? key.shown : keyOf(profile.key, r.raw(p.numero)).shown,
                        kTextWidth));
                    row.numeroTitulo.assign(cutView(item->numeroTitulo, kTextWidth));
                    row.idModalidade = item->idModalidade;
                    row.fornecedor.assign(cutView(r.text(p.fornecedor), kTextWidth));
                    row.banco = r.number(p.banco);
                    bool account = map->total == TotalShape::Account;
                    if (map->total == TotalShape::AccountWhenBank)
                        account = row.banco && *row.banco == map->accountBank;
                    if (map->total != TotalShape::AccountWhenBank || account) {
                        row.agencia.assign(cutView(r.text(p.agencia), kTextWidth));
                        row.digitoAgencia.assign(cutView(r.text(p.digitoAgencia), kTextWidth));
                        row.conta = r.number(p.conta);
                        row.digitoConta.assign(cutView(r.text(p.digitoConta), kTextWidth));
                    }
                    row.valorDocumento = r.cents(p.valorDocumento, p.centavosDocumento);
                    row.valorPagamento = r.cents(p.valorPagamento, p.centavosPagamento);
                    row.tipoDocumento = profile.lotKind ? tipoServico : std::optional<int64_t>(0);
                    row.formaPagamento = formaPagamento;
                    for (int c = 0; c < 5; ++c) row.ir[c].assign(cutView(codes.ir[c], kTextWidth));
                    row.vencimento = r.date(p.vencimento);
                    if (!r.absentDate(p.pagoEm)) {
                        const Verdict v = profile.status(state, codes);
                        row.agendamento = v.agendamento;
                        if (v.status == Status::Ok) {
                            row.situacao = "OK";
                            row.pagamento = r.paidOn(p.pagoEm);
                        } else {
                            row.situacao = "REJEITADO";
                        }
                    }
                    row.codigoBanco = r.number(p.codigoBanco);
                    row.campoTotal = campoTotal(row, account);
                    if (accounting.keep(lineNumber, &row)) rows.push_back(row);
                });
        };
        constexpr size_t kPartLines = 8192;
        for (size_t end = kPartLines;; end += kPartLines) {
            readAheadTo(std::min(end, file.lineCount()));
            const bool more = rowsTo(std::min(end, file.lineCount()));
            file.releaseBefore(end);
            if (!more || end >= file.lineCount()) break;
        }
    }

    if (totals) throw EReturnFileError(*totals);
    if (profile.finish) profile.finish(state);
    form().Conta.records = static_cast<int64_t>(file.lineCount());
    // What is left of the file's text goes before the work set grows by a row per detail.
    file.release();
    endRun(form(), work, state, rows);
}

namespace {

// A one-record-per-line file proved as it is read: the header of the reader's bank, no
// remittance, every record of its length and an allowed type, and, where the layout ends with its
// trailer, nothing after it, nothing missing, and its count and sums equal to what was read.
class FixedCheck final : public ReturnLineCheck {
  public:
    explicit FixedCheck(const LineProfile& profile) : profile_(profile) {}

    void start() override {
        trailer_ = 0;
        sum_ = 0;
    }

    void line(const ReturnFile& file, const std::string& text, size_t characters,
              int64_t n) override {
        if (n == 1) {
            if (profile_.isRemittance && profile_.isRemittance(text)) refuseRemittance();
            // A line too short for the header's marks is told by its length.
            if (characters < static_cast<size_t>(profile_.recordLength))
                checkRecord(file, text, characters, n, profile_.recordLength, 1,
                            profile_.bodyTypes);
            if (profile_.checkHeader) profile_.checkHeader(file, text);
        } else if (trailer_) {
            throw EReturnFileError(file.where(n, 1, 1) +
                                   ": registro depois do trailer de arquivo.");
        }
        checkRecord(file, text, characters, n, profile_.recordLength, 1, profile_.bodyTypes);
        checkSequence(file, text, n);
        if (n == 1) return;
        const char type = recordType(file, text, 1);
        if (type == '9' && profile_.trailerEnds) {
            trailer_ = n;
            checkTrailer(file, text, n);
        } else if (profile_.amountOf &&
                   std::string_view(profile_.detailTypes).find(type) != std::string_view::npos) {
            sum_ = std::min(sum_ + profile_.amountOf(file, text, n), kNoTrailerSum);
        }
    }

    int64_t mostRecords() const override {
        if (!profile_.trailer || profile_.trailerCount.empty()) return kMostRecordsSixDigits;
        return largestCount(profile_.trailer->field(profile_.trailerCount.field).width);
    }

    void end(const ReturnFile& file, int64_t count) override {
        if (profile_.trailerEnds && !trailer_)
            throw EReturnFileError(file.where(count) + ": falta o trailer de arquivo (tipo 9).");
    }

  private:
    // A record repeated, missing or moved shows in its number.
    void checkSequence(const ReturnFile& file, const std::string& text, int64_t n) const {
        if (profile_.sequence.empty()) return;
        const Place at = placeOf(*profile_.trailer, profile_.sequence);
        const std::string_view written = Reader(file, text, n, *profile_.trailer).raw(at);
        if (strictWholeNumber(written) != n)
            throw EReturnFileError(file.where(n, at.first, at.first + at.width - 1) + " (" +
                                   at.field + "): o registro traz o número '" +
                                   std::string(written) + "'; é o registro " + std::to_string(n) +
                                   " do arquivo.");
    }

    void checkTrailer(const ReturnFile& file, const std::string& text, int64_t n) const {
        if (!profile_.trailer) return;
        const ParsedRecord t = profile_.trailer->parse(text, n);
        if (!profile_.trailerCount.empty()) {
            const char* field = profile_.trailerCount.field;
            const int64_t written = cnab::trailerCount(file, t, field);
            if (written != n)
                cnab::refuseTrailerField(
                    file, t, field, "o trailer conta " + std::to_string(written) + " registros",
                    "o arquivo tem " + std::to_string(n));
        }
        const Reader r(file, text, n, *profile_.trailer);
        for (const FieldPart& part : profile_.trailerSums) {
            const int64_t written = r.cents(part).value_or(0);
            if (written != sum_)
                differs(file, t, part, "o trailer soma " + reais(written),
                        "os registros de detalhe somam " + reais(sum_));
        }
    }

    const LineProfile& profile_;
    int64_t trailer_ = 0;  // the trailer's line; 0: not read yet
    int64_t sum_ = 0;
};

}  // namespace

void runReturn(const LineProfile& profile, TF_Processar_Retorno** formRef) {
    auto form = [formRef]() -> TF_Processar_Retorno& { return **formRef; };
    TQuery& work = beginRun(form());

    FixedCheck check(profile);
    ReturnFile file = readReturnLines(form().Edit2->Text(), profile.recordLength, check);
    // The lines before the trailer are the records.
    size_t end = file.lineCount();
    if (profile.trailerEnds) --end;

    RunState state;
    state.flag = form().ConfirmacaoAgendamento;
    if (profile.readHeader) profile.readHeader(state, profile.header->parse(file.line(0), 1), file);

    ItemLookup lookup(profile.programTag);
    Accounting accounting(form().Conta, lookup,
                          profile.bank ? std::optional<int64_t>(profile.bank) : std::nullopt);
    ReturnRows rows;
    const std::string_view detailTypes = profile.detailTypes;
    std::string line;  // reused: no allocation per line
    for (size_t i = 1; i < end; ++i) {
        line.assign(file.line(i));
        if (detailTypes.find(utf8::substr(line, 0, 1)) == std::string_view::npos) continue;
        LineContext ctx{file,   line,  static_cast<int64_t>(i + 1), static_cast<int64_t>(i), state,
                        lookup, form()};
        lookup.startRecord();
        const auto row = profile.detail(ctx);
        if (accounting.keep(ctx.lineNumber, row ? &*row : nullptr)) rows.push_back(*row);
    }

    if (profile.finish) profile.finish(state);
    form().Conta.records = static_cast<int64_t>(file.lineCount());
    file.release();
    endRun(form(), work, state, rows);
}

}  // namespace zv::retorno
