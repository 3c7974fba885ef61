// The reading steps the collection return readers share.

#include <filesystem>
#include <memory>

#include "cobranca/bank_dispatch.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_lines.h"
#include "cobranca/collection_records.h"
#include "core/return_lines.h"
#include "layouts/cnab240_file_check.h"
#include "layouts/collection_shapes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::cobranca::arquivos {

namespace {

// The text of `shape`'s field `campo` on a line of that record.
std::string_view campo(const layouts::RecordShape& shape, std::string_view campo,
                       std::string_view linha) {
    // Shape positions count from 1 and utf8::substr counts from 0, hence the minus one: a field
    // with first 8 and width 1 is the character at offset 7. Both sides count characters, not
    // bytes, so an accented name earlier in a UTF-8 line does not shift the field.
    const layouts::FieldDef& f = shape.field(campo);
    return utf8::substr(linha, static_cast<size_t>(f.first - 1), static_cast<size_t>(f.width));
}

// A collection return proved as it is read, as the payment returns are: the first line's length
// tells the layout (240 or 400 characters) and its header marks are proved at once; then every
// line of that length and an allowed record type, a 240 file's lots and counts whole, and a 400
// file closed by its trailer with nothing after it.
class RetornoCheck final : public ReturnLineCheck {
  public:
    // The callback captures this and reads cobranca_ when the 240 check calls it, so a copied or
    // moved RetornoCheck would still report through the object it was made from.
    explicit RetornoCheck(TcbCobranca& cobranca)
        : cobranca_(cobranca), cnab240_([this](const ReturnFile& file, const std::string& header) {
              const layouts::RecordShape& cabecalho =
                  layouts::collection::caixa240::returnFileHeader();
              const layouts::FieldDef& retorno = cabecalho.field("código de retorno");
              if (campo(cabecalho, retorno.name, header) != "2")
                  throw EReturnFileError(file.where(1, retorno.first, retorno.last()) + ": " +
                                         cobranca_.NomeArquivo +
                                         " não é um arquivo de retorno de cobrança com layout "
                                         "CNAB240");
          }) {}

    // Clears what an earlier reading left, the nested 240 check included. A stale trailer_ would
    // make the first line of a 400 file look like a record after the trailer.
    void start() override {
        largura_ = 0;
        trailer_ = 0;
        cnab240_.start();
    }

    void line(const ReturnFile& file, const std::string& text, size_t characters,
              int64_t n) override {
        // Only the first line picks the layout; later lines are held to it. The choice rests on
        // the count of characters, so a UTF-8 line of 400 characters with accents passes although
        // it has more than 400 bytes.
        if (n == 1) {
            if (characters == 240) {
                cobranca_.LayoutArquivo = laCNAB240;
            } else if (characters == 400) {
                cobranca_.LayoutArquivo = laCNAB400;
            } else {
                // Set before the throw, so the collection shows laOutro after the refusal rather
                // than the layout of a file read earlier.
                cobranca_.LayoutArquivo = laOutro;
                throw EReturnFileError(file.where(1) + ": tamanho " + std::to_string(characters) +
                                       (file.utf8 ? " (arquivo em UTF-8); " : "; ") +
                                       cobranca_.NomeArquivo +
                                       " não é um arquivo de retorno de cobrança com layout "
                                       "CNAB240 ou CNAB400");
            }
            largura_ = static_cast<int>(characters);
        }
        // A 240 file is left wholly to the nested check, so trailer_ stays 0 for it and end() must
        // branch on the width before looking at trailer_.
        if (largura_ == 240) {
            cnab240_.line(file, text, characters, n);
            return;
        }
        if (trailer_)
            throw EReturnFileError(file.where(n, 1, 1) + ": registro depois do trailer do arquivo");
        // Every 400 file is measured by these shapes, whichever bank it comes from; they supply
        // the positions of the record type and number and the header's mark. The bank's own detail
        // shape comes in later, in lerDetalhes400.
        const layouts::RecordShape& detalhe = layouts::collection::itau400::returnDetail();
        const int tipo = detalhe.field("tipo de registro").first;
        checkRecord(file, text, characters, n, 400, tipo, "123456789");
        numbered(file, text, n);
        if (n == 1) {
            const layouts::RecordShape& cabecalho = layouts::collection::itau400::returnHeader();
            const layouts::FieldDef& marca = cabecalho.field("identificação");
            if (campo(cabecalho, marca.name, text) != marca.constant)
                throw EReturnFileError(file.where(1, marca.first, marca.last()) + ": " +
                                       cobranca_.NomeArquivo +
                                       " não é um arquivo de retorno de cobrança com layout "
                                       "CNAB400");
        } else if (recordType(file, text, tipo) == '9') {
            trailer_ = n;
        }
    }

    void end(const ReturnFile& file, int64_t count) override {
        if (largura_ == 240) {
            cnab240_.end(file, count);
        } else if (!trailer_) {
            throw EReturnFileError(file.where(count) +
                                   ": o arquivo termina sem o trailer (registro 9)");
        }
    }

  private:
    // Every record of a 400 file closes with its own number, the trailer's being the file's
    // count: a record repeated, missing or moved shows there.
    static void numbered(const ReturnFile& file, const std::string& text, int64_t n) {
        const layouts::FieldDef& f =
            layouts::collection::itau400::returnDetail().field("número do registro");
        const std::string_view written =
            utf8::substr(text, static_cast<size_t>(f.first - 1), static_cast<size_t>(f.width));
        if (layouts::strictWholeNumber(written) != n)
            throw EReturnFileError(file.where(n, f.first, f.last()) + " (" + f.name +
                                   "): o registro traz o número '" + std::string(written) +
                                   "'; é o registro " + std::to_string(n) + " do arquivo");
    }

