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

namespace zv::host {
namespace {

constexpr const char* kCampos =
    "psp chave nome cidade uf cep ambiente banco timeout valor vencimento dias comprador "
    "documento expiracao txid idloc location";

std::map<std::string, std::string> campos(const std::vector<std::string>& args) {
    std::map<std::string, std::string> out;
    const std::string conhecidos = std::string(" ") + kCampos + " ";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto eq = args[i].find('=');
        const std::string nome = eq == std::string::npos ? args[i] : args[i].substr(0, eq);
        if (eq == std::string::npos || conhecidos.find(" " + nome + " ") == std::string::npos)
            throw UsageError("campo desconhecido ou sem valor: " + args[i] +
                             " (campos: " + kCampos + ")");
        out[nome] = args[i].substr(eq + 1);
    }
    return out;
}

int inteiro(const std::map<std::string, std::string>& c, const char* nome, int padrao) {
    auto it = c.find(nome);
    if (it == c.end()) return padrao;
    try {
        return StrToInt(it->second);
    } catch (const Exception&) {
        throw UsageError(std::string(nome) + " não é um número inteiro: " + it->second);
    }
}

void preencher(TEmissaoQrCode& e, const std::map<std::string, std::string>& c) {
    auto texto = [&](const char* nome) {
        auto it = c.find(nome);
        return it == c.end() ? std::string() : it->second;
    };
    e.Gerar = 1;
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
    if (c.count("valor")) {
        try {
            e.ValorOriginal = Currency::parse(texto("valor"));
        } catch (const Exception&) {
            throw UsageError("valor inválido (use 1234.56): " + texto("valor"));
        }
    }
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
        const auto consulta = cobranca::ConsultarCobrancaImediataTXId(emissao, qr);
        mostrar(ctx.out, *consulta->QrCodePIX);
        const TPagamentoPix& p = *consulta->DadosPagamento;
        ctx.out << "status: " << pixStatusCobrancaToString(p.Status) << "\n"
                << "valor: " << formatPIXAmount(Currency::fromRaw(p.Valor * 100)) << "\n"
                << "endToEndId: " << p.endToEndId << "\n";
    } else {
        throw UsageError("operação PIX desconhecida: " + op +
                         " (cobv, cob, loc, consulta-loc, consulta-cob)");
    }
}

}  // namespace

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
