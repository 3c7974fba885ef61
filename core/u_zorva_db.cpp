/*
 * Runs small queries against the Oracle database and hands back single values, a record or an open
 * query. Table, column and sequence names cannot be bound as parameters, so the functions that
 * take them test their form first and raise before any SQL runs; values go in through ParamByName.
 * A query created here ends with its call, except in AbreConsulta, which passes it to the caller.
 * The closing functions apply the SQL text helpers to a TQuery and fill and clear the rows of
 * ZORVA.CLAUSULA_IN.
 */
#include "core/u_zorva_db.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/failure_texts.h"
#include "core/sql_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv {

ESequenceError::ESequenceError(std::string message, std::string technical)
    : EDatabaseError(std::move(message)), technical_(std::move(technical)) {}

ESequenceError::~ESequenceError() = default;

namespace {

const char* const kAlias = "Data_Base";

bool isIdentChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#';
}

// A list of "name[.name] [alias]" separated by commas: what a FROM list of plain tables may hold.
bool isTableList(const std::string& text) {
    std::string item;
    auto itemOk = [](const std::string& it) {
        std::vector<std::string> words;
        std::string w;
        for (char c : it + " ") {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                if (!w.empty()) words.push_back(w);
                w.clear();
            } else {
                w += c;
            }
        }
        // No words means an empty item, as in "A,,B" or after a final comma; three or more, as in
        // "A B C", are no table with an alias.
        if (words.empty() || words.size() > 2) return false;
        if (!isSqlIdentifier(words[0])) return false;
        return words.size() == 1 ||
               (isSqlIdentifier(words[1]) && words[1].find('.') == std::string::npos);
    };
    for (char c : text) {
        if (c == ',') {
            if (!itemOk(item)) return false;
            item.clear();
        } else {
            item += c;
        }
    }
    return itemOk(item);
}

// A column or a simple expression over columns and numbers: no quotes, comments or separators.
bool isColumnExpression(const std::string& text) {
    if (Trim(text).empty()) return false;
    // Tested as pairs, because '-', '/' and '*' pass one by one in the loop below as operators.
    if (text.find("--") != std::string::npos || text.find("/*") != std::string::npos) return false;
    int depth = 0;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (isIdentChar(u) || c == '.' || c == ',' || c == ' ' || c == '+' || c == '-' ||
            c == '*' || c == '/' || c == '|')
            continue;
        if (c == '(') {
            ++depth;
            continue;
        }
        // A ')' without an open '(' takes depth to -1 and falls through to the refusal, so ")("
        // fails although its counts match.
        if (c == ')' && --depth >= 0) continue;
        return false;
    }
    return depth == 0;
}

void check(bool ok, const std::string& what, const std::string& text) {
    if (!ok) throw EDatabaseError(what + " inválido no comando SQL: \"" + text + "\"");
}

void bindExtra(TQuery& q, const TValoresParametros& parametros) {
    for (const auto& [name, value] : parametros) q.ParamByName(name).SetValue(value);
}

