#pragma once
// Bank 237's supplier-payment remittance in its 500-position PAGFOR layout: a header, one detail
// per payment with the information block of its modality, and a trailer. Two writers share it:
// the first names another payee when the row has one, the second always names the supplier.

#include <string>
#include <string_view>
#include <vector>

#include "remittance/record_frame.h"

namespace zv::remessa {

struct PagforContext : RecordContext {
    bool otherPayee = true;  // RAZAO_SOCIAL_FAVORECIDO, when filled, names the payee
};

using PagforLayout = RecordLayout<PagforContext>;

class Pagfor500Writer : public RecordFrame<PagforContext> {
  public:
    enum class Variant { Bradesco, BradescoV2 };
    explicit Pagfor500Writer(Variant v) : variant_(v) {}

    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    // The record tables and information blocks, for the tests.
    static const PagforLayout& layout(std::string_view name);
    static std::vector<const RecordShape*> allShapes();

  protected:
    RecordCounters counters() const override { return RecordCounters::DetailsOnly; }
    void prepare(PagforContext& ctx) const override;
    const PagforLayout* fileHeader() const override;
    const PagforLayout* detailRecord(const PagforContext& ctx) const override;
    const PagforLayout& fileTrailer() const override;
    ItemAmounts itemAmounts(const PagforContext& ctx) const override;

  private:
    Variant variant_;
};

// The modalities the PAGFOR detail has a shape for.
bool pagforModality(const std::string& modality);

}  // namespace zv::remessa
