#pragma once
// The CNAB 240 supplier-payment remittance of any bank whose bank row carries its layout data
// (code, name, file and lot layout versions, recording density): the Bradesco records with the
// bank row's values, and the cases of Sicredi (748) and Banrisul (41). Credits (A, B), titles
// (J, J-52), bills (O, W) and the DARF, GPS and DARF Simples (N).

#include <string>
#include <string_view>
#include <vector>

#include "remittance/bradesco_cnab240.h"

namespace zv::remessa {

class GenericCnab240Writer : public BradescoCnab240Writer {
  public:
    const WriterProfile& profile() const override;
    const FileLayout& fileLayout() const override;
    void validateItem(const RowView& item, const ValidationContext& ctx,
                      std::vector<std::string>& problems) const override;
    ItemColumns checkedColumns() const override;

    // The record tables, for the tests and the check.
    static const Cnab240Layout& layout(std::string_view name);
    static std::vector<const Cnab240Layout*> allLayouts();

  protected:
    Cnab240Controls<Cnab240Context> controls() const override;
    std::vector<const Cnab240Layout*> detailRecords(const Cnab240Context& ctx) const override;
};

}  // namespace zv::remessa
