/*
 * Creates the three parts of an immediate-charge result at once, so its const pointers are never
 * null.
 */
#include "cobranca/pix_data.h"

namespace zv {

TConsultaImediata::TConsultaImediata()
    : QrCodePIX(std::make_unique<TQrCodePIX>()),
      CobCompleta(std::make_unique<TZvPIXCobCompleta>()),
      DadosPagamento(std::make_unique<TPagamentoPix>()) {}

TConsultaImediata::~TConsultaImediata() = default;

}  // namespace zv
