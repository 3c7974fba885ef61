/*
 * Builds the boleto form as four bands of absolutely placed elements: a delivery receipt on the
 * title band, then three sections that share one grid. Constructing a form picks a variant and
 * runs build(), which creates the bands, labels, memos, rules, bar code and bank marks; no data is
 * printed yet, only fixed captions. Whoever fills the form reaches the elements afterwards by name
 * through Label, Memo, Logo, QR and Barras, so the names are a contract, and they differ by
 * variant and section. Bank marks and QR codes start disabled and stay so until switched on.
 */
#include "cobranca/boleto_form.h"

#include "platform/rtl/exceptions.h"

namespace zv {

// The band is handed to the base class; Numero, NomeCurto and the geometry are set later, by
// marca().
TQRMarcaBanco::TQRMarcaBanco(TQRBand* band) : TQRPrintable(band) {}
TQRMarcaBanco::~TQRMarcaBanco() = default;

// Converts the pixel geometry to millimetres and then works in millimetres, including the bare
// offsets such as 1, 2 and 2.2. Enabled is not tested here, so leaving a disabled mark out is up
// to the caller.
void TQRMarcaBanco::print(const TQRPrintContext&, DocPage& page, double originX, double originY,
                          int) {
    const double x = originX + pixelsToMm(Left), y = originY + pixelsToMm(Top);
    const double w = pixelsToMm(Width), h = pixelsToMm(Height);
    // a square badge with the number, the short name beside it
    const double lado = h * 0.9;
    // The black square is added before the white number; in the reverse order it could cover the
    // digits. The side is 0.9 of the height and the top offset 0.05, which leaves the same gap
    // above and below.
    page.Elements.push_back(DocRect{x + 1, y + h * 0.05, lado, lado, true, clBlack, false});
    DocFont numero;
    numero.Name = "Arial";
    numero.Bold = true;
    numero.Size = 9;
    numero.Color = clWhite;
    page.Elements.push_back(
        DocText{x + 1, y + h * 0.05 + lado / 2 - 2, lado, lado, Numero, numero, taCenter});
    // A copy of the number's font, so the name stays bold Arial and just size and colour change.
    // The text starts at lado + 2 and is w - lado - 2 wide, which makes it end exactly at the
    // mark's right edge.
    DocFont nome = numero;
    nome.Size = 10;
    nome.Color = clBlack;
    page.Elements.push_back(
        DocText{x + lado + 2, y + h / 2 - 2.2, w - lado - 2, h, NomeCurto, nome, taLeftJustify});
}

namespace boleto {

namespace {

// Each row holds the bank code printed in the badge, the word used to build element names, and the
// name printed beside the badge. The word has no accents or spaces while the printed name may have
// them. The first row has an empty word, which nomeLogo() treats as a case of its own. Changing a
// word renames the elements and breaks lookups by the old name.
constexpr LogoBanco kLogos[] = {
    {"399", "", "HSBC"},           {"356", "Real", "Real"},
    {"748", "Sicredi", "Sicredi"}, {"341", "Itau", "Itaú"},
    {"653", "Voiter", "Voiter"},   {"033", "Santander", "Santander"},
    {"246", "ABC", "ABC"},         {"212", "Original", "Original"},
    {"756", "Sicoob", "Sicoob"},   {"707", "Daycoval", "Daycoval"},
    {"224", "Fibra", "Fibra"},     {"643", "Pine", "Pine"},
    {"329", "QI", "QI"},           {"604", "Industrial", "Industrial"},
    {"457", "UY3", "UY3"},         {"094", "Finaxis", "Finaxis"},
    {"274", "BMP", "BMP"},         {"133", "Cresol", "Cresol"},
    {"336", "C6Bank", "C6 Bank"},  {"208", "BTG", "BTG Pactual"},
    {"637", "Sofisa", "Sofisa"},
};

}  // namespace

// The pointer refers to a static table: it stays valid for the whole run and must not be freed.
// The count is overwritten whatever it held before.
const LogoBanco* logosBoleto(std::size_t& quantidade) {
    quantidade = std::size(kLogos);
    return kLogos;
}

// Gives the element name of a mark from its word and section: 0 is the delivery receipt, 1 to 3
// are the grid sections. Other values would index kSufixos out of its range. The marks are created
// under these names, so a lookup has to build them through this function too, or match its
// exceptions exactly.
std::string nomeLogo(const std::string& palavra, int secao) {
    if (secao == 0) return std::string("imgNomeBancoEntrega") + palavra;
    // An empty word in section 3 gives "imgNomeBanco03", not the usual suffix; in sections 1 and 2
    // the suffix follows the prefix directly.
    if (palavra.empty())
        return secao == 3 ? "imgNomeBanco03" : std::string("imgNomeBanco") + kSufixos[secao - 1];
    // Five words take an explicit "1" in section 1 where the others take kSufixos[0]. The section
    // 2 exception below differs from the general pattern in the lower-case b of "banco".
    if (secao == 1 && (palavra == std::string("Daycoval") || palavra == std::string("Pine") ||
                       palavra == std::string("Fibra") || palavra == std::string("BTG") ||
                       palavra == std::string("Sofisa")))
        return "imgNomeBanco" + palavra + "1";
    if (secao == 2 && palavra == std::string("Fibra")) return "imgNomebancoFibra2";
    return "imgNomeBanco" + palavra + kSufixos[secao - 1];
}

}  // namespace boleto

namespace {

using boleto::kSufixos;

// Creates one label with a fixed box. AutoSize and WordWrap are off so the box keeps the given
// width, which centred and right-aligned text needs to line up with the columns. The label is
// opaque, so where boxes overlap, the creation order can matter. A label made without text is a
// slot to be filled in later through its name.
TQRLabel* rotulo(TQRBand* b, const std::string& nome, int l, int t, int w, int h, int tamanho,
                 const std::string& texto = {}, bool negrito = false,
                 TAlignment alinhamento = taLeftJustify) {
    auto* r = new TQRLabel(b);
    r->SetName(nome);
    r->Left = l;
    r->Top = t;
    r->Width = w;
    r->Height = h;
    r->AutoSize = false;
    r->WordWrap = false;
    r->Transparent = false;
    r->Font.Size = tamanho;
    if (negrito) r->Font.Style.insert(fsBold);
    r->Alignment = alinhamento;
    r->Caption = texto;
    return r;
}

// Unlike rotulo(), wraps its text, so one long instruction can take several lines within the given
// width.
TQRMemo* memo(TQRBand* b, const std::string& nome, int l, int t, int w, int h, int tamanho) {
    auto* m = new TQRMemo(b);
    m->SetName(nome);
    m->Left = l;
    m->Top = t;
    m->Width = w;
    m->Height = h;
    m->WordWrap = true;
    m->Font.Size = tamanho;
    return m;
}

// Takes end coordinates rather than a width: x2 is exclusive, so 0 to 717 covers pixels 0 to 716.
void linhaH(TQRBand* b, int x1, int x2, int y) {
    auto* s = new TQRShape(b);
    s->Shape = qrsHorLine;
    s->Left = x1;
    s->Width = x2 - x1;
    s->Top = y;
    s->Height = 1;
}

// As linhaH(), with y2 exclusive: 37 to 310 gives a height of 273.
void linhaV(TQRBand* b, int x, int y1, int y2) {
    auto* s = new TQRShape(b);
    s->Shape = qrsVertLine;
    s->Left = x;
    s->Width = 1;
    s->Top = y1;
    s->Height = y2 - y1;
}

// Dotted cutting line over the band's full width. The width is read once, here, so a band resized
// later keeps the old line.
void corte(TQRBand* b, int y) {
    auto* c = new TQRLinhaPontilhada(b);
    c->Left = 0;
    c->Top = y;
    c->Width = b->Width();
}

// The mark starts disabled because several marks may be stacked on the same spot; the one to print
// has to be enabled by name.
TQRMarcaBanco* marca(TQRBand* b, const std::string& nome, const std::string& numero,
                     const std::string& curto, int l, int t, int w, int h) {
    auto* m = new TQRMarcaBanco(b);
    m->SetName(nome);
    m->Numero = numero;
    m->NomeCurto = curto;
    m->Left = l;
    m->Top = t;
    m->Width = w;
    m->Height = h;
    m->Enabled = false;
    return m;
}

// Creates the marks of one section, all in the same rectangle. The single-bank variants get one
// mark, the non-registered form two, and the general form one per row of the table. Enabling more
// than one in a section would print them on top of each other.
void logosDaSecao(TQRBand* b, TVarianteBoleto v, int secao, int l, int t, int w, int h) {
    switch (v) {
        case TVarianteBoleto::Banco021:
            marca(b,
                  secao == 0 ? "imgNomeBancoEntregaBanestes"
                             : "imgNomeBancoBanestes" + std::to_string(secao),
                  "021", "Banestes", l, t, w, h);
            return;
        // Here the grid names are "imgNomeBanco", "imgNomeBanco2" and "imgNomeBanco3", so section
        // 3 is not the "imgNomeBanco03" that nomeLogo() gives for an empty word.
        case TVarianteBoleto::Banco104:
            marca(b,
                  secao == 0
                      ? "imgNomeBancoEntrega"
                      : std::string("imgNomeBanco") + (secao == 1 ? "" : std::to_string(secao)),
                  "104", "CAIXA", l, t, w, h);
            return;
        case TVarianteBoleto::SemRegistro:
            marca(b, boleto::nomeLogo("", secao), "399", "HSBC", l, t, w, h);
            marca(b, boleto::nomeLogo("Real", secao), "356", "Real", l, t, w, h);
            return;
        case TVarianteBoleto::Geral:
            break;
    }
    // Just the general form gets here; the other variants have returned above.
    std::size_t n = 0;
    const boleto::LogoBanco* logos = boleto::logosBoleto(n);
    for (std::size_t i = 0; i < n; ++i)
        marca(b, boleto::nomeLogo(logos[i].palavra, secao), logos[i].codigo, logos[i].nomeCurto, l,
              t, w, h);
}

// Sections 2 to 4 (secao 1 to 3): the grid of the compensation section, with each section's
// changes.
class Grade {
  public:
    // secao must be 1 to 3, since it indexes kSufixos directly. Several initialisers read members
    // set before them (s reads secao, velho reads semReg, dy reads registro, desce reads semReg
    // and recibo), and members are initialised in declaration order, so reordering the fields
    // would read unset values.
    Grade(TQRBand* banda, int secao_, TVarianteBoleto variante)
        : b(banda),
          secao(secao_),
          v(variante),
          s(kSufixos[secao - 1]),
          ficha(secao == 3),
          registro(secao == 2),
          recibo(secao == 1),
          v104(v == TVarianteBoleto::Banco104),
          semReg(v == TVarianteBoleto::SemRegistro),
          velho(semReg),
          dy(registro ? -4 : 0),
          desce(semReg && recibo ? 30 : 0),
          colCart(v104 ? 113 : 132),
          colMoeda(v104 ? 172 : 184) {}

