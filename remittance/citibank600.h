#pragma once
// Bank 745's remittance: one 600-position PAY record per payment, numbered from 2, and a
// 100-position TRL record with the payment count and the total. The file has no header.

#include <string>
#include <string_view>
#include <vector>

#include "remittance/record_frame.h"

namespace zv::remessa {

struct CitibankContext : RecordContext {
    std::string qtdPagamentos;  // qtd_pagamentos of the file query's rows
};

using CitibankLayout = RecordLayout<CitibankContext>;

class Citibank600Writer : public RecordFrame<CitibankContext> {
  public:
    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    std::string itemKey(const RowView& item) const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    static const CitibankLayout& layout(std::string_view name);

  protected:
    RecordCounters counters() const override { return RecordCounters::PayTrl; }
    const CitibankLayout* fileHeader() const override { return nullptr; }
    const CitibankLayout* detailRecord(const CitibankContext& ctx) const override;
    const CitibankLayout& fileTrailer() const override;
    ItemAmounts itemAmounts(const CitibankContext& ctx) const override;
    void addDetail(CitibankContext& ctx) const override;
};

}  // namespace zv::remessa
