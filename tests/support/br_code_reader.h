#pragma once
// Reads and writes PIX BR Codes as a payer's app and a PSP do, apart from the system's own
// writer and reader: the EMV fields (two-digit id, two-digit length, value) at the top level and
// inside the merchant account (26) and the additional data (62), with the format indicator first
// and the CRC (CRC-16/CCITT-FALSE, computed here) last and right.

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace zv::test {

inline std::string crcDoLeitor(std::string_view texto) {
    unsigned crc = 0xFFFF;
    for (unsigned char c : texto) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool entra = ((c >> bit) & 1) != 0;
            const bool sai = (crc & 0x8000) != 0;
            crc = (crc << 1) & 0xFFFF;
            if (entra != sai) crc ^= 0x1021;
        }
    }
    char out[8];
    std::snprintf(out, sizeof out, "%04X", crc);
    return out;
}

struct BRCodeLido {
    std::string erro;  // empty when the code reads
    std::map<std::string, std::string> campos;
    std::map<std::string, std::string> conta;       // inside 26
    std::map<std::string, std::string> adicionais;  // inside 62
};

inline bool lerCamposEMV(std::string_view texto, std::map<std::string, std::string>& out) {
    std::size_t i = 0;
    while (i < texto.size()) {
        if (texto.size() - i < 4) return false;
        const std::string_view id = texto.substr(i, 2), tamanho = texto.substr(i + 2, 2);
        for (char c : std::string(id) + std::string(tamanho))
            if (c < '0' || c > '9') return false;
        const std::size_t n = static_cast<std::size_t>(std::stoi(std::string(tamanho)));
        if (n == 0 || texto.size() - i - 4 < n) return false;
        out[std::string(id)] = std::string(texto.substr(i + 4, n));
        i += 4 + n;
    }
    return true;
}

inline BRCodeLido lerBRCode(std::string_view code) {
    BRCodeLido r;
    if (code.size() < 8 || code.substr(0, 6) != "000201") {
        r.erro = "não começa pelo indicador de formato 000201";
    } else if (code.substr(code.size() - 8, 4) != "6304") {
        r.erro = "não termina pelo CRC (6304)";
    } else if (crcDoLeitor(code.substr(0, code.size() - 4)) != code.substr(code.size() - 4)) {
        r.erro = "CRC errado";
    } else if (!lerCamposEMV(code, r.campos)) {
        r.erro = "campos malformados";
    } else if (!r.campos.count("26") || !lerCamposEMV(r.campos["26"], r.conta) ||
               r.conta["00"] != "br.gov.bcb.pix") {
        r.erro = "sem conta PIX (26) legível";
    } else if (r.campos.count("62") && !lerCamposEMV(r.campos["62"], r.adicionais)) {
        r.erro = "dados adicionais (62) malformados";
    } else if (r.campos["59"].empty() || r.campos["60"].empty()) {
        r.erro = "sem nome ou cidade do recebedor";
    }
    return r;
}

inline std::string campoEMV(const std::string& id, const std::string& valor) {
    char n[8];
    std::snprintf(n, sizeof n, "%02zu", valor.size());
    return id + n + valor;
}

// A dynamic BR Code as a PSP answers it; `valor` empty carries no amount.
inline std::string escreverBRCodeDinamico(const std::string& location, const std::string& nome,
                                          const std::string& cidade,
                                          const std::string& valor = {}) {
    std::string s = campoEMV("00", "01") + campoEMV("01", "12") +
                    campoEMV("26", campoEMV("00", "br.gov.bcb.pix") + campoEMV("25", location)) +
                    campoEMV("52", "0000") + campoEMV("53", "986");
    if (!valor.empty()) s += campoEMV("54", valor);
    s += campoEMV("58", "BR") + campoEMV("59", nome) + campoEMV("60", cidade) +
         campoEMV("62", campoEMV("05", "***")) + "6304";
    return s + crcDoLeitor(s);
}

}  // namespace zv::test
