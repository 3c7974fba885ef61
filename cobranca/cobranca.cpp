/*
 * Holds a collection of titles and moves it between memory, bank files and a printed report.
 * Writing checks the titles, lets the bank's own routine produce the lines, and then puts them on
 * disk as a new file. Reading goes the other way: the lines are loaded, the bank code is taken
 * from the first one, and that bank's routine fills the titles. Both directions share Titulos,
 * LayoutArquivo and TipoMovimento, and the report prints whatever state the last operation or the
 * caller left there.
 */
#include "cobranca/cobranca.h"

#include <filesystem>

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/collection_lines.h"
#include "cobranca/collection_texts.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

// Refuses an index outside 0 to Count() - 1 before the cast, because a negative int would turn
// into a huge size_t.
std::size_t TcbTituloList::checar(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(Index) + ")");
    return static_cast<std::size_t>(Index);
}

// Stores a copy, so later changes to the caller's title do not reach the list, and the caller
// keeps its own object. Returns the position of the copy.
int TcbTituloList::Add(const TcbTitulo& ATitulo) {
    auto copia = std::make_unique<TcbTitulo>();
    copia->Assign(ATitulo);
    itens_.push_back(std::move(copia));
    return Count() - 1;
}

// Takes ownership of the title. Index may equal Count(), which appends, so the limit here is one
// wider than in checar.
void TcbTituloList::Insert(int Index, std::unique_ptr<TcbTitulo> ATitulo) {
    if (Index < 0 || Index > Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(Index) + ")");
    itens_.insert(itens_.begin() + Index, std::move(ATitulo));
}

// Compares addresses, not contents. The address of a title passed to Add is not found, because the
// list holds a copy; use the address of the element in the list. Returns -1 when there is no
// match.
int TcbTituloList::IndexOf(const TcbTitulo* ATitulo) const {
    for (std::size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].get() == ATitulo) return static_cast<int>(i);
    return -1;
}

// Destroys the title, so ATitulo and any other pointer to it are dangling afterwards. Later titles
// move down one place. Returns the index it had, or -1 with the list unchanged.
int TcbTituloList::Remove(const TcbTitulo* ATitulo) {
    const int i = IndexOf(ATitulo);
    if (i >= 0) itens_.erase(itens_.begin() + i);
    return i;
}

// Destroys the title that was at Index and takes ownership of the new one. Index must already
// exist; use Insert to append.
void TcbTituloList::SetItem(int Index, std::unique_ptr<TcbTitulo> ATitulo) {
    itens_[checar(Index)] = std::move(ATitulo);
}

TcbCobranca::TcbCobranca(TComponent* AOwner) : TComponent(AOwner) {}

TcbCobranca::~TcbCobranca() = default;

std::string TcbCobranca::ClassName() const {
    return "TcbCobranca";
}

std::string layoutTexto(TLayoutArquivo l) {
    switch (l) {
        case laCNAB240:
            return "CNAB240";
        case laCNAB400:
            return "CNAB400";
        default:
            return "Outro";
    }
}

namespace {

// Used both for the staged copy and for the search for stale ones. The two must agree, or the
// leftovers of an interrupted run would not be found.
constexpr const char* kStagedRemessa = ".parcial-cobranca";

constexpr std::string_view semClasse =
    "Processamento de arquivos remessa / retorno para o banco %s não está disponível";

// Passes the code through codigoClasseBanco, as the bank 341/653 writer does with each title, so
// both compare banks in the same form.
std::string bancoDoTitulo(const TcbTitulo& t) {
    return cobranca::codigoClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo());
}

}  // namespace

