// zorvafin-host pix: a title's PIX charge operations against the PSP that the settings file names.

#include <map>
#include <ostream>
#include <string>

#include "cobranca/titulo_pix.h"
#include "host/job.h"
#include "pix/u_qr_code.h"
#include "platform/pix/pix_types.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv::host {
namespace {

// The arguments after the operation become a map of fields, the map fills a TEmissaoQrCode, and
// the operation's name picks the cobranca function that receives it together with a TQrCodePIX for
// the answer. Conversion errors turn into UsageError quoting what was typed, before a cobranca
// function is called. An unknown operation is noticed last, after the fields and the bank have
// been checked. This list serves both the name check and its error message; a new field has to be
// added here and read in preencher.
constexpr const char* kCampos =
    "psp chave nome cidade uf cep ambiente banco timeout valor vencimento dias comprador "
    "documento expiracao txid idloc location";

// Starts at index 1 because the operation is at 0. A field given twice keeps its last value.
std::map<std::string, std::string> campos(const std::vector<std::string>& args) {
    std::map<std::string, std::string> out;
    // The spaces around the list and around the name make the search match whole words: "id" is
    // refused although "idloc" contains it.
    const std::string conhecidos = std::string(" ") + kCampos + " ";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto eq = args[i].find('=');
        // Only the first equals sign splits, so a value may contain others: "location=a=b" gives
        // the value "a=b".
        const std::string nome = eq == std::string::npos ? args[i] : args[i].substr(0, eq);
        if (eq == std::string::npos || conhecidos.find(" " + nome + " ") == std::string::npos)
            throw UsageError("campo desconhecido ou sem valor: " + args[i] +
                             " (campos: " + kCampos + ")");
        out[nome] = args[i].substr(eq + 1);
    }
    return out;
}

// The default applies only when the field is absent; a value that StrToInt refuses is an error and
// never falls back to it.
int inteiro(const std::map<std::string, std::string>& c, const char* nome, int padrao) {
    auto it = c.find(nome);
    if (it == c.end()) return padrao;
    try {
        return StrToInt(it->second);
    } catch (const Exception&) {
        throw UsageError(std::string(nome) + " não é um número inteiro: " + it->second);
    }
}

// An amount in reais as a person types it: one decimal mark, comma or point, and at most two
// places ("10,00", "10.5", "1234").
Currency valorDigitado(const std::string& texto) {
    std::string t = texto;
    const auto virgula = t.find(',');
    // False for a second comma or for a comma together with a point. "1.234,56" is therefore
    // refused instead of being taken for another amount.
    const bool umaMarca =
        t.find(',', virgula == std::string::npos ? 0 : virgula + 1) == std::string::npos &&
        (virgula == std::string::npos || t.find('.') == std::string::npos);
    if (virgula != std::string::npos) t[virgula] = '.';
    // The comma has become a point by now, so one position serves both spellings. "10,50" has its
    // mark at 2 and two places after it, and passes; "10,505" has three and fails; ",5" and "5,"
    // fail because a digit is needed on each side.
    const auto ponto = t.find('.');
    try {
        // The exception thrown here is caught just below, so a bad shape and a refusal by parse
        // end in the same message.
        if (!umaMarca || t.empty() || t[0] == '-' || t[0] == '+' ||
            (ponto != std::string::npos &&
             (t.size() - ponto - 1 > 2 || ponto == 0 || ponto + 1 == t.size())))
            throw EConvertError(t);
        return Currency::parse(t);
    } catch (const Exception&) {
        throw UsageError("valor inválido (use 1234,56 ou 1234.56, sem separador de milhar): " +
                         texto);
    }
}

void preencher(TEmissaoQrCode& e, const std::map<std::string, std::string>& c) {
    auto texto = [&](const char* nome) {
        auto it = c.find(nome);
        return it == c.end() ? std::string() : it->second;
    };
    e.Gerar = 1;
    // psp, valor and vencimento are assigned only when given, which leaves the object's initial
    // values in place; the other text fields are overwritten, with empty text if absent.
    if (c.count("psp")) e.ConfiguracaoPSP = texto("psp");
    e.ChavePIX = texto("chave");
    e.RecebedorNome = texto("nome");
    e.RecebedorCidade = texto("cidade");
    e.RecebedorUF = texto("uf");
    e.RecebedorCEP = texto("cep");
    e.Ambiente = inteiro(c, "ambiente", 0);
    e.CodigoBanco = inteiro(c, "banco", 341);
    e.TimeOut = inteiro(c, "timeout", 30000);
    e.DiasPagarAposVenc = inteiro(c, "dias", 0);
    e.TempoExpiracao = inteiro(c, "expiracao", 3600);
    e.CompradorNome = texto("comprador");
    e.CompradorDocumento = texto("documento");
    e.TXID = texto("txid");
    e.idLocation = texto("idloc");
    e.Location = texto("location");
    if (c.count("valor")) e.ValorOriginal = valorDigitado(texto("valor"));
    if (c.count("vencimento")) {
        try {
            e.Vencimento = StrToDate(texto("vencimento"));
        } catch (const Exception&) {
            throw UsageError("vencimento inválido (use dd/mm/aaaa): " + texto("vencimento"));
        }
    }
}

