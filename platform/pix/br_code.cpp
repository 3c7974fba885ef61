/*
 * Builds and reads the text payload behind PIX QR codes: a chain of fields, each a two-digit id, a
 * two-digit length and a value, some of which hold further fields. The two AsString methods
 * assemble the account template, add the shared closing fields through tail, seal the text with
 * withCrc and pass it to conferido, which runs lerBRCode over it. Writer and reader therefore
 * share one set of rules, and changing a limit on one side alone makes building fail. Key
 * detection, state validation and random identifiers stand beside this path. Apart from the
 * per-thread random engine, no mutable state is shared between calls.
 */
#include "platform/pix/br_code.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "platform/pix/pix_types.h"
#include "platform/rtl/check_cpf_cgc.h"
#include "platform/rtl/plain_text.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Accepts the 8-4-4-4-12 layout without braces, so the braced text of gerarGUID (38 characters) is
// refused on its length. Hexadecimal digits of either case pass.
bool isUuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? s[i] != '-' : !isHex(s[i])) return false;
    }
    return true;
}

// Checks shape only: one "@" with something on both sides, no blanks, and at most 77 characters,
// which is the room a key has beside the PIX domain in template 26.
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
    // Pads the length to two digits, so id "58" with value "BR" becomes "5802BR". The length
    // counts bytes, not characters.
    std::snprintf(len, sizeof len, "%02zu", value.size());
    return std::string(id) + len + std::string(value);
}

// What is left for one more field inside a template that already holds `ja`.
std::size_t resta(const std::string& ja) {
    // The 4 is the id and length of the field still to come. With only the domain written, `ja`
    // has 18 characters and 99 - 18 - 4 = 77 remain. The test comes before the subtraction because
    // an unsigned result below zero would wrap into a huge allowance.
    return ja.size() + 4 >= kMaximoCampo ? 0 : kMaximoCampo - ja.size() - 4;
}

const std::string kDominioPix = "br.gov.bcb.pix";

// The longest location field 25 leaves room for beside the PIX domain.
constexpr std::size_t kMaximoLocation = 77;
constexpr std::size_t kMaximoTxid = 25;

// The start of an outside text quoted in a message.
std::string trecho(std::string_view t) {
    return std::string(utf8::substr(t, 0, 120));
}

