#pragma once
// The collection remittance and return files of the banks whose classes produce them: 341 and
// 653 (Itaú 400-character layout) and 104 (Caixa, 240 and 400 characters).

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cobranca/cobranca.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/string_list.h"

namespace zv::layouts {
class RecordShape;
}

namespace zv::cobranca {

// Publishes GerarRemessa and LerRetorno of bank `codigo` (display name `nome`) on its class;
// false for a bank whose files are not built here.
bool publicarArquivosCobranca(TRegisteredClass& classe, std::string_view codigo,
                              std::string_view nome);

// The formats' operations, as the bank classes publish them. `nomeBanco` is the bank's display
// name, used in the messages.
bool gerarRemessaItau400(TcbCobranca& cobranca, TStringList& remessa, std::string_view banco,
                         std::string_view nomeBanco);
bool lerRetornoItau400(TcbCobranca& cobranca, const TStringList& retorno, std::string_view banco,
                       std::string_view nomeBanco);
bool gerarRemessaCaixa(TcbCobranca& cobranca, TStringList& remessa);
bool lerRetornoCaixa(TcbCobranca& cobranca, const TStringList& retorno);

namespace arquivos {
// The parts of the Caixa operations, by layout.
bool gerarRemessaCaixa240(TcbCobranca& cobranca, TStringList& remessa);
bool gerarRemessaCaixa400(TcbCobranca& cobranca, TStringList& remessa);
bool lerRetornoCaixa240(TcbCobranca& cobranca, const TStringList& retorno, TcbTituloList& lidos);
bool lerRetornoCaixa400(TcbCobranca& cobranca, const TStringList& retorno, TcbTituloList& lidos);

// "01" individual, "02" company, "03" other (the 400-character layouts).
std::string tipoInscricao2(TTipoInscricao tipo);
// The kind of a registration type read as "01"/"1" individual, "02"/"2" company.
TTipoInscricao tipoInscricaoLido(std::string_view codigo);

class Linha;
// The reading steps of the return readers.
void conferirRetornoNaoVazio(const TStringList& retorno);
// Refuses a return whose header names another bank than `banco`.
void conferirBancoRetorno(std::string_view lido, std::string_view banco,
                          std::string_view nomeBanco);
// The lines after a 400-character return's header: each detail (type "1") read through `detalhe`
// by `ler` into a new title of `lidos`, other types noted in the warnings and passed over; the
// trailer (type "9") must close the file.
void lerDetalhes400(TcbCobranca& cobranca, const TStringList& retorno,
                    const layouts::RecordShape& detalhe, TcbTituloList& lidos,
                    const std::function<void(const Linha&, TcbTitulo&)>& ler);
// A title's occurrence that came earlier in the same file: kept as the bank sent it, and told in
// the warnings naming both lines, so that it is settled once.
class OcorrenciasLidas {
  public:
    void conferir(TcbCobranca& cobranca, const TcbTitulo& titulo, int numeroLinha);

  private:
    std::unordered_map<std::string, int> primeira_;  // by our number and occurrence
};
// The fields both 400-character return details name alike: the payee's registration and
// account, the title's numbers, carteira, amounts, credit date and payer name.
void lerDetalhe400(const Linha& l, TcbTitulo& t);
}  // namespace arquivos

}  // namespace zv::cobranca
