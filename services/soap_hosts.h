#pragma once
// The host names in the namespace URIs of the service areas. Each is a key of the settings
// file's [soap] section: the WCF and Microsoft schema hosts default to the ones those namespaces
// are published under; an outside provider's host has no default and must be set before its
// service is registered.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct SoapHostSetting {
    std::string_view key;
    std::string_view published;  // empty: the provider's own host, no default
};

// Every host setting, in the order the settings file documents them.
const std::vector<SoapHostSetting>& soapHostSettings();
bool isSoapHostKey(std::string_view key);

// The host of `key` ([soap] of ZORVAFIN_CONFIG, else its published default); empty when neither
// is there. A value that is not a host name (letters, digits, '-' and '.', an optional ":port")
// is refused with an Exception naming the setting, since it would change the URI around it.
std::optional<std::string> soapHost(std::string_view key);

}  // namespace zv