// The fields of `texto`, in order; `inicio` is where it starts in the whole code (for messages).
std::vector<std::pair<std::string, std::string>> lerCampos(std::string_view texto,
                                                           std::string_view onde,
                                                           std::size_t inicio) {
    std::vector<std::pair<std::string, std::string>> campos;
    // Always throws, so the code after each call may rely on its check. `i` is relative to
    // `texto`; adding `inicio` and 1 gives a position counted from 1 in the whole code, even for
    // fields nested in a template.
    auto malformado = [&](std::size_t i, const std::string& porque) {
        throw EZvPixException("Não é um BR Code legível: " + std::string(onde) + ", posição " +
                              std::to_string(inicio + i + 1) + ": " + porque);
    };
    for (std::size_t i = 0; i < texto.size();) {
        // Guarantees that id and length are both there, and that the subtraction of 4 further down
        // cannot wrap below zero.
        if (texto.size() - i < 4) malformado(i, "campo incompleto");
        const std::string_view id = texto.substr(i, 2), tamanho = texto.substr(i + 2, 2);
        if (!allDigits(id) || !allDigits(tamanho))
            malformado(i, "esperava id e tamanho de dois dígitos");
        const std::size_t n = static_cast<std::size_t>(std::stoi(std::string(tamanho)));
        // A length of "00" is an error, so an optional field without a value must be left out by
        // the writer, not written empty.
        if (n == 0) malformado(i, "campo " + std::string(id) + " vazio");
        if (texto.size() - i - 4 < n)
            malformado(i, "campo " + std::string(id) + " passa do fim do código");
        // Repetition must be caught here: comoMapa would otherwise silently keep just one of the
        // two values.
        for (const auto& c : campos)
            if (c.first == id) malformado(i, "campo " + std::string(id) + " repetido");
        campos.emplace_back(std::string(id), std::string(texto.substr(i + 4, n)));
        // For "5802BR" n is 2, so the step is 6 characters, on to the next id.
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
    throw EZvPixException("A location \"" + trecho(t) + "\" usa " + esquema +
                          "://: o BR Code só leva endereços https (escritos sem https://)");
}

bool letraOuDigito(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Empty when `t` is a host (labels of letters, digits and hyphens, with a dot, an optional port)
// followed by a path of the URL characters; otherwise what it is not.
std::string problemaHostECaminho(std::string_view t) {
    // The first slash divides host from path. A location with no slash, or one starting with it,
    // lacks one of the two parts.
    const auto barra = t.find('/');
    if (barra == std::string_view::npos || barra == 0) return "não é um host seguido de caminho";
    std::string_view host = t.substr(0, barra);
    // The port is checked and cut off first, since the label loop below would refuse its colon.
    if (const auto porta = host.find(':'); porta != std::string_view::npos) {
        const std::string_view numero = host.substr(porta + 1);
        if (numero.empty() || numero.size() > 5 || !allDigits(numero))
            return "não é um host seguido de caminho";
        host = host.substr(0, porta);
    }
    if (host.find('.') == std::string_view::npos) return "o host não tem domínio";
    std::size_t rotulo = 0;
    // Runs one step past the end so that the last label is closed by the same branch as those
    // followed by a dot. The end test stands before host[i] for that reason.
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            // A label of length zero means a leading, doubled or trailing dot. Testing it first
            // also keeps host[i - 1] from being read at i = 0.
            if (rotulo == 0 || host[i - 1] == '-') return "host inválido";
            rotulo = 0;
            continue;
        }
        // A hyphen needs a character before it in its label, so "-a.com" fails here, while
        // "a-.com" fails when its label is closed.
        if (!letraOuDigito(host[i]) && !(host[i] == '-' && rotulo > 0)) return "host inválido";
        ++rotulo;
    }
    static constexpr std::string_view kCaminho = "-._~!$&'()*+,;=:@/%?";
    for (char c : t.substr(barra))
        if (!letraOuDigito(c) && kCaminho.find(c) == std::string_view::npos)
            return c == ' ' ? "tem espaço" : std::string("tem o caractere '") + c + "'";
    return {};
}

void exigirHostECaminho(std::string_view t) {
    if (const std::string p = problemaHostECaminho(t); !p.empty())
        throw EZvPixException("A location \"" + trecho(t) + "\" " + p +
                              ": o BR Code leva só host e caminho (letras, dígitos e os "
                              "caracteres de URL, sem esquema nem espaço)");
}

std::map<std::string, std::string> comoMapa(
    const std::vector<std::pair<std::string, std::string>>& campos) {
    // The map sorts by id and loses the order of the code, so checks on the first and last field
    // must use the vector.
    return {campos.begin(), campos.end()};
}

// The checksum covers its own id and length, so "6304" has to be appended before computing it.
// lerBRCode recomputes it over the same span.
std::string withCrc(std::string payload) {
    payload += "6304";
    return payload + crc16BRCode(payload);
}

