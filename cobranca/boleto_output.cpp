/*
 * Turns a title into a preview, a print job, a PDF or a black and white picture. Every route from
 * a title starts at FormularioBoleto, which picks the form class and fills it; paginasA4 then
 * prepares the report and sets the page size. The pictures take one more step, rendering to a
 * temporary PNG that cairo reads back for thresholding. TArquivoPDFBoletos keeps one writer open
 * across titles, so Adicionar calls belong before Fechar.
 */
#include "cobranca/boleto_output.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_fill.h"
#include "platform/report/document_printer.h"
#include "platform/report/preview.h"
#include "platform/report/print_sink.h"
#include "platform/report/renderer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/string_list.h"

namespace zv {

// The bank code compared is the one codigoClasseBanco returns, not the account's raw code. The
// general form is the fallback, so a 399 title whose CobrancaRegistrada is not 0 lands there too.
// Each form is filled by its own routine while its concrete type is still known, then handed over
// as a TBoleto.
std::unique_ptr<TBoleto> FormularioBoleto(TcbTitulo& titulo) {
    const std::string banco =
        cobranca::codigoClasseBanco(titulo.Cedente.ContaBancaria.Banco.Codigo());
    if (banco == "399" && titulo.CobrancaRegistrada == 0) {
        auto f = std::make_unique<TBoletoSemRegistro>();
        PreencherFormularioBoletoSemRegistro(titulo, *f);
        return f;
    }
    if (banco == "104") {
        auto f = std::make_unique<TBoleto104>();
        PreencherFormularioBoleto104(titulo, *f);
        return f;
    }
    if (banco == "021") {
        auto f = std::make_unique<TBoleto021>();
        PreencherFormularioBoleto021(titulo, *f);
        return f;
    }
    auto f = std::make_unique<TBoleto>();
    PreencherFormularioBoleto(titulo, *f);
    return f;
}

namespace {

// Works on its own copy of the document and changes only the page size, in millimetres; the items
// on the page are not rescaled.
Document paginasA4(TBoleto& report) {
    Document doc = report.Prepare();
    for (DocPage& p : doc.Pages) {
        p.Width = 210;
        p.Height = 297;
    }
    return doc;
}

}  // namespace

void Visualizar(TcbTitulo& titulo) {
    auto form = FormularioBoleto(titulo);
    previewDocument(paginasA4(*form), form->ReportTitle);
}

std::string Imprimir(TcbTitulo& titulo, const std::string& impressora) {
    auto form = FormularioBoleto(titulo);
    TDocumentPrintJob job;
    job.PrinterName = impressora;
    return printDocument(paginasA4(*form), job);
}

// symlink_status does not follow links, so even a link whose target is missing counts as existing
// and raises.
void GravarPDFBoleto(TBoleto& report, const std::string& arquivo) {
    if (std::filesystem::exists(std::filesystem::symlink_status(arquivo)))
        throw EInOutError("O arquivo " + arquivo +
                          " já existe: nada foi substituído; escolha outro nome.");
    renderPdf(paginasA4(report), arquivo);
}

// Constructor and destructor are defined here because the header only forward-declares
// PdfPageWriter, and unique_ptr needs the complete type to delete it.
TArquivoPDFBoletos::TArquivoPDFBoletos(const std::string& arquivo)
    : pdf_(std::make_unique<PdfPageWriter>(arquivo)) {}

// Not closed, the file was never named: the writer drops it.
TArquivoPDFBoletos::~TArquivoPDFBoletos() = default;

void TArquivoPDFBoletos::Adicionar(TcbTitulo& titulo) {
    auto form = FormularioBoleto(titulo);
    // Pages is a data member, so the loop keeps the whole temporary Document alive; an accessor
    // returning a reference would not guarantee that.
    for (const DocPage& p : paginasA4(*form).Pages) pdf_->addPage(p);
}

int TArquivoPDFBoletos::Paginas() const {
    return pdf_->pageCount();
}

void TArquivoPDFBoletos::Fechar() {
    pdf_->finish();
}

// Separators are dropped so that a number such as "12/345-6" enters the name as "123456" and
// cannot add a path level. The time goes down to the second ("nn" is minutes), so the same title
// twice within one second gives the same name, which GravarPDFBoleto refuses.
std::string NomeArquivoPDFBoleto(const TcbTitulo& titulo, TDateTime momento) {
    auto alfanumerico = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                out += c;
        return out;
    };
    return "Tit" + alfanumerico(titulo.NossoNumero) + alfanumerico(titulo.NumeroDocumento) +
           FormatDateTime("ddmmyyyyhhnnss", momento) + ".pdf";
}

