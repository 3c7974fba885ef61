#pragma once
// Bank 409's supplier-payment remittance of 320-position records on the record-per-row frame:
// a header, one detail per payment in the layout of its modality and a trailer.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "remittance/record_frame.h"
#include "remittance/unibanco320_records.h"

namespace zv::remessa {

class UnibancoWriter : public RecordFrame<UnibancoContext> {
  public:
    UnibancoWriter();
    ~UnibancoWriter() override;

    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;
    void compose(RunEnvironment& env, LineSink& out, ComposeState& state) const override;
    bool checksBeforeWriteError() const override { return true; }

  protected:
    RecordCounters counters() const override { return RecordCounters::DetailsOnly; }
    const Layout* fileHeader() const override;
    const Layout* detailRecord(const UnibancoContext& ctx) const override;
    const Layout& fileTrailer() const override;
    ItemAmounts itemAmounts(const UnibancoContext& ctx) const override;
    void addDetail(UnibancoContext& ctx) const override;

  private:
    class CheckLayout;
    std::unique_ptr<CheckLayout> checkLayout_;
    // What the last composition read and wrote: VALOR_BRUTO by item key, the amounts.
    mutable std::unordered_map<std::string, int64_t> itemPayments_;
    mutable int64_t toPayCents_ = 0;
    mutable int64_t generatedCents_ = 0;
};

}  // namespace zv::remessa