    // The rules come last: the labels are opaque and some boxes cross a rule. The document value,
    // for one, starts at 119 with height 16 and ends at 135, past the rule at 132.
    void monta() const {
        cabecalho();
        localEBeneficiario();
        linhaDocumento();
        linhaMoeda();
        instrucoesEValores();
        pagador();
        reguas();
    }

  private:
    TQRBand* b;
    int secao;
    TVarianteBoleto v;
    // Ending added to most element names, so the same field has a distinct name in each section.
    std::string s;
    bool ficha, registro, recibo, v104, semReg;
    bool velho;  // the older vocabulary of the non-registered form
    // Vertical shift of the whole section: section 2 sits 4 pixels higher than the others.
    int dy;
    int desce;  // the non-registered receipt holds the payee's address above its document row
    // Left edges of the portfolio and currency columns. The vertical rules are derived from them
    // (colCart - 7, colMoeda - 4), but some value boxes carry literal positions and have to be
    // moved by hand along with them.
    int colCart, colMoeda;

    // Maps a nominal top to this section. The extra shift starts at 84 so that the rule closing
    // the payee row moves along with all below it. In the non-registered receipt T(76) stays 76
    // while T(84) is 114 and T(85) is 115; in section 2, T(85) is 81.
    int T(int top) const { return top + dy + (top >= 84 ? desce : 0); }