std::string somenteDigitos(std::string_view s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

bool txidValido(std::string_view t) {
    if (t == "***") return true;
    if (t.empty() || t.size() > kMaximoTxid) return false;
    for (char c : t)
        if (!letraOuDigito(c)) return false;
    return true;
}

// Writes the fields that static and dynamic codes share, from 52 to 62 in ascending order. Name,
// city and txid are checked first, so a bad one is reported by its field before anything is
// assembled.
std::string tail(const std::string& nome, const std::string& cidade, const std::string& cep,
                 Currency valor, const std::string& txid) {
    const std::string n = textoBRCode(nome, kMaximoNomeBRCode);
    const std::string c = textoBRCode(cidade, kMaximoCidadeBRCode);
    if (n.empty()) throw EZvPixException("BR Code: nome do recebedor (campo 59) vazio");
    if (c.empty()) throw EZvPixException("BR Code: cidade do recebedor (campo 60) vazia");
    if (!txidValido(txid))
        throw EZvPixException("BR Code: txid (campo 62, 05) \"" + trecho(txid) +
                              "\" não tem de 1 a 25 letras e dígitos");
    std::string s = tlv("52", "0000", "categoria") + tlv("53", "986", "moeda");
    // An amount of zero or below leaves field 54 out, giving a code without an amount.
    if (valor > Currency()) s += tlv("54", formatPIXAmount(valor), "valor");
    s += tlv("58", "BR", "país") + tlv("59", n, "nome do recebedor") +
         tlv("60", c, "cidade do recebedor");
    // Only digits are carried, so "01310-100" becomes "01310100". A postal code without digits
    // drops the field, because an empty one would be refused on reading.
    const std::string digitos = somenteDigitos(cep);
    if (!digitos.empty()) s += tlv("61", digitos, "CEP do recebedor");
    // Field 05 sits inside 62, and its own id and length use 4 of the 99 characters available
    // there.
    s += tlv("62", tlv("05", txid, "txid", kMaximoCampo - 4), "dados adicionais");
    return s;
}

// A built code is printed only as its own reader reads it.
std::string conferido(std::string code) {
    // The parsed result is discarded; the call matters for its exception, which keeps a code that
    // breaks a rule from being returned.
    lerBRCode(code);
    return code;
}

}  // namespace

