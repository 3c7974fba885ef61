#include "returns/item_lookup.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

namespace zv::retorno {

namespace {

std::unique_ptr<TQuery> prepared(const std::string& tag, const char* columns, const char* table,
                                 const char* key) {
    auto q = std::make_unique<TQuery>("Data_Base");
    q->SQL().Add("SELECT " + (tag.empty() ? std::string() : tag + " ") + columns);
    q->SQL().Add("  FROM " + std::string(table));
    q->SQL().Add(" WHERE " + std::string(key) + " = :sequencial");
    q->SQL().Add("   AND (RETORNO <> 'O' OR RETORNO IS NULL)");
    q->SetUniDirectional(true);
    q->ParamByName("sequencial").SetAsLargeInt(0);
    q->Prepare();
    return q;
}

// Opens the statement for `key`; false when no row came back.
bool openFor(TQuery& q, int64_t key) {
    q.Close();
    q.ParamByName("sequencial").SetAsLargeInt(key);
    q.Open();
    return !q.Eof();
}

std::string decimal(const TField& f) {
    return f.IsNull() ? std::string() : std::to_string(f.AsLargeInt());
}

}  // namespace

ItemLookup::ItemLookup(std::string programTag) : tag_(std::move(programTag)) {}
ItemLookup::~ItemLookup() = default;

std::optional<FoundItem> ItemLookup::titleItem(int64_t key) {
    if (!title_)
        title_ = prepared(tag_, "SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE",
                          "ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO", "SEQUENCIAL_ITEM_PAGAMENTO");
    if (!openFor(*title_, key)) return std::nullopt;
    FoundItem item;
    item.numeroTitulo = decimal(title_->FieldByName("SEQUENCIAL_TITULO_PAGAR"));
    const TField& modalidade = title_->FieldByName("ID_TITULO_PAGAR_MODALIDADE");
    if (!modalidade.IsNull()) item.idModalidade = modalidade.AsLargeInt();
    title_->Close();
    return item;
}

std::optional<FoundItem> ItemLookup::transfer(int64_t key) {
    if (!transfer_)
        transfer_ = prepared(tag_, "ID_ITEM_PAGAMENTO_TRANSF",
                             "ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA", "ID_ITEM_PAGAMENTO_TRANSF");
    if (!openFor(*transfer_, key)) return std::nullopt;
    FoundItem item{decimal(transfer_->FieldByName("ID_ITEM_PAGAMENTO_TRANSF")), 0};
    transfer_->Close();
    return item;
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
    if (tracking_->Eof()) return std::nullopt;
    const TField& id = tracking_->FieldByName("ID_TITULO_PAGAR_MODALIDADE");
    const int64_t value = id.IsNull() ? 0 : id.AsLargeInt();
    tracking_->Close();
    return value;
}

}  // namespace zv::retorno
