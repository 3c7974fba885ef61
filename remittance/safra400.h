#pragma once
// Bank 422's supplier-payment remittance in its 400-position layout: a header, one detail per
// payment in the shape of its modality group (account credit, cheque, bill) and a trailer with
// the bills' charges and discounts.

#include <string>
#include <string_view>
#include <vector>

#include "remittance/record_frame.h"

namespace zv::remessa {

struct SafraContext : RecordContext {
    int64_t billAdditionsCents = 0;
    int64_t billDiscountsCents = 0;
};

using SafraLayout = RecordLayout<SafraContext>;

enum class SafraGroup { None, Credit, Cheque, Bill };

// The group whose member the modality is, exactly ("DO" is no member of any).
SafraGroup safraGroup(const std::string& modality);

// The payee's number for positions 63-76: the whole CNPJ, or the CPF right-aligned, also when the
// host delivers it in its 15-character shape (base digits, zeros, then the two check digits).
std::string safraPersonNumber(const std::string& number, bool individual);

class Safra400Writer : public RecordFrame<SafraContext> {
  public:
    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    static const SafraLayout& layout(std::string_view name);
    static std::vector<const SafraLayout*> allLayouts();

  protected:
    RecordCounters counters() const override { return RecordCounters::DetailsOnly; }
    const SafraLayout* fileHeader() const override;
    const SafraLayout* detailRecord(const SafraContext& ctx) const override;
    const SafraLayout& fileTrailer() const override;
    ItemAmounts itemAmounts(const SafraContext& ctx) const override;
    void addDetail(SafraContext& ctx) const override;
};

}  // namespace zv::remessa