std::string PastaPDFBoleto() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so base is never empty when back() is read. The user id in
    // the folder name keeps users of a shared temporary directory apart.
    std::string base = tmp && *tmp ? tmp : "/tmp";
    if (base.back() != '/') base += '/';
    const std::string pasta = base + "zorvafin-boletos-" + std::to_string(::getuid());
    makeOutputFolder(pasta, "a pasta dos boletos");
    // Its name is known to every user of the temporary folder: a link there is someone's trap.
    struct stat st {};
    if (::lstat(pasta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EFCreateError("A pasta \"" + pasta + "\" não é uma pasta do usuário");
    return pasta + "/";
}

std::string GerarPDF(TcbTitulo& titulo, const std::string& Operacao, const std::string&,
                     TStringList& MensagemInstrucao, const std::string& impressora,
                     const std::string& pasta) {
    std::string destino = pasta.empty() ? PastaPDFBoleto() : pasta;
    if (!pasta.empty()) {
        makeOutputFolder(pasta, "a pasta dos boletos");
        // The file name is appended directly, so the folder must end with a slash; PastaPDFBoleto
        // already returns one.
        if (destino.back() != '/') destino += '/';
    }
    // A copy killed half-way leaves nothing here: its staged name goes with the next one.
    removeStaleStagedCopies(destino, kStagedPdf);
    const std::string arquivo = destino + NomeArquivoPDFBoleto(titulo, Now());
    auto form = FormularioBoleto(titulo);
    // Earlier content of the list is discarded. The lines come from the filled form and are copied
    // before the PDF is written, so the caller has them even if writing raises.
    MensagemInstrucao.Clear();
    for (const std::string& linha : form->Memo("txtInstrucoes").Lines) MensagemInstrucao.Add(linha);
    GravarPDFBoleto(*form, arquivo);
    // Only the first letter counts, and only in upper case; any other value just writes the file.
    // Both branches read Prepared() after GravarPDFBoleto has run Prepare on this same form, so
    // the PDF step must stay first.
    if (!Operacao.empty() && Operacao[0] == 'I') {
        TDocumentPrintJob job;
        job.PrinterName = impressora;
        printDocument(form->Prepared(), job);
    } else if (!Operacao.empty() && Operacao[0] == 'V') {
        previewDocument(form->Prepared(), form->ReportTitle);
    }
    return arquivo;
}

namespace {

// Cairo surfaces are reference counted and must be released through cairo, not delete.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

std::unique_ptr<TcbImagemBarras> paginaMonocromatica(TBoleto& form) {
    Document doc = paginasA4(form);
    TTempPrintFile png("boleto", ".png");
    renderPng(doc, 0, png.path(), 96);
    std::unique_ptr<cairo_surface_t, SurfaceFree> s{
        cairo_image_surface_create_from_png(png.path().c_str())};
    // Cairo reports a failed load through an error surface, not a null pointer, so the status is
    // tested before the size and pixels are used.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw EInOutError("Não foi possível ler a imagem do boleto");
    cairo_surface_flush(s.get());
    const int w = cairo_image_surface_get_width(s.get());
    const int h = cairo_image_surface_get_height(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const unsigned char* px = cairo_image_surface_get_data(s.get());
    auto img = std::make_unique<TcbImagemBarras>(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by stride because cairo may pad them beyond four bytes per pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(px + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = row[x];
            // Weights red, green and blue 3:6:1. Pure red gives 255 * 3 / 10 = 76 and turns black;
            // pure green gives 153 and stays white. Alpha is ignored.
            const int lum = (((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10;
            img->SetBlack(x, y, lum < 128);
        }
    }
    return img;
}

}  // namespace

std::unique_ptr<TcbImagemBarras> ImagemBoleto(TcbTitulo& titulo) {
    auto form = FormularioBoleto(titulo);
    return paginaMonocromatica(*form);
}

std::unique_ptr<TcbImagemBarras> ImagemFichaCompensacao(TcbTitulo& titulo) {
    auto pagina = ImagemBoleto(titulo);
    const int w = pagina->Width(), h = pagina->Height() - 719;
    // Must come before the bitmap is created and before h is used as a divisor below.
    if (h <= 0) throw Exception("A página do boleto não tem a ficha de compensação");
    auto ficha = std::make_unique<TcbImagemBarras>(w, h);
    const int x0 = 35, x1 = std::min(762, w), y0 = 720;
    for (int y = 0; y < h; ++y) {
        const int sy = y0 + static_cast<int>(static_cast<long>(y) * (pagina->Height() - y0) / h);
        for (int x = 0; x < w; ++x) {
            // Nearest-pixel stretch of columns x0 up to, but not including, x1. On a page 794
            // pixels wide, x = 793 reads column 35 + 793 * 727 / 794 = 761.
            const int sx = x0 + static_cast<int>(static_cast<long>(x) * (x1 - x0) / w);
            ficha->SetBlack(x, y, sy < pagina->Height() && pagina->Black(sx, sy));
        }
    }
    return ficha;
}

}  // namespace zv
