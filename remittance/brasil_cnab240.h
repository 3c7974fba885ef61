#pragma once
// Bank 001's supplier-payment remittance in its 240-position CNAB layout: credits (A, B), titles
// (J, J-52), bar-coded bills (O, W) and taxes without bar code (N).

#include <string>
#include <string_view>
#include <vector>

#include "remittance/cnab240_writer.h"
#include "remittance/febraban_segments.h"

namespace zv::remessa {

class BrasilCnab240Writer : public Cnab240Writer {
  public:
    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    // The record tables, for the tests and the check.
    static const Cnab240Layout& layout(std::string_view name);
    static std::vector<const Cnab240Layout*> allLayouts();
    // The rules of a control record or of segment A, B or J, for a bank that writes them with
    // its few differences.
    static std::vector<Cnab240Layout::Rule> rules(std::string_view record);

  protected:
    Cnab240Controls<Cnab240Context> controls() const override;
    std::vector<const Cnab240Layout*> detailRecords(const Cnab240Context& ctx) const override;
    ItemAmounts itemAmounts(const Cnab240Context& ctx) const override;
};

// Lot modalities these writers pay as credits in segments A and B.
bool creditModality(const std::string& modality2);

}  // namespace zv::remessa
