#pragma once
// Bank 356's supplier-payment remittance in its 240-position CNAB layout: credits (A, B), titles
// (J), bar-coded bills (O, W) and taxes without bar code (N).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "remittance/cnab240_writer.h"

namespace zv::remessa {

class RealCnab240Writer : public Cnab240Writer {
  public:
    RealCnab240Writer();
    ~RealCnab240Writer() override;

    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    bool checkSettings(RunEnvironment& env) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    // The record tables, for the tests and the check.
    static const Cnab240Layout& layout(std::string_view name);
    static std::vector<const Cnab240Layout*> allLayouts();

  protected:
    Cnab240Controls<Cnab240Context> controls() const override;
    std::vector<const Cnab240Layout*> detailRecords(const Cnab240Context& ctx) const override;
    ItemAmounts itemAmounts(const Cnab240Context& ctx) const override;
    void addToLot(Cnab240Context& ctx, const Records& records) const override;

  private:
    class CheckLayout;
    std::unique_ptr<CheckLayout> checkLayout_;
};

}  // namespace zv::remessa
