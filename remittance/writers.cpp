/*
 * Turns an export's suffix into a newly made writer that the caller owns. The suffixes are the
 * same twelve as in the profile table but are listed separately, so a new export needs an entry in
 * both places.
 */
#include "remittance/writers.h"

#include "remittance/bradesco_cnab240.h"
#include "remittance/brasil_cnab240.h"
#include "remittance/citibank600.h"
#include "remittance/generic_cnab240.h"
#include "remittance/hsbc_cnab240.h"
#include "remittance/itau_cnab240.h"
#include "remittance/pagfor500.h"
#include "remittance/real_cnab240.h"
#include "remittance/safra400.h"
#include "remittance/santander_cnab240.h"
#include "remittance/unibanco320.h"

namespace zv::remessa {

std::unique_ptr<RemittanceWriter> writerNamed(std::string_view suffix) {
    // One class serves both Bradesco suffixes; the variant given at construction is what tells
    // them apart.
    if (suffix == "bradesco")
        return std::make_unique<Pagfor500Writer>(Pagfor500Writer::Variant::Bradesco);
    if (suffix == "bradesco_v2")
        return std::make_unique<Pagfor500Writer>(Pagfor500Writer::Variant::BradescoV2);
    if (suffix == "safra") return std::make_unique<Safra400Writer>();
    if (suffix == "brasil") return std::make_unique<BrasilCnab240Writer>();
    if (suffix == "citibank") return std::make_unique<Citibank600Writer>();
    if (suffix == "hsbc") return std::make_unique<HsbcCnab240Writer>();
    if (suffix == "itau") return std::make_unique<ItauCnab240Writer>();
    if (suffix == "real") return std::make_unique<RealCnab240Writer>();
    if (suffix == "unibanco") return std::make_unique<UnibancoWriter>();
    if (suffix == "santander") return std::make_unique<SantanderCnab240Writer>();
    if (suffix == "bradescocnab240") return std::make_unique<BradescoCnab240Writer>();
    if (suffix == "cnab240") return std::make_unique<GenericCnab240Writer>();
    // An unknown suffix gives an empty pointer instead of an exception, so the caller has to test
    // the result before using it.
    return nullptr;
}

}  // namespace zv::remessa
