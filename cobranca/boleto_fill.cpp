/*
 * Fills a boleto print form from a title. The four public functions share one path: the texts
 * common to the whole page are worked out and the our-number is checked first, then the delivery
 * receipt and the numbered sections are written label by label. The form's own variant, together
 * with the bank and correspondent codes, selects wording, logos and blanks. An exception can leave
 * the form partly filled, so it should not be printed after a failure.
 */
#include "cobranca/boleto_fill.h"

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "platform/pix/br_code.h"
#include "platform/pix/pix_types.h"
#include "platform/report/renderer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace boleto {

namespace {

std::string data(TDateTime d) {
    return FormatDateTime("dd/mm/yyyy", d);
}
std::string reais(Currency v) {
    return "R$ " + moneyText(v);
}
// A default-constructed date stands for "not given" throughout the instruction lines.
bool vazia(TDateTime d) {
    return d == TDateTime();
}

// These automatic lines need the title's flag to be exactly 1. Each depends on its own date or
// amount and they come in a fixed order: protest, abatement, discount, daily interest. Amounts are
// tested against zero, so a negative one would also print.
void linhasPadrao(const TcbTitulo& t, std::vector<std::string>& out) {
    if (t.GeraObsevacaoPadraoVariaveis != 1) return;
    if (!vazia(t.DataProtesto)) out.push_back("Protestar em " + data(t.DataProtesto));
    if (t.ValorAbatimento != Currency()) {
        // This sentence always ends in a date, so the due date steps in when no abatement date is
        // given. The discount and interest lines instead drop the date clause.
        out.push_back("Conceder abatimento de " + reais(t.ValorAbatimento) +
                      " para pagamento até " +
                      data(vazia(t.DataAbatimento) ? t.DataVencimento : t.DataAbatimento));
    }
    if (t.ValorDesconto != Currency()) {
        std::string l = "Conceder desconto de " + reais(t.ValorDesconto);
        if (!vazia(t.DataDesconto)) l += " para pagamento até " + data(t.DataDesconto);
        out.push_back(l);
    }
    if (t.ValorMoraJuros != Currency()) {
        std::string l = "Cobrar juros de " + reais(t.ValorMoraJuros) + " por dia de atraso";
        if (!vazia(t.DataMoraJuros)) l += " para pagamento a partir de " + data(t.DataMoraJuros);
        out.push_back(l);
    }
}

// Lines are appended in their stored order, empty ones included.
void instrucoesDoTitulo(const TcbTitulo& t, std::vector<std::string>& out) {
    for (int i = 0; i < t.Instrucoes().Count(); ++i) out.push_back(t.Instrucoes()[i]);
}

// Separators are fixed text, so an empty number or district still leaves its comma, dash or space.
std::string enderecoCedente(const TcbCedente& c) {
    const TcbEndereco& e = c.Endereco;
    return e.Rua + ", " + e.Numero + " - " + e.CEP.str() + " " + e.Bairro + " " + e.Cidade + " " +
           e.Estado.str();
}

}  // namespace

// Automatic lines normally come before the title's own; only bank 329 on the general form reverses
// them. Correspondent 320 then adds the payee's name, number and address at the end, except on the
// 021 form, and the fiduciary assignment warning is left out on the form without registration.
std::vector<std::string> linhasInstrucao(const TcbTitulo& t, TVarianteBoleto v) {
    std::vector<std::string> out;
    // The code is normalized to three characters first, so a stored "1" compares as "001".
    const std::string banco = cobranca::codigoClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo());
    const bool primeiro329 = v == TVarianteBoleto::Geral && banco == "329";
    if (primeiro329) instrucoesDoTitulo(t, out);
    linhasPadrao(t, out);
    if (!primeiro329) instrucoesDoTitulo(t, out);
    if (t.Cedente.ContaBancaria.BancoCorrespondente == "320" && v != TVarianteBoleto::Banco021) {
        const std::string razao = t.Cedente.RazaoSocial;
        if (v != TVarianteBoleto::SemRegistro)
            out.push_back("Titulo cedido fiduciariamente, não pagar diretamente a " + razao);
        out.push_back(razao + " CNPJ: " + t.Cedente.NumeroCPFCGC);
        out.push_back(enderecoCedente(t.Cedente));
    }
    return out;
}

// The masks expect bare digits: "12345678901" becomes "CPF: 123.456.789-01". Backslashes make the
// punctuation literal, which matters for "/" because a mask can treat it as a date separator.
// Other registration types return the number as stored, without a prefix.
std::string documentoPessoa(const TcbPessoa& p) {
    switch (p.TipoInscricao) {
        case tiPessoaFisica:
            return "CPF: " + FormatarMascara("!000\\.000\\.000\\-00;0; ", p.NumeroCPFCGC);
        case tiPessoaJuridica:
            return "CNPJ: " + FormatarMascara("!00\\.000\\.000\\/0000\\-00;0; ", p.NumeroCPFCGC);
        case tiOutro:
            break;
    }
    return p.NumeroCPFCGC;
}

}  // namespace boleto

