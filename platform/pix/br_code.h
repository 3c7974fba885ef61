#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"

namespace zv {

enum TZvPIXTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// The type of a PIX key: an e-mail address, a CPF or CNPJ with valid check digits, a mobile
// number "+55" and 10 or 11 digits, or a random key (a UUID); tchNenhuma for anything else.
TZvPIXTipoChave detectarTipoChave(std::string_view chave);

// Empty when `uf` is a Brazilian state abbreviation, else the message that refuses it.
std::string validarUF(std::string_view uf);

// A new TXID: 32 upper-case hexadecimal digits of a random GUID.
std::string gerarTXID();
// A new GUID in its braced text form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string gerarGUID();

// CRC-16/CCITT-FALSE of the text, as four upper-case hexadecimal digits.
std::string crc16BRCode(std::string_view text);

// A location as a dynamic BR Code carries it (field 25): without "https://". Raises
// EZvPixException for an address of any other scheme ("http://" among them) and for one longer
// than field 25 leaves room for (77 characters beside the PIX domain).
std::string locationBRCode(std::string_view location);

// The fields of a PIX BR Code: the top level, the merchant account (26) and the additional data
// (62), by two-digit id.
struct TZvPixBRCodeLido {
    std::map<std::string, std::string> campos;
    std::map<std::string, std::string> conta;
    std::map<std::string, std::string> adicionais;
};

// Reads a BR Code as a payer's app does; raises EZvPixException saying what is wrong: a malformed
// field, a CRC that does not match, no format indicator (00 = "01") first, no CRC field last, no
// PIX domain (br.gov.bcb.pix) in the merchant account.
TZvPixBRCodeLido lerBRCode(std::string_view code);

// The static BR Code of a PIX key (the QR payload a payer's app reads). Amounts above zero are
// carried; the TXID defaults to "***". A value longer than its field allows (99 characters, less
// inside a template) raises EZvPixException naming the field.
class TZvPixQRCodeEstatico {
  public:
    std::string NomeRecebedor;
    std::string CidadeRecebedor;
    std::string CEPRecebedor;
    std::string ChavePix;
    Currency Valor;
    std::string infoAdicional;
    std::string TxId;

    void Clear() { *this = TZvPixQRCodeEstatico(); }
    std::string AsString() const;
};

// The dynamic BR Code of a payment location, which goes into field 25 without its scheme.
class TZvPixQRCodeDinamico {
  public:
    std::string NomeRecebedor;
    std::string CidadeRecebedor;
    std::string CEPRecebedor;
    std::string URL;
    std::string TxId;
    Currency Valor;

    void Clear() { *this = TZvPixQRCodeDinamico(); }
    std::string AsString() const;
};

}  // namespace zv
