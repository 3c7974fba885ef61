/*
 * Looks up the host names used in namespace URIs: a fixed table lists the known keys, and a
 * configured value replaces the table's default once it has passed the host-name check.
 */
#include "services/soap_hosts.h"

#include "core/data_module.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/soap/type_model.h"

namespace zv {

namespace {

// Splits at the first colon, so "srv:8080" gives the name "srv" and the port "8080", while
// "srv:80:1" fails because "80:1" is not all digits. Without a colon, substr takes the whole text
// as the name.
bool isHostName(std::string_view host) {
    std::size_t colon = host.find(':');
    std::string_view name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '.'))
            return false;
    if (colon == std::string_view::npos) return true;
    std::string_view port = host.substr(colon + 1);
    return port.size() <= 5 && allDigits(port);
}

}  // namespace

const std::vector<SoapHostSetting>& soapHostSettings() {
    static const std::vector<SoapHostSetting> list = {
        {"service_namespace_host", "tempuri.org"},
        {"datacontract_host", "schemas.datacontract.org"},
        {"microsoft_schemas_host", "schemas.microsoft.com"},
        {"sivirafull_host", ""},
        {"transacional_host", ""},
        {"leitor_carnes_host", ""},
    };
    return list;
}

bool isSoapHostKey(std::string_view key) {
    for (const auto& s : soapHostSettings())
        if (s.key == key) return true;
    return false;
}

// An empty result means a known key with neither a setting nor a default. An unknown key throws
// instead, so a misspelt key cannot pass for a host that is merely not configured.
std::optional<std::string> soapHost(std::string_view key) {
    for (const auto& s : soapHostSettings()) {
        if (s.key != key) continue;
        std::string value = settingValue("soap", std::string(key));
        if (value.empty()) value = std::string(s.published);
        if (value.empty()) return std::nullopt;
        if (!isHostName(value))
            throw Exception("Configuração [soap] " + std::string(key) +
                            " inválida: " + quotedExcerpt(value) + " não é um nome de host");
        return value;
    }
    throw Exception("Configuração [soap] desconhecida: " + std::string(key));
}

}  // namespace zv
