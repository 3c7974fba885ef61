#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/pix/pix_types.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {

// What every PIX API record offers. A record is a plain value: copies are deep, and a record is
// empty when it equals a new one. Writing leaves out empty fields; reading ignores fields the
// record does not know (the API grows) and raises EZvPixException naming the field that has the
// wrong type or an unreadable value, leaving the record as it was.
template <class Self>
class TZvPIXSchema {
  public:
    void Clear() { self() = Self(); }
    void Assign(const Self& source) { self() = source; }
    bool IsEmpty() const { return self() == Self(); }

    std::string AsJSON() const;
    void LoadFromJSON(std::string_view json);

    friend bool operator==(const TZvPIXSchema&, const TZvPIXSchema&) = default;

  private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// Each record also has
//   void writeJSON(nlohmann::ordered_json& object) const;
//   void readJSON(const nlohmann::ordered_json& object, const std::string& path);
// through which a record holding it writes and reads it; `path` names it in error messages.

class TZvPIXCalendarioCob : public TZvPIXSchema<TZvPIXCalendarioCob> {
  public:
    TDateTime criacao;
    int expiracao = 0;  // seconds after `criacao`

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXCalendarioCob&, const TZvPIXCalendarioCob&) = default;
};

// A payment location: the address that a dynamic QR code carries.
class TZvPIXLocationCompleta : public TZvPIXSchema<TZvPIXLocationCompleta> {
  public:
    std::int64_t id = 0;
    std::string location;
    TZvPIXTipoCobranca tipoCob = tcoNENHUM;
    std::string txId;
    TDateTime criacao;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXLocationCompleta&, const TZvPIXLocationCompleta&) = default;
};

class TZvPIXDevedor : public TZvPIXSchema<TZvPIXDevedor> {
  public:
    std::string cpf;
    std::string cnpj;
    std::string nome;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXDevedor&, const TZvPIXDevedor&) = default;
};

class TZvPIXCobValor : public TZvPIXSchema<TZvPIXCobValor> {
  public:
    Currency original;
    bool modalidadeAlteracao = false;  // the payer may change the amount (the API's 1)

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXCobValor&, const TZvPIXCobValor&) = default;
};

class TZvPIXInfoAdicional : public TZvPIXSchema<TZvPIXInfoAdicional> {
  public:
    std::string nome;
    std::string valor;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXInfoAdicional&, const TZvPIXInfoAdicional&) = default;
};

// One payment received for a charge.
class TZvPIXPix : public TZvPIXSchema<TZvPIXPix> {
  public:
    std::string endToEndId;
    std::string txid;
    Currency valor;
    std::string chave;
    TDateTime horario;
    std::string infoPagador;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXPix&, const TZvPIXPix&) = default;
};

// An immediate charge ("cob") as the PSP answers it, with its payments.
class TZvPIXCobCompleta : public TZvPIXSchema<TZvPIXCobCompleta> {
  public:
    TZvPIXCalendarioCob calendario;
    std::string txid;
    int revisao = 0;
    TZvPIXLocationCompleta loc;
    std::string location;
    TZvPIXStatusCobranca status = stcNENHUM;
    TZvPIXDevedor devedor;
    TZvPIXCobValor valor;
    std::string chave;
    std::string solicitacaoPagador;
    std::vector<TZvPIXInfoAdicional> infoAdicionais;
    std::string pixCopiaECola;
    std::vector<TZvPIXPix> pix;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXCobCompleta&, const TZvPIXCobCompleta&) = default;
};

extern template class TZvPIXSchema<TZvPIXCalendarioCob>;
extern template class TZvPIXSchema<TZvPIXLocationCompleta>;
extern template class TZvPIXSchema<TZvPIXDevedor>;
extern template class TZvPIXSchema<TZvPIXCobValor>;
extern template class TZvPIXSchema<TZvPIXInfoAdicional>;
extern template class TZvPIXSchema<TZvPIXPix>;
extern template class TZvPIXSchema<TZvPIXCobCompleta>;

}  // namespace zv
