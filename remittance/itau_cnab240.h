#pragma once
// Bank 341's supplier-payment remittance in its 240-position CNAB layout: credits and PIX by key
// (A, B), PIX by QR code (A, B, J, J-52), titles (J, J-52, B), bills paid by their typed line (O)
// and tax documents without bar code (N, B).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "remittance/cnab240_writer.h"
#include "remittance/itau_context.h"

namespace zv::remessa {

// Payment amount, additions and discounts of one row (whole cents), by the bank's rules on
// fines, interest, rebate and discounts.
ItemAmounts itauRowAmounts(const RowView& item, TDateTime paymentDate, TDateTime today);

// Share of the face amount in the gross revenue, in hundredths of a percent, halves to even.
// Raises ConversionError when the revenue is zero.
int64_t itauRevenuePercentage(int64_t faceCents, int64_t revenueCents);

extern template class Cnab240Frame<ItauContext>;

class ItauCnab240Writer : public Cnab240Frame<ItauContext> {
  public:
    ItauCnab240Writer();
    ~ItauCnab240Writer() override;

    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    // The record tables, for the tests and the check.
    static const ItauLayout& layout(std::string_view name);
    static std::vector<const ItauLayout*> allLayouts();
    // The detail records a row of a lot of this modality gets, in order (empty: none).
    static std::vector<const ItauLayout*> detailRecords(const std::string& lotModality);

  protected:
    Cnab240Controls<ItauContext> controls() const override;
    const ItauLayout& lotTrailer(const ItauContext& ctx) const override;
    std::vector<const ItauLayout*> detailRecords(const ItauContext& ctx) const override;
    ItemAmounts itemAmounts(const ItauContext& ctx) const override;
    void beginLot(ItauContext& ctx) const override;
    void addToLot(ItauContext& ctx, const std::vector<const ItauLayout*>& records) const override;

  private:
    class CheckLayout;
    std::unique_ptr<CheckLayout> checkLayout_;
};

}  // namespace zv::remessa
