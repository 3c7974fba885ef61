// The reading steps the collection return readers share.

#include "cobranca/bank_dispatch.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_records.h"
#include "platform/rtl/exceptions.h"

namespace zv::cobranca::arquivos {

TTipoInscricao tipoInscricaoLido(std::string_view codigo) {
    if (codigo == "01" || codigo == "1") return tiPessoaFisica;
    if (codigo == "02" || codigo == "2") return tiPessoaJuridica;
    return tiOutro;
}

void conferirRetornoNaoVazio(const TStringList& retorno) {
    if (retorno.empty()) throw Exception("O retorno está vazio. Não há dados para processar");
}

void conferirBancoRetorno(std::string_view lido, std::string_view banco,
                          std::string_view nomeBanco) {
    if (lido != banco)
        throw Exception(
            mensagem("Este não é um retorno de cobrança do banco %s - %s", banco, nomeBanco));
}

void lerDetalhes400(TcbCobranca& cobranca, const TStringList& retorno,
                    const layouts::RecordShape& detalhe, TcbTituloList& lidos,
                    const std::function<void(const Linha&, TcbTitulo&)>& ler) {
    lidos.Reserve(retorno.Count());
    bool trailer = false;
    for (int i = 1; i < retorno.Count(); ++i) {
        const std::string& s = retorno[i];
        const int numeroLinha = i + 1;
        if (trailer)
            throw Exception(ondeLinha(cobranca, numeroLinha) +
                            "registro depois do trailer do arquivo");
        if (!s.empty() && s[0] == '9') {
            trailer = true;
            continue;
        }
        if (s.empty() || s[0] != '1') {
            cobranca.Avisos.Add(ondeLinha(cobranca, numeroLinha) + "registro de tipo \"" +
                                s.substr(0, 1) + "\" ignorado");
            continue;
        }
        Linha l(cobranca, detalhe, s, numeroLinha);
        auto t = std::make_unique<TcbTitulo>();
        ler(l, *t);
        lidos.Insert(lidos.Count(), std::move(t));
    }
    if (!trailer)
        throw Exception(ondeLinha(cobranca, retorno.Count()) +
                        "o arquivo termina sem o trailer (registro 9)");
}

void lerDetalhe400(const Linha& l, TcbTitulo& t) {
    TcbCedente& ced = t.Cedente;
    ced.TipoInscricao = tipoInscricaoLido(l.texto("tipo de inscrição do cedente"));
    ced.NumeroCPFCGC = l.texto("inscrição do cedente");
    ced.ContaBancaria.CodigoAgencia = l.texto("agência");
    ced.ContaBancaria.NumeroConta = l.texto("conta");
    ced.ContaBancaria.DigitoConta = l.texto("dígito da conta");
    t.SeuNumero = l.texto("seu número");
    t.NossoNumero = l.texto("nosso número");
    t.Carteira = l.texto("carteira");
    t.ValorDocumento = l.valor("valor do documento");
    t.ValorDespesaCobranca = l.valor("despesa de cobrança");
    t.ValorIOF = l.valor("valor do IOF");
    t.ValorAbatimento = l.valor("valor do abatimento");
    t.ValorDesconto = l.valor("valor do desconto");
    t.ValorMoraJuros = l.valor("juros");
    t.ValorOutrosCreditos = l.valorAparado("outros créditos");
    t.DataCredito = l.data("data do crédito");
    t.Sacado.Nome = l.texto("nome do sacado");
}

}  // namespace zv::cobranca::arquivos
