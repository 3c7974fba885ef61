#pragma once
// A title's boleto shown, printed, written to PDF or drawn as a picture, on the form its bank
// uses.

#include <memory>
#include <string>

#include "cobranca/boleto_form.h"
#include "cobranca/cob_cod_bar.h"
#include "cobranca/titulo.h"
#include "platform/rtl/datetime.h"

namespace zv {

class TStringList;
class PdfPageWriter;

// The form of the title's bank (non-registered 399, 104, 021 or the general one), filled.
std::unique_ptr<TBoleto> FormularioBoleto(TcbTitulo& titulo);

void Visualizar(TcbTitulo& titulo);
// Prints one copy on the named printer (empty: the system's default printer). The file the job
// was kept in when it went to the spool folder, else empty.
std::string Imprimir(TcbTitulo& titulo, const std::string& impressora = {});

// Writes the boleto to a PDF in `pasta` (empty: the user's boleto folder; made 0700 when missing)
// and returns its path; MensagemInstrucao receives the printed instruction lines. Operacao "I..."
// then prints on `impressora`, "V..." previews; OrigemGeracao is accepted for the callers' sake
// and never changes the printer.
std::string GerarPDF(TcbTitulo& titulo, const std::string& Operacao,
                     const std::string& OrigemGeracao, TStringList& MensagemInstrucao,
                     const std::string& impressora = {}, const std::string& pasta = {});

// Every page of the report on an A4 page of the file, created owner-only; the file is under its
// name only when whole, and an existing file is never replaced.
void GravarPDFBoleto(TBoleto& report, const std::string& arquivo);

// Many titles' boletos in one PDF, written as each is added: memory holds one boleto at a time.
// The file is created owner-only and takes its name at Fechar; destroyed before, it leaves none.
class TArquivoPDFBoletos {
  public:
    explicit TArquivoPDFBoletos(const std::string& arquivo);
    ~TArquivoPDFBoletos();
    TArquivoPDFBoletos(const TArquivoPDFBoletos&) = delete;
    TArquivoPDFBoletos& operator=(const TArquivoPDFBoletos&) = delete;
    void Adicionar(TcbTitulo& titulo);
    int Paginas() const;
    void Fechar();

  private:
    std::unique_ptr<PdfPageWriter> pdf_;
};

// "Tit" + our-number + document number (letters and digits only) + ddmmyyyyhhnnss + ".pdf".
std::string NomeArquivoPDFBoleto(const TcbTitulo& titulo, TDateTime momento);
// The per-user boleto folder under the temporary directory (TMPDIR, else /tmp), made owner-only;
// ends with "/". Raises when the folder is another user's or not a plain directory.
std::string PastaPDFBoleto();

// Page 1 of the boleto in black and white at 96 pixels per inch; the caller owns it.
std::unique_ptr<TcbImagemBarras> ImagemBoleto(TcbTitulo& titulo);
// The compensation section cut out of that page and stretched to the page's width.
std::unique_ptr<TcbImagemBarras> ImagemFichaCompensacao(TcbTitulo& titulo);

}  // namespace zv