namespace {

std::array<unsigned char, 16> randomGuid() {
    // One engine per thread, seeded on first use, so concurrent calls need no lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::array<unsigned char, 16> b{};
    for (auto& x : b) x = static_cast<unsigned char>(engine() & 0xFF);
    // Sets the version and variant bits of a version 4 UUID: a byte 0xAB here becomes 0x4B, and
    // 0xFF in b[8] becomes 0xBF. The other bits stay random.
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

// CPF and CNPJ must pass their check digits, so eleven digits that fail are not taken for a phone
// number; a phone needs its "+55". That makes 13 or 14 characters: the prefix plus 10 or 11
// digits.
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

// The comparison is exact, so "SP" is accepted and "sp" gets the message.
std::string validarUF(std::string_view uf) {
    static constexpr std::array<std::string_view, 27> ufs = {
        "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
        "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (auto u : ufs)
        if (u == uf) return {};
    return "UF inválida: " + std::string(uf);
}

// The 32 digits exceed the 25 that field 05 takes: a static code given this value raises, while a
// dynamic one writes "***" in its place.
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
        // The byte enters at the top of the 16-bit register and is then worked off bit by bit,
        // highest first. Bits pushed above the register are harmless during the inner loop, since
        // only 0x8000 is tested, and are masked off after it. The standard test text "123456789"
        // gives 29B1.
        crc ^= static_cast<unsigned>(c) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        crc &= 0xFFFF;
    }
    char out[8];
    // Leading zeros are kept, because field 63 must have exactly four digits: 0x1A is written
    // "001A".
    std::snprintf(out, sizeof out, "%04X", crc);
    return out;
}

std::string locationBRCode(std::string_view location) {
    const std::string t = semEsquema(location);
    exigirHostECaminho(t);
    // Called only for its length check; the field it builds is thrown away.
    tlv("25", t, "location", kMaximoLocation);
    return t;
}

std::string textoBRCode(std::string_view texto, std::size_t maximo) {
    std::string plano;
    const std::string t = Trim(texto);
    for (std::size_t pos = 0; pos < t.size();) {
        // Decodes one whole UTF-8 character and moves `pos` past it, so a multi-byte letter yields
        // a single output character and the later cut counts characters correctly.
        const char r = plainCharacter(utf8::next(t, pos));
        plano += (r < 0x20 || r > 0x7E || r == '"' || r == '\'') ? ' ' : r;
    }
    // Trimmed again because replaced characters may leave blanks at the ends: a name in quotes
    // would begin and end with one. The cut can expose another, as "Loja da Ana" cut to 5 is "Loja
    // ", hence the final TrimRight.
    plano = Trim(plano);
    if (plano.size() > maximo) plano = TrimRight(plano.substr(0, maximo));
    return plano;
}

TZvPixBRCodeLido lerBRCode(std::string_view code) {
    // Done before parsing so that bytes and characters coincide in the positions reported
    // afterwards.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto c = static_cast<unsigned char>(code[i]);
        if (c < 0x20 || c > 0x7E)
            throw EZvPixException(
                "Não é um BR Code: caractere fora do conjunto permitido "
                "(ASCII imprimível) na posição " +
                std::to_string(i + 1));
    }
    const auto campos = lerCampos(code, "campos do código", 0);
    if (campos.empty() || campos.front().first != "00" || campos.front().second != "01")
        throw EZvPixException(
            "Não é um BR Code: não começa pelo indicador de formato (campo 00 = 01)");
    // With field 63 last and four characters long, the final 4 bytes are known to be the checksum
    // value, which the substr below relies on.
    if (campos.back().first != "63" || campos.back().second.size() != 4)
        throw EZvPixException("BR Code sem o CRC (campo 63, quatro dígitos) no fim");
    const std::string traz = campos.back().second;
    const std::string certo = crc16BRCode(code.substr(0, code.size() - 4));
    if (!SameText(traz, certo))
        throw EZvPixException("CRC do BR Code errado: traz " + traz + ", o certo é " + certo);
    TZvPixBRCodeLido lido;
    lido.campos = comoMapa(campos);
    // The PIX account is template 26; a second one (27 to 51) would let an app pay the other.
    std::size_t posicao = 0;
    // Id of the PIX account found so far; empty means none yet, which is how a second one is
    // noticed.
    std::string idConta;
    for (const auto& [id, valor] : campos) {
        const int n = std::stoi(id);
        if (n >= 26 && n <= 51) {
            // Each template from 26 to 51 is parsed, PIX or not, so a malformed one refuses the
            // whole code. Adding 4 to `posicao` skips the template's id and length, so that
            // messages point into its value.
            auto conta = comoMapa(lerCampos(valor, "conta (campo " + id + ")", posicao + 4));
            if (SameText(conta["00"], kDominioPix)) {
                if (!idConta.empty())
                    throw EZvPixException("BR Code com duas contas PIX (campos " + idConta + " e " +
                                          id + ")");
                idConta = id;
                lido.conta = std::move(conta);
            }
        }
        if (id == "62")
            lido.adicionais =
                comoMapa(lerCampos(valor, "dados adicionais (campo 62)", posicao + 4));
        posicao += 4 + valor.size();
    }
    if (lido.conta.empty())
        throw EZvPixException("BR Code sem conta PIX: nenhum campo 26 a 51 com o domínio " +
                              kDominioPix);
    // Reached when the only PIX account sits in 27 to 51; the loop accepts it so that this message
    // can say where it was found.
    if (idConta != "26")
        throw EZvPixException("BR Code com a conta PIX no campo " + idConta + ", não no campo 26");
    // Returns a reference into the map, valid here because `lido` lives until the function
    // returns. Some calls ignore the result and only require presence.
    auto exige = [&](const std::map<std::string, std::string>& m, const std::string& id,
                     const std::string& nome) -> const std::string& {
        const auto it = m.find(id);
        if (it == m.end()) throw EZvPixException("BR Code sem o campo " + nome);
        return it->second;
    };
    auto maximo = [](const std::string& valor, std::size_t n, const std::string& nome) {
        if (valor.size() > n)
            throw EZvPixException("BR Code com " + nome + " de " + std::to_string(valor.size()) +
                                  " caracteres; cabem no máximo " + std::to_string(n));
    };
    const bool dinamico = lido.conta.count("25") > 0;
    // An app may pay either: a code is static (a key) or dynamic (a location), never both.
    if (dinamico && lido.conta.count("01"))
        throw EZvPixException(
            "BR Code com chave PIX (campo 26, 01) e location (campo 26, 25) na mesma conta");
    // Field 25 in the account decides the kind. A dynamic code must carry 01 = "12"; a static one
    // may omit 01, or have "11" or "12".
    if (dinamico) {
        const std::string& location = lido.conta.at("25");
        exigirHostECaminho(location);
        maximo(location, kMaximoLocation, "location (campo 26, 25)");
        if (exige(lido.campos, "01", "01 (ponto de iniciação) de um código dinâmico") != "12")
            throw EZvPixException("BR Code dinâmico com o campo 01 = " + lido.campos.at("01") +
                                  ", não 12");
    } else {
        exige(lido.conta, "01", "26, 01 (chave PIX) nem 26, 25 (location)");
        if (auto it = lido.campos.find("01");
            it != lido.campos.end() && it->second != "11" && it->second != "12")
            throw EZvPixException("BR Code com o campo 01 = " + it->second + ", não 11 nem 12");
    }
    const std::string& categoria = exige(lido.campos, "52", "52 (categoria)");
    if (categoria.size() != 4 || !allDigits(categoria))
        throw EZvPixException("BR Code com a categoria (campo 52) " + categoria +
                              "; são quatro dígitos");
    if (const std::string& moeda = exige(lido.campos, "53", "53 (moeda)"); moeda != "986")
        throw EZvPixException("BR Code com a moeda (campo 53) " + moeda +
                              "; o PIX é em reais (986)");
    // The amount is optional. "10", "10.5" and "10.50" pass; ".50", "10." and "10.505" do not.
    // Without a point, substr up to npos takes the whole text as the integer part.
    if (auto it = lido.campos.find("54"); it != lido.campos.end()) {
        const std::string& v = it->second;
        const auto ponto = v.find('.');
        const std::string inteiros = v.substr(0, ponto);
        const std::string decimais = ponto == std::string::npos ? "" : v.substr(ponto + 1);
        if (v.size() > 13 || inteiros.empty() || !allDigits(inteiros) ||
            (ponto != std::string::npos &&
             (decimais.empty() || decimais.size() > 2 || !allDigits(decimais))))
            throw EZvPixException("BR Code com o valor (campo 54) " + trecho(v) +
                                  " que não é um valor");
    }
    if (const std::string& pais = exige(lido.campos, "58", "58 (país)"); pais != "BR")
        throw EZvPixException("BR Code com o país (campo 58) " + pais + ", não BR");
    maximo(exige(lido.campos, "59", "59 (nome do recebedor)"), kMaximoNomeBRCode,
           "nome do recebedor (campo 59)");
    maximo(exige(lido.campos, "60", "60 (cidade do recebedor)"), kMaximoCidadeBRCode,
           "cidade do recebedor (campo 60)");
    exige(lido.campos, "62", "62 (dados adicionais)");
    if (!txidValido(exige(lido.adicionais, "05", "62, 05 (txid)")))
        throw EZvPixException("BR Code com o txid (campo 62, 05) " +
                              trecho(lido.adicionais.at("05")) +
                              ": de 1 a 25 letras e dígitos, ou ***");
    return lido;
}

