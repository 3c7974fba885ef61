/*
 * Checks the plain data objects behind a PIX query. A new query result and a new payment have to
 * start empty, and a query result has to own its three sub-objects apart from the title's QR code.
 * The last test copies the title's QR data into a result, changes the copy, destroys the result
 * and then reads the title again.
 */
#include "cobranca/pix_data.h"

#include <gtest/gtest.h>

#include "cobranca/titulo.h"

namespace zv {
namespace {

TEST(PixDataTest, NewQueryResultHoldsThreeEmptyObjects) {
    TConsultaImediata c;
    // These checks are fatal because the lines below dereference the three pointers.
    ASSERT_TRUE(c.QrCodePIX);
    ASSERT_TRUE(c.CobCompleta);
    ASSERT_TRUE(c.DadosPagamento);
    EXPECT_TRUE(c.QrCodePIX->QrCode.empty());
    EXPECT_TRUE(c.CobCompleta->IsEmpty());
    EXPECT_EQ(c.DadosPagamento->Status, stcNENHUM);
    EXPECT_EQ(c.DadosPagamento->Valor, 0);
    EXPECT_TRUE(c.ConsultaJson.empty());
    EXPECT_TRUE(c.RetornoJson.empty());
}

TEST(PixDataTest, NewPaymentHasNoStatus) {
    TPagamentoPix p;
    EXPECT_EQ(p.Status, stcNENHUM);
    EXPECT_TRUE(p.endToEndId.empty());
    EXPECT_EQ(p.DataHora, TDateTime());
}

// The sanitizer build's leak check is what proves the three objects are freed.
TEST(PixDataTest, FreeingTheQueryResultLeavesTheTitlesQrCode) {
    TcbTitulo titulo;
    titulo.QRCodePix->idLocation = "7768";
    titulo.QRCodePix->Location = "pix.example.com/qr/9d36b84f";
    titulo.QRCodePix->QrCode = "00020101021226830014br.gov.bcb.pix";
    titulo.QRCodePix->IdTX = "7978c0c97ea847e78e8849634473c1f1";
    const TQrCodePIX* const doTitulo = titulo.QRCodePix.get();
    {
        auto consulta = std::make_unique<TConsultaImediata>();
        *consulta->QrCodePIX = *titulo.QRCodePix;
        // The assignment above copied values through the pointers, so the two sides still hold
        // different objects.
        EXPECT_NE(consulta->QrCodePIX.get(), doTitulo);
        consulta->CobCompleta->LoadFromJSON(
            R"({"txid":"7978c0c97ea847e78e8849634473c1f1","status":"CONCLUIDA",)"
            R"("pix":[{"endToEndId":"E1","valor":"10.00"}]})");
        consulta->DadosPagamento->Status = consulta->CobCompleta->status;
        // If both sides shared one object, this text would turn up in the title's QrCode after the
        // reset.
        consulta->QrCodePIX->QrCode = "alterado na copia";
        consulta.reset();
    }
    ASSERT_EQ(titulo.QRCodePix.get(), doTitulo);
    EXPECT_EQ(titulo.QRCodePix->idLocation, "7768");
    EXPECT_EQ(titulo.QRCodePix->Location, "pix.example.com/qr/9d36b84f");
    EXPECT_EQ(titulo.QRCodePix->QrCode, "00020101021226830014br.gov.bcb.pix");
    EXPECT_EQ(titulo.QRCodePix->IdTX, "7978c0c97ea847e78e8849634473c1f1");
}

}  // namespace
}  // namespace zv
