/*
 * Supplies the date text and title-key helpers of the record files and the one compiled copy of
 * the RecordContext frame.
 */
#include "remittance/record_frame.h"

#include "platform/rtl/format.h"

namespace zv::remessa {
template class RecordFrame<RecordContext>;
}  // namespace zv::remessa

namespace zv::remessa::fields {

std::string datePattern(const std::optional<TDateTime>& d, const char* pattern) {
    return d ? FormatDateTime(pattern, *d) : std::string();
}

std::string titleNumberKey(const std::string& numeroTitulo) {
    // The cut comes first, so separators count towards the ten: "12345-678/90" becomes
    // "12345-678/", then "12345678".
    std::string key = firstChars(numeroTitulo, 10);
    if (auto p = key.find('-'); p != std::string::npos) key.erase(p, 1);
    if (auto p = key.find('/'); p != std::string::npos) key.erase(p, 1);
    return key;
}

bool titleKeyIsNumber(const std::string& key) {
    return layouts::strictWholeNumber(key).has_value();
}

}  // namespace zv::remessa::fields
