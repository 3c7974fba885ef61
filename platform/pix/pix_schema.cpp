/*
 * Converts the PIX charge records to JSON text and back. AsJSON lets a record's writeJSON fill an
 * object through the write helpers and then dumps it; LoadFromJSON parses the text, has readJSON
 * fill a fresh record through the read helpers, and replaces the target only when that succeeded.
 * Nested records and lists recurse through the same two methods, carrying a path so that an error
 * names the exact field. Default values are left out on writing and a missing member reads as the
 * default, which makes the two directions match. Each member name appears in both methods of its
 * record and must be changed in both.
 */
#include "platform/pix/pix_schema.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/rtl/exceptions.h"

namespace zv {

namespace {

using Json = nlohmann::ordered_json;

// Does not return, so helpers can continue after calling it as if the check had passed. The path
// reads like "calendario.expiracao" or "pix[0].valor".
[[noreturn]] void fieldError(const std::string& path, const std::string& problem) {
    throw EZvPixException("Campo \"" + path + "\" do JSON PIX: " + problem);
}

// The root object has an empty path, so its members are named without a leading dot.
std::string fieldPath(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

// The value of `key`, or null when it is missing or JSON null (both mean "not informed").
const Json* member(const Json& object, const char* key) {
    // The pointer refers into `object` and is good only while that object lives.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// `is` is the type test to apply, passed as a pointer to a Json member function. A missing or null
// member skips it and gives null; only a present value of the wrong type raises.
const Json* typed(const Json& object, const std::string& path, const char* key,
                  bool (Json::*is)() const noexcept, const char* expected) {
    const Json* v = member(object, key);
    if (v && !(v->*is)()) fieldError(fieldPath(path, key), std::string("esperado ") + expected);
    return v;
}

// Leaves `out` untouched when the member is missing. The records call Clear() before reading, so
// the field then holds its default.
void readString(const Json& object, const std::string& path, const char* key, std::string& out) {
    if (const Json* v = typed(object, path, key, &Json::is_string, "texto"))
        out = v->get<std::string>();
}

std::int64_t readInteger(const Json& object, const std::string& path, const char* key,
                         std::int64_t min, std::int64_t max) {
    // A number written with a fraction, even 1.0, is stored as floating point and is refused here.
    const Json* v = typed(object, path, key, &Json::is_number_integer, "número inteiro");
    if (!v) return 0;
    // The parser stores non-negative integers as unsigned, so each kind is compared in its own
    // type; converting 9223372036854775808 to signed first would make it negative. The unsigned
    // branch skips `min`, which holds because the callers pass a minimum of zero or less.
    const bool fits = v->is_number_unsigned()
                          ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                          : v->get<std::int64_t>() >= min && v->get<std::int64_t>() <= max;
    if (!fits) fieldError(fieldPath(path, key), "valor fora do intervalo " + v->dump());
    return v->get<std::int64_t>();
}

void readInt(const Json& object, const std::string& path, const char* key, int& out) {
    // Unlike readString, this overwrites `out` with 0 when the member is missing. The range given
    // makes the cast lossless.
    out = static_cast<int>(readInteger(object, path, key, INT_MIN, INT_MAX));
}

void readInt64(const Json& object, const std::string& path, const char* key, std::int64_t& out) {
    out = readInteger(object, path, key, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max());
}

void readCurrency(const Json& object, const std::string& path, const char* key, Currency& out) {
    std::string text;
    // Amounts travel as JSON text, so the number 10.5 without quotes is refused as not being text.
    readString(object, path, key, text);
    // The text is empty both for a missing member and for "". Only the first means "not informed";
    // the second goes on to the parser.
    if (!member(object, key)) return;
    try {
        out = Currency::parse(text);
    } catch (const EConvertError&) {
        fieldError(fieldPath(path, key), "valor inválido \"" + text + "\"");
    }
    // The PSP's amounts and percentages carry two decimals; a finer one is not what was asked.
    if (out.rounded(2) != out)
        fieldError(fieldPath(path, key), "valor com mais de duas casas decimais \"" + text + "\"");
}

// A text member read through `parse`; `invalido` says what a text it refuses is not.
template <class Value>
void readParsed(const Json& object, const std::string& path, const char* key, Value& out,
                bool (*parse)(std::string_view, Value&), const char* invalido) {
    std::string text;
    readString(object, path, key, text);
    // Asks for the member again because an empty `text` does not tell a missing one from "", and
    // "" must reach `parse`, which decides whether it is acceptable.
    if (member(object, key) && !parse(text, out))
        fieldError(fieldPath(path, key), std::string(invalido) + " \"" + text + "\"");
}

void readDateTime(const Json& object, const std::string& path, const char* key, TDateTime& out) {
    readParsed(object, path, key, out, tryParseRFC3339, "data e hora inválida");
}

// An enumeration's text; "" is its "none".
template <class Enum>
void readEnum(const Json& object, const std::string& path, const char* key, Enum& out,
              bool (*parse)(std::string_view, Enum&)) {
    readParsed(object, path, key, out, parse, "valor inválido");
}

template <class Record>
void readObject(const Json& object, const std::string& path, const char* key, Record& out) {
    // The nested record extends the path with its own key, so a bad member inside "loc" is
    // reported as "loc.tipoCob".
    if (const Json* v = typed(object, path, key, &Json::is_object, "objeto"))
        out.readJSON(*v, fieldPath(path, key));
}

template <class Record>
void readList(const Json& object, const std::string& path, const char* key,
              std::vector<Record>& out) {
    const Json* v = typed(object, path, key, &Json::is_array, "lista");
    if (!v) return;
    const std::string listPath = fieldPath(path, key);
    for (std::size_t i = 0; i < v->size(); ++i) {
        // Items are numbered from 0, as in "infoAdicionais[1].nome" for the second one.
        const std::string itemPath = listPath + "[" + std::to_string(i) + "]";
        // A null item is an error, although a null member counts as missing: dropping it would
        // shift the numbering of those after it.
        if (!(*v)[i].is_object()) fieldError(itemPath, "esperado objeto");
        // Appends the new record first and reads into it in place. Nothing empties the list here;
        // that is left to the Clear() of the record that owns it.
        out.emplace_back().readJSON((*v)[i], itemPath);
    }
}

void writeString(Json& object, const char* key, const std::string& value) {
    // An empty text is left out, so after a round trip it cannot be told from a member that was
    // never there. The other write helpers treat their default values likewise.
    if (!value.empty()) object[key] = value;
}

void writeInteger(Json& object, const char* key, std::int64_t value) {
    if (value != 0) object[key] = value;
}

void writeCurrency(Json& object, const char* key, Currency value) {
    // Only zero is left out; a negative amount is written.
    if (value != Currency()) object[key] = formatPIXAmount(value);
}

void writeDateTime(Json& object, const char* key, TDateTime value) {
    // A default TDateTime stands for "not informed" and is left out, not written as a date.
    if (value != TDateTime()) object[key] = formatRFC3339(value);
}

template <class Record>
void writeObject(Json& object, const char* key, const Record& value) {
    // An empty nested record leaves no member behind, so the output has no "devedor": {} for a
    // debtor that was not filled in.
    if (value.IsEmpty()) return;
    Json inner = Json::object();
    value.writeJSON(inner);
    object[key] = std::move(inner);
}

template <class Record>
void writeList(Json& object, const char* key, const std::vector<Record>& values) {
    if (values.empty()) return;
    Json list = Json::array();
    for (const Record& value : values) {
        // Items are written even when empty, as {}, so the list keeps its length and order.
        // Starting from Json::object() matters, since a plain Json would come out as null.
        Json inner = Json::object();
        value.writeJSON(inner);
        list.push_back(std::move(inner));
    }
    object[key] = std::move(list);
}

// The counterpart of readDateTime for members that carry a calendar day with no time; the two
// formats do not accept each other's text.
void readDate(const Json& object, const std::string& path, const char* key, TDateTime& out) {
    readParsed(object, path, key, out, tryParsePIXDate, "data inválida");
}

void writeDate(Json& object, const char* key, TDateTime value) {
    if (value != TDateTime()) object[key] = formatPIXDate(value);
}

// Turns text into a JSON object or raises EZvPixException; the library's own parse exceptions do
// not leave this function.
Json parseObject(std::string_view text) {
    Json parsed;
    // The member being read, so that a value the parser cannot hold is named by its field.
    std::string campo;
    // The parser calls this as it goes; at a key event `valor` holds the key. Returning true keeps
    // the element, as false would drop it from the result. `campo` ends up as the last key seen,
    // without the path to it.
    const Json::parser_callback_t anota = [&campo](int, Json::parse_event_t evento, Json& valor) {
        if (evento == Json::parse_event_t::key && valor.is_string())
            campo = valor.get<std::string>();
        return true;
    };
    // parse_error derives from Json::exception, so its handler has to stand first or the general
    // one would take syntax errors and lose their position.
    try {
        parsed = Json::parse(text, anota);
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1; point at the line and column of the offending byte.
        const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw EZvPixException("JSON PIX inválido na linha " + std::to_string(line) + ", coluna " +
                              std::to_string(column));
    } catch (const Json::exception&) {
        // A number too large for any number type (1e400), among others.
        throw EZvPixException(campo.empty()
                                  ? std::string("JSON PIX inválido: valor que não se pode ler")
                                  : "Campo \"" + campo.substr(0, 64) +
                                        "\" do JSON PIX: valor que não se pode ler (número "
                                        "grande demais)");
    }
    // Valid JSON can also be a list, a text or a number at the top; the record readers need an
    // object.
    if (!parsed.is_object()) throw EZvPixException("JSON PIX inválido: esperado um objeto");
    return parsed;
}

}  // namespace

template <class Self>
std::string TZvPIXSchema<Self>::AsJSON() const {
    // Starts as an object so that a record with nothing filled in gives "{}" and not "null".
    Json object = Json::object();
    self().writeJSON(object);
    try {
        return object.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::type_error&) {
        throw EZvPixException("JSON PIX: texto com UTF-8 inválido");
    }
}

template <class Self>
void TZvPIXSchema<Self>::LoadFromJSON(std::string_view json) {
    const Json object = parseObject(json);
    // Reads into a separate record and moves it over at the end, so a failure halfway leaves the
    // caller's record as it was.
    Self read;
    read.readJSON(object, {});
    self() = std::move(read);
}

// The member templates are defined in this source file, so other files can link only against the
// instances listed here. A new record type needs its own line.
template class TZvPIXSchema<TZvPIXCalendarioCob>;
template class TZvPIXSchema<TZvPIXLocationCompleta>;
template class TZvPIXSchema<TZvPIXDevedor>;
template class TZvPIXSchema<TZvPIXCobValor>;
template class TZvPIXSchema<TZvPIXInfoAdicional>;
template class TZvPIXSchema<TZvPIXPix>;
template class TZvPIXSchema<TZvPIXCobCompleta>;
template class TZvPIXSchema<TZvPIXLocationCobSolicitada>;
template class TZvPIXSchema<TZvPIXViolacao>;
template class TZvPIXSchema<TZvPIXProblema>;
template class TZvPIXSchema<TZvPIXCobSolicitada>;
template class TZvPIXSchema<TZvPIXCalendarioCobV>;
template class TZvPIXSchema<TZvPIXModalidadeValor>;
template class TZvPIXSchema<TZvPIXDescontoDataFixa>;
template class TZvPIXSchema<TZvPIXDesconto>;
template class TZvPIXSchema<TZvPIXCobVValor>;
template class TZvPIXSchema<TZvPIXCobV>;

void TZvPIXCalendarioCob::writeJSON(Json& object) const {
    writeDateTime(object, "criacao", criacao);
    // An expiry of 0 is left out, so it reads back the same as one that was not given.
    writeInteger(object, "expiracao", expiracao);
}

// Clears first because a missing text, date or list leaves its field alone; without it, values of
// an earlier read would survive. The other readJSON methods begin the same way.
void TZvPIXCalendarioCob::readJSON(const Json& object, const std::string& path) {
    Clear();
    readDateTime(object, path, "criacao", criacao);
    readInt(object, path, "expiracao", expiracao);
}

void TZvPIXLocationCompleta::writeJSON(Json& object) const {
    // The id is 64 bits wide, hence readInt64 below where the other counters use readInt.
    writeInteger(object, "id", id);
    writeString(object, "txid", txId);
    writeString(object, "location", location);
    // Enumerations are written through their text, so a value whose text is empty is left out like
    // an empty string.
    writeString(object, "tipoCob", pixTipoCobrancaToString(tipoCob));
    writeDateTime(object, "criacao", criacao);
}

void TZvPIXLocationCompleta::readJSON(const Json& object, const std::string& path) {
    Clear();
    readInt64(object, path, "id", id);
    readString(object, path, "txid", txId);
    readString(object, path, "location", location);
    readEnum(object, path, "tipoCob", tipoCob, tryStringToPIXTipoCobranca);
    readDateTime(object, path, "criacao", criacao);
}

// Both document numbers are written when both are filled in; nothing here chooses between them or
// checks their digits.
void TZvPIXDevedor::writeJSON(Json& object) const {
    writeString(object, "cpf", cpf);
    writeString(object, "cnpj", cnpj);
    writeString(object, "nome", nome);
}

void TZvPIXDevedor::readJSON(const Json& object, const std::string& path) {
    Clear();
    readString(object, path, "cpf", cpf);
    readString(object, path, "cnpj", cnpj);
    readString(object, path, "nome", nome);
}

void TZvPIXCobValor::writeJSON(Json& object) const {
    writeCurrency(object, "original", original);
    // The flag is a number in the JSON: true is written as 1, false becomes 0 and is therefore
    // left out.
    writeInteger(object, "modalidadeAlteracao", modalidadeAlteracao ? 1 : 0);
}

void TZvPIXCobValor::readJSON(const Json& object, const std::string& path) {
    Clear();
    readCurrency(object, path, "original", original);
    // The range 0 to 1 makes a value such as 2 an error instead of reading it as true or false. A
    // missing member gives 0, thus false.
    const std::int64_t modalidade = readInteger(object, path, "modalidadeAlteracao", 0, 1);
    modalidadeAlteracao = modalidade == 1;
}

void TZvPIXInfoAdicional::writeJSON(Json& object) const {
    writeString(object, "nome", nome);
    writeString(object, "valor", valor);
}

void TZvPIXInfoAdicional::readJSON(const Json& object, const std::string& path) {
    Clear();
    readString(object, path, "nome", nome);
    readString(object, path, "valor", valor);
}

// A received payment. It is read and written both on its own and as an item of the "pix" list of
// TZvPIXCobCompleta.
void TZvPIXPix::writeJSON(Json& object) const {
    writeString(object, "endToEndId", endToEndId);
    writeString(object, "txid", txid);
    writeCurrency(object, "valor", valor);
    writeString(object, "chave", chave);
    writeDateTime(object, "horario", horario);
    writeString(object, "infoPagador", infoPagador);
}

void TZvPIXPix::readJSON(const Json& object, const std::string& path) {
    Clear();
    readString(object, path, "endToEndId", endToEndId);
    readString(object, path, "txid", txid);
    readCurrency(object, path, "valor", valor);
    readString(object, path, "chave", chave);
    readDateTime(object, path, "horario", horario);
    readString(object, path, "infoPagador", infoPagador);
}

// The JSON type keeps insertion order, so the order of these calls is the order of the members in
// the output.
void TZvPIXCobCompleta::writeJSON(Json& object) const {
    writeObject(object, "calendario", calendario);
    writeString(object, "txid", txid);
    writeInteger(object, "revisao", revisao);
    writeObject(object, "loc", loc);
    writeString(object, "location", location);
    writeString(object, "status", pixStatusCobrancaToString(status));
    writeObject(object, "devedor", devedor);
    writeObject(object, "valor", valor);
    writeString(object, "chave", chave);
    writeString(object, "solicitacaoPagador", solicitacaoPagador);
    writeList(object, "infoAdicionais", infoAdicionais);
    writeString(object, "pixCopiaECola", pixCopiaECola);
    writeList(object, "pix", pix);
}

// The order of reading does not affect the result, but it decides which field is reported when
// several are bad, since the first error ends the read.
void TZvPIXCobCompleta::readJSON(const Json& object, const std::string& path) {
    Clear();
    readObject(object, path, "calendario", calendario);
    readString(object, path, "txid", txid);
    readInt(object, path, "revisao", revisao);
    readObject(object, path, "loc", loc);
    readString(object, path, "location", location);
    readEnum(object, path, "status", status, tryStringToPIXStatusCobranca);
    readObject(object, path, "devedor", devedor);
    readObject(object, path, "valor", valor);
    readString(object, path, "chave", chave);
    readString(object, path, "solicitacaoPagador", solicitacaoPagador);
    readList(object, path, "infoAdicionais", infoAdicionais);
    readString(object, path, "pixCopiaECola", pixCopiaECola);
    // An error in a payment carries its index, for example "pix[0].valor".
    readList(object, path, "pix", pix);
}

std::string formatPIXDate(TDateTime date) {
    return isoDate(date);
}

// Accepts exactly YYYY-MM-DD. On a wrong shape it returns false without touching `date`.
bool tryParsePIXDate(std::string_view s, TDateTime& date) {
    auto digits = [&](std::size_t at, std::size_t n, int& v) {
        v = 0;
        // Takes plain digits only, so signs and blanks are refused, and builds the number from the
        // left: "2024" goes 2, 20, 202, 2024.
        for (std::size_t i = at; i < at + n; ++i) {
            if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    int year, month, day;
    // The length is tested first, which makes reading s[4] and s[7] valid. The year, month and day
    // are each filled before the last line uses them.
    if (s.size() != 10 || !digits(0, 4, year) || s[4] != '-' || !digits(5, 2, month) ||
        s[7] != '-' || !digits(8, 2, day))
        return false;
    // The digit checks would let month 13 through; whether the day exists is left to
    // TryEncodeDate.
    return TryEncodeDate(year, month, day, date);
}

void TZvPIXLocationCobSolicitada::writeJSON(Json& object) const {
    writeString(object, "tipoCob", pixTipoCobrancaToString(tipoCob));
}

// Only "tipoCob" is looked up, so a full location object can be read too, its other members being
// ignored.
void TZvPIXLocationCobSolicitada::readJSON(const Json& object, const std::string& path) {
    Clear();
    readEnum(object, path, "tipoCob", tipoCob, tryStringToPIXTipoCobranca);
}

void TZvPIXViolacao::writeJSON(Json& object) const {
    writeString(object, "razao", razao);
    writeString(object, "propriedade", propriedade);
}

void TZvPIXViolacao::readJSON(const Json& object, const std::string& path) {
    Clear();
    readString(object, path, "razao", razao);
    readString(object, path, "propriedade", propriedade);
}

void TZvPIXProblema::writeJSON(Json& object) const {
    // The member is called "type" in the JSON while the field is type_uri; both directions must
    // use the JSON name.
    writeString(object, "type", type_uri);
    writeString(object, "title", title);
    writeInteger(object, "status", status);
    writeString(object, "detail", detail);
    writeString(object, "correlationId", correlationId);
    // Each violation becomes an object with its reason and property; without violations the member
    // is left out.
    writeList(object, "violacoes", violacoes);
}

void TZvPIXProblema::readJSON(const Json& object, const std::string& path) {
    Clear();
    readString(object, path, "type", type_uri);
    readString(object, path, "title", title);
    readInt(object, path, "status", status);
    readString(object, path, "detail", detail);
    readString(object, path, "correlationId", correlationId);
    readList(object, path, "violacoes", violacoes);
}

void TZvPIXCobSolicitada::writeJSON(Json& object) const {
    writeObject(object, "calendario", calendario);
    writeObject(object, "devedor", devedor);
    writeObject(object, "valor", valor);
    writeString(object, "chave", chave);
    writeString(object, "solicitacaoPagador", solicitacaoPagador);
    writeList(object, "infoAdicionais", infoAdicionais);
}

// Members are looked up by name, so "status" or "txid" in the text is ignored without an error:
// this record has no place for them.
void TZvPIXCobSolicitada::readJSON(const Json& object, const std::string& path) {
    Clear();
    readObject(object, path, "calendario", calendario);
    readObject(object, path, "devedor", devedor);
    readObject(object, path, "valor", valor);
    readString(object, path, "chave", chave);
    readString(object, path, "solicitacaoPagador", solicitacaoPagador);
    readList(object, path, "infoAdicionais", infoAdicionais);
}

void TZvPIXCalendarioCobV::writeJSON(Json& object) const {
    writeDateTime(object, "criacao", criacao);
    // The due date is written as a day alone, unlike "criacao" above, which carries a time.
    writeDate(object, "dataDeVencimento", dataDeVencimento);
    // Zero days are left out, so the receiver of the JSON sees no member and not an explicit 0.
    writeInteger(object, "validadeAposVencimento", validadeAposVencimento);
}

void TZvPIXCalendarioCobV::readJSON(const Json& object, const std::string& path) {
    Clear();
    readDateTime(object, path, "criacao", criacao);
    readDate(object, path, "dataDeVencimento", dataDeVencimento);
    readInt(object, path, "validadeAposVencimento", validadeAposVencimento);
}

void TZvPIXModalidadeValor::writeJSON(Json& object) const {
    writeInteger(object, "modalidade", modalidade);
    writeCurrency(object, "valorPerc", valorPerc);
}

void TZvPIXModalidadeValor::readJSON(const Json& object, const std::string& path) {
    Clear();
    // Any value that fits an int is accepted; no list of known modes is checked here.
    readInt(object, path, "modalidade", modalidade);
    // Read as currency whether it is an amount or a percentage, so more than two decimals are
    // refused in both cases.
    readCurrency(object, path, "valorPerc", valorPerc);
}

void TZvPIXDescontoDataFixa::writeJSON(Json& object) const {
    writeDate(object, "data", data);
    writeCurrency(object, "valorPerc", valorPerc);
}

void TZvPIXDescontoDataFixa::readJSON(const Json& object, const std::string& path) {
    Clear();
    // A day without time, so a text with a time part is refused with the path of its list item,
    // such as "valor.desconto.descontoDataFixa[0].data".
    readDate(object, path, "data", data);
    readCurrency(object, path, "valorPerc", valorPerc);
}

void TZvPIXDesconto::writeJSON(Json& object) const {
    writeInteger(object, "modalidade", modalidade);
    writeCurrency(object, "valorPerc", valorPerc);
    // The JSON name is singular although the field is plural. The reader uses the same singular
    // name, and the two must stay equal.
    writeList(object, "descontoDataFixa", descontosDataFixa);
}

void TZvPIXDesconto::readJSON(const Json& object, const std::string& path) {
    Clear();
    readInt(object, path, "modalidade", modalidade);
    readCurrency(object, path, "valorPerc", valorPerc);
    readList(object, path, "descontoDataFixa", descontosDataFixa);
}

void TZvPIXCobVValor::writeJSON(Json& object) const {
    writeCurrency(object, "original", original);
    // Fine, interest, rebate and discount are each left out when empty, so a charge without them
    // carries just its original amount.
    writeObject(object, "multa", multa);
    writeObject(object, "juros", juros);
    writeObject(object, "abatimento", abatimento);
    writeObject(object, "desconto", desconto);
}

void TZvPIXCobVValor::readJSON(const Json& object, const std::string& path) {
    Clear();
    readCurrency(object, path, "original", original);
    readObject(object, path, "multa", multa);
    // Missing parts keep the empty state Clear() gave them, so writing the record again leaves
    // them out as well.
    readObject(object, path, "juros", juros);
    readObject(object, path, "abatimento", abatimento);
    readObject(object, path, "desconto", desconto);
}

// Shares most members with TZvPIXCobCompleta, but its calendar has a due date and its amount has
// the late and discount parts.
void TZvPIXCobV::writeJSON(Json& object) const {
    writeObject(object, "calendario", calendario);
    writeString(object, "txid", txid);
    writeInteger(object, "revisao", revisao);
    writeObject(object, "loc", loc);
    writeString(object, "location", location);
    writeString(object, "status", pixStatusCobrancaToString(status));
    writeObject(object, "devedor", devedor);
    writeObject(object, "valor", valor);
    writeString(object, "chave", chave);
    writeString(object, "solicitacaoPagador", solicitacaoPagador);
    writeList(object, "infoAdicionais", infoAdicionais);
    writeString(object, "pixCopiaECola", pixCopiaECola);
}

// There is no "pix" list in this record, so payments in the text are skipped, and writing the
// record again will not bring them back.
void TZvPIXCobV::readJSON(const Json& object, const std::string& path) {
    Clear();
    readObject(object, path, "calendario", calendario);
    readString(object, path, "txid", txid);
    readInt(object, path, "revisao", revisao);
    readObject(object, path, "loc", loc);
    readString(object, path, "location", location);
    readEnum(object, path, "status", status, tryStringToPIXStatusCobranca);
    readObject(object, path, "devedor", devedor);
    readObject(object, path, "valor", valor);
    readString(object, path, "chave", chave);
    readString(object, path, "solicitacaoPagador", solicitacaoPagador);
    readList(object, path, "infoAdicionais", infoAdicionais);
    readString(object, path, "pixCopiaECola", pixCopiaECola);
}

}  // namespace zv