std::string TZvPixQRCodeEstatico::AsString() const {
    std::string conta = tlv("00", kDominioPix, "domínio");
    // The key may use up to 77 characters, and the additional text gets the rest: after a
    // 36-character key the template holds 58, leaving 99 - 58 - 4 = 37. An empty key is written
    // with length 00 and then refused by lerBRCode.
    conta += tlv("01", ChavePix, "chave PIX", resta(conta));
    if (!infoAdicional.empty())
        conta += tlv("02", infoAdicional, "informação adicional", resta(conta));
    return conferido(withCrc(
        tlv("00", "01", "indicador de formato") + tlv("26", conta, "conta PIX") +
        tail(NomeRecebedor, CidadeRecebedor, CEPRecebedor, Valor, TxId.empty() ? "***" : TxId)));
}

std::string TZvPixQRCodeDinamico::AsString() const {
    std::string conta = tlv("00", kDominioPix, "domínio");
    conta += tlv("25", locationBRCode(URL), "location", resta(conta));
    // A txid that is empty or has other characters than letters and digits is also replaced by
    // "***", whereas the static code replaces only an empty one and raises for the rest.
    const std::string txid = txidValido(TxId) ? TxId : std::string("***");
    return conferido(withCrc(tlv("00", "01", "indicador de formato") +
                             tlv("01", "12", "ponto de iniciação") + tlv("26", conta, "conta PIX") +
                             tail(NomeRecebedor, CidadeRecebedor, CEPRecebedor, Valor, txid)));
}

}  // namespace zv
