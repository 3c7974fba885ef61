/*
 * Turns a title's fields into our-number check digits, 25-position barcode free fields and printed
 * boleto texts for thirteen bank codes, and registers one by-name class for each. Every rule is a
 * stateless function over a CamposTitulo; a constant table pairs each bank's three rules with the
 * way it answers file operations. Free fields and texts mostly ask the title for its check digit,
 * which leads back to the digit rule of the title's bank, so a digit rule must not call DV()
 * itself.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {

// Seventeen characters enter the modulo-10 sum: agency 4, portfolio 3, our-number 10. The printed
// portfolio and our-number must use the same widths, or the digit would not match them.
std::string digitoFamiliaA(const CamposTitulo& c) {
    return DigitoModulo10(c.Ag(4) + c.Cart(3) + c.NN(10));
}

namespace {

// The widths add up to 25 with a one-character digit: 4 + 3 + 7 + 10 + 1. The barcode reserves
// exactly 25 positions here, so widening one part means narrowing another.
std::string campoLivreA(const CamposTitulo& c, const std::string& dv) {
    return c.Ag(4) + c.Cart(3) + c.Conv(7) + c.NN(10) + dv;
}

}  // namespace

std::string campoLivreFamiliaA(const CamposTitulo& c) {
    return campoLivreA(c, c.DV());
}

std::string campoLivreFamiliaADigitoProprio(const CamposTitulo& c) {
    return campoLivreA(c, digitoFamiliaA(c));
}

// The text helper maps the remainder, so this digit can be a letter: remainder 1 gives "P",
// remainder 4 gives "7".
std::string digitoFamiliaB(const CamposTitulo& c) {
    return digitoRestoP(DigitoModulo11Base(c.Cart(2) + c.NN(11), 7, true));
}

// 4 + 2 + 11 + 7 + 1 fills the 25 positions. The check digit is not carried; a constant "0" closes
// the field.
std::string campoLivreFamiliaB(const CamposTitulo& c) {
    return c.Ag(4) + c.Cart(2) + c.NN(11) + c.Cc(7) + "0";
}

// The correspondent bank decides what the digit covers. For "320" the our-number gives up two
// places to the correspondent agency (2 + 2 + 9), for "422" three places to the year and an inner
// modulo-11 digit (2 + 2 + 8 + 1), so the sum still runs over 13 characters.
std::string digitoBradesco(const CamposTitulo& c) {
    std::string s;
    if (c.corr() == "320")
        s = c.Cart(2) + c.AgCorr(2) + c.NN(9);
    else if (c.corr() == "422")
        s = c.Cart(2) + c.anoAtual() + c.NN(8) + DigitoModulo11Resto(c.NN(8), 9, false);
    else
        s = c.Cart(2) + c.NN(11);
    return digitoRestoP(DigitoModulo11Base(s, 7, true));
}

// Correspondents "229" and "707" put the payee code where the others put the account number. "422"
// repeats the year, our-number and inner digit exactly as digitoBradesco composes them, so the two
// branches must change together.
std::string campoLivreBradesco(const CamposTitulo& c) {
    if (c.corr() == "229" || c.corr() == "707")
        return c.Ag(4) + c.Cart(2) + c.NN(11) + c.Ced(7) + "0";
    if (c.corr() == "422")
        return c.Ag(4) + c.Cart(2) + c.anoAtual() + c.NN(8) +
               DigitoModulo11Resto(c.NN(8), 9, false) + c.Cc(7) + "0";
    return c.Ag(4) + c.Cart(2) + c.NN(11) + c.Cc(7) + "0";
}

// The two digits print as stored, without padding: "1234-5/0000123-4", or "1234-/0000123-" when
// both are empty.
std::string agenciaDigitoCodigoW(const CamposTitulo& c) {
    return c.Ag(4) + "-" + c.dag() + "/" + c.W() + "-" + c.dced();
}

void textosCarteiraNossoNumero(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = agenciaDigitoCodigoW(c);
    t.nossoNumero = c.Cart(2) + "/" + c.NN(11) + "-" + c.DV();
    t.carteira = c.Cart(2);
    t.especie = "DM";
    t.uso = c.conta.UsoBanco;
}

namespace {

// 212, 246 and 604 print the agency and its digit before the portfolio and our-number; they
// differ only in the agency box, which is set first.
void textosAgenciaCarteiraNossoNumero(const CamposTitulo& c, TextosBoleto& t, std::string agencia) {
    t.agencia = std::move(agencia);
    t.nossoNumero = c.Ag(4) + c.DAg(1) + "/" + c.Cart(3) + "/" + c.NN(10) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

// The payee digit is appended as stored, so an empty one adds nothing.
void textos212e246(const CamposTitulo& c, TextosBoleto& t) {
    textosAgenciaCarteiraNossoNumero(c, t, c.Ag(5) + "/" + c.Ced(8) + c.dced());
}

// Both digits go through a one-character field, so an empty one prints as "0" and one with more
// significant characters is refused.
void textos604(const CamposTitulo& c, TextosBoleto& t) {
    textosAgenciaCarteiraNossoNumero(c, t, c.Ag(4) + c.DAg(1) + "/" + c.Ced(8) + c.DCed(1));
}

void textos224(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + c.Ced(9) + c.dced();
    t.nossoNumero = c.Ag(4) + "/" + c.Cart(3) + "/" + c.NN(10) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.conta.UsoBanco;
}

// The our-number is cut from the left, its first eleven characters, and then zero-filled: "123"
// prints as "00000000123". The bank-use text stays as the caller passed it when the account has
// none.
void textos329e594(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + c.W() + "-" + c.dced();
    t.nossoNumero = zeros(trecho(c.nn(), 1, 11), 11) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    c.usoQuandoDefinido(t.uso, 7);
}

void textos637(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + c.W() + c.dced();
    t.nossoNumero =
        c.Ag(4) + "/" + c.Cart(3) + "/" + zeros(trecho(c.nn(), 1, 10), 10) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    c.usoQuandoDefinido(t.uso, 7);
}

// The check digit follows the our-number with no dash, unlike the other layouts.
void textos643(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + c.Ced(7);
    t.nossoNumero = c.Ag(4) + "/" + c.Cart(3) + "/" + c.NN(10) + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.conta.UsoBanco;
}

void textos707(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "-" + c.dag() + "/" + c.Ced(7) + "-" + c.dced();
    t.nossoNumero = c.Ag(4) + c.dag() + "/" + c.Cart(3) + "/" + c.NN(10) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.conta.UsoBanco;
}

struct BancoDeFamilia {
    RegrasBanco regras;
    ArquivosBanco arquivos;
};

constexpr auto nenhum = ArquivosBanco::nenhum;
constexpr auto indisponiveis = ArquivosBanco::indisponiveis;

// constexpr: read by the registration while the library loads, possibly before this file's own
// dynamic initializers have run.
constexpr BancoDeFamilia bancos[] = {
    {{"133", "CRESOL", digitoFamiliaB, campoLivreFamiliaB, textosCarteiraNossoNumero}, nenhum},
    {{"208", "BTG Pactual", digitoBradesco, campoLivreBradesco, textosCarteiraNossoNumero}, nenhum},
    {{"212", " Banco Original S/A", digitoFamiliaA, campoLivreFamiliaA, textos212e246},
     indisponiveis},
    {{"224", "BANCO FIBRA", digitoFamiliaA, campoLivreFamiliaADigitoProprio, textos224}, nenhum},
    {{"246", "ABC do Brasil", digitoFamiliaA, campoLivreFamiliaA, textos212e246}, indisponiveis},
    {{"274", "Banco BMP", digitoFamiliaB, campoLivreFamiliaB, textosCarteiraNossoNumero}, nenhum},
    {{"329", "QI SCD", digitoFamiliaB, campoLivreFamiliaB, textos329e594}, nenhum},
    {{"457", "UY3", digitoFamiliaB, campoLivreFamiliaB, textosCarteiraNossoNumero}, nenhum},
    {{"594", "ASA SCD.", digitoFamiliaA, campoLivreFamiliaA, textos329e594}, indisponiveis},
    {{"604", "BANCO INDUSTRIAL DO BRASIL", digitoFamiliaA, campoLivreFamiliaA, textos604},
     ArquivosBanco::indisponiveisRetornoComoRemessa},
    {{"637", "Banco Sofisa S.A.", digitoFamiliaA, campoLivreFamiliaA, textos637}, indisponiveis},
    {{"643", "Banco Pine S/A", digitoFamiliaA, campoLivreFamiliaA, textos643}, indisponiveis},
    {{"707", "DAYCOVAL", digitoFamiliaA, campoLivreFamiliaADigitoProprio, textos707}, nenhum},
};

}  // namespace

// Adding a bank of these families takes only a table row. Code 237 has no row here although it
// shares some of the rules.
void registrarBancosDeFamilia() {
    for (const BancoDeFamilia& b : bancos) registrarBanco(b.regras, b.arquivos);
}

}  // namespace zv::cobranca
