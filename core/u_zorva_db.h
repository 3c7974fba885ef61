#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

namespace zv {

// Values for further named parameters of a text ("name", value), bound by the routine.
using TValoresParametros = std::vector<std::pair<std::string, Variant>>;

// ProximoSequencial's failure: the system's message, with the database's own as technical text.
class ESequenceError : public EDatabaseError {
  public:
    ESequenceError(std::string message, std::string technical);
    ~ESequenceError() override;
    const std::string& TechnicalText() const { return technical_; }

  private:
    std::string technical_;
};

// Identifiers written into SQL text by code must look like one (or a dotted chain of them).
bool isSqlIdentifier(const std::string& text);

// One column of the first row of ZORVA.CONFIG_ZORVA; Null when the table has no row.
Variant ValorConfiguracao(const std::string& coluna);

// The first column of the first row of "SELECT campo FROM tabela WHERE chave = :1 [AND
// (condicao)]", the key bound as text; Null when no row. `tabela` is a FROM list, `campo` a column
// or a simple expression; values of the condition go in `parametros`.
Variant BuscaCampo(const std::string& tabela, const std::string& campo,
                   const std::string& campoChave, const Variant& valorChave,
                   const std::string& condicao = {}, const TValoresParametros& parametros = {});
// The same statement, the key bound with its own type: one entry per column of the first row
// (value as text, "" for null); nullptr when no row.
std::unique_ptr<TParams> BuscaRegistro(const std::string& tabela, const std::string& campo,
                                       const std::string& campoChave, const Variant& valorChave,
                                       const std::string& condicao = {},
                                       const TValoresParametros& parametros = {});

Variant EmpresaAtual();
std::string UsuarioAtual();
int CodigoUsuarioAtual();
TDateTime DataServidor();
// Raises ESequenceError "Sequence <name> não existe!" whatever goes wrong.
std::int64_t ProximoSequencial(const std::string& sequencia);
// "<Todas>" for a code of 0 or less, without a query.
std::string RazaoSocialEmpresa(std::int64_t empresa);
// The current company's logo (picture bytes); nothing when there is none or it cannot be read.
std::optional<std::string> LogotipoEmpresa();
int EntidadeAtiva(std::int64_t idEntidade);
int VerificaLiberacaoVencimento(std::int64_t codigoEmpresa, std::int64_t codigoFornecedor,
                                const std::string& numeroTitulo, const std::string& usuarioLiberado,
                                TDateTime dataVencimento);
// A new open query on "Data_Base", also stored in `consulta`; the caller frees it.
TQuery* AbreConsulta(TQuery*& consulta, const std::string& sql,
                     const TValoresParametros& parametros = {});
std::string NomeComputadorCliente();
bool TemPermissao(const std::string& acao, const std::string& janela);

// The query's SQL with every named criteria block switched on or off (the query closes).
void AlternaTrechosSQL(TQuery& consulta, const std::vector<std::string>& nomes, bool ligar);
void SubstituiNoSQL(TQuery& consulta, const std::string& antigo, const std::string& novo);
// Stores a value under a key of ZORVA.CLAUSULA_IN in the column its type chooses; a type it
// cannot store raises "Tipo de dado inválido!" before touching the database.
void InsereClausulaIn(int chave, const Variant& valor);
void LimpaClausulaIn(int chave);

}  // namespace zv
