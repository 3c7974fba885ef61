#include "platform/report/text_printer.h"

#include "platform/report/document.h"
#include "platform/report/print_sink.h"
#include "platform/report/text_printer_dialogs.h"
#include "platform/rtl/exceptions.h"

namespace zv {

TTextPrinter::TTextPrinter() : sink_(defaultPrintSink()) {}
TTextPrinter::~TTextPrinter() = default;

TTextSetup TTextPrinter::setup() const {
    return TTextSetup{TamanhoQteLinhas, TamanhoQteColunas, FonteTamanhoPadrao, TamanhoQteLPP};
}

void TTextPrinter::Abrir() {
    paginas_.clear();
    paginas_.emplace_back();
    aberto_ = true;
}

bool TTextPrinter::Setup() {
    return OnSetup ? OnSetup() : showTextPrinterSetup(*this);
}

void TTextPrinter::requireOpen(const char* operation) const {
    if (!aberto_)
        throw Exception(std::string("Impressão não iniciada: ") + operation + " antes de Abrir");
}

void TTextPrinter::Imp(int linha, int coluna, const std::string& texto) {
    ImpF(linha, coluna, texto, Normal);
}

void TTextPrinter::ImpF(int linha, int coluna, const std::string& texto,
                        TFonteAtributos atributos) {
    requireOpen("Imp");
    // A position off the page would print on the wrong line or page of a preprinted form.
    if (linha < 1 || linha > TamanhoQteLinhas) {
        throw Exception("Linha " + std::to_string(linha) + " fora da página (1 a " +
                        std::to_string(TamanhoQteLinhas) + "): \"" + texto + "\"");
    }
    if (coluna < 1)
        throw Exception("Coluna " + std::to_string(coluna) + " inválida: \"" + texto + "\"");
    paginas_.back().Itens.push_back(TTextItem{linha, coluna, texto, atributos});
}

void TTextPrinter::Novapagina() {
    requireOpen("Novapagina");
    paginas_.emplace_back();
}

void TTextPrinter::Fechar() {
    requireOpen("Fechar");
    aberto_ = false;
    if (Preview) {
        Document doc = textPagesToDocument(paginas_, setup(), Titulo);
        if (OnPreview) {
            OnPreview(doc);
        } else {
            showTextPrinterPreview(Titulo, doc);
        }
        return;
    }
    sink_->print(paginas_, setup(), Titulo);
}

void TTextPrinter::Abandonar() {
    aberto_ = false;
    paginas_.clear();
}

void TTextPrinter::setSink(std::unique_ptr<TPrintSink> sink) {
    if (sink) sink_ = std::move(sink);
}

TPrintSink& TTextPrinter::sink() {
    return *sink_;
}

}  // namespace zv
