#pragma once
// The text-mode printer: a job of pages of characters addressed by 1-based line and column, with
// print attributes, sent at the end to a print sink (or shown in the preview). Jobs are built from
// the boleto, duplicata and cheque layouts, which place every item by line and column.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/text_page.h"

namespace zv {

class Document;
class TPrintSink;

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

}  // namespace zv