    // Logos, bank code and the title line of the section.
    void cabecalho() const {
        logosDaSecao(b, v, secao, 1, T(2), 132, 32);
        // The 021 variant has no name label, so asking for it there throws. In the others it takes
        // nearly the same space as the marks.
        if (v != TVarianteBoleto::Banco021)
            rotulo(b, "txtNomeBanco" + s, -1, T(6), 136, 31, 10, {}, true, taCenter);
        TQRLabel* codigo =
            rotulo(b, "txtCodigoBanco" + s, 136, T(6), 84, 30, 18, {}, true, taCenter);
        codigo->Frame.DrawLeft = codigo->Frame.DrawRight = true;

        // Which header elements exist depends on section and variant. The digit line is
        // "txtLinhaDigitavel3" in section 3, "txtLinhaDigitavel4" in the receipt of the 104
        // variant and plain "txtLinhaDigitavel" in the general and 021 receipts; the
        // non-registered receipt and section 2 have none. The special receipts must be tested
        // before the plain one, which would otherwise catch them.
        if (ficha) {
            rotulo(b, "txtLinhaDigitavel3", 225, T(16), 481, 19, 12, {}, false, taCenter);
        } else if (recibo && semReg) {
            rotulo(b, "lblCNR", 225, 14, 285, 19, 12, "CNR - COBRANÇA NÃO REGISTRADA", false,
                   taRightJustify);
            rotulo(b, "lblReciboSacado", 406, 14, 296, 19, 12, "Recibo do Sacado", false,
                   taRightJustify);
        } else if (recibo && v104) {
            rotulo(b, "txtLinhaDigitavel4", 224, 16, 481, 19, 12, {}, false, taCenter);
            rotulo(b, "lblReciboSacado", 581, 1, 125, 19, 9, "Recibo do Pagador", false,
                   taRightJustify);
        } else if (recibo) {
            rotulo(b, "lblReciboPagador", 226, -6, 481, 19, 10, {}, false, taRightJustify);
            rotulo(b, "txtLinhaDigitavel", 224, 17, 481, 18, 11, {}, false, taRightJustify);
            rotulo(b, "lblReciboSacado", 225, 12, 481, 19, 11, "Recibo do Pagador", false,
                   taRightJustify);
        } else {
            rotulo(b, "lblFichaCaixa", 224, T(13), 481, 19, 12, "Ficha de Registro", false,
                   taRightJustify);
        }
    }

