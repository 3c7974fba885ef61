// The host's way to the collection files: the component has no entry point of its own.

#include "cobranca/cobranca.h"
#include "cobranca/titulos_demo.h"
#include "core/exports.h"
#include "include/zorvafin/cobranca_arquivos.h"
#include "platform/rtl/exceptions.h"

namespace zv::cobranca {

void CobrancaRemessaDemo(TCobrancaArquivo** arquivo) {
    TCobrancaArquivo& a = **arquivo;
    TcbCobranca cob;
    titulosDemo(a.Banco, cob.Titulos);
    if (cob.Titulos.empty())
        throw Exception("Não há títulos de demonstração para o banco " + a.Banco +
                        " (bancos 341, 653 e 104)");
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
    a.Titulos = a.Resultado ? cob.Titulos.Count() : 0;
}

void CobrancaRetorno(TCobrancaArquivo** arquivo) {
    TCobrancaArquivo& a = **arquivo;
    TcbCobranca cob;
    cob.NomeArquivo = a.NomeArquivo;
    a.Relatorio.Clear();
    a.Avisos.Clear();
    a.Resultado = cob.LerRetorno();
    a.Titulos = cob.Titulos.Count();
    a.Avisos.Assign(cob.Avisos);
    if (a.Resultado) a.Relatorio.Assign(*cob.GerarRelatorio());
}

}  // namespace zv::cobranca

ZV_EXPORT_JOB(ex_cobranca_remessa_demo, zv::cobranca::CobrancaRemessaDemo)
ZV_EXPORT_JOB(ex_cobranca_retorno, zv::cobranca::CobrancaRetorno)