void prepareLookup(TQuery& q, const std::string& tabela, const std::string& campo,
                   const std::string& campoChave, const std::string& condicao) {
    check(isTableList(tabela), "Nome de tabela", tabela);
    check(isColumnExpression(campo), "Nome de coluna", campo);
    check(isSqlIdentifier(campoChave), "Nome de coluna", campoChave);
    q.SQL().Add("SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    // The parentheses keep an OR in condicao from widening the search: without them "K = :1 AND A
    // OR B" would also return rows with another key.
    if (!condicao.empty()) q.SQL().Add("AND (" + condicao + ")");
}

// Cuts blanks and control bytes at both ends; the unsigned cast keeps UTF-8 bytes from 0x80 up
// from counting as negative and being cut. Blanks alone give an empty text.
std::string trimControls(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

// start is true where a name part must begin: at the first character and after a dot. It is still
// true at the end of "A.", which is refused, as are "A..B" and "1A"; "ZORVA.X$1" passes.
bool isSqlIdentifier(const std::string& text) {
    if (text.empty()) return false;
    bool start = true;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (start) {
            if (!std::isalpha(u) && c != '_') return false;
            start = false;
        } else if (c == '.') {
            start = true;
        } else if (!isIdentChar(u)) {
            return false;
        }
    }
    return !start;
}

Variant ValorConfiguracao(const std::string& coluna) {
    check(isSqlIdentifier(coluna) && coluna.find('.') == std::string::npos, "Nome de coluna",
          coluna);
    TQuery q(kAlias);
    q.SQL().Add("SELECT " + coluna + " FROM ZORVA.CONFIG_ZORVA");
    q.Open();
    if (q.IsEmpty()) return Null();
    return q.FieldByName(coluna).Value();
}

Variant BuscaCampo(const std::string& tabela, const std::string& campo,
                   const std::string& campoChave, const Variant& valorChave,
                   const std::string& condicao, const TValoresParametros& parametros) {
    TQuery q(kAlias);
    prepareLookup(q, tabela, campo, campoChave, condicao);
    // The key goes in as text here, whatever the Variant holds, while BuscaRegistro binds the
    // Variant itself; the database may compare the two differently, so do not swap one for the
    // other unchecked.
    q.ParamByName("1").SetAsString(VarToStr(valorChave));
    bindExtra(q, parametros);
    q.Open();
    if (q.IsEmpty()) return Null();
    return q.Fields(0).Value();
}

std::unique_ptr<TParams> BuscaRegistro(const std::string& tabela, const std::string& campo,
                                       const std::string& campoChave, const Variant& valorChave,
                                       const std::string& condicao,
                                       const TValoresParametros& parametros) {
    TQuery q(kAlias);
    prepareLookup(q, tabela, campo, campoChave, condicao);
    q.ParamByName("1").SetValue(valorChave);
    bindExtra(q, parametros);
    q.Open();
    if (q.IsEmpty()) return nullptr;
    auto list = std::make_unique<TParams>();
    for (int i = 0; i < q.FieldCount(); ++i) {
        TField& f = q.Fields(i);
        TParam& p = list->CreateParam(f.DataType(), f.FieldName(), ptInputOutput);
        // The parameter is created with the field's type and name but given its value as text, and
        // a null field as an empty string, so the caller cannot tell null from empty.
        p.SetValue(Variant(f.IsNull() ? std::string() : f.AsString()));
    }
    return list;
}

Variant EmpresaAtual() {
    TQuery q(kAlias);
    q.SQL().Add("select ZORVA.PKG_ZORVA.Get_Empresa EMPRESA from dual");
    q.Open();
    // dual has one row, so no empty result is tested for here or in the next three functions.
    return Variant(q.FieldByName("EMPRESA").AsInteger());
}

std::string UsuarioAtual() {
    TQuery q(kAlias);
    // USER is a reserved word in Oracle, so the alias has to be quoted.
    q.SQL().Add("select user \"USER\" from dual");
    q.Open();
    return q.FieldByName("USER").AsString();
}

int CodigoUsuarioAtual() {
    TQuery q(kAlias);
    q.SQL().Add("select uid \"CODIGO_USER\" from dual");
    q.Open();
    return q.FieldByName("CODIGO_USER").AsInteger();
}

TDateTime DataServidor() {
    TQuery q(kAlias);
    q.SQL().Add("SELECT SYSDATE \"Data\" FROM DUAL");
    q.Open();
    return q.FieldByName("Data").AsDateTime();
}

// Draws a new number at each successful call. Oracle does not take it back on a rollback, so gaps
// in the numbering are normal.
std::int64_t ProximoSequencial(const std::string& sequencia) {
    std::string nome = trimControls(sequencia);
    std::string mensagem = "Sequence " + nome + " não existe!";
    if (!isSqlIdentifier(nome))
        throw ESequenceError(mensagem, "Nome de sequência inválido: \"" + nome + "\"");
    try {
        TQuery q(kAlias);
        q.SQL().Add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.Open();
        return q.FieldByName("SEQUENCIAL").AsLargeInt();
    } catch (const Exception& e) {
        // A locked file or a failing disk is no missing sequence: told as what it is.
        if (failureMessage(e.Message())) throw EDatabaseError(e.Message());
        throw ESequenceError(mensagem, e.Message());
    } catch (const std::exception& e) {
        throw ESequenceError(mensagem, e.what());
    }
}

std::string RazaoSocialEmpresa(std::int64_t empresa) {
    if (empresa <= 0) return "<Todas>";
    TQuery q(kAlias);
    q.SQL().Add("select RAZAO_SOCIAL NOME from ZORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.ParamByName("empresa").SetAsLargeInt(empresa);
    q.Open();
    return AnsiUpperCase(q.FieldByName("NOME").AsString());
}

std::optional<std::string> LogotipoEmpresa() {
    try {
        TQuery q(kAlias);
        q.SQL().Add("SELECT LOGOTIPO FROM ZORVA_FIS.EMPRESA");
        q.SQL().Add(" WHERE CODIGO_EMPRESA = ZORVA.PKG_ZORVA.GET_EMPRESA");
        q.Open();
        if (q.IsEmpty() || q.FieldByName("LOGOTIPO").IsNull()) return std::nullopt;
        std::string bytes = q.FieldByName("LOGOTIPO").AsString();
        // Only a picture the windows can show: bitmap, PNG or JPEG.
        bool picture = bytes.rfind("BM", 0) == 0 || bytes.rfind("\x89PNG", 0) == 0 ||
                       bytes.rfind("\xFF\xD8\xFF", 0) == 0;
        if (!picture) return std::nullopt;
        return bytes;
    } catch (...) {
        // Any failure, even of the connection, counts as no logo, so a caller has no database
        // error to handle.
        return std::nullopt;
    }
}

int EntidadeAtiva(std::int64_t idEntidade) {
    TQuery q(kAlias);
    q.SQL().Add(" select ativa ");
    q.SQL().Add("   from zorva_ven.entidade ");
    q.SQL().Add("  where id_entidade = :id_entidade ");
    q.ParamByName("id_entidade").SetAsLargeInt(idEntidade);
    q.Open();
    // An unknown id answers 0, the same as an entity whose ativa is 0.
    return q.IsEmpty() ? 0 : q.FieldByName("ativa").AsInteger();
}

int VerificaLiberacaoVencimento(std::int64_t codigoEmpresa, std::int64_t codigoFornecedor,
                                const std::string& numeroTitulo, const std::string& usuarioLiberado,
                                TDateTime dataVencimento) {
    TQuery q(kAlias);
    q.SQL().Add("select zorva_fin.pkg_titulo_pagar.LiberacaoVencimentoPagar(:codigo_empresa,  ");
    q.SQL().Add("                                                          :codigo_fornecedor, ");
    q.SQL().Add("                                                          :numero_titulo,  ");
    q.SQL().Add("                                                          :usuario_liberado,");
    q.SQL().Add(
        "                                                          :data_vencimento )liberacao  ");
    q.SQL().Add("from zorva.dual ");
    q.ParamByName("codigo_empresa").SetAsLargeInt(codigoEmpresa);
    q.ParamByName("codigo_fornecedor").SetAsLargeInt(codigoFornecedor);
    q.ParamByName("numero_titulo").SetAsString(numeroTitulo);
    q.ParamByName("usuario_liberado").SetAsString(usuarioLiberado);
    q.ParamByName("data_vencimento").SetAsDateTime(dataVencimento);
    q.Open();
    return q.FieldByName("liberacao").AsInteger();
}

TQuery* AbreConsulta(TQuery*& consulta, const std::string& sql,
                     const TValoresParametros& parametros) {
    auto q = std::make_unique<TQuery>(kAlias);
    q->SQL().SetText(sql);
    bindExtra(*q, parametros);
    q->Open();
    // Assigned after Open has succeeded: if anything throws earlier, the unique_ptr frees the new
    // query and consulta keeps its old value. From here on the caller owns the query and must
    // delete it.
    consulta = q.release();
    return consulta;
}

std::string NomeComputadorCliente() {
    const char* env = std::getenv("ClientName");
    std::string raw = env ? env : "";
    std::string trimmed = trimControls(raw);
    // A value that fails one of these tests is replaced by the host name: "PC1", with 3
    // characters, is passed over. The bytes C3 BF are "ÿ" in UTF-8.
    bool unusable = trimmed.empty() || trimmed == "Console" || trimmed == "MS Sans Serif" ||
                    Length(trimmed) < 4 || raw.find('?') != std::string::npos ||
                    raw.find("\xC3\xBF") != std::string::npos;
    if (unusable) {
        // The buffer starts zeroed and its last byte is not offered to gethostname, since POSIX
        // leaves open whether a cut name is terminated. A failed call gives an empty name.
        char host[17] = {};
        if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
        raw = host;
    }
    return AnsiUpperCase(raw);
}

bool TemPermissao(const std::string&, const std::string&) {
    return true;
}

void AlternaTrechosSQL(TQuery& consulta, const std::vector<std::string>& nomes, bool ligar) {
    // The lines are joined first, so a block that opens on one line and closes on another is still
    // found.
    consulta.SQL().SetText(AlternaTrechosSQL(consulta.SQL().joined(), nomes, ligar));
}

void SubstituiNoSQL(TQuery& consulta, const std::string& antigo, const std::string& novo) {
    std::vector<std::string> lines = consulta.SQL().lines();
    for (auto& l : lines) l = SubstituiTexto(l, antigo, novo);
    consulta.SQL().Assign(lines);
}

// Adds one row under chave. Calls with the same key add up until LimpaClausulaIn removes them, so
// a key used again without clearing would mix two lists.
void InsereClausulaIn(int chave, const Variant& valor) {
    TFieldType tipo;
    std::string coluna;
    switch (valor.type()) {
        case varSmallint:
        case varInteger:
        case varSingle:
        case varDouble:
        case varCurrency:
        case varByte:
            coluna = "NUMERO ) ";
            // Currency is tested first and keeps its own type; of the rest, Single and Double go
            // as ftFloat and the integers, varByte included, as ftInteger.
            tipo = valor.type() == varCurrency ? ftCurrency
                                               : (VarIsFloat(valor) ? ftFloat : ftInteger);
            break;
        case varDate:
            coluna = "DATA )";
            tipo = ftDateTime;
            break;
        case varString:
            coluna = "CARACTER ) ";
            tipo = ftString;
            break;
        default:
            // Null and other types without a column stop here, before the insert is built, so
            // nothing is stored for them.
            throw Exception("Tipo de dado inválido!");
    }
    TQuery q(kAlias);
    q.SQL().Add("INSERT INTO ZORVA.CLAUSULA_IN ( CHAVE , ");
    q.SQL().Add(coluna);
    q.SQL().Add("VALUES ( :CHAVE , :DADOS )");
    q.ParamByName("CHAVE").SetAsInteger(chave);
    // Bound in its own type, so the column gets the value and not its text.
    q.ParamByName("DADOS").SetDataType(tipo);
    q.ParamByName("DADOS").SetValue(valor);
    q.ExecSQL();
}

void LimpaClausulaIn(int chave) {
    TQuery q(kAlias);
    q.SQL().Add("DELETE ZORVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    q.ParamByName("Chave").SetAsInteger(chave);
    q.ExecSQL();
}

}  // namespace zv
