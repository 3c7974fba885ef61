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

// A location as a dynamic BR Code carries it (field 25): a host and a path, without "https://".
// Raises EZvPixException for an address of any other scheme ("http://" among them), one that is
// no host and path (a space, "//host/", "javascript:..."), and one longer than field 25 leaves
// room for (77 characters beside the PIX domain).
std::string locationBRCode(std::string_view location);

// A receiver's name or city as the BR Code carries it (fields 59 and 60): trimmed, accents
// removed, every other character outside printable ASCII (and every quote) a blank, cut to its
// first `maximo` characters (25 for the name, 15 for the city).
std::string textoBRCode(std::string_view texto, std::size_t maximo);
inline constexpr std::size_t kMaximoNomeBRCode = 25;
inline constexpr std::size_t kMaximoCidadeBRCode = 15;

// The fields of a PIX BR Code: the top level, the merchant account (26) and the additional data
// (62), by two-digit id.
struct TZvPixBRCodeLido {
    std::map<std::string, std::string> campos;
    std::map<std::string, std::string> conta;
    std::map<std::string, std::string> adicionais;
};

// Reads a BR Code by the central bank's rules; raises EZvPixException saying what is wrong: a
// character outside printable ASCII, a malformed or repeated field, no format indicator (00 =
// "01") first, no CRC field last or a CRC that does not match; a mandatory field missing (26 with
// the PIX domain and its key or location, 52, 53, 58, 59, 60, 62 with its 05; 01 = "12" where
// the code is dynamic), a second PIX account, a key beside a location in it, a currency other than
// 986, a country other than BR, a field longer than its rule (name 25, city 15, txid 25) or a
// location that is no host and path. Every code the system prints has passed it.
TZvPixBRCodeLido lerBRCode(std::string_view code);

// The static BR Code of a PIX key (the QR payload a payer's app reads). Name and city are written
// through textoBRCode. Amounts above zero are carried; the TXID defaults to "***". A value the
// code's rules refuse raises EZvPixException naming the field.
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

// The dynamic BR Code of a payment location, which goes into field 25 without its scheme. The
// location identifies the charge: a TXID longer than field 05 takes (25) is written "***".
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
