#pragma once
// Bank 033's supplier-payment remittance in its 240-position CNAB layout: the Itaú run and
// validation with Santander's records: credits (A, B), titles (J, J-52), the identified credit
// "OCT identificada" (I), taxes (N, B) and bills (O). A lot header is written at the lot's first
// row that writes records.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "remittance/itau_cnab240.h"

namespace zv::remessa {

class SantanderCnab240Writer : public ItauCnab240Writer {
  public:
    SantanderCnab240Writer();
    ~SantanderCnab240Writer() override;

    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    // The record tables, for the tests and the check.
    static const ItauLayout& layout(std::string_view name);
    static std::vector<const ItauLayout*> allLayouts();
    // The detail records a row of a lot of this modality gets, in order (empty: none).
    static std::vector<const ItauLayout*> recordsOf(const std::string& lotModality);

  protected:
    Cnab240Controls<ItauContext> controls() const override;
    // One trailer for every lot, whatever its segments (not the Itaú forms).
    const ItauLayout& lotTrailer(const ItauContext& ctx) const override;
    std::vector<const ItauLayout*> detailRecords(const ItauContext& ctx) const override;
    void addToLot(ItauContext& ctx, const std::vector<const ItauLayout*>& records) const override;
    bool lotHeaderAtFirstRecord() const override { return true; }

  private:
    class CheckLayout;
    std::unique_ptr<CheckLayout> check_;
};

}  // namespace zv::remessa
