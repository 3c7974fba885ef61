#pragma once

#include <memory>
#include <string>

#include "cobranca/cob_cod_bar.h"
#include "cobranca/parties.h"
#include "cobranca/pix_data.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/component.h"

namespace zv {

enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };

enum TEspecieDocumento {
    edAluguel,
    edApoliceSeguro,
    edCheque,
    edContrato,
    edContribuicaoConfederativa,
    edCosseguros,
    edDividaAtivaEstado,
    edDividaAtivaMunicipio,
    edDividaAtivaUniao,
    edDuplicataMercantil,
    edDuplicataMercantialIndicacao,
    edDuplicataRural,
    edDuplicataServico,
    edDuplicataServicoIndicacao,
    edFatura,
    edLetraCambio,
    edMensalidadeEscolar,
    edNotaCreditoComercial,
    edNotaCreditoExportacao,
    edNotaCreditoIndustrial,
    edNotaCreditoRural,
    edNotaDebito,
    edNotaPromissoria,
    edNotaPromissoriaRural,
    edNotaSeguro,
    edOutros,
    edParcelaConsorcio,
    edRecibo,
    edTriplicataMercantil,
    edTriplicataServico,
    edWarrant,
};

enum TTipoOcorrencia {
    toRemessaRegistrar,
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoComandoRecusado,
    toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro,
    toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada,
    toRetornoBaixado,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio,
    toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoDebitoTarifas,
    toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias,
};

// One collection title: what the boleto prints, what its bank needs for the bar code and the
// bank files, and what a return file reports back.
class TcbTitulo : public TComponent {
  public:
    explicit TcbTitulo(TComponent* AOwner = nullptr);
    ~TcbTitulo() override;

    std::string ClassName() const override;

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    std::string OcorrenciaOriginal;
    std::string MotivoRejeicaoComando;
    std::string LocalPagamento;
    TcbCedente Cedente;
    TcbPessoa Sacado;
    TcbPessoa SacadoAvalista;
    std::string SeuNumero;
    std::string NossoNumero;
    std::string NumeroDocumento;
    std::string Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TDateTime DataProcessamento;
    TDateTime DataDocumento;
    TDateTime DataVencimento;
    TDateTime DataOcorrencia;
    TDateTime DataCredito;
    TDateTime DataAbatimento;
    TDateTime DataDesconto;
    TDateTime DataMoraJuros;
    TDateTime DataProtesto;
    TDateTime DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    Currency DescontoAbatimento;
    Currency ValorCobrado;
    std::string Parcela;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    std::string DataJuliana;
    std::string ChaveASBACE;
    int GeraObsevacaoPadraoVariaveis = 0;
    TEmissaoQrCode EmissaoQrCode;
    // Shared: the PIX operations hand this object out, and it outlives the title for its holder.
    std::shared_ptr<TQrCodePIX> QRCodePix;
    int TipoImpressaoBoleto = 0;

    TStringList& Instrucoes() { return instrucoes_; }
    const TStringList& Instrucoes() const { return instrucoes_; }
    // Copies the lines; the title never keeps the caller's list.
    void SetInstrucoes(const TStringList& linhas);

    // Copies everything but DataJuliana, ChaveASBACE, the PIX data, TipoImpressaoBoleto and the
    // component's name and owner.
    void Assign(const TcbTitulo& ATitulo);

    // A new 44-digit bar code built with the bank's free field; sets ChaveASBACE. Raises when
    // the bank has no class, or when the due date, the amount or a field cannot be carried.
    std::unique_ptr<TcbCobCodBar> CodigoBarra();
    // The bank's check digit of NossoNumero.
    std::string CalcularDigitoNossoNumero();
    std::string DigitoNossoNumero() { return CalcularDigitoNossoNumero(); }

    // PIX operations; each acts only when EmissaoQrCode.Gerar is 1 (else the generating ones empty
    // QRCodePix). A failed request raises with its problem text, QRCodePix keeping only the TXID
    // it was about.
    // Cancels the stored due-date charge (a failed cancellation raises and creates nothing), then
    // creates a new one.
    std::shared_ptr<TQrCodePIX> GerarCobrancaPix();
    // Reuses the stored immediate charge while it is active for the same amount and payer.
    std::shared_ptr<TQrCodePIX> GerarCobrancaImediataPix();
    // A stored location gives its BR Code offline; otherwise a new location is created.
    std::shared_ptr<TQrCodePIX> GerarLocationPix();
    std::shared_ptr<TQrCodePIX> ConsultarLocation();
    // A new query object, the caller's; it holds its own copy of the QR data.
    std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId();

    // Sum of three numbers in the locale's notation, as text in the general format.
    std::string ModuloHsbc(const std::string& Valor1, const std::string& Valor2,
                           const std::string& Valor3);

  private:
    TStringList instrucoes_;
};

}  // namespace zv