    // Held by reference and written to (LayoutArquivo), so the collection must outlive the check.
    TcbCobranca& cobranca_;
    layouts::cnab240::FileCheck cnab240_;
    int largura_ = 0;
    int64_t trailer_ = 0;
};

}  // namespace

// The file is read and proved whole before linhas is touched, so a refused file leaves the
// caller's list as it was. LayoutArquivo may already have changed by then.
void lerLinhasRetorno(TcbCobranca& cobranca, TStringList& linhas) {
    std::error_code ec;
    // The overload with an error code does not throw. Only a missing file gets this message;
    // another failure, such as a denied folder, is left for readReturnLines to report.
    if (std::filesystem::status(cobranca.NomeArquivo, ec).type() ==
        std::filesystem::file_type::not_found)
        throw Exception("O arquivo " + cobranca.NomeArquivo + " não foi localizado");
    RetornoCheck check(cobranca);
    ReturnFile file = readReturnLines(cobranca.NomeArquivo, 400, check);
    linhas.Clear();
    for (size_t i = 0; i < file.lineCount(); ++i) linhas.Add(std::string(file.line(i)));
}

// Accepts the code in one or two digits, since layouts differ in the field's width. Blanks or any
// other code give tiOutro without an error.
TTipoInscricao tipoInscricaoLido(std::string_view codigo) {
    if (codigo == "01" || codigo == "1") return tiPessoaFisica;
    if (codigo == "02" || codigo == "2") return tiPessoaJuridica;
    return tiOutro;
}

void conferirRetornoNaoVazio(const TStringList& retorno) {
    if (retorno.empty()) throw Exception("O retorno está vazio. Não há dados para processar");
}

// Compares text, not numbers: "1" does not match "001", so both codes must come in the same width.
void conferirBancoRetorno(std::string_view lido, std::string_view banco,
                          std::string_view nomeBanco) {
    if (lido != banco)
        throw Exception(
            mensagem("Este não é um retorno de cobrança do banco %s - %s", banco, nomeBanco));
}

// Walks the lines after the header, turning each type 1 record into a title through the bank's own
// ler and appending it to lidos in file order. The header is not looked at here. When a line
// fails, the exception leaves the titles already appended in lidos.
void lerDetalhes400(TcbCobranca& cobranca, const TStringList& retorno,
                    const layouts::RecordShape& detalhe, TcbTituloList& lidos,
                    const std::function<void(const Linha&, TcbTitulo&)>& ler) {
    lidos.Reserve(retorno.Count());
    OcorrenciasLidas lidas;
    bool trailer = false;
    for (int i = 1; i < retorno.Count(); ++i) {
        const std::string& s = retorno[i];
        const int numeroLinha = i + 1;
        if (trailer)
            throw Exception(ondeLinha(cobranca, numeroLinha) +
                            "registro depois do trailer do arquivo");
        const std::string_view tipo = campo(detalhe, "tipo de registro", s);
        if (tipo == "9") {
            trailer = true;
            continue;
        }
        // An unknown type costs only a warning, so optional records a bank adds do not stop the
        // reading. The test comes before Linha is built, because the detail shape describes type 1
        // alone.
        if (tipo != "1") {
            cobranca.Avisos.Add(ondeLinha(cobranca, numeroLinha) + "registro de tipo \"" +
                                std::string(tipo) + "\" ignorado");
            continue;
        }
        Linha l(cobranca, detalhe, s, numeroLinha);
        auto t = std::make_unique<TcbTitulo>();
        ler(l, *t);
        // Must follow ler, which fills the number and occurrence compared here, and precede the
        // move below, which leaves t null.
        lidas.conferir(cobranca, *t, numeroLinha);
        lidos.Insert(lidos.Count(), std::move(t));
    }
    if (!trailer)
        throw Exception(ondeLinha(cobranca, retorno.Count()) +
                        "o arquivo termina sem o trailer (registro 9)");
}

void OcorrenciasLidas::conferir(TcbCobranca& cobranca, const TcbTitulo& titulo, int numeroLinha) {
    const std::string nosso = Trim(titulo.NossoNumero);
    const auto [antes, primeira] = primeira_.try_emplace(
        nosso + "|" + std::to_string(static_cast<int>(titulo.TipoOcorrencia)), numeroLinha);
    if (!primeira)
        cobranca.Avisos.Add(ondeLinha(cobranca, numeroLinha) + "o título de nosso número " + nosso +
                            " repete a ocorrência da linha " + std::to_string(antes->second) +
                            " (mantido; dê baixa uma vez)");
}

// Fills the fields the 400 details share. The occurrence and its date are not among them, so they
// keep what the title had. Texts are taken at full width with their padding, which is why conferir
// trims the number before comparing.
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
    // Unlike the amounts above, this one may be left blank in the file and then reads as 0; valor
    // would refuse the blanks.
    t.ValorOutrosCreditos = l.valorAparado("outros créditos");
    t.DataCredito = l.data("data do crédito");
    t.Sacado.Nome = l.texto("nome do sacado");
}

}  // namespace zv::cobranca::arquivos