    // Payment place, due date and payee.
    void localEBeneficiario() const {
        std::string caption021 =
            "Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)";
        // Empty for the general and non-registered forms, whose caption has to be set at filling
        // time.
        rotulo(b, "lblLocalPagamento" + s, 2, T(37), 510, 11, 6,
               v == TVarianteBoleto::Banco021 ? caption021
               : v104                         ? "Local de Pagamento"
                                              : "");
        // The non-registered form splits the due-date box in two to fit the instalment; reguas()
        // adds the dividing rule at x = 605.
        if (semReg) {
            rotulo(b, "lblParcela" + s, 516, T(37), 90, 11, 6, "Parcela");
            rotulo(b, "txtParcela" + s, 519, T(46), 78, 17, 9, {}, true, taCenter);
            rotulo(b, "lblDataVencimento" + s, 608, T(37), 100, 11, 6, "Vencimento");
            rotulo(b, "txtDataVencimento" + s, 615, T(46), 98, 17, 9, {}, true, taCenter);
        } else {
            rotulo(b, "lblDataVencimento" + s, 516, T(37), 190, 11, 6, "Vencimento");
            // 510 plus 179 puts the right edge at 689, the same for the right-aligned values
            // further down, so they line up in one column.
            rotulo(b, "txtDataVencimento" + s, 510, T(46), 179, 16, 9, {}, true, taRightJustify);
        }
        rotulo(b, "txtLocalPagamento" + s, 8, T(47), 502, 15, 8);
        rotulo(b, "lblAgenciaCodigoCedente" + s, 516, T(61), 190, 11, 6,
               velho ? "Agência/Código Cedente" : "Agência/Código Beneficiário");
        rotulo(b, "txtNomeCedente" + s, 48, T(63), 457, 15, 8);
        rotulo(b, "lblNomeCedente" + s, 2, T(65), 43, 11, 6, velho ? "Cedente" : "Beneficiário");
        rotulo(b, "txtAgenciaCodigoCedente" + s, 510, T(72), 179, 15, 8, {}, false, taRightJustify);
        rotulo(b, "txtEnderecoCedente" + s, 2, T(76), 503, 8, 5);
        // These tops are literal on purpose: T(86) would give 116 and drop the text onto the
        // document row. The two lines fill the 30 pixels opened by desce, the second one ending at
        // 115, where that row begins.
        if (semReg && recibo) {
            rotulo(b, "txtCedenteRuaNumeroComplementoBairro", 8, 86, 475, 15, 8);
            rotulo(b, "txtCedenteCEPEstado", 8, 100, 475, 15, 8);
            rotulo(b, "lblParaUsoBanco", 516, 86, 190, 11, 6, "Para Uso do Banco");
        }
    }

    // The document row.
    void linhaDocumento() const {
        rotulo(b, "lblDataDocumento" + s, 2, T(85), 120, 11, 6,
               velho ? "Data de Emissão" : "Data do Documento");
        // The label follows colCart, while its value box below has its own literal left edge, 113
        // or 128.
        rotulo(b, "lblNumeroDocumento" + s, colCart, T(85), 98, 11, 6, "Número do Documento");
        rotulo(b, "lblEspecieDocumento" + s, 234, T(85), 76, 11, 6, "Espécie Doc.");
        rotulo(b, "lblAceite" + s, 314, T(85), 66, 11, 6, "Aceite");
        rotulo(b, "lblDataProcessamento" + s, 386, T(85), 124, 11, 6, "Data do Processamento");
        rotulo(b, "lblNossoNumero" + s, 516, T(85), 190, 11, 6, "Nosso Número");
        rotulo(b, "txtDataDocumento" + s, 8, T(96), 117, 15, 8, {}, false, taCenter);
        rotulo(b, "txtNumeroDocumento" + s, v104 ? 113 : 128, T(96), 103, 15, 8, {}, false,
               taCenter);
        rotulo(b, "txtEspecieDocumento" + s, 230, T(96), 79, 15, 8, {}, false, taCenter);
        rotulo(b, "txtAceite" + s, 310, T(96), 71, 15, 8, {}, false, taCenter);
        rotulo(b, "txtDataProcessamento" + s, 381, T(96), 128, 15, 8, {}, false, taCenter);
        rotulo(b, "txtNossoNumero" + s, 510, T(96), 179, 15, 8, {}, false, taRightJustify);
    }

