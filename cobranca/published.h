#pragma once

#include "cobranca/parties.h"
#include "cobranca/pix_data.h"
#include "cobranca/titulo.h"
#include "platform/ui/streaming.h"

namespace zv {

// The published properties of the collection-title classes, in their published order.
const TPublishedClass<TcbEndereco>& publishedEndereco();
const TPublishedClass<TcbBanco>& publishedBanco();
const TPublishedClass<TcbContaBancaria>& publishedContaBancaria();
const TPublishedClass<TcbPessoa>& publishedPessoa();
const TPublishedClass<TcbCedente>& publishedCedente();
const TPublishedClass<TEmissaoQrCode>& publishedEmissaoQrCode();
const TPublishedClass<TcbTitulo>& publishedTitulo();

// Lets the object text reader create a TcbTitulo by its class name: a step of the library's
// load (a second call does nothing), undone by unregisterPublishedClasses() when it unloads.
void registerPublishedClasses();
void unregisterPublishedClasses();

}  // namespace zv