// Does nothing, and leaves the flag it receives unchanged; preencher attaches it to the detail
// band on all forms but the one without registration.
void bandDetalheBeforePrint(TObject*, bool&) {}

namespace {

using boleto::data;
using boleto::kSufixoEntrega;
using boleto::kSufixos;

// What every section shares, worked out once.
struct Comum {
    std::string banco;  // three-character code
    // Kept as stored, without the three-character normalization that `banco` gets, so a code
    // written differently matches none of the correspondent cases.
    std::string correspondente;
    std::string nomeBanco;
    std::string agenciaCodigo, nossoNumero, carteira, especie, usoBanco, cip;
    std::vector<std::string> instrucoes;
    // True only on the form without registration, for bank 399, when the title is not registered.
    // It blanks the processing date, document kind and acceptance, and keeps the check digit off
    // the our-number.
    bool semRegistro399 = false;
};

// An all-digit number is scanned for a non-zero character instead of being converted, so its
// length is not bound by 64 bits: "000" is refused, "0001" passes, and so does a number of 25
// digits. Other text goes through the integer conversion.
void conferirNossoNumero(const std::string& nn) {
    // a text that is not a number fails as the number routine fails
    const bool zero = !nn.empty() && (allDigits(nn) ? nn.find_first_not_of('0') == std::string::npos
                                                    : StrToInt64(nn) == 0);
    if (nn.empty() || zero) throw Exception("Nosso Número em branco ou Inválido (" + nn + ")!");
}

// The order matters: general defaults are set first and then handed to the bank's formatting
// operation, which overwrites those it defines. A bank without a class therefore still prints the
// defaults. Running the bank's operation earlier would let the defaults erase its texts.
Comum textosComuns(TcbTitulo& t, TVarianteBoleto v) {
    Comum c;
    const TcbContaBancaria& conta = t.Cedente.ContaBancaria;
    c.banco = cobranca::codigoClasseBanco(conta.Banco.Codigo());
    c.correspondente = conta.BancoCorrespondente;
    c.semRegistro399 =
        v == TVarianteBoleto::SemRegistro && c.banco == "399" && t.CobrancaRegistrada == 0;
    const bool todos = v == TVarianteBoleto::Banco021 || v == TVarianteBoleto::Banco104;
    // For bank 399 the payee code stands alone, without the agency, except on the 021 and 104
    // forms.
    c.agenciaCodigo = c.banco == "399" && !todos
                          ? t.Cedente.CodigoCedente
                          : conta.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
    // Checked before the check digit is requested, so a blank or zero our-number fails with its
    // own message.
    conferirNossoNumero(t.NossoNumero);
    // The account's print-digit setting only affects banks that leave this text alone; one that
    // formats the our-number replaces it, digit included.
    c.nossoNumero = conta.ImprimirDigitoBoleto == 1 && !c.semRegistro399
                        ? t.NossoNumero + "-" + t.CalcularDigitoNossoNumero()
                        : t.NossoNumero;
    c.carteira = t.Carteira;
    c.cip = conta.CIP;
    cobranca::formatarBoleto(t, c.agenciaCodigo, c.nossoNumero, c.carteira, c.especie, c.usoBanco);
    c.nomeBanco = conta.Banco.Nome();
    c.instrucoes = boleto::linhasInstrucao(t, v);
    return c;
}

// The name comes as a separate argument because the label can show a shorter bank name than the
// one stored in Comum. It is used only in the final, general wording.
std::string legendaLocal(const Comum& c, const std::string& nomeNoRotulo) {
    if (c.banco == "341")
        return "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)";
    if (c.banco == "399") return "Local de Pagamento (Pagar preferencialmente em agência do HSBC)";
    if (c.banco == "409")
        return "Local de Pagamento:   Até o vencimento pagável em qualquer Banco.";
    if (c.banco == "001" || c.banco == "329") return "Local de Pagamento";
    if (c.banco == "237" && (c.correspondente == "229" || c.correspondente == "707"))
        return "Local de Pagamento";
    return "Local de Pagamento (Pagável preferencialmente em qualquer Agência " + nomeNoRotulo +
           ")";
}

// The 021 and 104 forms must be decided first, since they print the stored digit even for banks
// with a fixed code below. Of the fixed ones, 094 alone depends on the section: "094-9" on the
// delivery receipt and "094-1" elsewhere, or "094-1" everywhere on the form without registration.
std::string codigoComDigito(const Comum& c, const TcbTitulo& t, bool entrega, TVarianteBoleto v) {
    if (v == TVarianteBoleto::Banco021 || v == TVarianteBoleto::Banco104)
        return c.banco + "-" + t.Cedente.ContaBancaria.Banco.Digito();
    const bool semReg = v == TVarianteBoleto::SemRegistro;
    if (c.banco == "237" && c.correspondente == "229") return "237-2";
    if (c.banco == "094") return entrega && !semReg ? "094-9" : "094-1";
    if (c.banco == "748") return "748-X";
    if (c.banco == "237" && c.correspondente == "707") return "237-4";
    if (c.banco == "329") return "329-8";
    if (c.banco == "208" && !semReg) return "208-1";
    return c.banco + "-" + t.Cedente.ContaBancaria.Banco.Digito();
}

// Bank 409 keeps the payment place as typed; for the others it is upper-cased.
std::string localPagamento(const Comum& c, const TcbTitulo& t) {
    return c.banco == "409" ? t.LocalPagamento : AnsiUpperCase(t.LocalPagamento);
}

// The bank-name label and logo pictures of a section (0 to 3), by the general form's table.
void logoGeral(TBoleto& f, const Comum& c, int secao, TQRLabel* nome) {
    std::size_t n = 0;
    const boleto::LogoBanco* logos = boleto::logosBoleto(n);
    // All logos of the section are switched off before one is chosen, so a form filled earlier for
    // another bank does not show two. Logos the form lacks are skipped.
    for (std::size_t i = 0; i < n; ++i)
        if (auto* l = f.FindLogo(boleto::nomeLogo(logos[i].palavra, secao))) l->Enabled = false;
    nome->Caption = c.nomeBanco;
    nome->Font.Size = 10;
    // This bank is shown as text, never as a picture. The larger font needs its own vertical
    // position: 5 in sections 0 and 3, 4 in section 1, and 1 in section 2.
    if (c.banco == "594") {
        nome->Caption = "ASA";
        nome->Font.Size = 19;
        nome->Top = secao == 0 || secao == 3 ? 5 : secao == 1 ? 4 : 1;
        return;
    }
    if (c.banco == "004") {
        nome->Font.Size = 8;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (c.banco != logos[i].codigo) continue;
        if (auto* l = f.FindLogo(boleto::nomeLogo(logos[i].palavra, secao))) l->Enabled = true;
        // The picture replaces the name, except for banks 399 and 356, which show both. A bank
        // absent from the table keeps its name as text in size 10.
        if (c.banco != "399" && c.banco != "356") nome->Caption.clear();
    }
}

// Section 0 is the delivery receipt and 1 to 3 are the numbered sections. The 021 form is settled
// before the null test because it needs only its picture, not the name label; the other variants
// write to that label and stop when it is missing.
void logoVariante(TBoleto& f, const Comum& c, int secao, TQRLabel* nome) {
    const std::string sufixo = secao == 0 ? "" : std::to_string(secao);
    switch (f.Variante()) {
        case TVarianteBoleto::Banco021:
            f.Logo(secao == 0 ? "imgNomeBancoEntregaBanestes" : "imgNomeBancoBanestes" + sufixo)
                .Enabled = true;
            return;
        default:
            break;
    }
    if (!nome) return;
    switch (f.Variante()) {
        case TVarianteBoleto::Banco021:
            return;
        case TVarianteBoleto::Banco104: {
            // Picture names on the 104 form are irregular: section 1 has no number, while sections
            // 2 and 3 carry theirs, as in "imgNomeBanco2".
            auto& logo = f.Logo(secao == 0   ? "imgNomeBancoEntrega"
                                : secao == 1 ? "imgNomeBanco"
                                             : "imgNomeBanco" + sufixo);
            nome->Caption = c.nomeBanco;
            if (c.banco == "104") {
                logo.Enabled = true;
                if (secao > 0) nome->Font.Size = 15;
                nome->Caption.clear();
            } else {
                logo.Enabled = false;
                nome->Font.Size = 10;
            }
            return;
        }
        case TVarianteBoleto::SemRegistro: {
            // Both pictures are set on every call, on or off, so neither keeps the state of a
            // previous title.
            f.Logo(boleto::nomeLogo("", secao)).Enabled = c.banco == "399";
            f.Logo(boleto::nomeLogo("Real", secao)).Enabled = c.banco == "356";
            nome->Caption = c.nomeBanco;
            nome->Font.Size = c.banco == "033" ? 15 : c.banco == "004" ? 8 : 10;
            if (c.banco == "748" || (c.banco == "594" && secao == 3)) nome->Font.Style = {fsBold};
            return;
        }
        case TVarianteBoleto::Geral:
            logoGeral(f, c, secao, nome);
            return;
    }
}

// The order of the tests sets the priority. The 021 form prints the bare name in sections 0 and 1
// whatever the correspondent; after that, correspondent 707 adds its suffix and excludes the CNPJ.
// The CNPJ is added on the form without registration, or for correspondent 637 on the others, but
// never on the delivery receipt.
std::string nomeCedente(const Comum& c, const TcbTitulo& t, int secao, TVarianteBoleto v) {
    std::string nome = AnsiUpperCase(t.Cedente.Nome);
    const bool daycoval = c.correspondente == "707";
    if (v == TVarianteBoleto::Banco021 && secao <= 1) return nome;
    if (secao == 0) return daycoval ? nome + " / BANCO DAYCOVAL S.A" : nome;
    if (v == TVarianteBoleto::SemRegistro) {
        if (daycoval) return nome + " / BANCO DAYCOVAL S.A";
        if (!t.Cedente.NumeroCPFCGC.empty()) nome += "      CNPJ: " + t.Cedente.NumeroCPFCGC;
        return nome;
    }
    if (daycoval) return nome + " / BANCO DAYCOVAL S.A";
    if (c.correspondente == "637" && !t.Cedente.NumeroCPFCGC.empty())
        nome += "      CNPJ: " + t.Cedente.NumeroCPFCGC;
    return nome;
}

// A box's text is drawn whole inside it, through the one placing routine: a longer one is set
// smaller, down to the smallest size still read on a boleto, and one that does not fit even then is
// refused, never cut.
void caberNaCaixa(TQRLabel& rotulo, const TcbTitulo& t, const char* campo) {
    constexpr int kMenorFonte = 5;
    // Caption, font and width must already be set, because this measures the label as it stands.
    // The callbacks refer to local variables and to the label, so they are valid only during the
    // placeText call.
    TCaixaTexto caixa;
    caixa.Largura = pixelsToMm(rotulo.Width);
    caixa.Unidade = "mm";
    // Reads the label anew each time, so a measurement taken after a reduction uses the smaller
    // font.
    caixa.Mede = [&] { return textWidthMm(rotulo.Caption, rotulo.docFont()); };
    // Takes one point off per call and answers false once the limit is reached. Starting at 8, it
    // can shrink three times, to 7, 6 and 5.
    caixa.Reduz = [&] {
        if (rotulo.Font.Size <= kMenorFonte) return false;
        --rotulo.Font.Size;
        return true;
    };
    // Identifies the title in the message if the text has to be refused.
    const std::string titulo = t.NumeroDocumento + " (nosso número " + t.NossoNumero + ")";
    placeText(rotulo.Caption, caixa, TCampoImpresso{"boleto", titulo, campo});
}

// Runs only when the title asks for the delivery receipt. It is the one section where the code
// label is requested with `entrega` true, and it has no instructions, QR code or value boxes.
void preencherEntrega(TBoleto& f, TcbTitulo& t, const Comum& c) {
    const std::string s = kSufixoEntrega;
    const TVarianteBoleto v = f.Variante();
    logoVariante(f, c, 0, f.FindLabel("txtNomeBanco" + s));
    if (v == TVarianteBoleto::Geral || v == TVarianteBoleto::SemRegistro)
        f.Label("lblLocalPagamento" + s).Caption =
            legendaLocal(c, c.banco == "594" ? "ASA" : c.nomeBanco);
    f.Label("txtCodigoBanco" + s).Caption = codigoComDigito(c, t, true, v);
    f.Label("txtLocalPagamento" + s).Caption = localPagamento(c, t);
    f.Label("txtDataVencimento" + s).Caption = data(t.DataVencimento);
    f.Label("txtNumeroDocumento" + s).Caption = t.NumeroDocumento;
    f.Label("txtNossoNumero" + s).Caption = c.nossoNumero;
    f.Label("txtAgenciaCodigoCedente" + s).Caption = c.agenciaCodigo;
    // The date is today's, not one taken from the title.
    f.Label("txtDataProcessamento" + s).Caption = c.semRegistro399 ? "" : data(Date());
    f.Label("txtNomeCedente" + s).Caption = nomeCedente(c, t, 0, v);
    caberNaCaixa(f.Label("txtNomeCedente" + s), t, "o beneficiário");
    f.Label("txtEspecieMoeda" + s).Caption =
        c.banco == "399" && v != TVarianteBoleto::Banco021 && v != TVarianteBoleto::Banco104
            ? "REAL"
            : "R$";
    f.Label("txtValorDocumento" + s).Caption = moneyText(t.ValorDocumento);
    f.Label("txtSacadoNome" + s).Caption = AnsiUpperCase(t.Sacado.Nome);
}

// The PIX QR code, when the title carries one; the instructions narrow beside it.
void qrCodeDaSecao(TBoleto& f, const TcbTitulo& t, const std::string& s, TQRMemo& memo) {
    // A section without this image is left untouched, including the width and font of its
    // instructions.
    if (TQRCodigoQR* qr = f.FindQR("ImgQRCode" + s)) {
        const std::string texto = t.QRCodePix ? t.QRCodePix->QrCode : std::string();
        // Both conditions are needed: the title's request for a code and a non-empty text. A
        // missing QRCodePix object counts as empty text.
        if (t.EmissaoQrCode.Gerar == 1 && !texto.empty()) {
            // A payer's app pays what the code says: only a code its reader proves is drawn.
            try {
                // The parsed result is not used; the call matters for the exception it raises.
                // That exception is raised again with the document number and our-number, so that
                // the operator can tell which title of a batch failed.
                lerBRCode(texto);
            } catch (const EZvPixException& e) {
                throw Exception("Boleto do título " + t.NumeroDocumento + " (nosso número " +
                                t.NossoNumero +
                                "): o QR Code PIX não é um BR Code válido: " + e.Message());
            }
            qr->SetTexto(texto);
            qr->Enabled = true;
            memo.Width = 368;
            memo.Font.Size = 6;
        } else {
            // The other half of the switch restores the full width of 502 and font size 7, so a
            // form reused after a title with a code does not keep the narrow instructions.
            qr->Clear();
            qr->Enabled = false;
            memo.Width = 502;
            memo.Font.Size = 7;
        }
    }
}

// Bank, payment place, due date, payee and its address, agency and payee code.
void cabecalhoDaSecao(TBoleto& f, const TcbTitulo& t, const Comum& c, int secao) {
    const TVarianteBoleto v = f.Variante();
    const bool geral = v == TVarianteBoleto::Geral, v021 = v == TVarianteBoleto::Banco021;
    const bool semReg = v == TVarianteBoleto::SemRegistro;
    // Sections count from 1 and the suffix array from 0, so `secao` must be 1, 2 or 3 here and in
    // the other section helpers.
    const std::string s = kSufixos[secao - 1];
    // bank name and logo
    const std::string nomeNoRotulo = c.banco == "594" ? "ASA" : c.nomeBanco;
    logoVariante(f, c, secao, f.FindLabel("txtNomeBanco" + s));
    // caption and code
    if (geral || semReg) f.Label("lblLocalPagamento" + s).Caption = legendaLocal(c, nomeNoRotulo);
    f.Label("txtCodigoBanco" + s).Caption = codigoComDigito(c, t, false, v);
    // payment place
    TQRLabel& local = f.Label("txtLocalPagamento" + s);
    local.Caption = localPagamento(c, t);
    // Only the general form gives bank 001 the smaller font; the 021 form uses 8 throughout, and
    // the remaining two keep the font of their design.
    if (geral) local.Font.Size = c.banco == "001" ? 7 : 8;
    if (v021) local.Font.Size = 8;
    // due date, payee
    f.Label("txtDataVencimento" + s).Caption = data(t.DataVencimento);
    TQRLabel& cedente = f.Label("txtNomeCedente" + s);
    cedente.Caption = nomeCedente(c, t, secao, v);
    // payee address
    TQRLabel& endereco = f.Label("txtEnderecoCedente" + s);
    TQRLabel& rotuloCedente = f.Label("lblNomeCedente" + s);
    // Indexed by section, then by address shown (0) or not (1), then by label: payee caption,
    // payee name, address. Section 2 without an address reads {59, 68, 72}, placing the caption at
    // 59 and the name at 68. With an address it reads {61, 59, 72}, which lifts the name to make
    // room.
    static const int topos[3][2][3] = {
        {{63, 61, 74}, {61, 71, 74}}, {{61, 59, 72}, {59, 68, 72}}, {{65, 63, 76}, {61, 72, 76}}};
    // The form without registration never shows the address here, even when the payee has one.
    const bool comEndereco = !semReg && !t.Cedente.EnderecoCedente.empty();
    const int* tp = topos[secao - 1][comEndereco ? 0 : 1];
    endereco.Caption = comEndereco ? t.Cedente.EnderecoCedente : std::string();
    endereco.Enabled = comEndereco;
    rotuloCedente.Top = tp[0];
    cedente.Top = tp[1];
    endereco.Top = tp[2];
    // With an address the name shares its row with the caption and starts to the right of it;
    // without one it sits below and starts at the margin.
    cedente.Left = comEndereco ? 48 : 8;
    // Has to follow the caption assignment, as the text is measured from the label.
    caberNaCaixa(cedente, t, "o beneficiário");
    // agency and payee code
    f.Label("txtAgenciaCodigoCedente" + s).Caption = c.agenciaCodigo;
}

// The digitable line on the payer's receipt, when the payee asks for it.
void linhaDigitavelRecibo(TBoleto& f, TcbTitulo& t) {
    TQRLabel& linha = f.Label("txtLinhaDigitavel");
    TQRLabel& reciboPagador = f.Label("lblReciboPagador");
    TQRLabel& reciboSacado = f.Label("lblReciboSacado");
    // The setting is text, and only "1" turns the line on. The bar code is requested only in this
    // branch. The two receipt titles exclude each other, so both branches set each label's state.
    if (t.Cedente.LinhaDigitavelRecibPagador == "1") {
        linha.Caption = t.CodigoBarra()->LinhaDigitavel();
        linha.Enabled = true;
        reciboPagador.Caption = "Recibo Pagador";
        reciboPagador.Enabled = true;
        reciboSacado.Enabled = false;
    } else {
        linha.Caption.clear();
        linha.Enabled = false;
        reciboPagador.Caption.clear();
        reciboPagador.Enabled = false;
        reciboSacado.Enabled = true;
    }
}

// Whose words the instructions are.
void tituloInstrucoes(TBoleto& f, const TcbTitulo& t, int secao) {
    const std::string s = kSufixos[secao - 1];
    const TcbContaBancaria& conta = t.Cedente.ContaBancaria;
    const bool v104 = f.Variante() == TVarianteBoleto::Banco104;
    TQRLabel& titulo = f.Label("lblInstrucoes" + s);
    // Only "S" assigns the wording to the guarantor; any other value, blank included, names the
    // payee.
    const bool sacador = conta.BoletoResponsabilidade == "S";
    if (v104) {
        // The 104 form has its own shorter sentences, and the guarantor one ends in a full stop
        // only in section 2.
        titulo.Caption = !sacador ? "Instruções (Texto de Responsabilidade do Beneficiário)"
                         : secao == 2
                             ? "Instruções (Texto de Responsabilidade do Sacador/Avalista.)"
                             : "Instruções (Texto de Responsabilidade do Sacador/Avalista)";
    } else {
        titulo.Caption = sacador ? "Instruções (Todas as informações deste bloqueto são de "
                                   "exclusiva responsabilidade do Sacador/Avalista.)"
                                 : "Instruções (Todas as informações deste bloqueto são de "
                                   "exclusiva responsabilidade do beneficiário.)";
    }
}

// The document, carteira and currency rows.
void linhasDocumento(TBoleto& f, const TcbTitulo& t, const Comum& c, int secao) {
    const TVarianteBoleto v = f.Variante();
    const bool geral = v == TVarianteBoleto::Geral, v021 = v == TVarianteBoleto::Banco021;
    const bool semReg = v == TVarianteBoleto::SemRegistro;
    const std::string s = kSufixos[secao - 1];
    // document row
    f.Label("txtDataDocumento" + s).Caption = data(t.DataDocumento);
    f.Label("txtNumeroDocumento" + s).Caption = t.NumeroDocumento;
    // The label of section 2 is spelled with different capitals, so its name cannot be built from
    // the suffix.
    TQRLabel& cip = f.Label(secao == 2 ? "txtCip2" : "txtCIP" + s);
    cip.Caption = geral || v021 ? c.cip : std::string();
    const bool vazio399 = c.semRegistro399;
    // Three cases in order of priority: blank for the unregistered 399 title, "PD" for other 399
    // titles on the general form and the one without registration, and otherwise the kind set by
    // the bank's formatting, which stays empty if the bank sets none.
    f.Label("txtEspecieDocumento" + s).Caption = vazio399 ? ""
                                                 : (c.banco == "399" && (geral || semReg))
                                                     ? "PD"
                                                     : c.especie;
    // Anything other than adSim prints "N".
    f.Label("txtAceite" + s).Caption = vazio399 ? "" : t.AceiteDocumento == adSim ? "S" : "N";
    f.Label("txtDataProcessamento" + s).Caption = vazio399 ? "" : data(Date());
    f.Label("txtNossoNumero" + s).Caption = c.nossoNumero;
    f.Label("txtUsoBanco" + s).Caption = c.usoBanco;
    // carteira
    TQRLabel& carteira = f.Label("txtCarteira" + s);
    // Only the printed text changes to "RCR"; the shared value stays "101", and so do the digit
    // and bar code computed from the title.
    carteira.Caption =
        (geral || semReg) && c.banco == "033" && c.carteira == "101" ? "RCR" : c.carteira;
    // currency and amount
    f.Label("txtEspecieMoeda" + s).Caption = c.banco == "399" && (geral || semReg) ? "REAL" : "R$";
    // Quantity and unit value are left blank on every boleto.
    f.Label("txtQuantidadeMoeda" + s).Caption.clear();
    f.Label("txtValorMoeda" + s).Caption.clear();
    f.Label("txtValorDocumento" + s).Caption = moneyText(t.ValorDocumento);
}

// The instructions and the value boxes.
void instrucoesEValores(TBoleto& f, const TcbTitulo& t, const Comum& c, const std::string& s,
                        TQRMemo& memo) {
    const bool geral = f.Variante() == TVarianteBoleto::Geral;
    // instructions
    memo.Lines = c.instrucoes;
    // value boxes
    TQRLabel& carteira = f.Label("txtCarteira" + s);
    TQRLabel& desconto = f.Label("txtValorDescontoAbatimento" + s);
    TQRLabel& cobrado = f.Label("txtValorCobrado" + s);
    TQRLabel& acrescimos = f.Label("txtValorMoraMultaB" + s);
    f.Label("txtValorDescontoAbatimentoB" + s).Caption.clear();
    f.Label("txtValorMoraMulta" + s).Caption.clear();
    // An unregistered title of bank 341 on the general form has these boxes and their captions
    // emptied. The portfolio label was filled earlier by linhasDocumento, so this must run after
    // it or the portfolio would reappear.
    if (geral && c.banco == "341" && t.CobrancaRegistrada == 0) {
        carteira.Caption.clear();
        desconto.Caption.clear();
        cobrado.Caption.clear();
        acrescimos.Caption.clear();
        f.Label("lblOutrasDeducoes" + s).Caption.clear();
        f.Label("lblOutrosAcrescimos" + s).Caption.clear();
    } else {
        // Zero and negative amounts print as an empty box, not as "0,00".
        auto positivo = [](Currency v) { return v > Currency() ? moneyText(v) : std::string(); };
        desconto.Caption = positivo(t.DescontoAbatimento);
        cobrado.Caption = positivo(t.ValorCobrado);
        acrescimos.Caption = positivo(t.ValorOutrosCreditos);
    }
}

// The payer, the collection code and the guarantor.
void pagadorDaSecao(TBoleto& f, const TcbTitulo& t, const Comum& c, int secao) {
    const TVarianteBoleto v = f.Variante();
    const bool geral = v == TVarianteBoleto::Geral, semReg = v == TVarianteBoleto::SemRegistro;
    const std::string s = kSufixos[secao - 1];
    // payer
    const TcbEndereco& e = t.Sacado.Endereco;
    f.Label("txtSacadoNome" + s).Caption = AnsiUpperCase(t.Sacado.Nome);
    f.Label("txtSacadoCPFCGC" + s).Caption = boleto::documentoPessoa(t.Sacado);
    // The street, number and complement are joined with fixed separators, so a missing number
    // still leaves the comma.
    f.Label("txtSacadoRuaNumeroComplemento" + s).Caption =
        AnsiUpperCase(e.Rua + ", " + e.Numero + "   " + e.Complemento);
    // The postal code is masked from bare digits: "01234567" prints as "01234-567".
    f.Label("txtSacadoCEPBairroCidadeEstado" + s).Caption =
        AnsiUpperCase(FormatarMascara("00000-000;0; ", e.CEP.str()) + "    " + e.Bairro + "    " +
                      e.Cidade + "    " + e.Estado.str());
    // collection code
    f.Label("txtCodigoBaixa" + s).Caption =
        (geral || semReg) && c.banco == "399" && t.CobrancaRegistrada == 0 ? "" : c.nossoNumero;
    // guarantor
    if (secao != 2) {
        // Section 2 has no guarantor labels, so it never reaches this block.
        TQRLabel& rot = f.Label("lblSacadoAvalista" + s);
        TQRLabel& nomeAval = f.Label("txtSacadoAvalistaNome" + s);
        TQRLabel& docAval = f.Label("txtSacadoAvalistaCPFCGC" + s);
        // The name alone decides whether a guarantor exists. Without one all three labels are
        // emptied, which also removes the guarantor of a previously printed title.
        if (!t.SacadoAvalista.Nome.empty()) {
            rot.Caption = "Sacador / Avalista ";
            nomeAval.Caption = AnsiUpperCase(t.SacadoAvalista.Nome);
            docAval.Caption = boleto::documentoPessoa(t.SacadoAvalista);
        } else {
            rot.Caption.clear();
            nomeAval.Caption.clear();
            docAval.Caption.clear();
        }
    }
}

// The steps write to shared labels, so their order counts: the QR step fixes the width of the
// instruction box before it receives its lines, and linhasDocumento comes before
// instrucoesEValores, which may clear the portfolio again.
void preencherSecao(TBoleto& f, TcbTitulo& t, const Comum& c, int secao) {
    const TVarianteBoleto v = f.Variante();
    const bool geral = v == TVarianteBoleto::Geral, v021 = v == TVarianteBoleto::Banco021;
    const bool semReg = v == TVarianteBoleto::SemRegistro;
    const std::string s = kSufixos[secao - 1];
    TQRMemo& memo = f.Memo("txtInstrucoes" + s);

    qrCodeDaSecao(f, t, s, memo);
    cabecalhoDaSecao(f, t, c, secao);
    // Only the first section of the general and 021 forms has the optional digitable line.
    if (secao == 1 && (geral || v021)) linhaDigitavelRecibo(f, t);
    tituloInstrucoes(f, t, secao);
    linhasDocumento(f, t, c, secao);
    instrucoesEValores(f, t, c, s, memo);
    pagadorDaSecao(f, t, c, secao);
    // variant lines
    if (semReg) f.Label("txtParcela" + s).Caption = t.Parcela;
    if (v021)
        f.Label("txtChaveASBACE" + std::to_string(secao)).Caption =
            "CHAVE ASBACE: " + t.ChaveASBACE;
    // compensation section: digitable line and bars
    if (secao == 3) {
        // One bar code object supplies both the readable line and the 2 of 5 bars, so the two
        // describe the same code.
        auto barras = t.CodigoBarra();
        f.Label("txtLinhaDigitavel3").Caption = barras->LinhaDigitavel();
        f.Barras("imgCodigoBarras3").Elementos = barras->MontarBarras2de5();
    }
}

// The shared texts come first because each section reads them, and because an invalid our-number
// then stops the work before the form is touched. Sections 1 and 3 are always filled; the delivery
// receipt and section 2 depend on the title's settings.
void preencher(TcbTitulo& t, TBoleto& f) {
    const TVarianteBoleto v = f.Variante();
    Comum c = textosComuns(t, v);
    // the ASBACE key comes from the bar code; built first so that no section prints it empty
    if (v == TVarianteBoleto::Banco021) t.CodigoBarra();
    const std::string nomeSacado = t.Sacado.Nome;
    f.ReportTitle =
        v == TVarianteBoleto::SemRegistro
            ? "Cobrança - " + t.NumeroDocumento + " - " + c.nomeBanco + " - Sacado: " + nomeSacado
            : " Cobrança - " + t.NumeroDocumento + "  " + c.nomeBanco + " - Sacado: " + nomeSacado;

    f.QRBandComprovanteEntrega->Enabled = t.ImprimeComprovanteEntrega == aSim;
    // A switched-off band is not filled either, so a text too long for its boxes cannot cause a
    // refusal. Section 2 below follows the same rule.
    if (t.ImprimeComprovanteEntrega == aSim) preencherEntrega(f, t, c);
    preencherSecao(f, t, c, 1);
    f.QRFichaRegistro->Enabled = t.ImprimeFichaRegistro == tSim;
    if (t.ImprimeFichaRegistro == tSim) preencherSecao(f, t, c, 2);
    preencherSecao(f, t, c, 3);

    // The 104 form prints the digitable line once more, in a label outside the numbered sections.
    if (v == TVarianteBoleto::Banco104)
        f.Label("txtLinhaDigitavel4").Caption = t.CodigoBarra()->LinhaDigitavel();
    if (v == TVarianteBoleto::SemRegistro) {
        const TcbEndereco& e = t.Cedente.Endereco;
        f.Label("txtCedenteRuaNumeroComplementoBairro").Caption = e.Rua;
        f.Label("txtCedenteCEPEstado").Caption = e.Complemento;
    }
    if (v != TVarianteBoleto::SemRegistro) f.bandDetalhe->BeforePrint = &bandDetalheBeforePrint;
}

}  // namespace

// The four entry points differ only in the form type they accept. Behaviour comes from
// form.Variante(), so a new form class also needs a variant value that the branches above handle.
void PreencherFormularioBoleto(TcbTitulo& titulo, TBoleto& form) {
    preencher(titulo, form);
}
void PreencherFormularioBoleto021(TcbTitulo& titulo, TBoleto021& form) {
    preencher(titulo, form);
}
void PreencherFormularioBoleto104(TcbTitulo& titulo, TBoleto104& form) {
    preencher(titulo, form);
}
void PreencherFormularioBoletoSemRegistro(TcbTitulo& titulo, TBoletoSemRegistro& form) {
    preencher(titulo, form);
}

}  // namespace zv
