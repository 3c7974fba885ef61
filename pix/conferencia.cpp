/*
 * Flattens PIX charges into lists of named text values and compares what was requested with what
 * came back. Both sides pass through the same builders, cob for immediate charges and cobv for
 * those with a due date, so equal data yields equal text. The lists then go to diferencas, whose
 * result motivoDiferenca turns into a message.
 */
#include "pix/conferencia.h"

#include "pix/psp.h"
#include "platform/pix/br_code.h"
#include "platform/pix/pix_types.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

std::string inteiro(std::int64_t n) {
    return std::to_string(n);
}

// An unset date becomes empty text, so it compares equal to a missing field.
std::string data(TDateTime d) {
    return d == TDateTime() ? std::string() : formatPIXDate(d);
}

// Drops punctuation so that a masked and a bare document number match: "123.456.789-09" becomes
// "12345678909".
std::string digitos(std::string_view s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// A name as the comparison reads it: plain letters, upper case, single blanks.
std::string comoSeLe(const std::string& nome) {
    // npos lifts the length limit, so long names are compared whole.
    const std::string plano = UpperCase(textoBRCode(nome, std::string::npos));
    std::string out;
    // Keeps a blank only after a non-blank character, turning "ANA   LIMA" into "ANA LIMA". Blanks
    // at the end of the name were already trimmed by devedor.
    for (char c : plano)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
}

// The true flag marks the name for the looser comparison in diferencas; the document numbers must
// match exactly.
void devedor(TCamposPix& c, const TZvPIXDevedor& d) {
    c.push_back({"devedor.nome", Trim(d.nome), true});
    c.push_back({"devedor.cpf", digitos(d.cpf)});
    c.push_back({"devedor.cnpj", digitos(d.cnpj)});
}

void modalidade(TCamposPix& c, const std::string& nome, const TZvPIXModalidadeValor& m) {
    c.push_back({nome + ".modalidade", inteiro(m.modalidade)});
    c.push_back({nome + ".valorPerc", formatPIXAmount(m.valorPerc)});
}

void valorCobV(TCamposPix& c, const TZvPIXCobVValor& v) {
    c.push_back({"valor.original", formatPIXAmount(v.original)});
    modalidade(c, "valor.multa", v.multa);
    modalidade(c, "valor.juros", v.juros);
    modalidade(c, "valor.abatimento", v.abatimento);
    c.push_back({"valor.desconto.modalidade", inteiro(v.desconto.modalidade)});
    c.push_back({"valor.desconto.valorPerc", formatPIXAmount(v.desconto.valorPerc)});
    // The fixed-date discounts are joined into one value, "date amount; date amount", so their
    // order counts and a change in one entry reports the whole list.
    std::string fixos;
    for (const auto& d : v.desconto.descontosDataFixa)
        fixos += (fixos.empty() ? "" : "; ") + data(d.data) + " " + formatPIXAmount(d.valorPerc);
    c.push_back({"valor.desconto.descontoDataFixa", fixos});
}

TCamposPix cobv(const TZvPIXCobV& v) {
    TCamposPix c;
    c.push_back({"chave", Trim(v.chave)});
    c.push_back({"calendario.dataDeVencimento", data(v.calendario.dataDeVencimento)});
    c.push_back(
        {"calendario.validadeAposVencimento", inteiro(v.calendario.validadeAposVencimento)});
    devedor(c, v.devedor);
    valorCobV(c, v.valor);
    return c;
}

TCamposPix cob(const TZvPIXCobSolicitada& s) {
    TCamposPix c;
    c.push_back({"chave", Trim(s.chave)});
    c.push_back({"calendario.expiracao", inteiro(s.calendario.expiracao)});
    devedor(c, s.devedor);
    c.push_back({"valor.original", formatPIXAmount(s.valor.original)});
    c.push_back({"valor.modalidadeAlteracao", s.valor.modalidadeAlteracao ? "1" : "0"});
    return c;
}

// Adds what only an answer carries. These names are absent from the requested list, so diferencas
// never compares them; valorCampo can still read them. An id of zero or less becomes empty, and
// the separate location text serves when loc has none.
void carregados(TCamposPix& c, const std::string& txid, TZvPIXStatusCobranca status,
                const TZvPIXLocationCompleta& loc, const std::string& location) {
    c.push_back({"txid", txid});
    c.push_back({"status", pixStatusCobrancaToString(status)});
    c.push_back({"loc.id", loc.id > 0 ? inteiro(loc.id) : std::string()});
    c.push_back({"loc.location", Trim(loc.location).empty() ? Trim(location) : Trim(loc.location)});
}

}  // namespace

TCamposPix camposPedidos(const TZvPIXCobSolicitada& s) {
    return cob(s);
}

TCamposPix camposPedidos(const TZvPIXCobV& v) {
    return cobv(v);
}

// Copies the fields shared with a request into a request object, so that cob formats both sides
// identically. A field added to cob must also be copied here, or the answer would show its
// default.
TCamposPix camposRespondidos(const TZvPIXCobCompleta& r) {
    TZvPIXCobSolicitada s;
    s.chave = r.chave;
    s.calendario.expiracao = r.calendario.expiracao;
    s.devedor = r.devedor;
    s.valor = r.valor;
    TCamposPix c = cob(s);
    carregados(c, r.txid, r.status, r.loc, r.location);
    return c;
}

TCamposPix camposRespondidos(const TZvPIXCobV& r) {
    TCamposPix c = cobv(r);
    carregados(c, r.txid, r.status, r.loc, r.location);
    return c;
}

TCamposPix camposRespondidos(const TZvPIXLocationCompleta& loc) {
    return {{"id", loc.id > 0 ? inteiro(loc.id) : std::string()},
            {"location", Trim(loc.location)},
            {"tipoCob", pixTipoCobrancaToString(loc.tipoCob)},
            {"txid", loc.txId}};
}

// Returns the first match. A missing name gives empty text, the same as a field present but empty.
std::string valorCampo(const TCamposPix& campos, const std::string& nome) {
    for (const auto& c : campos)
        if (c.nome == nome) return c.valor;
    return {};
}

// Walks the requested fields only, in their order, so extra answered fields are ignored. A field
// requested empty matches a missing one, but is a difference if the answer fills it.
std::vector<TDiferencaPix> diferencas(const TCamposPix& pedidos, const TCamposPix& respondidos) {
    std::vector<TDiferencaPix> d;
    for (const auto& p : pedidos) {
        const std::string r = valorCampo(respondidos, p.nome);
        const bool igual = p.nomeDePessoa ? comoSeLe(p.valor) == comoSeLe(r) : p.valor == r;
        if (!igual) d.push_back({p.nome, p.valor, r});
    }
    return d;
}

// Names only the first difference, and no differences give empty text. If valor.original was
// requested as "10.00" and came back empty, the text says it came "vazio" and the request was
// "10.00".
std::string motivoDiferenca(const std::vector<TDiferencaPix>& d) {
    if (d.empty()) return {};
    auto citado = [](const std::string& v) {
        return v.empty() ? std::string("vazio") : "\"" + trechoCorpo(v, 120) + "\"";
    };
    return "o campo " + d.front().campo + " veio " + citado(d.front().respondido) +
           ", o pedido foi " + citado(d.front().pedido);
}

}  // namespace zv
