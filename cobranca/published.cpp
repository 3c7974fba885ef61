/*
 * Describes the collection's data classes property by property, so that object text can name and
 * fill them. Each published function builds its description on the first call and returns that
 * same object afterwards. A class that holds others asks for their descriptions while building its
 * own, so asking for the title's description brings in the rest. Only the title is registered by
 * class name; the other classes are reached through its properties.
 */
#include "cobranca/published.h"

#include <memory>

namespace zv {

namespace {

// Fill receives the description while it can still be changed; the caller gets it back as const,
// so nothing is added once it is published. T has to be named at the call, while the type of the
// lambda is deduced.
template <class T, class Fill>
std::unique_ptr<const TPublishedClass<T>> describe(const char* className, Fill fill) {
    auto cls = std::make_unique<TPublishedClass<T>>(className);
    fill(*cls);
    return cls;
}

// The list carries no numbers, so a name is tied to its value by position alone:
// toRemessaRegistrar stands for 0, toRemessaBaixar for 1. A value inserted in the enum must be
// inserted at the same place here, or each later name would stand for its neighbour's value.
std::vector<std::string> nomesTipoOcorrencia() {
    return {
        "toRemessaRegistrar",
        "toRemessaBaixar",
        "toRemessaDebitarEmConta",
        "toRemessaConcederAbatimento",
        "toRemessaCancelarAbatimento",
        "toRemessaConcederDesconto",
        "toRemessaCancelarDesconto",
        "toRemessaAlterarVencimento",
        "toRemessaProtestar",
        "toRemessaCancelarInstrucaoProtesto",
        "toRemessaDispensarJuros",
        "toRemessaAlterarNomeEnderecoSacado",
        "toRemessaAlterarNumeroControle",
        "toRemessaOutrasOcorrencias",
        "toRetornoRegistroConfirmado",
        "toRetornoRegistroRecusado",
        "toRetornoComandoRecusado",
        "toRetornoLiquidado",
        "toRetornoLiquidadoEmCartorio",
        "toRetornoLiquidadoParcialmente",
        "toRetornoLiquidadoSaldoRestante",
        "toRetornoLiquidadoSemRegistro",
        "toRetornoLiquidadoPorConta",
        "toRetornoBaixaSolicitada",
        "toRetornoBaixado",
        "toRetornoBaixadoPorDevolucao",
        "toRetornoBaixadoFrancoPagamento",
        "toRetornoBaixaPorProtesto",
        "toRetornoRecebimentoInstrucaoBaixar",
        "toRetornoBaixaOuLiquidacaoEstornada",
        "toRetornoTituloEmSer",
        "toRetornoRecebimentoInstrucaoConcederAbatimento",
        "toRetornoAbatimentoConcedido",
        "toRetornoRecebimentoInstrucaoCancelarAbatimento",
        "toRetornoAbatimentoCancelado",
        "toRetornoRecebimentoInstrucaoConcederDesconto",
        "toRetornoDescontoConcedido",
        "toRetornoRecebimentoInstrucaoCancelarDesconto",
        "toRetornoDescontoCancelado",
        "toRetornoRecebimentoInstrucaoAlterarDados",
        "toRetornoDadosAlterados",
        "toRetornoRecebimentoInstrucaoAlterarVencimento",
        "toRetornoVencimentoAlterado",
        "toRetornoAlteracaoDadosNovaEntrada",
        "toRetornoAlteracaoDadosBaixa",
        "toRetornoRecebimentoInstrucaoProtestar",
        "toRetornoProtestado",
        "toRetornoRecebimentoInstrucaoSustarProtesto",
        "toRetornoProtestoSustado",
        "toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente",
        "toRetornoDebitoEmConta",
        "toRetornoRecebimentoInstrucaoAlterarNomeSacado",
        "toRetornoNomeSacadoAlterado",
        "toRetornoRecebimentoInstrucaoAlterarEnderecoSacado",
        "toRetornoEnderecoSacadoAlterado",
        "toRetornoEncaminhadoACartorio",
        "toRetornoRetiradoDeCartorio",
        "toRetornoRecebimentoInstrucaoDispensarJuros",
        "toRetornoJurosDispensados",
        "toRetornoManutencaoTituloVencido",
        "toRetornoRecebimentoInstrucaoAlterarTipoCobranca",
        "toRetornoTipoCobrancaAlterado",
        "toRetornoDespesasProtesto",
        "toRetornoDespesasSustacaoProtesto",
        "toRetornoDebitoCustasAntecipadas",
        "toRetornoCustasCartorioDistribuidor",
        "toRetornoCustasEdital",
        "toRetornoProtestoOuSustacaoEstornado",
        "toRetornoDebitoTarifas",
        "toRetornoAcertoDepositaria",
        "toRetornoOutrasOcorrencias",
    };
}

// Tied to the enum by position, as in nomesTipoOcorrencia: edAluguel is 0 and edApoliceSeguro is
// 1. The order looks alphabetical, but a new name goes where the enum declares it, not where the
// alphabet would put it.
std::vector<std::string> nomesEspecieDocumento() {
    return {
        "edAluguel",
        "edApoliceSeguro",
        "edCheque",
        "edContrato",
        "edContribuicaoConfederativa",
        "edCosseguros",
        "edDividaAtivaEstado",
        "edDividaAtivaMunicipio",
        "edDividaAtivaUniao",
        "edDuplicataMercantil",
        "edDuplicataMercantialIndicacao",
        "edDuplicataRural",
        "edDuplicataServico",
        "edDuplicataServicoIndicacao",
        "edFatura",
        "edLetraCambio",
        "edMensalidadeEscolar",
        "edNotaCreditoComercial",
        "edNotaCreditoExportacao",
        "edNotaCreditoIndustrial",
        "edNotaCreditoRural",
        "edNotaDebito",
        "edNotaPromissoria",
        "edNotaPromissoriaRural",
        "edNotaSeguro",
        "edOutros",
        "edParcelaConsorcio",
        "edRecibo",
        "edTriplicataMercantil",
        "edTriplicataServico",
        "edWarrant",
    };
}

}  // namespace

const TPublishedClass<TcbEndereco>& publishedEndereco() {
    // A local static is built once, even when threads race for the first call. If building throws,
    // it stays unbuilt and the next call tries again. The other published functions work the same
    // way.
    static const auto cls = describe<TcbEndereco>("TcbEndereco", [](auto& c) {
        // Plain texts are bound straight to their members. Estado and CEP hold a TShortText, so
        // they go through a getter and an assignment, which cuts a longer value: "SPX" is stored
        // as "SP". The 2 and 8 given here repeat the capacities of TEstado and TCEP and have to
        // change with them.
        c.string("Rua", &TcbEndereco::Rua)
            .string("Numero", &TcbEndereco::Numero)
            .string("Complemento", &TcbEndereco::Complemento)
            .string("Bairro", &TcbEndereco::Bairro)
            .string("Cidade", &TcbEndereco::Cidade)
            .shortText(
                "Estado", 2, [](const TcbEndereco& e) { return e.Estado.str(); },
                [](TcbEndereco& e, const std::string& v) { e.Estado = v; })
            .shortText(
                "CEP", 8, [](const TcbEndereco& e) { return e.CEP.str(); },
                [](TcbEndereco& e, const std::string& v) { e.CEP = v; })
            .string("EMail", &TcbEndereco::EMail);
    });
    return *cls;
}

const TPublishedClass<TcbBanco>& publishedBanco() {
    // Digito and Nome have a getter and no setter, so they can only be read. Reading Nome asks the
    // bank's class and raises when the bank has none; code that walks through all the properties
    // must be ready for that.
    static const auto cls = describe<TcbBanco>("TcbBanco", [](auto& c) {
        // The code is read from its field and written back through the setter, which
        // normalises it; the check digit and the name are derived and never stored.
        c.string(
             "Codigo", [](const TcbBanco& b) { return b.Codigo(); },
             [](TcbBanco& b, const std::string& v) { b.SetCodigo(v); })
            .string("Digito", [](const TcbBanco& b) { return b.Digito(); })
            .string("Nome", [](const TcbBanco& b) { return b.Nome(); });
    });
    return *cls;
}

const TPublishedClass<TcbContaBancaria>& publishedContaBancaria() {
    using C = TcbContaBancaria;
    // Publishes more than TcbContaBancaria::Assign copies: the correspondent fields, CIP,
    // BoletoResponsabilidade and the two integer flags are here but not there. An account rebuilt
    // from its properties can therefore differ from one filled by Assign.
    static const auto cls = describe<C>("TcbContaBancaria", [](auto& c) {
        // publishedBanco() finishes building before this description does. Statics are destroyed
        // in reverse order of completion, so the inner description outlives the outer one that
        // refers to it.
        c.object("Banco", &C::Banco, publishedBanco())
            .string("CodigoAgencia", &C::CodigoAgencia)
            .string("DigitoAgencia", &C::DigitoAgencia)
            .string("PostoAgencia", &C::PostoAgencia)
            .string("NumeroConta", &C::NumeroConta)
            .string("DigitoConta", &C::DigitoConta)
            .string("BancoCorrespondente", &C::BancoCorrespondente)
            .string("CodigoAgenciaCorrespondente", &C::CodigoAgenciaCorrespondente)
            .string("DigitoAgenciaCorrespondente", &C::DigitoAgenciaCorrespondente)
            .string("NumeroContaCorrespondente", &C::NumeroContaCorrespondente)
            .string("DigitoContaCorrespondente", &C::DigitoContaCorrespondente)
            .string("CIP", &C::CIP)
            .string("NomeCliente", &C::NomeCliente)
            .string("TipoConta", &C::TipoConta)
            .string("UsoBanco", &C::UsoBanco)
            .string("TipoContrato", &C::TipoContrato)
            .string("NumeroContrato", &C::NumeroContrato)
            .string("DigitoContrato", &C::DigitoContrato)
            .integer("ImprimirDigitoBoleto", &C::ImprimirDigitoBoleto)
            .integer("NossoNumeroRegraPadrao", &C::NossoNumeroRegraPadrao)
            .string("BoletoResponsabilidade", &C::BoletoResponsabilidade);
    });
    return *cls;
}

const TPublishedClass<TcbPessoa>& publishedPessoa() {
    using P = TcbPessoa;
    // One description serves the payer, the guarantor and the inherited part of the payee, so a
    // property added here appears in all three.
    static const auto cls = describe<P>("TcbPessoa", [](auto& c) {
        // The names follow the declaration of TTipoInscricao: tiPessoaFisica 0, tiPessoaJuridica
        // 1, tiOutro 2.
        c.enumeration("TipoInscricao", &P::TipoInscricao,
                      {"tiPessoaFisica", "tiPessoaJuridica", "tiOutro"})
            .string("NumeroCPFCGC", &P::NumeroCPFCGC)
            .string("Nome", &P::Nome)
            .string("EnderecoCedente", &P::EnderecoCedente)
            .string("RazaoSocial", &P::RazaoSocial)
            .object("Endereco", &P::Endereco, publishedEndereco())
            .object("ContaBancaria", &P::ContaBancaria, publishedContaBancaria());
    });
    return *cls;
}

const TPublishedClass<TcbCedente>& publishedCedente() {
    using C = TcbCedente;
    // The person's properties come in through inherit, so only the payee's own fields are listed.
    // IdentificacaoEmpresa and CodigoEmpresaBanco are published although TcbCedente::Assign leaves
    // them out.
    static const auto cls = describe<C>("TcbCedente", [](auto& c) {
        c.inherit(publishedPessoa())
            .string("CodigoConvenio", &C::CodigoConvenio)
            .string("IdentificacaoEmpresa", &C::IdentificacaoEmpresa)
            .string("CodigoEmpresaBanco", &C::CodigoEmpresaBanco)
            .string("CodigoCedente", &C::CodigoCedente)
            .string("DigitoCodigoCedente", &C::DigitoCodigoCedente)
            .string("LinhaDigitavelRecibPagador", &C::LinhaDigitavelRecibPagador)
            .boolean("Cedente7posicoes", &C::Cedente7posicoes);
    });
    return *cls;
}

const TPublishedClass<TEmissaoQrCode>& publishedEmissaoQrCode() {
    using Q = TEmissaoQrCode;
    // notStored() applies to the property named just before it, so nothing may be slipped in
    // between it and ClientSecret: the mark would move to the newcomer and the secret would be
    // written out. ConfiguracaoPSP is not published, so object text does not carry it.
    static const auto cls = describe<Q>("TEmissaoQrCode", [](auto& c) {
        // The amounts are published as Currency in reais or percentages, as the class holds them;
        // the conversion to whole cents belongs to the PIX requests, not to the property text.
        c.integer("Gerar", &Q::Gerar)
            .string("ChavePIX", &Q::ChavePIX)
            .string("RecebedorNome", &Q::RecebedorNome)
            .string("RecebedorCEP", &Q::RecebedorCEP)
            .string("RecebedorCidade", &Q::RecebedorCidade)
            .string("RecebedorUF", &Q::RecebedorUF)
            .integer("Ambiente", &Q::Ambiente)
            .integer("TimeOut", &Q::TimeOut)
            .integer("CodigoBanco", &Q::CodigoBanco)
            .string("ClientID", &Q::ClientID)
            .string("ClientSecret", &Q::ClientSecret)
            // A secret never goes into a stored text; it comes from the settings.
            .notStored()
            .string("ArqChavePrivada", &Q::ArqChavePrivada)
            .string("ArqCertificado", &Q::ArqCertificado)
            .string("CompradorDocumento", &Q::CompradorDocumento)
            .string("CompradorNome", &Q::CompradorNome)
            .dateTime("Vencimento", &Q::Vencimento)
            .integer("DiasPagarAposVenc", &Q::DiasPagarAposVenc)
            .currency("ValorOriginal", &Q::ValorOriginal)
            .currency("ValorAbatimento", &Q::ValorAbatimento)
            .integer("MultaModaliade", &Q::MultaModaliade)
            .currency("MultaValorPerc", &Q::MultaValorPerc)
            .integer("JurosModaliade", &Q::JurosModaliade)
            .currency("JurosValorPerc", &Q::JurosValorPerc)
            .integer("DescontoModaliade", &Q::DescontoModaliade)
            .currency("DescontoValorPerc", &Q::DescontoValorPerc)
            .integer("TempoExpiracao", &Q::TempoExpiracao)
            .boolean("AlterarValor", &Q::AlterarValor)
            .string("TXID", &Q::TXID)
            .string("idLocation", &Q::idLocation)
            .string("Location", &Q::Location);
    });
    return *cls;
}

const TPublishedClass<TcbTitulo>& publishedTitulo() {
    using T = TcbTitulo;
    // The outermost description: building it calls those of the payee, the person and the QR-code
    // settings, and through them the account, the bank and the address. None of these refers back
    // to the title, which matters because a static that asks for itself while being built is
    // undefined behaviour.
    static const auto cls = describe<T>("TcbTitulo", [](auto& c) {
        // In the yes/no enumerations (adSim, aSim, tSim) yes comes first, so by position yes is 0
        // and no is 1, the reverse of a bool; a bool cast to one of them would turn the answer
        // round. Sacado and SacadoAvalista can share publishedPessoa() because a description holds
        // no data of any one object: its accessors are handed the object at each call. Instrucoes
        // goes through its getter and SetInstrucoes, as the title offers the list by methods and
        // not as a field.
        c.enumeration("TipoOcorrencia", &T::TipoOcorrencia, nomesTipoOcorrencia())
            .string("OcorrenciaOriginal", &T::OcorrenciaOriginal)
            .string("MotivoRejeicaoComando", &T::MotivoRejeicaoComando)
            .string("LocalPagamento", &T::LocalPagamento)
            .object("Cedente", &T::Cedente, publishedCedente())
            .object("Sacado", &T::Sacado, publishedPessoa())
            .object("SacadoAvalista", &T::SacadoAvalista, publishedPessoa())
            .string("SeuNumero", &T::SeuNumero)
            .string("NossoNumero", &T::NossoNumero)
            .string("NumeroDocumento", &T::NumeroDocumento)
            .string("Carteira", &T::Carteira)
            .enumeration("AceiteDocumento", &T::AceiteDocumento, {"adSim", "adNao"})
            .enumeration("ImprimeComprovanteEntrega", &T::ImprimeComprovanteEntrega,
                         {"aSim", "aNao"})
            .enumeration("ImprimeFichaRegistro", &T::ImprimeFichaRegistro, {"tSim", "tNao"})
            .enumeration("EspecieDocumento", &T::EspecieDocumento, nomesEspecieDocumento())
            .dateTime("DataProcessamento", &T::DataProcessamento)
            .dateTime("DataDocumento", &T::DataDocumento)
            .dateTime("DataVencimento", &T::DataVencimento)
            .dateTime("DataOcorrencia", &T::DataOcorrencia)
            .dateTime("DataCredito", &T::DataCredito)
            .dateTime("DataAbatimento", &T::DataAbatimento)
            .dateTime("DataDesconto", &T::DataDesconto)
            .dateTime("DataMoraJuros", &T::DataMoraJuros)
            .dateTime("DataProtesto", &T::DataProtesto)
            .dateTime("DataBaixa", &T::DataBaixa)
            .currency("ValorDocumento", &T::ValorDocumento)
            .currency("ValorDespesaCobranca", &T::ValorDespesaCobranca)
            .currency("ValorAbatimento", &T::ValorAbatimento)
            .currency("ValorDesconto", &T::ValorDesconto)
            .currency("ValorMoraJuros", &T::ValorMoraJuros)
            .currency("ValorIOF", &T::ValorIOF)
            .currency("ValorOutrasDespesas", &T::ValorOutrasDespesas)
            .currency("ValorOutrosCreditos", &T::ValorOutrosCreditos)
            .stringList(
                "Instrucoes", [](const T& t) -> const TStringList& { return t.Instrucoes(); },
                [](T& t, const TStringList& linhas) { t.SetInstrucoes(linhas); })
            .enumeration("EmissaoBoleto", &T::EmissaoBoleto,
                         {"ebBancoEmite", "ebClienteEmite", "ebBancoReemite", "ebBancoNaoReemite"})
            .currency("DescontoAbatimento", &T::DescontoAbatimento)
            .currency("ValorCobrado", &T::ValorCobrado)
            .string("Parcela", &T::Parcela)
            .integer("TipoIdentificadorBoleto", &T::TipoIdentificadorBoleto)
            .integer("CobrancaRegistrada", &T::CobrancaRegistrada)
            .string("DataJuliana", &T::DataJuliana)
            .string("ChaveASBACE", &T::ChaveASBACE)
            .integer("GeraObsevacaoPadraoVariaveis", &T::GeraObsevacaoPadraoVariaveis)
            .object("EmissaoQrCode", &T::EmissaoQrCode, publishedEmissaoQrCode());
    });
    return *cls;
}

// The first call builds all seven descriptions, so a mistake that makes one of them throw shows
// while the library loads and not when a window first reads a title.
void registerPublishedClasses() {
    RegisterComponentClass(publishedTitulo());
}

// Hands over the very object that was registered, since publishedTitulo() returns the same static
// each time. The description itself stays alive after this; only its place in the registry goes.
void unregisterPublishedClasses() {
    UnregisterComponentClass(publishedTitulo());
}

}  // namespace zv
