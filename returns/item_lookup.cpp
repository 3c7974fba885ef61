/*
 * Finds the database items that a return's records refer to, leaving out those already marked
 * returned. A title key is answered from the rows read ahead when it falls in a range that was
 * read, and otherwise by a statement of its own; transfers and tracking codes always go to the
 * database. Statements are built at first use and then kept and bound again. Title, transfer and
 * tracking look-ups each overwrite the one shared record of the last look-up, found or not, so a
 * caller must read it before the next one; the bank of a batch is cached apart and leaves that
 * record alone.
 */
#include "returns/item_lookup.h"

#include <algorithm>

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace zv::retorno {

namespace {

// The columns, table and key column become part of the SQL text, so they must be fixed names from
// this code; only the key's value is bound.
std::unique_ptr<TQuery> prepared(const std::string& tag, const char* columns, const char* table,
                                 const char* key) {
    auto q = std::make_unique<TQuery>("Data_Base");
    q->SQL().Add("SELECT " + (tag.empty() ? std::string() : tag + " ") + columns);
    q->SQL().Add("  FROM " + std::string(table));
    q->SQL().Add(" WHERE " + std::string(key) + " = :sequencial");
    // In SQL a null RETORNO compared with 'O' is neither true nor false, so without the IS NULL
    // test items that have no return yet would be missed.
    q->SQL().Add("   AND (RETORNO <> 'O' OR RETORNO IS NULL)");
    q->SetUniDirectional(true);
    // A placeholder value that gives the parameter its 64-bit type before the statement is
    // prepared; openFor binds the real key.
    q->ParamByName("sequencial").SetAsLargeInt(0);
    q->Prepare();
    return q;
}

// Opens the statement for `key`; false when no row came back.
bool openFor(TQuery& q, int64_t key) {
    // The statement may still be open from a key that found nothing, since callers close it only
    // after reading a row.
    q.Close();
    q.ParamByName("sequencial").SetAsLargeInt(key);
    q.Open();
    return !q.Eof();
}

// A null gives empty text, which keeps it apart from a real 0.
std::string decimal(const TField& f) {
    return f.IsNull() ? std::string() : std::to_string(f.AsLargeInt());
}

}  // namespace

ItemLookup::ItemLookup(std::string programTag) : tag_(std::move(programTag)) {}
// Defined here and not in the header because the unique_ptr members need the complete TQuery to
// delete it, and the header only declares the class.
ItemLookup::~ItemLookup() = default;

// Near keys: a run is read over its range when it holds at least kShortestRun keys and its range
// at most twice as many rows as keys, and kSlack more.
constexpr size_t kShortestRun = 16;
constexpr int64_t kSlack = 64;

void ItemLookup::readAhead(std::vector<int64_t> keys) {
    ranges_.clear();
    ahead_.clear();
    // Sorting puts near keys side by side, and repeats must go because they would make a run look
    // fuller than it is. The binary searches in readAheadFor also depend on this order.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::unique_ptr<TQuery> q;
    try {
        for (size_t i = 0; i < keys.size();) {
            size_t j = i;
            // Grows the run while its range stays dense enough. From key 100 alone, the next key
            // may be at most 167: its range of 68 rows equals 2 * 2 + 64. Each key taken in lets
            // the range grow by 2 more.
            while (j + 1 < keys.size() &&
                   keys[j + 1] - keys[i] + 1 <= 2 * static_cast<int64_t>(j + 2 - i) + kSlack)
                ++j;
            const size_t count = j - i + 1;
            const Range range{keys[i], keys[j]};
            i = j + 1;
            // A short run is left out of ranges_, so its keys are not covered and are looked up
            // one by one.
            if (count < kShortestRun) continue;
            if (!q) {
                q = std::make_unique<TQuery>("Data_Base");
                q->SQL().Add("SELECT " + (tag_.empty() ? std::string() : tag_ + " ") +
                             "SEQUENCIAL_ITEM_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, "
                             "ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_PAGAMENTO, VALOR_BRUTO");
                q->SQL().Add("  FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO");
                q->SQL().Add(" WHERE SEQUENCIAL_ITEM_PAGAMENTO BETWEEN :primeiro AND :ultimo");
                q->SQL().Add("   AND (RETORNO <> 'O' OR RETORNO IS NULL)");
                // ahead_ is searched by halves, so the rows must arrive in key order; the ranges
                // themselves already ascend.
                q->SQL().Add(" ORDER BY SEQUENCIAL_ITEM_PAGAMENTO");
                q->SetUniDirectional(true);
            }
            q->Close();
            q->ParamByName("primeiro").SetAsLargeInt(range.first);
            q->ParamByName("ultimo").SetAsLargeInt(range.last);
            q->Open();
            for (; !q->Eof(); q->Next()) {
                const TField& titulo = q->Fields(1);
                const TField& modalidade = q->Fields(2);
                const TField& valor = q->Fields(4);
                // The fields are taken by place, so this must follow the order of the SELECT. The
                // null flags keep a null title, modality or amount apart from a stored 0.
                ahead_.push_back({q->Fields(0).AsLargeInt(), titulo.AsLargeInt(),
                                  modalidade.AsLargeInt(), q->Fields(3).AsLargeInt(),
                                  valor.IsNull() ? 0 : valor.AsCurrency().cents(), titulo.IsNull(),
                                  modalidade.IsNull(), valor.IsNull()});
            }
            // Added only once all its rows are in. A key inside a listed range but without a row
            // counts as not found, so a range read in part would hide items that exist.
            ranges_.push_back(range);
        }
    } catch (const Exception&) {
        // Ranges that were read in full are dropped as well; every key then goes to the single
        // statement.
        ranges_.clear();
        ahead_.clear();
    }
}

std::optional<FoundItem> ItemLookup::readAheadFor(int64_t key, bool& covered) const {
    // Finds the first range that starts after the key; only the one before it can hold the key.
    // With ranges 100-150 and 400-450, key 120 is covered by the first, 200 lies past its end, and
    // 50 has no range before it.
    const auto r = std::upper_bound(ranges_.begin(), ranges_.end(), key,
                                    [](int64_t k, const Range& x) { return k < x.first; });
    covered = r != ranges_.begin() && key <= std::prev(r)->last;
    if (!covered) return std::nullopt;
    const auto a = std::lower_bound(ahead_.begin(), ahead_.end(), key,
                                    [](const Ahead& x, int64_t k) { return x.key < k; });
    // Here `covered` is already true, so the empty result is final: the item does not exist or was
    // already returned when the range was read.
    if (a == ahead_.end() || a->key != key) return std::nullopt;
    FoundItem item;
    if (!a->tituloNull) item.numeroTitulo = std::to_string(a->titulo);
    if (!a->modalidadeNull) item.idModalidade = a->modalidade;
    item.lote = a->lote;
    if (!a->valorNull) item.valorCents = a->valorCents;
    return item;
}

const std::optional<FoundItem>& ItemLookup::noted(int64_t key, std::optional<FoundItem> item) {
    // Keeps failed look-ups too, with an empty item. The reference returned points into record_
    // and changes with the next look-up; the public methods hand out copies.
    record_.made = true;
    record_.key = std::to_string(key);
    record_.item = std::move(item);
    return record_.item;
}

std::optional<FoundItem> ItemLookup::titleItem(int64_t key) {
    return noted(key, titleItemOf(key));
}

std::optional<FoundItem> ItemLookup::transfer(int64_t key) {
    return noted(key, transferOf(key));
}

// The amount column of a statement in whole cents; nothing when it is null.
static std::optional<int64_t> centsOf(const TField& f) {
    if (f.IsNull()) return std::nullopt;
    return f.AsCurrency().cents();
}

std::optional<FoundItem> ItemLookup::titleItemOf(int64_t key) {
    bool covered = false;
    // The test is on `covered`, not on the item: a covered key with no item must not be asked
    // again. The answer is as of readAhead, so a change to the item since then is not seen.
    if (auto item = readAheadFor(key, covered); covered) return item;
    if (!title_)
        title_ = prepared(tag_,
                          "SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
                          "SEQUENCIAL_PAGAMENTO, VALOR_BRUTO",
                          "ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO", "SEQUENCIAL_ITEM_PAGAMENTO");
    if (!openFor(*title_, key)) return std::nullopt;
    FoundItem item;
    // By place: the statement's columns, in its order.
    item.numeroTitulo = decimal(title_->Fields(0));
    const TField& modalidade = title_->Fields(1);
    if (!modalidade.IsNull()) item.idModalidade = modalidade.AsLargeInt();
    if (!title_->Fields(2).IsNull()) item.lote = title_->Fields(2).AsLargeInt();
    item.valorCents = centsOf(title_->Fields(3));
    title_->Close();
    return item;
}

std::optional<FoundItem> ItemLookup::transferOf(int64_t key) {
    if (!transfer_)
        transfer_ = prepared(tag_, "ID_ITEM_PAGAMENTO_TRANSF, SEQUENCIAL_PAGAMENTO, VALOR",
                             "ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA", "ID_ITEM_PAGAMENTO_TRANSF");
    if (!openFor(*transfer_, key)) return std::nullopt;
    FoundItem item;
    item.numeroTitulo = decimal(transfer_->Fields(0));
    // Set to 0 and not left empty, so a transfer differs from a title item whose modality is null.
    item.idModalidade = 0;
    if (!transfer_->Fields(1).IsNull()) item.lote = transfer_->Fields(1).AsLargeInt();
    item.valorCents = centsOf(transfer_->Fields(2));
    transfer_->Close();
    return item;
}

std::optional<int64_t> ItemLookup::bankOfBatch(int64_t lote) {
    // Searched in the order the batches were first asked for. Batches with no known bank are kept
    // too, so they are not queried twice.
    for (const auto& [batch, bank] : banks_)
        if (batch == lote) return bank;
    if (!batchBank_) {
        batchBank_ = std::make_unique<TQuery>("Data_Base");
        auto& sql = batchBank_->SQL();
        sql.Add("SELECT " + (tag_.empty() ? std::string() : tag_ + " ") + "C.CODIGO_BANCO");
        sql.Add(
            "  FROM ZORVA_FIN.PAGAMENTO_ELETRONICO P, ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO C");
        sql.Add(" WHERE P.SEQUENCIAL_PAGAMENTO = :sequencial");
        sql.Add("   AND C.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE");
        batchBank_->SetUniDirectional(true);
    }
    batchBank_->Close();
    batchBank_->ParamByName("sequencial").SetAsLargeInt(lote);
    batchBank_->Open();
    std::optional<int64_t> bank;
    if (!batchBank_->Eof() && !batchBank_->Fields(0).IsNull())
        bank = batchBank_->Fields(0).AsLargeInt();
    batchBank_->Close();
    banks_.emplace_back(lote, bank);
    return bank;
}

std::optional<int64_t> ItemLookup::modalityByTrackingCode(const std::string& code) {
    if (!tracking_) {
        tracking_ = std::make_unique<TQuery>("Data_Base");
        auto& sql = tracking_->SQL();
        sql.Add("SELECT " + (tag_.empty() ? std::string() : tag_ + " ") +
                "M.ID_TITULO_PAGAR_MODALIDADE");
        sql.Add("  FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M");
        sql.Add(" WHERE M.CODIGO_RASTREAMENTO = :codigo_rastreamento");
        sql.Add("   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I");
        sql.Add("                    WHERE I.ID_TITULO_PAGAR_MODALIDADE =");
        sql.Add("                          M.ID_TITULO_PAGAR_MODALIDADE");
        sql.Add("                      AND I.RETORNO = 'O')");
        tracking_->SetUniDirectional(true);
        tracking_->ParamByName("codigo_rastreamento").SetAsString("");
        tracking_->Prepare();
    }
    tracking_->Close();
    tracking_->ParamByName("codigo_rastreamento").SetAsString(code);
    tracking_->Open();
    // Noted before the result is tested, so a code that finds nothing is still on record with its
    // key. The code is kept as given, where the other look-ups store their number as text.
    record_.made = true;
    record_.key = code;
    record_.item.reset();
    if (tracking_->Eof()) return std::nullopt;
    const TField& id = tracking_->FieldByName("ID_TITULO_PAGAR_MODALIDADE");
    const int64_t value = id.IsNull() ? 0 : id.AsLargeInt();
    tracking_->Close();
    // Only the modality is known by this route; the title number stays empty, and so do the batch
    // and the amount.
    record_.item.emplace().idModalidade = value;
    return value;
}

}  // namespace zv::retorno