    // The currency row.
    void linhaMoeda() const {
        rotulo(b, "lblUsoBanco" + s, 2, T(109), 90, 11, 6, "Uso do Banco");
        // The + binds tighter than the ?:, so "QRLabel3" is already the full name and gets no
        // suffix. The same holds for "txtCip2" further down, whose spelling also differs from
        // "txtCIP".
        rotulo(b, ficha ? "QRLabel3" : "lblCIP" + s, 99, T(109), 28, 11, 6, "CIP");
        rotulo(b, "lblCarteira" + s, colCart, T(109), 50, 11, 6, "Carteira");
        rotulo(b, "lblEspecieMoeda" + s, colMoeda, T(109), 48, 11, 6,
               v104 ? "Espécie Moeda" : "Espécie");
        rotulo(b, "lblQuantidadeMoeda" + s, 234, T(109), 148, 11, 6,
               v104 ? "Quantidade Moeda " : "Quantidade");
        rotulo(b, "lblValorMoeda" + s, 386, T(109), 124, 11, 6, v104 ? "xValor" : "Valor");
        rotulo(b, "lblValorDocumento" + s, 516, T(109), 190, 11, 6, "(=) Valor do Documento");
        rotulo(b, "txtValorDocumento" + s, 510, T(119), 179, 16, 9, {}, true, taRightJustify);
        rotulo(b, "txtUsoBanco" + s, 2, T(120), 91, 15, 8, {}, false, taCenter);
        rotulo(b, registro ? "txtCip2" : "txtCIP" + s, 99, T(120), 25, 15, 8, {}, false, taCenter);
        rotulo(b, "txtCarteira" + s, v104 ? 113 : 128, T(120), 53, 15, 8, {}, false, taCenter);
        rotulo(b, "txtEspecieMoeda" + s, v104 ? 172 : 179, T(120), v104 ? 55 : 52, 15, 8, {}, false,
               taCenter);
        rotulo(b, "txtQuantidadeMoeda" + s, 230, T(120), 153, 15, 8, {}, false, taCenter);
        rotulo(b, "txtValorMoeda" + s, 381, T(120), 128, 15, 8, {}, false, taCenter);
    }

    // Instructions, QR code and the value boxes.
    void instrucoesEValores() const {
        rotulo(b, "lblValorDescontoAbatimento" + s, 516, T(133), 190, 11, 6,
               v104 ? "(-) Desconto" : "(-) Desconto/Abatimento");
        rotulo(b, "lblInstrucoes" + s, 2, T(134), 510, 11, 6,
               semReg ? "Instruções (Todas as informações deste bloqueto são de exclusiva "
                        "responsabilidade do cedente.)"
                      : "");
        // The QR code exists in the general form alone. It covers x from 381 to 504, inside the
        // instruction memo that runs from 8 to 510, so when it is enabled the memo's text must
        // stay within 373 pixels (381 - 8) or it runs into the code.
        if (v == TVarianteBoleto::Geral) {
            auto* qr = new TQRCodigoQR(b);
            qr->SetName("ImgQRCode" + s);
            qr->Left = 381;
            qr->Top = T(140);
            qr->Width = 123;
            qr->Height = 97;
            qr->Enabled = false;
        }
        rotulo(b, "txtValorDescontoAbatimento" + s, 510, T(144), 179, 15, 8, {}, false,
               taRightJustify);
        // The 021 variant shortens the memo by about ten pixels to leave room for the key line at
        // its foot. In sections 1 and 2 that line goes from 240 to 252, right down to the rule at
        // 252.
        const int alturaMemo = v == TVarianteBoleto::Banco021 ? (ficha ? 95 : 96) : 105;
        memo(b, "txtInstrucoes" + s, 8, T(145), v104 ? 500 : 502, alturaMemo, v104 ? 6 : 7);
        // This name takes the section number itself, not the kSufixos ending used by its
        // neighbours.
        if (v == TVarianteBoleto::Banco021)
            rotulo(b, "txtChaveASBACE" + std::to_string(secao), 5,
                   T(ficha    ? 239
                     : recibo ? 240
                              : 240),
                   504, 12, 6, {}, true);

        rotulo(b, "lblOutrasDeducoes" + s, 516, T(159), 190, 11, 6,
               v104 ? "(-) Outras Deduções/Abatimentos" : "(-) Outras Deduções");
        // The "B" names hold the second box of each pair: this one is the value of "Outras
        // Deduções", and txtValorMoraMultaB that of "Outros Acréscimos".
        rotulo(b, "txtValorDescontoAbatimentoB" + s, 510, T(168), 179, 15, 8, {}, false,
               taRightJustify);
        rotulo(b, "lblMoraMulta" + s, 516, T(181), 190, 11, 6,
               v104 ? "(+) Mora/Multa/Juros" : "(+) Mora/Multa");
        rotulo(b, "txtValorMoraMulta" + s, 510, T(191), 179, 15, 8, {}, false, taRightJustify);
        rotulo(b, "lblOutrosAcrescimos" + s, 516, T(206), 190, 11, 6, "(+) Outros Acréscimos");
        rotulo(b, "txtValorMoraMultaB" + s, 510, T(216), 179, 15, 8, {}, false, taRightJustify);
        rotulo(b, "lblValorCobrado" + s, 516, T(229), 190, 11, 6, "(=) Valor Cobrado");
        rotulo(b, "txtValorCobrado" + s, 510, T(240), 179, 15, 8, {}, false, taRightJustify);
    }

