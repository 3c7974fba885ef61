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

// The body of a location request: the kind of charge the location is for.
class TZvPIXLocationCobSolicitada : public TZvPIXSchema<TZvPIXLocationCobSolicitada> {
  public:
    TZvPIXTipoCobranca tipoCob = tcoNENHUM;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXLocationCobSolicitada&,
                           const TZvPIXLocationCobSolicitada&) = default;
};

class TZvPIXViolacao : public TZvPIXSchema<TZvPIXViolacao> {
  public:
    std::string razao;
    std::string propriedade;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXViolacao&, const TZvPIXViolacao&) = default;
};

// An API error answer (RFC 7807 problem details); `type_uri` is the JSON's "type".
class TZvPIXProblema : public TZvPIXSchema<TZvPIXProblema> {
  public:
    std::string type_uri;
    std::string title;
    int status = 0;
    std::string detail;
    std::string correlationId;
    std::vector<TZvPIXViolacao> violacoes;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXProblema&, const TZvPIXProblema&) = default;
};

// An immediate charge as the receiver asks for it.
class TZvPIXCobSolicitada : public TZvPIXSchema<TZvPIXCobSolicitada> {
  public:
    TZvPIXCalendarioCob calendario;
    TZvPIXDevedor devedor;
    TZvPIXCobValor valor;
    std::string chave;
    std::string solicitacaoPagador;
    std::vector<TZvPIXInfoAdicional> infoAdicionais;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXCobSolicitada&, const TZvPIXCobSolicitada&) = default;
};

// The answer to a created immediate charge carries the same fields as a charge read back.
using TZvPIXCobGerada = TZvPIXCobCompleta;

// Dates without time ("2024-05-31"), as the due-date charge writes them.
std::string formatPIXDate(TDateTime date);
bool tryParsePIXDate(std::string_view text, TDateTime& date);

class TZvPIXCalendarioCobV : public TZvPIXSchema<TZvPIXCalendarioCobV> {
  public:
    TDateTime criacao;
    TDateTime dataDeVencimento;
    int validadeAposVencimento = 0;  // days

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXCalendarioCobV&, const TZvPIXCalendarioCobV&) = default;
};

// A fine, interest or rebate: its modality and its value or percentage.
class TZvPIXModalidadeValor : public TZvPIXSchema<TZvPIXModalidadeValor> {
  public:
    int modalidade = 0;
    Currency valorPerc;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXModalidadeValor&, const TZvPIXModalidadeValor&) = default;
};

class TZvPIXDescontoDataFixa : public TZvPIXSchema<TZvPIXDescontoDataFixa> {
  public:
    TDateTime data;
    Currency valorPerc;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXDescontoDataFixa&, const TZvPIXDescontoDataFixa&) = default;
};

// The JSON's list is "descontoDataFixa".
class TZvPIXDesconto : public TZvPIXSchema<TZvPIXDesconto> {
  public:
    int modalidade = 0;
    Currency valorPerc;
    std::vector<TZvPIXDescontoDataFixa> descontosDataFixa;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXDesconto&, const TZvPIXDesconto&) = default;
};

class TZvPIXCobVValor : public TZvPIXSchema<TZvPIXCobVValor> {
  public:
    Currency original;
    TZvPIXModalidadeValor multa;
    TZvPIXModalidadeValor juros;
    TZvPIXModalidadeValor abatimento;
    TZvPIXDesconto desconto;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXCobVValor&, const TZvPIXCobVValor&) = default;
};

// A due-date charge: what the receiver asks for, what the PSP answers and what a revision sends
// (a revision writes only the fields it sets, such as `status`).
class TZvPIXCobV : public TZvPIXSchema<TZvPIXCobV> {
  public:
    TZvPIXCalendarioCobV calendario;
    std::string txid;
    int revisao = 0;
    TZvPIXLocationCompleta loc;
    std::string location;
    TZvPIXStatusCobranca status = stcNENHUM;
    TZvPIXDevedor devedor;
    TZvPIXCobVValor valor;
    std::string chave;
    std::string solicitacaoPagador;
    std::vector<TZvPIXInfoAdicional> infoAdicionais;
    std::string pixCopiaECola;

    void writeJSON(nlohmann::ordered_json& object) const;
    void readJSON(const nlohmann::ordered_json& object, const std::string& path);
    friend bool operator==(const TZvPIXCobV&, const TZvPIXCobV&) = default;
};

using TZvPIXCobVSolicitada = TZvPIXCobV;
using TZvPIXCobVGerada = TZvPIXCobV;
using TZvPIXCobVRevisada = TZvPIXCobV;

extern template class TZvPIXSchema<TZvPIXCalendarioCob>;
extern template class TZvPIXSchema<TZvPIXLocationCompleta>;
extern template class TZvPIXSchema<TZvPIXDevedor>;
extern template class TZvPIXSchema<TZvPIXCobValor>;
extern template class TZvPIXSchema<TZvPIXInfoAdicional>;
extern template class TZvPIXSchema<TZvPIXPix>;
extern template class TZvPIXSchema<TZvPIXCobCompleta>;
extern template class TZvPIXSchema<TZvPIXLocationCobSolicitada>;
extern template class TZvPIXSchema<TZvPIXViolacao>;
extern template class TZvPIXSchema<TZvPIXProblema>;
extern template class TZvPIXSchema<TZvPIXCobSolicitada>;
extern template class TZvPIXSchema<TZvPIXCalendarioCobV>;
extern template class TZvPIXSchema<TZvPIXModalidadeValor>;
extern template class TZvPIXSchema<TZvPIXDescontoDataFixa>;
extern template class TZvPIXSchema<TZvPIXDesconto>;
extern template class TZvPIXSchema<TZvPIXCobVValor>;
extern template class TZvPIXSchema<TZvPIXCobV>;

}  // namespace zv
