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

  private:
    // A title item read ahead, as titleItem gives it.
    struct Ahead {
        int64_t key;
        int64_t titulo, modalidade;
        bool tituloNull, modalidadeNull;
    };
    struct Range {
        int64_t first, last;
    };
    std::optional<FoundItem> readAheadFor(int64_t key, bool& covered) const;

    std::string tag_;
    std::unique_ptr<TQuery> title_, transfer_, tracking_;
    std::vector<Range> ranges_;  // what was read ahead, in key order
    std::vector<Ahead> ahead_;   // the open items found there, in key order
};

}  // namespace zv::retorno