    // Payer, guarantor, authentication and the section's extras.
    void pagador() const {
        rotulo(b, "lblSacadoCPFCGC" + s, 516, T(253), 190, 11, 6,
               velho ? "CPF/CNPJ do Sacado" : "CPF/CNPJ do Pagador");
        rotulo(b, "lblSacado" + s, 1, T(258), 30, 11, 6, velho ? "Sacado" : "Pagador");
        rotulo(b, "txtSacadoNome" + s, 32, T(256), 475, 15, 8);
        rotulo(b, "txtSacadoRuaNumeroComplemento" + s, 32, T(270), 475, 15, 8);
        rotulo(b, "txtSacadoCEPBairroCidadeEstado" + s, 32, T(284), 475, 15, 8);
        rotulo(b, "txtSacadoCPFCGC" + s, 528, T(264), 181, 25, 8);
        rotulo(b, "lblCodigoBaixa" + s, 516, T(282), 190, 11, 6, "Código de Baixa");
        rotulo(b, "txtCodigoBaixa" + s, 528, T(294), 181, 16, 8);
        // Section 2 has no guarantor fields, so filling code that loops over the sections must
        // skip them there or the lookup throws.
        if (!registro) {
            rotulo(b, "lblSacadoAvalista" + s, 2, T(298), 66, 11, 6, "Sacador / Avalista ");
            rotulo(b, "txtSacadoAvalistaNome" + s, 70, T(298), 306, 11, 6, {}, true);
            rotulo(b, "txtSacadoAvalistaCPFCGC" + s, 381, T(298), 121, 11, 6, {}, true);
        }
        rotulo(b, "lblAutenticacaoMecanica" + s, 516, registro ? 307 : T(311), 190, 11, 6,
               ficha ? "Autenticação mecânica - Ficha de Compensação" : "Autenticação mecânica");
        // The cheque notice belongs to the receipt alone. The run of blanks in the first line
        // leaves room for the cheque number.
        if (recibo) {
            rotulo(b, "lblRecebimentoCheque1", 8, T(310), 500, 9, 6,
                   "Recebimento através do cheque núm.                             do banco");
            rotulo(b, "lblRecebimentoCheque2", 8, T(319), 500, 9, 6,
                   "Esta quitação só terá validade após o pagamento do cheque pelo");
            rotulo(b, "lblRecebimentoCheque3", 8, T(328), 500, 9, 6,
                   velho ? "banco sacado." : "banco pagador.");
        }
        // Only section 3 carries the bar code. Its top is literal, which equals T(316) here
        // because neither shift applies to this section. The width depends on the variant: 413,
        // 389 or 415 pixels.
        if (ficha) {
            auto* barras = new TQRBarras2de5(b);
            barras->SetName("imgCodigoBarras3");
            barras->Left = v104 ? 21 : 0;
            barras->Top = 316;
            barras->Width = v104 ? 413 : semReg ? 389 : 415;
            barras->Height = v104 ? 50 : 49;
        }
        // Fills 343 to 379, below the cheque notice; this is what the taller receipt band of the
        // 104 variant is for, whose cut falls at 384.
        if (recibo && v104) {
            auto* sac = memo(b, "memoSacCaixa", 43, 343, 633, 36, 7);
            sac->Alignment = taCenter;
            sac->Lines = {
                "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
                "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492",
                "Ouvidoria: 0800 725 7474 - www.caixa.gov.br"};
        }
    }

