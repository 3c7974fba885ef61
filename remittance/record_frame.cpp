#include "remittance/record_frame.h"

namespace zv::remessa::fields {

std::string titleNumberKey(const std::string& numeroTitulo) {
    std::string key = firstChars(numeroTitulo, 10);
    if (auto p = key.find('-'); p != std::string::npos) key.erase(p, 1);
    if (auto p = key.find('/'); p != std::string::npos) key.erase(p, 1);
    return key;
}

bool titleKeyIsNumber(const std::string& key) {
    return strictWholeNumber(key).has_value();
}

}  // namespace zv::remessa::fields
