#pragma once
// The remittance items a return's records point back to: one prepared statement per variant,
// bound again for every record. A database error ends the run; an item already returned ('O')
// is not found.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {
class TQuery;
}

namespace zv::retorno {

struct FoundItem {
    std::string numeroTitulo;  // the title's sequence (or the transfer's id) as decimal text
    std::optional<int64_t> idModalidade;
    std::optional<int64_t> lote;        // SEQUENCIAL_PAGAMENTO: the batch that sent the item
    std::optional<int64_t> valorCents;  // what the batch approved to pay, in whole cents
};

// What the look-ups of one record found: whether one was made, for which key, and the item.
struct RecordLookup {
    bool made = false;
    std::string key;
    std::optional<FoundItem> item;
};

class ItemLookup {
  public:
    // `programTag` opens each statement ("/*PRG #8027*/"); empty for none.
    explicit ItemLookup(std::string programTag);
    ~ItemLookup();
    ItemLookup(const ItemLookup&) = delete;
    ItemLookup& operator=(const ItemLookup&) = delete;

    // Reads the open title items of `keys` (any order, repeats allowed) ahead, each run of near
    // keys in one statement over its range; titleItem answers those keys from what was read. A
    // database error here only leaves the keys to be looked up one by one.
    void readAhead(std::vector<int64_t> keys);
    // ITEM_PAGAMENTO_ELETRONICO by SEQUENCIAL_ITEM_PAGAMENTO.
    std::optional<FoundItem> titleItem(int64_t key);
    // ITEM_PAGAMENTO_TRANSFERENCIA by ID_ITEM_PAGAMENTO_TRANSF; its modality is 0.
    std::optional<FoundItem> transfer(int64_t key);
    // TITULO_PAGAR_MODALIDADE by the bank's tracking code (text), unless the modality's item is
    // returned already; its id.
    std::optional<int64_t> modalityByTrackingCode(const std::string& code);

    // The bank of the account that sent batch `lote` (cached per batch); nothing when unknown.
    std::optional<int64_t> bankOfBatch(int64_t lote);

    // A record's look-ups: `startRecord` forgets the last record's; `record` tells them.
    void startRecord() { record_ = {}; }
    const RecordLookup& record() const { return record_; }

  private:
    // A title item read ahead, as titleItem gives it.
    struct Ahead {
        int64_t key;
        int64_t titulo, modalidade, lote, valorCents;
        bool tituloNull, modalidadeNull, valorNull;
    };
    std::optional<FoundItem> titleItemOf(int64_t key);
    std::optional<FoundItem> transferOf(int64_t key);
    const std::optional<FoundItem>& noted(int64_t key, std::optional<FoundItem> item);
    struct Range {
        int64_t first, last;
    };
    std::optional<FoundItem> readAheadFor(int64_t key, bool& covered) const;

    std::string tag_;
    std::unique_ptr<TQuery> title_, transfer_, tracking_;
    std::vector<Range> ranges_;  // what was read ahead, in key order
    std::vector<Ahead> ahead_;   // the open items found there, in key order
    std::unique_ptr<TQuery> batchBank_;
    std::vector<std::pair<int64_t, std::optional<int64_t>>> banks_;  // by batch, as asked
    RecordLookup record_;
};

}  // namespace zv::retorno