// Checks everything it can before touching the disk: there are titles, they share one bank, the
// bank's routine succeeded, and the text fits the code page. Returns false when that routine
// returns false, and throws for the other refusals. The test for an existing file does not follow
// links, so a link whose target is missing also counts as a name already taken.
bool TcbCobranca::GerarRemessa() {
    if (Titulos.empty())
        throw Exception(
            "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    TStringList linhas;
    // An object that has just read a return file still has tmRetorno, and it is turned into a
    // remessa here. A test remessa keeps its own type.
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
    const std::string banco = bancoDoTitulo(Titulos[0]);
    // One file goes to one bank: a title of another bank would be sent to the wrong one.
    for (int i = 1; i < Titulos.Count(); ++i)
        if (bancoDoTitulo(Titulos[i]) != banco)
            throw Exception("O título " + std::to_string(i + 1) + " (" +
                            cobranca::arquivos::identificacao(Titulos[i]) + ") é do banco " +
                            bancoDoTitulo(Titulos[i]) + ", e a remessa é do banco " + banco +
                            " do primeiro título");
    // The dispatcher takes references to pointers, which cannot bind to "this" or to the address
    // of linhas directly, hence the two named variables.
    TcbCobranca* self = this;
    TStringList* lista = &linhas;
    const bool ok = cobranca::chamarBanco<bool, TcbCobranca*&, TStringList*&>(
        banco, cobranca::opGerarRemessa, banco, semClasse,
        "A geração de arquivo remessa para o banco %s não está disponível", self, lista);
    // No file has been created or removed at this point, so a false result leaves the folder as it
    // was.
    if (!ok) return false;
    // Checked line by line before the conversion so that the message can name the line, counted
    // from 1.
    for (int i = 0; i < linhas.Count(); ++i)
        if (!fitsCp1252(linhas[i]))
            throw Exception("Arquivo " + NomeArquivo + ", linha " + std::to_string(i + 1) +
                            ": caracteres fora da página de código Windows-1252");
    // Must be set before Text() joins the lines below, or the file would go out with the list's
    // default line ending.
    linhas.LineBreak = "\r\n";
    // The file carries payers' names, tax numbers and amounts: its owner's only, under its name
    // only when whole, never over another file; what a killed run left half written goes first.
    if (std::filesystem::exists(std::filesystem::symlink_status(NomeArquivo)))
        throw EInOutError("O arquivo de remessa de cobrança " + NomeArquivo +
                          " já existe: nada foi substituído; escolha outro nome.");
    // A bare file name has no parent path, so "remessa.txt" gives an empty string and the current
    // folder is cleaned instead.
    const std::string pasta = std::filesystem::path(NomeArquivo).parent_path().string();
    removeStaleStagedCopies(pasta.empty() ? "." : pasta, kStagedRemessa);
    OutputFileOptions opcoes;
    opcoes.what = "o arquivo de remessa de cobrança";
    opcoes.stagedSuffix = kStagedRemessa;
    // The three calls below must stay in this order: publish gives the file its final name, so all
    // the content has to be written and finished by then. An exception before that leaves no file
    // under NomeArquivo.
    OutputFile arquivo(NomeArquivo, opcoes);
    arquivo.write(utf8ToCp1252(linhas.Text()));
    arquivo.finish();
    arquivo.publish();
    return true;
}

// Empties the titles, the warnings and the reason first, so nothing from an earlier file survives
// a failure. A false result comes with an explanation in SemRetorno; malformed content and other
// errors arrive as exceptions.
bool TcbCobranca::LerRetorno() {
    Titulos.Clear();
    Avisos.Clear();
    SemRetorno.clear();
    TStringList linhas;
    cobranca::arquivos::lerLinhasRetorno(*this, linhas);
    // A file this short is reported as having nothing to read, not as an error, so the caller gets
    // false and a reason instead of an exception.
    if (linhas.Count() < 3) {
        SemRetorno = "o arquivo " + NomeArquivo + " tem menos de três linhas: nada a ler";
        return false;
    }

    // The layout and the header's marks were proved as the file was read.
    const std::string& primeira = linhas[0];
    // The bank code is three characters at the start of a CNAB240 header. In any other layout it
    // is read from offset 76, that is, columns 77 to 79.
    const std::string banco(utf8::substr(primeira, LayoutArquivo == laCNAB240 ? 0 : 76, 3));
    // Set before the bank's routine runs, so it stays tmRetorno even when the reading fails.
    TipoMovimento = tmRetorno;
    TcbCobranca* self = this;
    TStringList* lista = &linhas;
    try {
        const bool lido = cobranca::chamarBanco<bool, TcbCobranca*&, TStringList*&>(
            banco, cobranca::opLerRetorno, banco, semClasse,
            "O processamento de arquivo retorno do banco %s não está disponível", self, lista);
        if (!lido)
            SemRetorno = "o banco " + banco + " não tem leitura de arquivo retorno de cobrança";
        return lido;
    } catch (...) {
        // A bank's routine may have added titles before failing; they are dropped so that nobody
        // takes part of a file for the whole. The bare throw passes on the same exception with its
        // type intact.
        Titulos.Clear();
        throw;
    }
}

namespace cobranca {

// Gives the wording the report prints for an occurrence, remessa and return alike. A value without
// a case gets the last text instead of an error, so a new occurrence needs its line here to be
// told apart in a report.
std::string rotuloOcorrencia(TTipoOcorrencia o) {
    switch (o) {
        case toRemessaRegistrar:
            return "Registrar o título no banco";
        case toRemessaBaixar:
            return "Baixar o título no banco";
        case toRemessaDebitarEmConta:
            return "Debitar em conta";
        case toRemessaConcederAbatimento:
            return "Conceder abatimento";
        case toRemessaCancelarAbatimento:
            return "Cancelar abatimento";
        case toRemessaConcederDesconto:
            return "Conceder desconto";
        case toRemessaCancelarDesconto:
            return "Cancelar desconto";
        case toRemessaAlterarVencimento:
            return "Alterar vencimento";
        case toRemessaProtestar:
            return "Protestar o título";
        case toRemessaCancelarInstrucaoProtesto:
            return "Cancelar instrução de protesto";
        case toRemessaDispensarJuros:
            return "Dispensar juros";
        case toRemessaAlterarNomeEnderecoSacado:
            return "Alterar nome e endereço do sacado";
        case toRemessaOutrasOcorrencias:
            return "Outras ocorrências de remessa";
        case toRetornoRegistroConfirmado:
            return "Registro do título foi confirmado";
        case toRetornoRegistroRecusado:
            return "Registro do título foi recusado";
        case toRetornoComandoRecusado:
            return "Comando recusado";
        case toRetornoLiquidado:
            return "O título foi liquidado";
        case toRetornoBaixado:
            return "O título foi baixado";
        case toRetornoRecebimentoInstrucaoBaixar:
            return "Recebimento de instrução para baixar título";
        case toRetornoBaixaOuLiquidacaoEstornada:
            return "Baixa / liquidação estornada";
        case toRetornoTituloEmSer:
            return "Título em ser";
        case toRetornoRecebimentoInstrucaoConcederAbatimento:
            return "Recebimento de instrução para conceder abatimento";
        case toRetornoAbatimentoConcedido:
            return "Abatimento concedido";
        case toRetornoRecebimentoInstrucaoCancelarAbatimento:
            return "Recebimento de instrução para cancelar abatimento";
        case toRetornoAbatimentoCancelado:
            return "Abatimento cancelado";
        case toRetornoRecebimentoInstrucaoConcederDesconto:
            return "Recebimento de instrução para conceder desconto";
        case toRetornoDescontoConcedido:
            return "Desconto concedido";
        case toRetornoRecebimentoInstrucaoCancelarDesconto:
            return "Recebimento de instrução para cancelar desconto";
        case toRetornoDescontoCancelado:
            return "Desconto cancelado";
        case toRetornoRecebimentoInstrucaoAlterarDados:
            return "Recebimento de instrução para alterar dados";
        case toRetornoDadosAlterados:
            return "Dados alterados";
        case toRetornoRecebimentoInstrucaoAlterarVencimento:
            return "Recebimento de instrução para alterar vencimento";
        case toRetornoVencimentoAlterado:
            return "Vencimento alterado";
        case toRetornoRecebimentoInstrucaoProtestar:
            return "Recebimento de instrução para protestar título";
        case toRetornoProtestado:
            return "Título protestado";
        case toRetornoRecebimentoInstrucaoSustarProtesto:
            return "Recebimento de instrução para sustar protesto";
        case toRetornoProtestoSustado:
            return "Protesto sustado";
        case toRetornoDebitoEmConta:
            return "Debitado em conta";
        case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
            return "Recebimento de instrução para alterar nome do sacado";
        case toRetornoNomeSacadoAlterado:
            return "Nome do sacado alterado";
        case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
            return "Recebimento instrução para alterar endereço do sacado";
        case toRetornoEnderecoSacadoAlterado:
            return "Endereço do sacado alterado";
        case toRetornoEncaminhadoACartorio:
            return "Título encaminhado para cartório";
        case toRetornoRetiradoDeCartorio:
            return "Título retirado do cartório";
        case toRetornoRecebimentoInstrucaoDispensarJuros:
            return "Recebimento de instrucão para dispensar juros";
        case toRetornoJurosDispensados:
            return "Juros dispensados";
        case toRetornoManutencaoTituloVencido:
            return "Manutenção de título vencido";
        case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
            return "Recebimento de instrução para alterar tipo de cobrança";
        case toRetornoTipoCobrancaAlterado:
            return "Tipo de cobrança alterado";
        case toRetornoDespesasProtesto:
            return "Despesas com protesto";
        case toRetornoDespesasSustacaoProtesto:
            return "Despesas com sustação de protesto";
        case toRetornoProtestoOuSustacaoEstornado:
            return "Protesto ou sustação estornado";
        case toRetornoDebitoTarifas:
            return "Débito de tarifas";
        case toRetornoOutrasOcorrencias:
            return "Outra ocorrência de retorno";
        default:
            return "Outra ocorrência não identificada";
    }
}

}  // namespace cobranca

namespace {

// Text made of spaces counts as blank, which matters because fixed-width files pad their fields
// with them.
bool branco(std::string_view s) {
    return Trim(s).empty();
}

std::string movimentoTexto(TTipoMovimento t) {
    switch (t) {
        case tmRemessa:
            return "Remessa";
        case tmRetorno:
            return "Retorno";
        case tmRemessaTeste:
            return "Remessa - Teste";
        case tmRetornoTeste:
            return "Retorno - Teste";
        default:
            return "Outro";
    }
}

// Writes the lines common to the cedente and the sacado. The name line is always added; the
// address and bank lines appear when there is something to show.
void blocoPessoa(TStringList& r, const TcbPessoa& p) {
    switch (p.TipoInscricao) {
        case tiPessoaFisica:
            // The mask supplies the punctuation, so the number is expected as bare digits:
            // 12345678901 prints as 123.456.789-01.
            r.Add(" Nome / CPF      : " + p.Nome + " / " +
                  FormatarMascara("!000\\.000\\.000\\-00;0; ", p.NumeroCPFCGC));
            break;
        case tiPessoaJuridica:
            r.Add(" Nome / CNPJ     : " + p.Nome + " / " +
                  FormatarMascara("!##\\.###\\.###\\/####\\-##;0; ", p.NumeroCPFCGC));
            break;
        default:
            // The kind of number is not known here, so it is printed unmasked. Titles read from
            // banks 341 and 653 have sacados of this kind.
            r.Add(" Nome / Inscrição: " + p.Nome + " / " + p.NumeroCPFCGC);
    }
    const TcbEndereco& e = p.Endereco;
    const std::string cep = e.CEP.str();
    // The parts are joined for a single test, so one filled part is enough to print the line, with
    // its separators even around empty parts. The CEP is split after the fifth digit: 01234567
    // prints as 01234-567.
    if (!branco(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.str() + cep))
        r.Add(" Endereço        : " + e.Rua + " " + e.Numero + " " + e.Complemento + " - " +
              e.Bairro + " - " + e.Cidade + " - " + e.Estado.str() + " - " + Copy(cep, 1, 5) + "-" +
              Copy(cep, 6, 3));
    const TcbContaBancaria& c = p.ContaBancaria;
    // Only the bank code decides: without it, a filled agency or account is not printed.
    if (!branco(c.Banco.Codigo()))
        r.Add(" Banco/Ag./Conta : " + c.Banco.Codigo() + "-" + c.Banco.Digito() + " - " +
              c.Banco.Nome() + " / " + Trim(c.CodigoAgencia) + " / " + Trim(c.NumeroConta) + "-" +
              Trim(c.DigitoConta));
}

// Writes one title, leaving out blank texts, unset dates and most amounts that are not above zero.
// The occurrence, the document value and the two person headings are printed regardless, so every
// title has a recognisable block.
void blocoTitulo(TStringList& r, TcbTitulo& t) {
    // A default TDateTime means the date was not given, and its line is skipped instead of showing
    // the calendar's zero date.
    auto data = [&r](const char* rotulo, TDateTime d) {
        if (d != TDateTime()) r.Add(rotulo + DateToStr(d));
    };
    const Currency zero;
    r.Add("");
    r.Add("Tipo ocorrência  : " + cobranca::rotuloOcorrencia(t.TipoOcorrencia));
    if (!branco(t.MotivoRejeicaoComando)) r.Add("Motivo rejeição  : " + t.MotivoRejeicaoComando);
    if (!branco(t.SeuNumero)) r.Add("Seu número       : " + t.SeuNumero);
    if (!branco(t.NossoNumero))
        r.Add("Nosso número     : " + t.NossoNumero +
              (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1
                   ? "-" + t.CalcularDigitoNossoNumero()
                   : std::string()));
    if (!branco(t.Carteira)) r.Add("Carteira         : " + t.Carteira);
    if (!branco(t.NumeroDocumento)) r.Add("Número documento : " + t.NumeroDocumento);
    data("Data documento   : ", t.DataDocumento);
    data("Data vencimento  : ", t.DataVencimento);
    data("Data ocorrência  : ", t.DataOcorrencia);
    data("Data crédito     : ", t.DataCredito);
    // Printed even when zero, unlike the other amounts, because it is the base of the credit
    // computed further down.
    r.Add("Valor documento  : " + moneyText(t.ValorDocumento));
    if (t.ValorDespesaCobranca > zero)
        r.Add("Despesa cobrança : " + moneyText(t.ValorDespesaCobranca));
    data("Abatimento até   : ", t.DataAbatimento);
    if (t.ValorAbatimento > zero) r.Add("Valor abatimento : " + moneyText(t.ValorAbatimento));
    // The same field has two readings: with a discount date it is labelled as an amount per day,
    // and without one as a plain discount. The interest below follows the same pattern with
    // DataMoraJuros.
    if (t.ValorDesconto > zero) {
        if (t.DataDesconto != TDateTime()) {
            r.Add("Desconto até     : " + DateToStr(t.DataDesconto));
            r.Add("Vr. desconto/dia : " + moneyText(t.ValorDesconto));
        } else {
            r.Add("Valor desconto   : " + moneyText(t.ValorDesconto));
        }
    }
    if (t.ValorMoraJuros > zero) {
        if (t.DataMoraJuros != TDateTime()) {
            r.Add("Juros a partir de: " + DateToStr(t.DataMoraJuros));
            r.Add("Valor juros/dia  : " + moneyText(t.ValorMoraJuros));
        } else {
            r.Add("Valor mora/juros : " + moneyText(t.ValorMoraJuros));
        }
    }
    if (t.ValorOutrosCreditos > zero)
        r.Add("Outros acréscimos: " + moneyText(t.ValorOutrosCreditos));
    if (t.ValorIOF > zero) r.Add("Valor IOF        : " + moneyText(t.ValorIOF));
    // Computed here from the other fields, and shown only when the bank gave a credit date. A
    // title of 100.00 with a 2.00 fee, a 5.00 discount and 1.00 of interest gives 94.00. ValorIOF
    // takes no part in the sum, and ValorOutrasDespesas is subtracted without having a line of its
    // own.
    if (t.DataCredito != TDateTime())
        r.Add("Valor do crédito : " +
              moneyText(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                        t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                        t.ValorOutrasDespesas));
    data("Protestar em     : ", t.DataProtesto);
    data("Baixar em        : ", t.DataBaixa);

    r.Add("CEDENTE");
    blocoPessoa(r, t.Cedente);
    // Code and digit are tested together, so either one is enough to print the line.
    if (!branco(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente))
        r.Add(" Código cedente  : " + Trim(t.Cedente.CodigoCedente) + "-" +
              Trim(t.Cedente.DigitoCodigoCedente));
    r.Add("SACADO");
    blocoPessoa(r, t.Sacado);
    if (!branco(t.Instrucoes().Text())) {
        r.Add("<INSTRUÇÕES>     :");
        // The instructions go in as a single entry that may hold several lines, so the list's
        // Count() can be lower than the number of lines printed.
        r.Add(t.Instrucoes().Text());
    }
    r.Add("");
    r.Add(std::string(80, '-'));
}

}  // namespace

// Builds a new list that the caller owns: a heading about the file, then one block per title in
// list order. It reads the fields in memory and not the file, so it can be called after
// GerarRemessa, after LerRetorno or on titles filled by hand. With no titles it returns the
// heading alone.
std::unique_ptr<TStringList> TcbCobranca::GerarRelatorio() {
    auto r = std::make_unique<TStringList>();
    r->Add(std::string(80, '='));
    r->Add("");
    r->Add("Nome do arquivo  : " + NomeArquivo);
    r->Add("Número do arquivo: " + std::to_string(NumeroArquivo));
    // "ddddd t" asks for the short date and short time of the regional settings, so this line can
    // differ from one machine to another.
    r->Add("Data do arquivo  : " + FormatDateTime("ddddd t", DataArquivo));
    r->Add("Layout do arquivo: " + layoutTexto(LayoutArquivo));
    r->Add("Tipo de movimento: " + movimentoTexto(TipoMovimento));
    r->Add("");
    r->Add(std::string(80, '='));
    for (int i = 0; i < Titulos.Count(); ++i) blocoTitulo(*r, Titulos[i]);
    return r;
}

}  // namespace zv
