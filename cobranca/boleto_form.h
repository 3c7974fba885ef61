#pragma once
// The boleto forms: one A4 page with the delivery receipt, the payer's receipt, the registration
// section and the compensation section, laid out on the banded report at the layout's pixels.
// The filling (boleto_fill.h) writes the texts; these classes only hold the layout.

#include <string>

#include "platform/report/barcode_items.h"
#include "platform/report/quick_report.h"

namespace zv {

// The logo box of a bank: a neutral drawn mark with the bank's number and short name.
class TQRMarcaBanco : public TQRPrintable {
  public:
    explicit TQRMarcaBanco(TQRBand* band);
    ~TQRMarcaBanco() override;
    std::string Numero;
    std::string NomeCurto;
    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;
};

enum class TVarianteBoleto { Geral, Banco021, Banco104, SemRegistro };

class TBoleto : public TQuickRep {
  public:
    TBoleto();
    ~TBoleto() override;

    TVarianteBoleto Variante() const { return variante_; }

    TQRBand* QRBandComprovanteEntrega;
    TQRBand* QRSubDetail1;
    TQRBand* QRFichaRegistro;
    TQRBand* bandDetalhe;

    // Elements by name; a name the form lacks raises (a fault of the form, not of the title).
    TQRLabel& Label(const std::string& name) const;
    TQRMemo& Memo(const std::string& name) const;
    TQRMarcaBanco& Logo(const std::string& name) const;
    TQRCodigoQR& QR(const std::string& name) const;
    TQRBarras2de5& Barras(const std::string& name) const;
    TQRLabel* FindLabel(const std::string& name) const { return Find<TQRLabel>(name); }
    TQRMarcaBanco* FindLogo(const std::string& name) const { return Find<TQRMarcaBanco>(name); }
    TQRCodigoQR* FindQR(const std::string& name) const { return Find<TQRCodigoQR>(name); }

  protected:
    explicit TBoleto(TVarianteBoleto variante);

  private:
    void build();
    TVarianteBoleto variante_;
};

class TBoleto021 : public TBoleto {
  public:
    TBoleto021();
    ~TBoleto021() override;
};

class TBoleto104 : public TBoleto {
  public:
    TBoleto104();
    ~TBoleto104() override;
};

class TBoletoSemRegistro : public TBoleto {
  public:
    TBoletoSemRegistro();
    ~TBoletoSemRegistro() override;
};

namespace boleto {

// The section suffixes of the element names: "Entrega", "", "2", "3".
inline constexpr const char* kSufixoEntrega = "Entrega";
inline const char* const kSufixos[3] = {"", "2", "3"};

struct LogoBanco {
    const char* codigo;
    const char* palavra;  // imgNomeBanco + palavra + section suffix
    const char* nomeCurto;
};
// The logo pictures of the general form, the default (bank 399) first with an empty word.
const LogoBanco* logosBoleto(std::size_t& quantidade);
// Name of a logo element in a section (0 delivery receipt, 1 to 3 the others).
std::string nomeLogo(const std::string& palavra, int secao);

}  // namespace boleto
}  // namespace zv
