// The host's way to the collection files and the demonstration boletos: the component has no
// entry point of its own.

#include "cobranca/boleto_output.h"
#include "cobranca/cobranca.h"
#include "cobranca/titulos_demo.h"
#include "core/exports.h"
#include "include/zorvafin/boleto_demo.h"
#include "include/zorvafin/cobranca_arquivos.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

namespace zv::cobranca {

// Builds a remittance from the demonstration titles of a.Banco. Resultado and Titulos are assigned
// only after GerarRemessa returns, so an exception leaves both as the caller set them.
void CobrancaRemessaDemo(TCobrancaArquivo** arquivo) {
    TCobrancaArquivo& a = **arquivo;
    TcbCobranca cob;
    titulosDemo(a.Banco, cob.Titulos);
    if (cob.Titulos.empty())
        throw Exception("Não há títulos de demonstração para o banco " + a.Banco +
                        " (bancos 341, 653 e 104)");
    // An empty Layout counts as cnab400. The comparison is case-sensitive, so "CNAB240" ends in
    // the exception.
    if (a.Layout == "cnab240")
        cob.LayoutArquivo = laCNAB240;
    else if (a.Layout.empty() || a.Layout == "cnab400")
        cob.LayoutArquivo = laCNAB400;
    else
        throw Exception("Leiaute de arquivo desconhecido: " + a.Layout + " (cnab240 ou cnab400)");
    cob.NomeArquivo = a.NomeArquivo;
    cob.DataArquivo = Now();
    cob.NumeroArquivo = 1;
    cob.TipoMovimento = a.Teste ? tmRemessaTeste : tmRemessa;
    a.Resultado = cob.GerarRemessa();
    // GerarRemessa answers False when nothing was written, so the count is then 0 and not the
    // number of titles loaded.
    a.Titulos = a.Resultado ? cob.Titulos.Count() : 0;
}

void CobrancaRetorno(TCobrancaArquivo** arquivo) {
    TCobrancaArquivo& a = **arquivo;
    TcbCobranca cob;
    cob.NomeArquivo = a.NomeArquivo;
    // Emptied before the reading, so that an exception from LerRetorno leaves no lines of an
    // earlier call behind.
    a.Relatorio.Clear();
    a.Avisos.Clear();
    a.Resultado = cob.LerRetorno();
    a.Motivo = cob.SemRetorno;
    a.Titulos = cob.Titulos.Count();
    a.Avisos.Assign(cob.Avisos);
    // After a False the report stays empty and Motivo carries the reason; the warnings are copied
    // in both cases.
    if (a.Resultado) a.Relatorio.Assign(*cob.GerarRelatorio());
}

// The boleto of a demonstration title, drawn by the library's own bank classes.
void BoletoDemo(TBoletoDemo** pedido) {
    TBoletoDemo& b = **pedido;
    TcbTitulo titulo;
    if (!boletoDemo(b.Titulo, titulo))
        throw Exception("título de demonstração desconhecido: " + b.Titulo + " (" +
                        nomesBoletosDemo() + ")");
    // Pdf with a file name writes there and returns, and Imprimir returns once Arquivo is set. Pdf
    // without a file name and Visualizar leave the switch and share the GerarPDF call below, told
    // apart by the "V".
    switch (b.Modo) {
        case TBoletoDemo::Saida::Pdf:
            if (!b.Arquivo.empty()) {
                GravarPDFBoleto(*FormularioBoleto(titulo), b.Arquivo);
                return;
            }
            break;
        case TBoletoDemo::Saida::Imprimir:
            b.Arquivo = Imprimir(titulo);
            return;
        case TBoletoDemo::Saida::Visualizar:
            break;
    }
    TStringList instrucoes;
    b.Arquivo = GerarPDF(titulo, b.Modo == TBoletoDemo::Saida::Visualizar ? "V" : "", "A",
                         instrucoes, {}, b.Pasta);
}

}  // namespace zv::cobranca

ZV_EXPORT_JOB(ex_boleto_demo, zv::cobranca::BoletoDemo)
ZV_EXPORT_JOB(ex_cobranca_remessa_demo, zv::cobranca::CobrancaRemessaDemo)
ZV_EXPORT_JOB(ex_cobranca_retorno, zv::cobranca::CobrancaRetorno)
