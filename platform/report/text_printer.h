#pragma once
// The text-mode printer: a job of pages of characters addressed by 1-based line and column, with
// print attributes, sent at the end to a print sink (or shown in the preview). Jobs are built from
// the boleto, duplicata and cheque layouts, which place every item by line and column.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class Document;
class TPrintSink;

// Lines per inch.
enum class TEspacamento { Seis = 6, Oito = 8 };
// Characters per inch of the printer's normal font.
enum class TFonteTamanho { S10cpp = 10, S12cpp = 12, S17cpp = 17, S20cpp = 20 };

// Attributes of ImpF, combined with '|'.
enum TFonteAtributo : unsigned {
    Normal = 0,
    Negrito = 1u << 0,
    Italico = 1u << 1,
    Sublinhado = 1u << 2,
    Expandido = 1u << 3,
    Comp12 = 1u << 4,
    Comp17 = 1u << 5,
    Comp20 = 1u << 6,
};
using TFonteAtributos = unsigned;

struct TTextItem {
    int Linha = 1;
    int Coluna = 1;
    std::string Texto;  // UTF-8
    TFonteAtributos Atributos = Normal;
};

struct TTextPage {
    std::vector<TTextItem> Itens;  // in the order printed
    // The line as characters, one per column from column 1, later items over earlier ones, blanks
    // on the right trimmed. Compressed and expanded text take one column a character here.
    std::string Linha(int linha) const;
};

// The page set-up a job was printed with, kept with its pages for the sinks.
struct TTextSetup {
    int Linhas = 66;
    int Colunas = 80;
    TFonteTamanho Fonte = TFonteTamanho::S10cpp;
    TEspacamento Espacamento = TEspacamento::Seis;
};

class TTextPrinter {
  public:
    TTextPrinter();
    virtual ~TTextPrinter();

    // Set-up: page size in lines and columns, normal font and line spacing.
    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TFonteTamanho FonteTamanhoPadrao = TFonteTamanho::S10cpp;
    TEspacamento TamanhoQteLPP = TEspacamento::Seis;
    // Fechar shows the pages in the preview instead of printing them.
    bool Preview = false;
    std::string Titulo = "Impressão";

    // Opens a job: the pages of the last one are dropped and page 1 begins. The set-up may still
    // change after Abrir; the job prints with the values in force at Fechar.
    void Abrir();
    // The printer set-up dialog; true when the user confirmed it.
    bool Setup();
    void Imp(int linha, int coluna, const std::string& texto);
    void ImpF(int linha, int coluna, const std::string& texto, TFonteAtributos atributos);
    void Novapagina();
    // Ends the job: prints it through the sink, or previews it. A sink's failure leaves here as an
    // exception after the job is closed.
    void Fechar();
    // Ends the job without printing or previewing it (a cancelled set-up): its pages are dropped.
    void Abandonar();

    bool Aberto() const { return aberto_; }
    const std::vector<TTextPage>& Paginas() const { return paginas_; }
    TTextSetup setup() const;

    // Where Fechar sends the job; by default defaultPrintSink() (see print_sink.h).
    void setSink(std::unique_ptr<TPrintSink> sink);
    TPrintSink& sink();
    // Replaces the set-up dialog (the default one is the platform's printer dialog).
    std::function<bool()> OnSetup;
    // Replaces the preview (the default one shows the pages through the screen).
    std::function<void(const Document&)> OnPreview;

  private:
    void requireOpen(const char* operation) const;
    bool aberto_ = false;
    std::vector<TTextPage> paginas_;
    std::unique_ptr<TPrintSink> sink_;
};

// The pages as a Document of fixed-pitch text, for the PDF/PNG renderers and the preview.
Document textPagesToDocument(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                             const std::string& title);

}  // namespace zv
