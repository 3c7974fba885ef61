#pragma once
// The title's PIX operations on its PIX settings and QR data alone (the TcbTitulo methods
// forward here), so a program can run them without the bank classes.

#include <memory>

#include "cobranca/pix_data.h"

namespace zv::cobranca {

void GerarCobrancaPix(TEmissaoQrCode& e, TQrCodePIX& qr);
void GerarCobrancaImediataPix(TEmissaoQrCode& e, TQrCodePIX& qr);
void GerarLocationPix(TEmissaoQrCode& e, TQrCodePIX& qr);
void ConsultarLocation(TEmissaoQrCode& e, TQrCodePIX& qr);
std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TEmissaoQrCode& e, TQrCodePIX& qr);

}  // namespace zv::cobranca
