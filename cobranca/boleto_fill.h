#pragma once
// Filling a boleto form from a title: every text, flag, font and width the sections print.

#include <string>
#include <vector>

#include "cobranca/boleto_form.h"
#include "cobranca/titulo.h"

namespace zv {

void PreencherFormularioBoleto(TcbTitulo& titulo, TBoleto& form);
void PreencherFormularioBoleto021(TcbTitulo& titulo, TBoleto021& form);
void PreencherFormularioBoleto104(TcbTitulo& titulo, TBoleto104& form);
void PreencherFormularioBoletoSemRegistro(TcbTitulo& titulo, TBoletoSemRegistro& form);

// The section-4 BeforePrint of the forms that have one: the bar picture set by the filling is
// what prints, so there is nothing to repaint; kept for the forms' contract.
void bandDetalheBeforePrint(TObject* sender, bool& printIt);

namespace boleto {

// The instruction lines of a form variant, in print order.
std::vector<std::string> linhasInstrucao(const TcbTitulo& titulo, TVarianteBoleto variante);
// "CPF: 000.000.000-00", "CNPJ: 00.000.000/0000-00" or the number unchanged, by the person's kind.
std::string documentoPessoa(const TcbPessoa& pessoa);

}  // namespace boleto
}  // namespace zv