void mostrar(std::ostream& out, const TQrCodePIX& qr) {
    out << "txid: " << qr.IdTX << "\n"
        << "idLocation: " << qr.idLocation << "\n"
        << "location: " << qr.Location << "\n"
        << "qrcode: " << qr.QrCode << "\n";
}

void runPix(JobContext& ctx) {
    const std::string& op = ctx.args.at(0);
    // The title's PIX settings and QR data; the bank classes stay in the library.
    TEmissaoQrCode emissao;
    TQrCodePIX qr;
    preencher(emissao, campos(ctx.args));
    // An omitted banco has already become 341 in preencher, so only another bank given explicitly
    // stops here.
    if (emissao.CodigoBanco != 341)
        throw UsageError("banco " + std::to_string(emissao.CodigoBanco) +
                         " não tem PSP PIX; o PIX é feito pelo banco 341");
    // A read names the location it reads: the charge's TXID comes from there.
    if (op == "consulta-loc" || op == "consulta-cob") {
        const std::string id = Trim(emissao.idLocation);
        if (id.empty())
            throw UsageError(op + " precisa de idloc=<id da location> (o txid sozinho não basta: " +
                             "a cobrança é lida pela sua location)");
        // Eighteen digits always fit a signed 64-bit integer, while nineteen may not. The last
        // test refuses a number made only of zeros, such as "000".
        if (!allDigits(id) || id.size() > 18 || id.find_first_not_of('0') == std::string::npos)
            throw UsageError("idloc não é o número de uma location: " + emissao.idLocation);
    }
    if (op == "cobv") {
        cobranca::GerarCobrancaPix(emissao, qr);
        mostrar(ctx.out, qr);
    } else if (op == "cob") {
        cobranca::GerarCobrancaImediataPix(emissao, qr);
        mostrar(ctx.out, qr);
    } else if (op == "loc") {
        cobranca::GerarLocationPix(emissao, qr);
        mostrar(ctx.out, qr);
    } else if (op == "consulta-loc") {
        cobranca::ConsultarLocation(emissao, qr);
        mostrar(ctx.out, qr);
    } else if (op == "consulta-cob") {
        // Unlike the other operations, this one returns an object with its own QR data and
        // payment. It stays in a variable because p refers to the payment reached through it.
        const auto consulta = cobranca::ConsultarCobrancaImediataTXId(emissao, qr);
        mostrar(ctx.out, *consulta->QrCodePIX);
        const TPagamentoPix& p = *consulta->DadosPagamento;
        // Currency's raw unit is a ten-thousandth and Valor is in cents, hence the factor of 100:
        // 1050 becomes 105000 raw, which is 10.50.
        ctx.out << "status: " << pixStatusCobrancaToString(p.Status) << "\n"
                << "valor: " << formatPIXAmount(Currency::fromRaw(p.Valor * 100)) << "\n"
                << "endToEndId: " << p.endToEndId << "\n";
    } else {
        throw UsageError("operação PIX desconhecida: " + op +
                         " (cobv, cob, loc, consulta-loc, consulta-cob)");
    }
}

}  // namespace

// The one required argument is the operation, which runPix reads first; no maximum is set, as the
// number of fields varies.
ZV_HOST_JOB(
    pix,
    {
        .usage =
            "pix <cobv|cob|loc|consulta-loc|consulta-cob> campo=valor ...   (campos: psp=<seção "
            "das configurações> chave nome cidade uf cep ambiente banco valor vencimento dias "
            "comprador documento expiracao txid idloc location)",
        .summary =
            "cria, reaproveita ou consulta a cobrança PIX de um título no PSP das configurações",
        .minArgs = 1,
        .usesLibrary = false,
        .run = runPix,
    });

}  // namespace zv::host
