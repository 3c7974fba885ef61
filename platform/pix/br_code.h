#pragma once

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

// The static BR Code of a PIX key (the QR payload a payer's app reads). Amounts above zero are
// carried; the TXID defaults to "***".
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

// The dynamic BR Code of a payment location.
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
