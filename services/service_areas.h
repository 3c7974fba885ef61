#pragma once
// Every service area of the library in the load order of its module, for listings.

#include <memory>
#include <string>
#include <vector>

#include "services/contract_file.h"

namespace zv {

struct ServiceAreaEntry {
    std::string module;
    std::shared_ptr<const ServiceArea> area;
};

// Reads each area's contract file (once per process) and lists them.
std::vector<ServiceAreaEntry> serviceAreas();

}  // namespace zv
