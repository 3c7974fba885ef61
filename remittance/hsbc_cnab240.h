#pragma once
// Bank 399's supplier-payment remittance in its own CNAB 240 flavour: credits in segments A and
// B (with D for modality 34) and titles in segment J.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "remittance/cnab240_writer.h"

namespace zv::remessa {

class HsbcCnab240Writer : public Cnab240Writer {
  public:
    HsbcCnab240Writer();
    ~HsbcCnab240Writer() override;

    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;
    bool removesFileOnWriteError() const override { return true; }

    // The record tables, for the tests and the check.
    static const Cnab240Layout& layout(std::string_view name);
    static std::vector<const Cnab240Layout*> allLayouts();

    // The tax amount of segment D: what segment A pays less the additions D carries beside it
    // (ConversionError when that is below 0).
    static int64_t taxPrincipal(const ItemAmounts& a) {
        return principalOf(a.payment, {{"acréscimos", a.additions}});
    }

  protected:
    Cnab240Controls<Cnab240Context> controls() const override;
    const Cnab240Layout& lotTrailer(const Cnab240Context& ctx) const override;
    std::vector<const Cnab240Layout*> detailRecords(const Cnab240Context& ctx) const override;
    ItemAmounts itemAmounts(const Cnab240Context& ctx) const override;
    void addToLot(Cnab240Context& ctx, const Records& records) const override;
    bool fileHeaderAlways() const override { return true; }
    bool sequencePerRow() const override { return true; }

  private:
    class CheckLayout;
    std::unique_ptr<CheckLayout> checkLayout_;
};

}  // namespace zv::remessa