    // The rules.
    void reguas() const {
        // One more than the last vertical rule at 716, so the horizontal rules reach across it and
        // close the corner.
        const int W = 717;
        for (int y : {36, 59, 84, 108, 132, 252, 309}) linhaH(b, 0, W, T(y));
        // Short rules from 512 on, which separate the value boxes without crossing the
        // instructions.
        for (int y : {156, 180, 204, 228}) linhaH(b, 512, W, T(y));
        // Both ends go through T(), so the frame stretches where rows were pushed down: in the
        // non-registered receipt it runs from 37 to 340 instead of 310.
        linhaV(b, 0, T(37), T(310));
        linhaV(b, 716, T(37), T(310));
        linhaV(b, 512, T(37), T(253));
        // The column rules stop at the rows they divide: 309 ends with the document row, while 96
        // and colMoeda - 4 start with the currency row. With colCart at 132 the first one falls at
        // 125, at 113 it falls at 106.
        for (int x : {colCart - 7, 381}) linhaV(b, x, T(85), T(133));
        linhaV(b, 229, T(85), T(132));
        linhaV(b, 309, T(85), T(109));
        for (int x : {96, colMoeda - 4}) linhaV(b, x, T(109), T(134));
        if (semReg) linhaV(b, 605, T(37), T(59));
    }
};

// The Grade object lives only for this call; what it created stays on the band.
void grade(TQRBand* b, int secao, TVarianteBoleto v) {
    Grade(b, secao, v).monta();
}

// Lays out section 0 with its own literal coordinates, the same in each variant; only marks,
// captions and the bank name label vary. Its fields end in "Entrega", which keeps them apart from
// those of the grid.
void comprovanteEntrega(TQRBand* b, TVarianteBoleto v) {
    logosDaSecao(b, v, 0, 3, 3, 136, 32);
    if (v != TVarianteBoleto::Banco021)
        rotulo(b, "txtNomeBancoEntrega", 3, 10, 137, 31, 10, {}, true, taCenter);
    TQRLabel* codigo = rotulo(b, "txtCodigoBancoEntrega", 141, 7, 84, 30, 16, {}, true, taCenter);
    codigo->Frame.DrawLeft = codigo->Frame.DrawRight = true;
    rotulo(b, "lblComprovanteEntrega", 229, 14, 481, 19, 11, "Comprovante de Entrega", false,
           taRightJustify);
    const bool velho = v == TVarianteBoleto::SemRegistro;
    rotulo(b, "lblNomeCedenteEntrega", 3, 39, 290, 11, 6, velho ? "Cedente" : "Beneficiário");
    rotulo(b, "lblAgenciaCodigoCedenteEntrega", 304, 39, 135, 11, 6,
           velho ? "Agência/Código Cedente" : "Agência/Código Beneficiário");
    rotulo(b, "lblMotivosEntrega", 443, 39, 270, 11, 6,
           "Motivos de não entrega(para uso da empresa entregadora)", false, taCenter);
    rotulo(b, "txtNomeCedenteEntrega", 3, 49, 294, 13, 7);
    rotulo(b, "txtAgenciaCodigoCedenteEntrega", 304, 49, 135, 14, 7);
    rotulo(b, "lblSacadoEntrega", 3, 63, 290, 11, 6, velho ? "Sacado" : "Pagador");
    rotulo(b, "lblNossoNumeroEntrega", 304, 63, 135, 11, 6, "Nosso Número");
    rotulo(b, "txtSacadoNomeEntrega", 3, 71, 291, 15, 7);
    rotulo(b, "txtNossoNumeroEntrega", 304, 73, 137, 14, 7);
    rotulo(b, "lblDataVencimentoEntrega", 3, 87, 80, 11, 6, "Vencimento");
    rotulo(b, "lblNumeroDocumentoEntrega", 87, 87, 115, 11, 6, "N. do Documento");
    rotulo(b, "lblEspecieMoedaEntrega", 206, 87, 95, 11, 6, "Espécie Moeda");
    rotulo(b, "lblValorDocumentoEntrega", 304, 87, 135, 11, 6, "Valor do Documento");
    rotulo(b, "txtDataVencimentoEntrega", 3, 98, 80, 14, 7);
    rotulo(b, "txtNumeroDocumentoEntrega", 87, 98, 115, 14, 7);
    rotulo(b, "txtEspecieMoedaEntrega", 206, 98, 95, 14, 7, {}, false, taCenter);
    rotulo(b, "txtValorDocumentoEntrega", 304, 98, 135, 14, 7);
    const char* motivos[3][3] = {
        {"(  ) Mudou-se", "(  ) Recusado", "(  ) Desconhecido"},
        {"(  ) Ausente", "(  ) Não Procurado", "(  ) Endereço insuficiente"},
        {"(  ) Não existe n. indicado", "(  ) Falecido", "(  ) Outros(anotar no verso)"}};
    const int cols[3] = {445, 521, 616}, rows[3] = {64, 79, 93};
    // The first index is the column, so each inner list of motivos is read downwards: motivos[0]
    // fills x = 445 at tops 64, 79 and 93. These labels get an empty name, as do the five
    // signature captions below, so they cannot be told apart by name.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            rotulo(b, {}, cols[c], rows[r], c == 2 ? 98 : 92, 11, 6, motivos[c][r]);
    const int rec[5] = {3, 145, 234, 442, 532};
    const char* recTxt[5] = {"Recebi(emos) o bloqueto", "Data", "Assinatura", "Data", "Entregador"};
    for (int i = 0; i < 5; ++i) rotulo(b, {}, rec[i], 112, 130, 11, 6, recTxt[i]);
    rotulo(b, "lblLocalPagamentoEntrega", 3, 137, 613, 11, 6,
           v == TVarianteBoleto::Banco021 || v == TVarianteBoleto::Banco104 ? "Local de Pagamento"
                                                                            : "");
    rotulo(b, "txtLocalPagamentoEntrega", 3, 148, 613, 13, 7);
    rotulo(b, "lblDataProcessamentoEntrega", 619, 136, 90, 11, 6, "Data Processamento");
    rotulo(b, "txtDataProcessamentoEntrega", 619, 148, 90, 15, 7);
    for (int y : {37, 61, 86, 110, 134}) linhaH(b, 0, 717, y);
    for (int x : {300, 441}) linhaV(b, x, 37, 134);
    corte(b, 173);
}

}  // namespace

TBoleto::TBoleto() : TBoleto(TVarianteBoleto::Geral) {}

// The variant must be stored before build() reads it. The elements are created once, here, so a
// form cannot change variant afterwards.
TBoleto::TBoleto(TVarianteBoleto variante) : variante_(variante) {
    build();
}

TBoleto::~TBoleto() = default;

// Creates the bands in printing order: title, two sub-details, summary. Each height is set by hand
// and has to hold the lowest element of its band.
void TBoleto::build() {
    Page.TopMargin = 5;
    Page.LeftMargin = 10;
    Page.RightMargin = 10;
    Page.BottomMargin = 0;
    const bool v104 = variante_ == TVarianteBoleto::Banco104;
    const bool semReg = variante_ == TVarianteBoleto::SemRegistro;

    QRBandComprovanteEntrega = CreateBand(rbTitle);
    QRBandComprovanteEntrega->SetName("QRBandComprovanteEntrega");
    QRBandComprovanteEntrega->Height = 187;
    comprovanteEntrega(QRBandComprovanteEntrega, variante_);

    QRSubDetail1 = CreateBand(rbSubDetail);
    QRSubDetail1->SetName("QRSubDetail1");
    // Caixa's receipt ends with three lines of its service numbers, and the non-registered one
    // holds the payee's address above its grid: the cut goes below their last line.
    QRSubDetail1->Height = v104 ? 408 : semReg ? 397 : 367;
    grade(QRSubDetail1, 1, variante_);
    // Reads the height just set, so it must follow it: the cut falls at 384, 373 or 343. In the
    // non-registered receipt the last cheque line ends at 367, six pixels above its cut.
    corte(QRSubDetail1, QRSubDetail1->Height - 24);

    QRFichaRegistro = CreateBand(rbSubDetail);
    QRFichaRegistro->SetName("QRFichaRegistro");
    QRFichaRegistro->Height = 339;
    grade(QRFichaRegistro, 2, variante_);
    corte(QRFichaRegistro, 333);

    bandDetalhe = CreateBand(rbSummary);
    bandDetalhe->SetName("bandDetalhe");
    bandDetalhe->Height = v104 ? 380 : 378;
    grade(bandDetalhe, 3, variante_);
}

namespace {
// Shared lookup behind the accessors. A name that this variant does not create throws with the
// name in the message, so callers never get a null to test.
template <class T>
T& elemento(const TBoleto& f, const std::string& name) {
    T* e = f.Find<T>(name);
    if (!e) throw Exception("O formulário do boleto não tem o elemento " + name);
    return *e;
}
}  // namespace

// Const on the form, but the reference allows the element to be changed; that is how the form gets
// filled. It must not be kept beyond the life of the form.
TQRLabel& TBoleto::Label(const std::string& name) const {
    return elemento<TQRLabel>(*this, name);
}
TQRMemo& TBoleto::Memo(const std::string& name) const {
    return elemento<TQRMemo>(*this, name);
}
TQRMarcaBanco& TBoleto::Logo(const std::string& name) const {
    return elemento<TQRMarcaBanco>(*this, name);
}
// Throws on any variant but the general one, as the others create no QR code.
TQRCodigoQR& TBoleto::QR(const std::string& name) const {
    return elemento<TQRCodigoQR>(*this, name);
}
TQRBarras2de5& TBoleto::Barras(const std::string& name) const {
    return elemento<TQRBarras2de5>(*this, name);
}

// The derived forms differ from the base just in the variant they pass on; the layout differences
// lie in the branches taken while building.
TBoleto021::TBoleto021() : TBoleto(TVarianteBoleto::Banco021) {}
TBoleto021::~TBoleto021() = default;
TBoleto104::TBoleto104() : TBoleto(TVarianteBoleto::Banco104) {}
TBoleto104::~TBoleto104() = default;
TBoletoSemRegistro::TBoletoSemRegistro() : TBoleto(TVarianteBoleto::SemRegistro) {}
TBoletoSemRegistro::~TBoletoSemRegistro() = default;

}  // namespace zv
