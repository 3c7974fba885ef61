#include "platform/pix/br_code.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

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

// The longest value a field's two-digit length can announce.
constexpr std::size_t kMaximoCampo = 99;

// A field of `nome`; a value too long for it (or for what is left of its template) is refused,
// since a three-digit length is a code no reader parses.
std::string tlv(std::string_view id, std::string_view value, std::string_view nome,
                std::size_t maximo = kMaximoCampo) {
    if (value.size() > maximo)
        throw EZvPixException("BR Code: " + std::string(nome) + " (campo " + std::string(id) +
                              ") com " + std::to_string(value.size()) +
                              " caracteres; cabem no máximo " + std::to_string(maximo));
    char len[8];
    std::snprintf(len, sizeof len, "%02zu", value.size());
    return std::string(id) + len + std::string(value);
}

// What is left for one more field inside a template that already holds `ja`.
std::size_t resta(const std::string& ja) {
    return ja.size() + 4 >= kMaximoCampo ? 0 : kMaximoCampo - ja.size() - 4;
}

const std::string kDominioPix = "br.gov.bcb.pix";

// The fields of `texto`, in order; `inicio` is where it starts in the whole code (for messages).
std::vector<std::pair<std::string, std::string>> lerCampos(std::string_view texto,
                                                           std::string_view onde,
                                                           std::size_t inicio) {
    std::vector<std::pair<std::string, std::string>> campos;
    auto malformado = [&](std::size_t i, const std::string& porque) {
        throw EZvPixException("Não é um BR Code legível: " + std::string(onde) + ", posição " +
                              std::to_string(inicio + i + 1) + ": " + porque);
    };
    for (std::size_t i = 0; i < texto.size();) {
        if (texto.size() - i < 4) malformado(i, "campo incompleto");
        const std::string_view id = texto.substr(i, 2), tamanho = texto.substr(i + 2, 2);
        if (!allDigits(id) || !allDigits(tamanho))
            malformado(i, "esperava id e tamanho de dois dígitos");
        const std::size_t n = static_cast<std::size_t>(std::stoi(std::string(tamanho)));
        if (n == 0) malformado(i, "campo " + std::string(id) + " vazio");
        if (texto.size() - i - 4 < n)
            malformado(i, "campo " + std::string(id) + " passa do fim do código");
        for (const auto& c : campos)
            if (c.first == id) malformado(i, "campo " + std::string(id) + " repetido");
        campos.emplace_back(std::string(id), std::string(texto.substr(i + 4, n)));
        i += 4 + n;
    }
    return campos;
}

std::string semEsquema(std::string_view location) {
    const std::string t = Trim(location);
    const auto separador = t.find("://");
    if (separador == std::string::npos) return t;
    const std::string esquema = t.substr(0, separador);
    const bool ehEsquema =
        !esquema.empty() && std::isalpha(static_cast<unsigned char>(esquema[0])) &&
        esquema.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") ==
            std::string::npos;
    if (!ehEsquema) return t;
    if (SameText(esquema, "https")) return t.substr(separador + 3);
    throw EZvPixException("A location \"" + t.substr(0, 120) + "\" usa " + esquema +
                          "://: o BR Code só leva endereços https (escritos sem https://)");
}

std::map<std::string, std::string> comoMapa(
    const std::vector<std::pair<std::string, std::string>>& campos) {
    return {campos.begin(), campos.end()};
}

std::string withCrc(std::string payload) {
    payload += "6304";
    return payload + crc16BRCode(payload);
}

std::string tail(const std::string& nome, const std::string& cidade, const std::string& cep,
                 Currency valor, const std::string& txid) {
    std::string s = tlv("52", "0000", "categoria") + tlv("53", "986", "moeda");
    if (valor > Currency()) s += tlv("54", formatPIXAmount(valor), "valor");
    s += tlv("58", "BR", "país") + tlv("59", nome, "nome do recebedor") +
         tlv("60", cidade, "cidade do recebedor");
    if (!cep.empty()) s += tlv("61", cep, "CEP do recebedor");
    s += tlv("62", tlv("05", txid.empty() ? "***" : txid, "txid", kMaximoCampo - 4),
             "dados adicionais");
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

std::string locationBRCode(std::string_view location) {
    const std::string t = semEsquema(location);
    tlv("25", t, "location", resta(tlv("00", kDominioPix, "domínio")));
    return t;
}

TZvPixBRCodeLido lerBRCode(std::string_view code) {
    const auto campos = lerCampos(code, "campos do código", 0);
    if (campos.empty() || campos.front().first != "00" || campos.front().second != "01")
        throw EZvPixException(
            "Não é um BR Code: não começa pelo indicador de formato (campo 00 = 01)");
    if (campos.back().first != "63" || campos.back().second.size() != 4)
        throw EZvPixException("BR Code sem o CRC (campo 63, quatro dígitos) no fim");
    const std::string traz = campos.back().second;
    const std::string certo = crc16BRCode(code.substr(0, code.size() - 4));
    if (!SameText(traz, certo))
        throw EZvPixException("CRC do BR Code errado: traz " + traz + ", o certo é " + certo);
    TZvPixBRCodeLido lido;
    lido.campos = comoMapa(campos);
    // The PIX account may sit in any merchant-account template (26 to 51): the one of its domain.
    std::size_t posicao = 0;
    for (const auto& [id, valor] : campos) {
        const int n = std::stoi(id);
        if (n >= 26 && n <= 51 && lido.conta.empty()) {
            auto conta = comoMapa(lerCampos(valor, "conta (campo " + id + ")", posicao + 4));
            if (SameText(conta["00"], kDominioPix)) lido.conta = std::move(conta);
        }
        if (id == "62")
            lido.adicionais =
                comoMapa(lerCampos(valor, "dados adicionais (campo 62)", posicao + 4));
        posicao += 4 + valor.size();
    }
    if (lido.conta.empty())
        throw EZvPixException("BR Code sem conta PIX: nenhum campo 26 a 51 com o domínio " +
                              kDominioPix);
    return lido;
}

std::string TZvPixQRCodeEstatico::AsString() const {
    std::string conta = tlv("00", kDominioPix, "domínio");
    conta += tlv("01", ChavePix, "chave PIX", resta(conta));
    if (!infoAdicional.empty())
        conta += tlv("02", infoAdicional, "informação adicional", resta(conta));
    return withCrc(tlv("00", "01", "indicador de formato") + tlv("26", conta, "conta PIX") +
                   tail(NomeRecebedor, CidadeRecebedor, CEPRecebedor, Valor, TxId));
}

std::string TZvPixQRCodeDinamico::AsString() const {
    std::string conta = tlv("00", kDominioPix, "domínio");
    conta += tlv("25", locationBRCode(URL), "location", resta(conta));
    return withCrc(tlv("00", "01", "indicador de formato") + tlv("01", "12", "ponto de iniciação") +
                   tlv("26", conta, "conta PIX") +
                   tail(NomeRecebedor, CidadeRecebedor, CEPRecebedor, Valor, TxId));
}

}  // namespace zv
