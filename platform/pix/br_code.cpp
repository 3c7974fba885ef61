#include "platform/pix/br_code.h"

#include <array>
#include <cstdio>
#include <random>

#include "platform/pix/pix_types.h"
#include "platform/rtl/check_cpf_cgc.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isUuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? s[i] != '-' : !isHex(s[i])) return false;
    }
    return true;
}

bool isEmail(std::string_view s) {
    const auto at = s.find('@');
    return s.size() <= 77 && at != std::string_view::npos && at > 0 && at + 1 < s.size() &&
           s.find('@', at + 1) == std::string_view::npos &&
           s.find_first_of(" \t\r\n") == std::string_view::npos;
}

std::string tlv(std::string_view id, std::string_view value) {
    char len[8];
    std::snprintf(len, sizeof len, "%02zu", value.size());
    return std::string(id) + len + std::string(value);
}

std::string withCrc(std::string payload) {
    payload += "6304";
    return payload + crc16BRCode(payload);
}

std::string tail(const std::string& nome, const std::string& cidade, const std::string& cep,
                 Currency valor, const std::string& txid) {
    std::string s = tlv("52", "0000") + tlv("53", "986");
    if (valor > Currency()) s += tlv("54", formatPIXAmount(valor));
    s += tlv("58", "BR") + tlv("59", nome) + tlv("60", cidade);
    if (!cep.empty()) s += tlv("61", cep);
    s += tlv("62", tlv("05", txid.empty() ? "***" : txid));
    return s;
}

std::array<unsigned char, 16> randomGuid() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::array<unsigned char, 16> b{};
    for (auto& x : b) x = static_cast<unsigned char>(engine() & 0xFF);
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    return b;
}

std::string hex(const unsigned char* p, std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 0x0F];
    }
    return s;
}

}  // namespace

TZvPIXTipoChave detectarTipoChave(std::string_view chave) {
    if (chave.empty()) return tchNenhuma;
    if (isEmail(chave)) return tchEmail;
    if (allDigits(chave) && chave.size() == 11 && CPFValido(chave)) return tchCPF;
    if (allDigits(chave) && chave.size() == 14 && CNPJValido(chave)) return tchCNPJ;
    if (chave.size() >= 13 && chave.substr(0, 3) == "+55" && allDigits(chave.substr(3)) &&
        (chave.size() == 13 || chave.size() == 14))
        return tchCelular;
    if (isUuid(chave)) return tchAleatoria;
    return tchNenhuma;
}

std::string validarUF(std::string_view uf) {
    static constexpr std::array<std::string_view, 27> ufs = {
        "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
        "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (auto u : ufs)
        if (u == uf) return {};
    return "UF inválida: " + std::string(uf);
}

std::string gerarTXID() {
    const auto b = randomGuid();
    return hex(b.data(), b.size());
}

std::string gerarGUID() {
    const auto b = randomGuid();
    return "{" + hex(&b[0], 4) + "-" + hex(&b[4], 2) + "-" + hex(&b[6], 2) + "-" + hex(&b[8], 2) +
           "-" + hex(&b[10], 6) + "}";
}

std::string crc16BRCode(std::string_view text) {
    unsigned crc = 0xFFFF;
    for (unsigned char c : text) {
        crc ^= static_cast<unsigned>(c) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        crc &= 0xFFFF;
    }
    char out[8];
    std::snprintf(out, sizeof out, "%04X", crc);
    return out;
}

std::string TZvPixQRCodeEstatico::AsString() const {
    std::string conta = tlv("00", "br.gov.bcb.pix") + tlv("01", ChavePix);
    if (!infoAdicional.empty()) conta += tlv("02", infoAdicional);
    return withCrc(tlv("00", "01") + tlv("26", conta) +
                   tail(NomeRecebedor, CidadeRecebedor, CEPRecebedor, Valor, TxId));
}

std::string TZvPixQRCodeDinamico::AsString() const {
    const std::string conta = tlv("00", "br.gov.bcb.pix") + tlv("25", URL);
    return withCrc(tlv("00", "01") + tlv("01", "12") + tlv("26", conta) +
                   tail(NomeRecebedor, CidadeRecebedor, CEPRecebedor, Valor, TxId));
}

}  // namespace zv
