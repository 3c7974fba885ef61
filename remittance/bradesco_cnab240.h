#pragma once
// Bank 237's supplier-payment remittance in its 240-position CNAB layout: credits (A, B),
// PIX (A, B, J, J-52), titles (J, J-52) and bills and taxes (O, W, N).

#include "remittance/cnab240_writer.h"

namespace zv::remessa {

class BradescoCnab240Writer : public Cnab240Writer {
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
    // The rules of a control record or of segment A, B, J or J-52, for a bank that writes them
    // with its few differences.
    static std::vector<Cnab240Layout::Rule> rules(std::string_view record);

  protected:
    Cnab240Controls<Cnab240Context> controls() const override;
    std::vector<const Cnab240Layout*> detailRecords(const Cnab240Context& ctx) const override;
    ItemAmounts itemAmounts(const Cnab240Context& ctx) const override;
};

// Checks of Bradesco's validation that the generic CNAB 240 writer shares: the title number of a
// modality-01 title row of document type 01 or 03, and the bar code of a modality-31 title.
void checkTitleNumber(const RowView& item, const std::string& modality2,
                      std::vector<std::string>& problems);
void checkTitleBarCode(const RowView& item, std::vector<std::string>& problems);
// The columns each of them reads.
ItemColumns titleNumberColumns();
ItemColumns titleBarCodeColumns();

}  // namespace zv::remessa
