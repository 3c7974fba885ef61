#include "payables/modalidade_formulario.h"

namespace zv {

// One control a line: name|class|parent|caption|items|values|source|field. Items and values are
// separated by ";"; the source is M (the modality row), T (the title) or G (the bar-code field
// grid); a control without a parent sits on the window.
const char* const kFormularioModalidade = R"FORM(
Panel1|TPanel||||||
Label1|TLabel|Panel1|Banco||||
DBEdit2|TDBEdit|Panel1||||M|CODIGO_BANCO_MODALIDADE
DBText2|TDBText|Panel1||||M|BANCO_MODALIDADE
SpeedButton6|TSpeedButton|Panel1|||||
SpeedButton7|TSpeedButton|Panel1|||||
B_AtualizaCadForn|TSpeedButton|ToolBar1|&Atualizar Fornecedor||||
B_Leitor|TSpeedButton|ToolBar1|&Leitor||||
pnlObservacao|TPanel||||||
edtObservacaoPagFor|TDBMemo|pnlObservacao||||T|OBSERVACAO_PAGFOR
PageControl1|TPageControl||||||
TabBradesco|TTabSheet|PageControl1|Bradesco||||
TabHSBC|TTabSheet|PageControl1|HSBC||||
TabBrasil|TTabSheet|PageControl1|Banco do Brasil||||
TabReal|TTabSheet|PageControl1|Banco Real||||
TabUnibanco|TTabSheet|PageControl1|Unibanco||||
TabCitibank|TTabSheet|PageControl1|CitiBank||||
TabItau|TTabSheet|PageControl1|Itaú||||
TabSantander|TTabSheet|PageControl1|Santander||||
TabBradescoCNAB240|TTabSheet|PageControl1|Bradesco||||
TbSSicoob|TTabSheet|PageControl1|SICOOB||||
tabSofisa|TTabSheet|PageControl1|Sofisa||||
tabBanrisul|TTabSheet|PageControl1|Banrisul||||
tabSafra|TTabSheet|PageControl1|Safra||||
TabSicredi|TTabSheet|PageControl1|Sicredi||||
pnlTopoBradescoPagfor|TPanel|TabBradesco|||||
DBEdit1|TDBEdit|pnlTopoBradescoPagfor||||M|VALOR
DBComboBox1|TDBComboBox|pnlTopoBradescoPagfor||Crédito Conta Corrente;Cheque OP - Ordem Pagamento;DOC - Documento Ordem de Crédito;Crédito Conta Corrente Real Time;TED CIP;TED STR;Título de Terceiro (Boleto Bancário);Rastreamento de Titulo (DDA)||M|DESCRICAO_MODALIDADE
DBEdit4|TDBEdit|pnlTopoBradescoPagfor||||M|RAZAO_SOCIAL_FAVORECIDO
rgTipoPessoaBradescoPagfor|TDBRadioGroup|pnlTopoBradescoPagfor|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
DBEdit5|TDBEdit|pnlTopoBradescoPagfor||||M|CNPJ_CPF_FAVORECIDO
DBEdit19|TDBEdit|pnlTopoBradescoPagfor||||M|CODIGO_BANCO_FORNECEDOR
SpeedButton29|TSpeedButton|pnlTopoBradescoPagfor|||||
DBText3|TDBText|pnlTopoBradescoPagfor||||M|BANCO_CREDITO
DBEdit14|TDBEdit|pnlTopoBradescoPagfor||||M|CODIGO_AGENCIA_FORNECEDOR
DBEdit15|TDBEdit|pnlTopoBradescoPagfor||||M|DIGITO_AGENCIA_FORNECEDOR
DBEdit16|TDBEdit|pnlTopoBradescoPagfor||||M|CONTA_CORRENTE_FORNECEDOR
DBEdit17|TDBEdit|pnlTopoBradescoPagfor||||M|DIGITO_CONTA_FORNECEDOR
PageControl2|TPageControl|TabBradesco|||||
TabSheet_cc|TTabSheet|PageControl2|Crédito em Conta Corrente||||
TabSheet_doc|TTabSheet|PageControl2|DOC - Documento de Ordem de Crédito||||
TabSheet_terceiro|TTabSheet|PageControl2|Título de Terceiro||||
TabSheet_ChequeOp|TTabSheet|PageControl2|Cheque OP||||
TabDDA|TTabSheet|PageControl2|Rastreamento de Títulos (DDA)||||
Label45|TLabel|TabSheet_cc|Tipo de Documento||||
AdrockRadioGroup5|TDBRadioGroup|TabSheet_cc|Tipo de Documento|Nota Fiscal;Fatura;Duplicata;Outros;Conta Corrente|01;02;03;04;05|M|TIPO_DOCUMENTO
Label3|TLabel|TabSheet_cc|Hora Consulta Saldo||||
AdrockDBDateTimeEdit1|TDBTimeEdit|TabSheet_cc||||M|HORA_CONSULTA_SALDO
AdrockRadioGroup2|TDBRadioGroup|TabSheet_doc|Tipo DOC/TED|C (Outra Titularidade);D (Mesma Titularidade)|C;D|M|CAMPO_LIVRE
AdrockRadioGroup3|TDBRadioGroup|TabSheet_doc|Finalidade|Crédito em Conta Corrente;Pagamento de Aluguel/Condomínios;Pagamento de Duplicatas/Títulos;Pagamento de Dividendos;Pagamento de Mensalidades Escolares;Pagamento de Salários;Pagamento de Fornec/Honor.;Operações de Câmbio/Fundos/Bolsa Valores;Repasse Arrec./Pagto Tributos;Transferência Internac. em Reais;DOC/TED para Poupança;DOC/TED para Depósito Judicial;Pensão Alimentícia;Restituição de Imposto de Renda;Outros|1;2;3;4;5;6;7;8;9;10;11;12;13;14;99|M|FINALIDADE_DOC
AdrockRadioGroup4|TDBRadioGroup|TabSheet_doc|Finalidade|Crédito em Conta Corrente;DOC para Depósito Judicial|1;12|T|FINALIDADE_DOC
AdrockDBRadioGroup1|TDBRadioGroup|TabSheet_doc|Tipo Conta|Conta Corrente Individual;Conta Poupança Individual;Cota Depósito judicial/Dep. consignação Individual;Conta Corrente Conjunta;Conta Poupança Conjunta;Conta depósito judicial/Dep. consignação conjunta|01;02;03;11;12;13|M|TIPO_CONTA
Label2|TLabel|TabSheet_doc|Hora Consulta Saldo||||
AdrockDBDateTimeEdit4|TDBTimeEdit|TabSheet_doc||||M|HORA_CONSULTA_SALDO
DBEdit26|TDBEdit|TabSheet_doc||||M|CODIGO_BANCO_FORNECEDOR
SpeedButton3|TSpeedButton|TabSheet_doc|||||
Edit1|TDBEdit|TabSheet_ChequeOp||||M|INSTRUCAO
lb_Linha_Barra|TLabel|TabSheet_terceiro|Código de Barras||||
ed_Codigo_Barra|TEdit|TabSheet_terceiro|||||
rg_Linha_Barra|TRadioGroup|TabSheet_terceiro| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBar|TDBEdit|TabSheet_terceiro||||M|ID_TIPO_CODBAR
psqTipoCodBar|TSpeedButton|TabSheet_terceiro|||||
lblTipoCodBar|TLabel|TabSheet_terceiro|||||
edBanco|TDBEdit|TabSheet_terceiro||||M|CODIGO_BANCO_FORNECEDOR
B_Banco_Pagfor|TSpeedButton|TabSheet_terceiro|||||
SpeedButton5|TSpeedButton|TabSheet_terceiro|||||
lbbanco|TLabel|TabSheet_terceiro|||||
DBCtrlGridBoletoBrd|TPanel|TabSheet_terceiro|||||
lblDescricaoCampoBrd|TDBText|DBCtrlGridBoletoBrd||||G|DESCRICAO_CAMPO
dbeCampoBoletoBrd|TDBEdit|DBCtrlGridBoletoBrd||||G|VALOR_CAMPO
dbtNomeCampoBrd|TDBText|DBCtrlGridBoletoBrd||||G|NOME_CAMPO
dbeValorDocumentoBrd|TDBEdit|TabSheet_terceiro||||M|VALOR_DOCUMENTO
dbeFatorVencimentoBrd|TDBEdit|TabSheet_terceiro||||M|FATOR_VENCIMENTO
dbeCodigoBancoBrd|TDBEdit|TabSheet_terceiro||||M|CODIGO_BANCO
dbeDataVencimentoBoletoBrd|TDBEdit|TabSheet_terceiro||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoBrd|TDBEdit|TabSheet_terceiro||||M|DATA_PAGAMENTO_BOLETO
DBEdit115|TDBEdit|TabDDA||||M|CODIGO_BANCO_FORNECEDOR
SpeedButton4|TSpeedButton|TabDDA|||||
Panel14|TPanel|TabDDA|||||
dbeMoedaDDA|TDBEdit|Panel14||||M|MOEDA
dbeCampoLivreDDA|TDBEdit|Panel14||||M|CAMPO_LIVRE
dbeDigitoCodigoBarraDDA|TDBEdit|Panel14||||M|DIGITO_CODIGO_BARRA
dbeReconhecimentoDividaDDA|TDBEdit|Panel14||||M|RECONHECIMENTO_DIVIDA
dbeCodigoMotivoAlegacaoDDA|TDBEdit|Panel14||||M|CODIGO_MOTIVO_ALEGACAO
dbeCodigoRastreamentoDDA|TDBEdit|TabDDA||||M|CODIGO_RASTREAMENTO
dbeValorDocumentoDDA|TDBEdit|TabDDA||||M|VALOR_DOCUMENTO
dbeFatorVencimentoDDA|TDBEdit|TabDDA||||M|FATOR_VENCIMENTO
dbeNossoNumeroDDA|TDBEdit|TabDDA||||M|NOSSO_NUMERO
dbeCarteiraDDA|TDBEdit|TabDDA||||M|CARTEIRA
pnlTopoHSBC|TPanel|TabHSBC|||||
DBComboBox2|TDBComboBox|pnlTopoHSBC||Crédito Conta Corrente;Crédito Administrativo;DOC - Documento de Crédito;Crédito em Conta Poupança;Emissão de Cheque Salário;Arrecadação de Tributos Federais;Liquidação de Títulos em Carteira de Cobrança no HSBC;Liquidação de Títulos em Carteira em outros Bancos; ||M|DESCRICAO_MODALIDADE
DBEdit3|TDBEdit|pnlTopoHSBC||||M|VALOR
dbeRazaoFavorecidoHSBC|TDBEdit|pnlTopoHSBC||||M|RAZAO_SOCIAL_FAVORECIDO
rgTipoPessoaHSBC|TDBRadioGroup|pnlTopoHSBC|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoHSBC|TDBEdit|pnlTopoHSBC||||M|CNPJ_CPF_FAVORECIDO
PageControl3|TPageControl|TabHSBC|||||
TabSheet1|TTabSheet|PageControl3|Crédito em Conta Corrente||||
TabSheet2|TTabSheet|PageControl3|Liquidação de Títulos em Carteira de Cobrança no HSBC||||
AdrockDBRadioGroup12|TDBRadioGroup|TabSheet1|Finalidade|Crédito em Conta;Pagamento de Fornecedores;Pagamento de Salários;Pagamento da Guia da Previdência Social;Outros|1;2;3;95;99|M|FINALIDADE_DOC
DBEdit6|TDBEdit|TabSheet1||||M|CODIGO_BANCO_FORNECEDOR
SpeedButton2|TSpeedButton|TabSheet1|||||
DBEdit7|TDBEdit|TabSheet1||||M|CODIGO_AGENCIA_FORNECEDOR
DBEdit9|TDBEdit|TabSheet1||||M|DIGITO_AGENCIA_FORNECEDOR
DBEdit8|TDBEdit|TabSheet1||||M|CONTA_CORRENTE_FORNECEDOR
DBEdit10|TDBEdit|TabSheet1||||M|DIGITO_CONTA_FORNECEDOR
rgTipoContaHSBC|TDBRadioGroup|TabSheet1|Tipo Conta|Conta Corrente;Poupança|1;2|M|TIPO_CONTA
dbtBancoCreditoHSBC|TDBText|TabSheet1||||M|BANCO_CREDITO
Label17|TLabel|TabSheet1|Código Pagamento INSS||||
DBEdit11|TDBEdit|TabSheet1||||M|CODIGO_PARAMETRO_PAG_INSS
DBText4|TDBText|TabSheet1||||M|DESCRICAO_PARAMETRO_PAG_INSS
SpeedButton9|TSpeedButton|TabSheet1|||||
Label20|TLabel|TabSheet2|Código de Barras||||
edtCodBarHSBC|TEdit|TabSheet2|||||
rgTipoLayoutHSBC|TRadioGroup|TabSheet2| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarHSBC|TDBEdit|TabSheet2||||M|ID_TIPO_CODBAR
psqTipoCodBarHSBC|TSpeedButton|TabSheet2|||||
lblTipoCodBarHSBC|TLabel|TabSheet2|||||
DBEdit13|TDBEdit|TabSheet2||||M|CODIGO_BANCO_FORNECEDOR
SpeedButton10|TSpeedButton|TabSheet2|||||
SpeedButton11|TSpeedButton|TabSheet2|||||
Label21|TLabel|TabSheet2|||||
DBCtrlGridBoletoHSBC|TPanel|TabSheet2|||||
lblDescricaoCampoHSBC|TDBText|DBCtrlGridBoletoHSBC||||G|DESCRICAO_CAMPO
dbeCampoBoletoHSBC|TDBEdit|DBCtrlGridBoletoHSBC||||G|VALOR_CAMPO
dbtNomeCampoHSBC|TDBText|DBCtrlGridBoletoHSBC||||G|NOME_CAMPO
SpeedButton8|TSpeedButton|TabSheet2|||||
dbeValorDocumentoHSBC|TDBEdit|TabSheet2||||M|VALOR_DOCUMENTO
dbeFatorVencimentoHSBC|TDBEdit|TabSheet2||||M|FATOR_VENCIMENTO
dbeCodigoBancoHSBC|TDBEdit|TabSheet2||||M|CODIGO_BANCO
dbeDataVencimentoBoletoHSBC|TDBEdit|TabSheet2||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoHSBC|TDBEdit|TabSheet2||||M|DATA_PAGAMENTO_BOLETO
pnlTopoBB|TPanel|TabBrasil|||||
dbeValorBB|TDBEdit|pnlTopoBB||||M|VALOR
dbFormaLancamento|TDBComboBox|pnlTopoBB||Crédito em Conta Corrente;Crédito Administrativo;DOC/TED - Documento de Crédito;Cartão Salário;Crédito em Conta Poupança;OP à disposição;Liquidação de Títulos do próprio Banco;Pagamento de Títulos de outros Bancos;Pagamento de Contas e Tributos com Código de Barras;Tributo - DARF Normal;Tributo - GPS (Guia da Previdência Social);Tributo - DARF Simples;Tributo - DARJ;Tributo - GARE-SP ICMS;Tributo - GARE-SP DR;Tributo - GARE-SP ITCMD||M|DESCRICAO_MODALIDADE
ckPagFGTSBB|TDBCheckBox|pnlTopoBB|Pagamento FGTS|||M|PAGAMENTO_FGTS
pnlFavorecidoBB|TPanel|pnlTopoBB|||||
dbeRazaoFavorecidoBB|TDBEdit|pnlFavorecidoBB||||M|RAZAO_SOCIAL_FAVORECIDO
pnlDadosFavorecidoBB|TPanel|pnlFavorecidoBB|||||
rgTipoPessoaBB|TDBRadioGroup|pnlDadosFavorecidoBB|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoBB|TDBEdit|pnlDadosFavorecidoBB||||M|CNPJ_CPF_FAVORECIDO
pgFormaLancBB|TPageControl|TabBrasil|||||
TabCreditoCCBB|TTabSheet|pgFormaLancBB|Crédito em Conta Corrente||||
TabDupBancariaBB|TTabSheet|pgFormaLancBB|Liquidação de Títulos em Carteira de Cobrança||||
TabTributoBB|TTabSheet|pgFormaLancBB|Tributo||||
dbeCodBancoForn|TDBEdit|TabCreditoCCBB||||M|CODIGO_BANCO_FORNECEDOR
dbAgFornBB|TDBEdit|TabCreditoCCBB||||M|CODIGO_AGENCIA_FORNECEDOR
dbDigAgFornBB|TDBEdit|TabCreditoCCBB||||M|DIGITO_AGENCIA_FORNECEDOR
dbCcFornBB|TDBEdit|TabCreditoCCBB||||M|CONTA_CORRENTE_FORNECEDOR
dbDigCcFornBB|TDBEdit|TabCreditoCCBB||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoBB|TDBText|TabCreditoCCBB||||M|BANCO_CREDITO
psqBancoBB1|TSpeedButton|TabCreditoCCBB|||||
pnlDataExercicioBB|TPanel|TabTributoBB|||||
lblExercicioBB|TLabel|pnlDataExercicioBB|Exercício||||
dbeDataExercicioBB|TDBEdit|pnlDataExercicioBB||||M|EXERCICIO
pnlParcelaTributoBB|TPanel|TabTributoBB|||||
dbeParcelaTributoBB|TDBEdit|pnlParcelaTributoBB||||M|NUMERO_PARCELA_NOTIFICACAO
pnlReceitaTributoBB|TPanel|TabTributoBB|||||
dbeReceitaTributoBB|TDBEdit|pnlReceitaTributoBB||||M|VALOR_RECEITA_BRUTA_ACUMULADA
pnlValorOutrasEntidadesBB|TPanel|TabTributoBB|||||
dbeValorOutrasEntidadesBB|TDBEdit|pnlValorOutrasEntidadesBB||||M|VALOR_OUTRAS_ENTIDADES
pnlIeTributoBB|TPanel|TabTributoBB|||||
dbeIeTributoBB|TDBEdit|pnlIeTributoBB||||M|INSCRICAO_ESTADUAL
pnlDividaAtivaTributoBB|TPanel|TabTributoBB|||||
dbeDividaAtivaTributoBB|TDBEdit|pnlDividaAtivaTributoBB||||M|CODIGO_DIVIDA_ATIVA
pnlTipoServicoTributoBB|TPanel|TabTributoBB|||||
rgTipoServicoTributoBB|TDBRadioGroup|pnlTipoServicoTributoBB|Tipo Serviço|Tributos;Diversos|22;98|M|FINALIDADE_DOC
dbeCodigoReceitaTributoBB|TDBEdit|TabTributoBB||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteBB|TDBEdit|TabTributoBB||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteBB|TDBEdit|TabTributoBB||||M|ID_CONTRIBUINTE
dbeNomeContribuinteBB|TDBEdit|TabTributoBB||||M|NOME_CONTRIBUINTE
rgTipoServicoBB|TDBRadioGroup|TabCreditoCCBB|Tipo Serviço|Pagamento Fornecedor;Pagamento Salários;Pagamentos Diversos|20;30;98|M|FINALIDADE_DOC
pnlTipoServPagBB|TPanel|TabCreditoCCBB|||||
rgTipoServicoDupBB|TDBRadioGroup|TabDupBancariaBB|Tipo Serviço|Pagamento Fornecedores;Pagamentos Diversos|20;98|M|FINALIDADE_DOC
pnlFGTSBB|TPanel|TabTributoBB|||||
dbeIdFgtsBB|TDBEdit|pnlFGTSBB||||M|ID_FGTS
dbeNumeroLacreConectSocialBB|TDBEdit|pnlFGTSBB||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialBB|TDBEdit|pnlFGTSBB||||M|DIGITO_LACRE_CONECT_SOCIAL
lblCodBarBB|TLabel|TabDupBancariaBB|Código de Barras||||
edtCodBarBB|TEdit|TabDupBancariaBB|||||
rgTipoLayoutBB|TRadioGroup|TabDupBancariaBB| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarBB|TDBEdit|TabDupBancariaBB||||M|ID_TIPO_CODBAR
psqTipoCodBarBB|TSpeedButton|TabDupBancariaBB|||||
lblTipoCodBarBB|TLabel|TabDupBancariaBB|||||
dbtCodBancoFornBB|TDBEdit|TabDupBancariaBB||||M|CODIGO_BANCO_FORNECEDOR
psqBancoBB|TSpeedButton|TabDupBancariaBB|||||
cadBanco|TSpeedButton|TabDupBancariaBB|||||
lblBancoForn|TLabel|TabDupBancariaBB|||||
DBCtrlGridBoletoBB|TPanel|TabDupBancariaBB|||||
lblDescricaoCampoBB|TDBText|DBCtrlGridBoletoBB||||G|DESCRICAO_CAMPO
dbeCampoBoletoBB|TDBEdit|DBCtrlGridBoletoBB||||G|VALOR_CAMPO
dbtNomeCampoBB|TDBText|DBCtrlGridBoletoBB||||G|NOME_CAMPO
dbeValorDocumentoBB|TDBEdit|TabDupBancariaBB||||M|VALOR_DOCUMENTO
dbeFatorVencimentoBB|TDBEdit|TabDupBancariaBB||||M|FATOR_VENCIMENTO
dbeCodigoBancoBB|TDBEdit|TabDupBancariaBB||||M|CODIGO_BANCO
dbeDataVencimentoBoletoBB|TDBEdit|TabDupBancariaBB||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoBB|TDBEdit|TabDupBancariaBB||||M|DATA_PAGAMENTO_BOLETO
pnlTopoSantander|TPanel|TabSantander|||||
dbeValorSantander|TDBEdit|pnlTopoSantander||||M|VALOR
dbFormaLancamentoSantander|TDBComboBox|pnlTopoSantander||Crédito em Conta Corrente;Transferências para outros bancos (DOC, TED CIP e TED STR);Crédito em Conta Poupança;Ordem de Pagamento/Recibo;Pagamento de Contas e Tributos com Código de Barras;Tributo - DARF Normal;Tributo - GPS (Guia da Previdência Social);Tributo - DARF Simples;Caixa "Autenticação";Tributo - GARE SP ICMS;Tributo - GARE SP DR;Tributo - GARE SP ITCMD;Tributo - IPVA SP, RS e MG;Tributo - LICENCIAMENTO SP, RS e MG;Tributo - DPVAT SP, RS e MG;Liquidação de Títulos do Próprio Banco;Liquidação de Títulos outros Bancos;Ordem de Crédito por Teleprocessamento - OCT||M|DESCRICAO_MODALIDADE
pnlFavorecidoSantander|TPanel|pnlTopoSantander|||||
dbeRazaoFavorecidoSantander|TDBEdit|pnlFavorecidoSantander||||M|RAZAO_SOCIAL_FAVORECIDO
pnlDadosFavorecidoSantander|TPanel|pnlFavorecidoSantander|||||
rgTipoPessoaSantander|TDBRadioGroup|pnlDadosFavorecidoSantander|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoSantander|TDBEdit|pnlDadosFavorecidoSantander||||M|CNPJ_CPF_FAVORECIDO
pgFormaLancSantander|TPageControl|TabSantander|||||
TabCreditoCCSantander|TTabSheet|pgFormaLancSantander|Crédito em Conta Corrente||||
TabDupBancariaSantander|TTabSheet|pgFormaLancSantander|Liquidação de Títulos em Carteira de Cobrança||||
TabTributoSantander|TTabSheet|pgFormaLancSantander|Tributo ||||
TabIpvaSantander|TTabSheet|pgFormaLancSantander|Ipva||||
TabContasTributosComCodigoBarrasSantander|TTabSheet|pgFormaLancSantander|Contas e Tributos com Código de Barras||||
dbeCodBancoFornSantander|TDBEdit|TabCreditoCCSantander||||M|CODIGO_BANCO_FORNECEDOR
dbAgFornSantander|TDBEdit|TabCreditoCCSantander||||M|CODIGO_AGENCIA_FORNECEDOR
dbDigAgFornSantander|TDBEdit|TabCreditoCCSantander||||M|DIGITO_AGENCIA_FORNECEDOR
dbCcFornSantander|TDBEdit|TabCreditoCCSantander||||M|CONTA_CORRENTE_FORNECEDOR
dbDigCcFornSantander|TDBEdit|TabCreditoCCSantander||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoSantander|TDBText|TabCreditoCCSantander||||M|BANCO_CREDITO
psqBancoSantander1|TSpeedButton|TabCreditoCCSantander|||||
pnlDataExercicioSantander|TPanel|TabTributoSantander|||||
lblExercicioSantander|TLabel|pnlDataExercicioSantander|Exercício||||
dbeDataExercicioSantander|TDBEdit|pnlDataExercicioSantander||||M|EXERCICIO
pnlParcelaTributoSantander|TPanel|TabTributoSantander|||||
dbeParcelaTributoSantander|TDBEdit|pnlParcelaTributoSantander||||M|NUMERO_PARCELA_NOTIFICACAO
pnlReceitaTributoSantander|TPanel|TabTributoSantander|||||
dbeReceitaTributoSantander|TDBEdit|pnlReceitaTributoSantander||||M|VALOR_RECEITA_BRUTA_ACUMULADA
pnlValorOutrasEntidadesSantander|TPanel|TabTributoSantander|||||
dbeValorOutrasEntidadesSantander|TDBEdit|pnlValorOutrasEntidadesSantander||||M|VALOR_OUTRAS_ENTIDADES
pnlIeTributoSantander|TPanel|TabTributoSantander|||||
dbeIeTributoSantander|TDBEdit|pnlIeTributoSantander||||M|INSCRICAO_ESTADUAL
pnlDividaAtivaTributoSantander|TPanel|TabTributoSantander|||||
dbeDividaAtivaTributoSantander|TDBEdit|pnlDividaAtivaTributoSantander||||M|CODIGO_DIVIDA_ATIVA
pnlTipoServicoTributoSantander|TPanel|TabTributoSantander|||||
rgTipoServicoTributoSantander|TDBRadioGroup|pnlTipoServicoTributoSantander|Tipo Serviço|Tributos;Diversos|22;98|M|FINALIDADE_DOC
dbeCodigoReceitaTributoSantander|TDBEdit|TabTributoSantander||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteSantander|TDBEdit|TabTributoSantander||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteSantander|TDBEdit|TabTributoSantander||||M|ID_CONTRIBUINTE
dbeNomeContribuinteSantander|TDBEdit|TabTributoSantander||||M|NOME_CONTRIBUINTE
dbeIpvaRenavamSantander|TDBEdit|TabIpvaSantander||||M|RENAVAM
dbeIpvaNovoRenavamSantander|TDBEdit|TabIpvaSantander||||M|NOVO_RENAVAM
dbeIpvaUnidadeFederativaSantander|TDBEdit|TabIpvaSantander||||M|UNIDADE_FEDERATIVA
dbeIpvaCodigoMunicipioSantander|TDBEdit|TabIpvaSantander||||M|CODIGO_MUNICIPIO
dbeIpvaPlacaSantander|TDBEdit|TabIpvaSantander||||M|PLACA
pnlTipoContaSantander|TPanel|TabCreditoCCSantander|||||
rgTipoContaSantander|TDBRadioGroup|pnlTipoContaSantander|Tipo Conta|Conta Corrente;Poupança|1;2|M|TIPO_CONTA
pnlCamaraCompensacaoSantander|TPanel|TabCreditoCCSantander|||||
rgCamaraCompensacaoSantander|TDBRadioGroup|pnlCamaraCompensacaoSantander|Câmara|DOC;TED|700;018|M|CODIGO_COMPENSACAO
pnlTipoServicoSantander|TPanel|TabCreditoCCSantander|||||
rgTipoServicoSantander|TDBRadioGroup|pnlTipoServicoSantander|Tipo Serviço|Fornecedores;Salários;Diversos|20;30;98|M|FINALIDADE_DOC
pnlFGTSSantander|TPanel|TabCreditoCCSantander|||||
dbeIdFgtsSantander|TDBEdit|pnlFGTSSantander||||M|ID_FGTS
dbeNumeroLacreConectSocialSantander|TDBEdit|pnlFGTSSantander||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialSantander|TDBEdit|pnlFGTSSantander||||M|DIGITO_LACRE_CONECT_SOCIAL
lblReferenciaTributoSantander|TLabel|TabTributoSantander|Referência||||
dbeReferenciaTributoSantander|TDBEdit|TabTributoSantander||||M|NUMERO_REFERENCIA_TRIBUTO
lblCodBarSantander|TLabel|TabDupBancariaSantander|Código de Barras||||
edtCodBarSantander|TEdit|TabDupBancariaSantander|||||
rgTipoLayoutSantander|TRadioGroup|TabDupBancariaSantander| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarSantander|TDBEdit|TabDupBancariaSantander||||M|ID_TIPO_CODBAR
psqTipoCodBarSantander|TSpeedButton|TabDupBancariaSantander|||||
lblTipoCodBarSantander|TLabel|TabDupBancariaSantander|||||
dbtCodBancoFornSantander|TDBEdit|TabDupBancariaSantander||||M|CODIGO_BANCO_FORNECEDOR
psqBancoSantander|TSpeedButton|TabDupBancariaSantander|||||
SpeedButton14|TSpeedButton|TabDupBancariaSantander|||||
lblBancoFornSantander|TLabel|TabDupBancariaSantander|||||
DBCtrlGridBoletoSantander|TPanel|TabDupBancariaSantander|||||
lblDescricaoCampoSantander|TDBText|DBCtrlGridBoletoSantander||||G|DESCRICAO_CAMPO
dbeCampoBoletoSantander|TDBEdit|DBCtrlGridBoletoSantander||||G|VALOR_CAMPO
dbtNomeCampoSantander|TDBText|DBCtrlGridBoletoSantander||||G|NOME_CAMPO
dbeValorDocumentoSantander|TDBEdit|TabDupBancariaSantander||||M|VALOR_DOCUMENTO
dbeFatorVencimentoSantander|TDBEdit|TabDupBancariaSantander||||M|FATOR_VENCIMENTO
dbeCodigoBancoSantander|TDBEdit|TabDupBancariaSantander||||M|CODIGO_BANCO
dbeDataVencimentoBoletoSantander|TDBEdit|TabDupBancariaSantander||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoSantander|TDBEdit|TabDupBancariaSantander||||M|DATA_PAGAMENTO_BOLETO
edtCodBarrasFebrabanSantander|TEdit|TabContasTributosComCodigoBarrasSantander|||||
rgTipoLayoutSantanderCtaTriComCodigoBarra|TRadioGroup|TabContasTributosComCodigoBarrasSantander| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbeCodigoBarraBoletoSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|CODIGO_BARRA_BOLETO
dbeLinhaDigitavelBloco1CtaSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO1
dbeLinhaDigitavelBloco2CtaSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO2
dbeLinhaDigitavelBloco3CtaSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO3
dbeLinhaDigitavelBloco4CtaSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO4
dbeValorDocumentoCtaSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|VALOR_DOCUMENTO
dbeDataVencimentoBoletoCtaSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoCtaSantander|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|DATA_PAGAMENTO_BOLETO
pnlTopoReal|TPanel|TabReal|||||
dbeValorReal|TDBEdit|pnlTopoReal||||M|VALOR
dbFormaLancamentoReal|TDBComboBox|pnlTopoReal||Crédito em Conta Corrente;Cheque Pagamento / Administrativo;DOC / TED;Recibo (OP à Disposição);Pagamento de Contas e Tributos com Código de Barras;Tributo - DARF Normal;Tributo - GPS (Guia da Previdência Social);Tributo - DARF Simples;Pagamento com Autenticação;Tributo - GARE SP ICMS;Tributo - GARE SP DR;Tributo - GARE SP ITCMD;Tributo - IPVA SP;Tributo - Licenciamento SP;Tributo - DPVAT SP;Liquidação de Títulos do Próprio Banco;Pagamento de Títulos de Outros Bancos;TED - Outra Titularidade;TED - Mesma Titularidade||M|DESCRICAO_MODALIDADE
ckPagFGTSReal|TDBCheckBox|pnlTopoReal|Pagamento FGTS|||M|PAGAMENTO_FGTS
pnlFavorecidoReal|TPanel|pnlTopoReal|||||
dbeRazaoFavorecidoReal|TDBEdit|pnlFavorecidoReal||||M|RAZAO_SOCIAL_FAVORECIDO
pnlDadosFavorecidoReal|TPanel|pnlFavorecidoReal|||||
rgTipoPessoaReal|TDBRadioGroup|pnlDadosFavorecidoReal|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoReal|TDBEdit|pnlDadosFavorecidoReal||||M|CNPJ_CPF_FAVORECIDO
pgFormaLancReal|TPageControl|TabReal|||||
TabCreditoCCReal|TTabSheet|pgFormaLancReal|Crédito em Conta Corrente||||
TabDupBancariaReal|TTabSheet|pgFormaLancReal|Liquidação de Títulos em Carteira de Cobrança||||
TabTributoReal|TTabSheet|pgFormaLancReal|Tributo ||||
TabIpvaReal|TTabSheet|pgFormaLancReal|Ipva||||
dbeCodBancoFornReal|TDBEdit|TabCreditoCCReal||||M|CODIGO_BANCO_FORNECEDOR
dbAgFornReal|TDBEdit|TabCreditoCCReal||||M|CODIGO_AGENCIA_FORNECEDOR
dbDigAgFornReal|TDBEdit|TabCreditoCCReal||||M|DIGITO_AGENCIA_FORNECEDOR
dbCcFornReal|TDBEdit|TabCreditoCCReal||||M|CONTA_CORRENTE_FORNECEDOR
dbDigCcFornReal|TDBEdit|TabCreditoCCReal||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoReal|TDBText|TabCreditoCCReal||||M|BANCO_CREDITO
psqBancoReal1|TSpeedButton|TabCreditoCCReal|||||
pnlDataExercicio|TPanel|TabTributoReal|||||
lblExercicio|TLabel|pnlDataExercicio|Exercício||||
dbeDataExercicioReal|TDBEdit|pnlDataExercicio||||M|EXERCICIO
pnlParcelaTributoReal|TPanel|TabTributoReal|||||
dbeParcelaTributoReal|TDBEdit|pnlParcelaTributoReal||||M|NUMERO_PARCELA_NOTIFICACAO
pnlReceitaTributoReal|TPanel|TabTributoReal|||||
dbeReceitaTributoReal|TDBEdit|pnlReceitaTributoReal||||M|VALOR_RECEITA_BRUTA_ACUMULADA
pnlValorOutrasEntidadesReal|TPanel|TabTributoReal|||||
dbeValorOutrasEntidadesReal|TDBEdit|pnlValorOutrasEntidadesReal||||M|VALOR_OUTRAS_ENTIDADES
pnlIeTributoReal|TPanel|TabTributoReal|||||
dbeIeTributoReal|TDBEdit|pnlIeTributoReal||||M|INSCRICAO_ESTADUAL
pnlDividaAtivaTributoReal|TPanel|TabTributoReal|||||
dbeDividaAtivaTributoReal|TDBEdit|pnlDividaAtivaTributoReal||||M|CODIGO_DIVIDA_ATIVA
pnlTipoServicoTributoReal|TPanel|TabTributoReal|||||
rgTipoServicoTributoReal|TDBRadioGroup|pnlTipoServicoTributoReal|Tipo Serviço|Tributos;Diversos|22;98|M|FINALIDADE_DOC
dbeCodigoReceitaTributoReal|TDBEdit|TabTributoReal||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteReal|TDBEdit|TabTributoReal||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteReal|TDBEdit|TabTributoReal||||M|ID_CONTRIBUINTE
dbeNomeContribuinteReal|TDBEdit|TabTributoReal||||M|NOME_CONTRIBUINTE
dbeIpvaRenavamReal|TDBEdit|TabIpvaReal||||M|RENAVAM
dbeIpvaNovoRenavamReal|TDBEdit|TabIpvaReal||||M|NOVO_RENAVAM
dbeIpvaUnidadeFederativaReal|TDBEdit|TabIpvaReal||||M|UNIDADE_FEDERATIVA
dbeIpvaCodigoMunicipioReal|TDBEdit|TabIpvaReal||||M|CODIGO_MUNICIPIO
dbeIpvaPlacaReal|TDBEdit|TabIpvaReal||||M|PLACA
rgCamaraCompensacaoReal|TDBRadioGroup|TabCreditoCCReal|Câmara|DOC;TED|700;018|M|CODIGO_COMPENSACAO
rgTipoServicoReal|TDBRadioGroup|TabCreditoCCReal|Tipo Serviço|Fornecedores;Salários;Diversos|20;30;98|M|FINALIDADE_DOC
rgTipoServicoDupReal|TDBRadioGroup|TabDupBancariaReal|Tipo Serviço|Pagamento Fornecedores;Pagamentos Diversos|20;98|M|FINALIDADE_DOC
pnlFGTSReal|TPanel|TabTributoReal|||||
dbeIdFgtsReal|TDBEdit|pnlFGTSReal||||M|ID_FGTS
dbeNumeroLacreConectSocialReal|TDBEdit|pnlFGTSReal||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialReal|TDBEdit|pnlFGTSReal||||M|DIGITO_LACRE_CONECT_SOCIAL
lblReferenciaTributo|TLabel|TabTributoReal|Referência||||
dbeReferenciaTributo|TDBEdit|TabTributoReal||||M|NUMERO_REFERENCIA_TRIBUTO
pnlParcelaIpvaReal|TPanel|TabIpvaReal|||||
dbeParcelaIpvaReal|TDBEdit|pnlParcelaIpvaReal||||M|NUMERO_PARCELA_NOTIFICACAO
lblCodBarReal|TLabel|TabDupBancariaReal|Código de Barras||||
edtCodBarReal|TEdit|TabDupBancariaReal|||||
rgTipoLayoutReal|TRadioGroup|TabDupBancariaReal| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarReal|TDBEdit|TabDupBancariaReal||||M|ID_TIPO_CODBAR
psqTipoCodBarReal|TSpeedButton|TabDupBancariaReal|||||
lblTipoCodBarReal|TLabel|TabDupBancariaReal|||||
dbtCodBancoFornReal|TDBEdit|TabDupBancariaReal||||M|CODIGO_BANCO_FORNECEDOR
psqBancoReal|TSpeedButton|TabDupBancariaReal|||||
SpeedButton15|TSpeedButton|TabDupBancariaReal|||||
lblBancoFornReal|TLabel|TabDupBancariaReal|||||
DBCtrlGridBoletoReal|TPanel|TabDupBancariaReal|||||
lblDescricaoCampoReal|TDBText|DBCtrlGridBoletoReal||||G|DESCRICAO_CAMPO
dbeCampoBoletoReal|TDBEdit|DBCtrlGridBoletoReal||||G|VALOR_CAMPO
dbtNomeCampoReal|TDBText|DBCtrlGridBoletoReal||||G|NOME_CAMPO
dbeValorDocumentoReal|TDBEdit|TabDupBancariaReal||||M|VALOR_DOCUMENTO
dbeFatorVencimentoReal|TDBEdit|TabDupBancariaReal||||M|FATOR_VENCIMENTO
dbeCodigoBancoReal|TDBEdit|TabDupBancariaReal||||M|CODIGO_BANCO
dbeDataVencimentoBoletoReal|TDBEdit|TabDupBancariaReal||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoReal|TDBEdit|TabDupBancariaReal||||M|DATA_PAGAMENTO_BOLETO
pnlTopoUnb|TPanel|TabUnibanco|||||
dbeValorUnb|TDBEdit|pnlTopoUnb||||M|VALOR
dbFormaLancamentoUnb|TDBComboBox|pnlTopoUnb||Crédito em Conta Corrente de Outros Bancos (DOC / TED);Crédito em Conta Corrente do Unibanco;OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial;Ordem Pagamento/Cheque Administrativo;Liquidação de Títulos do Próprio Banco;Pagamento de Títulos de Outros Bancos;Tributo - DARF Simples;Tributo - DARF Normal;Tributo - GPS (Guia da Previdência Social)||M|DESCRICAO_MODALIDADE
pnlFavorecidoUnb|TPanel|pnlTopoUnb|||||
dbeRazaoFavorecidoUnb|TDBEdit|pnlFavorecidoUnb||||M|RAZAO_SOCIAL_FAVORECIDO
pnlDadosFavorecidoUnb|TPanel|pnlFavorecidoUnb|||||
rgTipoPessoaUnb|TDBRadioGroup|pnlDadosFavorecidoUnb|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoUnb|TDBEdit|pnlDadosFavorecidoUnb||||M|CNPJ_CPF_FAVORECIDO
pgFormaLancUnb|TPageControl|TabUnibanco|||||
TabCreditoCCUnb|TTabSheet|pgFormaLancUnb|Crédito em Conta Corrente||||
TabDupBancariaUnb|TTabSheet|pgFormaLancUnb|Liquidação de Títulos em Carteira de Cobrança||||
TabTributoUnb|TTabSheet|pgFormaLancUnb|Tributo ||||
dbeCodBancoFornUnb|TDBEdit|TabCreditoCCUnb||||M|CODIGO_BANCO_FORNECEDOR
dbAgFornUnb|TDBEdit|TabCreditoCCUnb||||M|CODIGO_AGENCIA_FORNECEDOR
dbDigAgFornUnb|TDBEdit|TabCreditoCCUnb||||M|DIGITO_AGENCIA_FORNECEDOR
dbCcFornUnb|TDBEdit|TabCreditoCCUnb||||M|CONTA_CORRENTE_FORNECEDOR
dbDigCcFornUnb|TDBEdit|TabCreditoCCUnb||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoUnb|TDBText|TabCreditoCCUnb||||M|BANCO_CREDITO
psqBancoUnb1|TSpeedButton|TabCreditoCCUnb|||||
pnlDataExercicioUnb|TPanel|TabTributoUnb|||||
lblExercicioUnb|TLabel|pnlDataExercicioUnb|Exercício||||
dbeDataExercicioUnb|TDBEdit|pnlDataExercicioUnb||||M|EXERCICIO
pnlParcelaTributoUnb|TPanel|TabTributoUnb|||||
dbeParcelaTributoUnb|TDBEdit|pnlParcelaTributoUnb||||M|NUMERO_PARCELA_NOTIFICACAO
pnlReceitaTributoUnb|TPanel|TabTributoUnb|||||
dbeReceitaTributoUnb|TDBEdit|pnlReceitaTributoUnb||||M|VALOR_RECEITA_BRUTA_ACUMULADA
pnlValorOutrasEntidadesUnb|TPanel|TabTributoUnb|||||
dbeValorOutrasEntidadesUnb|TDBEdit|pnlValorOutrasEntidadesUnb||||M|VALOR_OUTRAS_ENTIDADES
pnlIeTributoUnb|TPanel|TabTributoUnb|||||
dbeIeTributoUnb|TDBEdit|pnlIeTributoUnb||||M|INSCRICAO_ESTADUAL
pnlDividaAtivaTributoUnb|TPanel|TabTributoUnb|||||
dbeDividaAtivaTributoUnb|TDBEdit|pnlDividaAtivaTributoUnb||||M|CODIGO_DIVIDA_ATIVA
pnlTipoServicoTributoUnb|TPanel|TabTributoUnb|||||
rgTipoServicoTributoUnb|TDBRadioGroup|pnlTipoServicoTributoUnb|Tipo Serviço|Tributos;Diversos|22;98|M|FINALIDADE_DOC
dbeCodReceitaUnb|TDBEdit|TabTributoUnb||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteUnb|TDBEdit|TabTributoUnb||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteUnb|TDBEdit|TabTributoUnb||||M|ID_CONTRIBUINTE
dbeNomeContribuinteUnb|TDBEdit|TabTributoUnb||||M|NOME_CONTRIBUINTE
rgCamaraCompensacaoUnb|TDBRadioGroup|TabCreditoCCUnb|Câmara|DOC;TED;TED Especial|5;7;8|M|CODIGO_COMPENSACAO
rgTipoServicoUnb|TDBRadioGroup|TabCreditoCCUnb|Tipo Serviço|Pagamento Salários;Pagamento de Fornecedores;Pagamento de Terceiros;Seviços;Ordem de Pagamento;Cheque Administrativo|1;2;3;4;7;8|M|FINALIDADE_DOC
pnlFGTSUnb|TPanel|TabTributoUnb|||||
dbeIdFgtsUnb|TDBEdit|pnlFGTSUnb||||M|ID_FGTS
dbeNumeroLacreConectSocialUnb|TDBEdit|pnlFGTSUnb||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialUnb|TDBEdit|pnlFGTSUnb||||M|DIGITO_LACRE_CONECT_SOCIAL
pnlTipoDocumentoTribUnb|TPanel|TabTributoUnb|||||
dbeTipoDocUnb|TDBEdit|pnlTipoDocumentoTribUnb||||M|TIPO_DOCUMENTO
lblReferenciaTributoUnb|TLabel|TabTributoUnb|Referência||||
dbeReferenciaTributoUnb|TDBEdit|TabTributoUnb||||M|NUMERO_REFERENCIA_TRIBUTO
psqCodPagGPSUnb|TSpeedButton|TabTributoUnb|||||
dbeCodPagGPSUnb|TDBEdit|TabTributoUnb||||M|CODIGO_PARAMETRO_PAG_INSS
lblCodBarUnb|TLabel|TabDupBancariaUnb|Código de Barras||||
edtCodBarUnb|TEdit|TabDupBancariaUnb|||||
rgTipoLayoutUnb|TRadioGroup|TabDupBancariaUnb| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarUnb|TDBEdit|TabDupBancariaUnb||||M|ID_TIPO_CODBAR
psqTipoCodBarUnb|TSpeedButton|TabDupBancariaUnb|||||
lblTipoCodBarUnb|TLabel|TabDupBancariaUnb|||||
dbtCodBancoFornUnb|TDBEdit|TabDupBancariaUnb||||M|CODIGO_BANCO_FORNECEDOR
psqBancoUnb|TSpeedButton|TabDupBancariaUnb|||||
SpeedButton17|TSpeedButton|TabDupBancariaUnb|||||
lblBancoFornUnb|TLabel|TabDupBancariaUnb|||||
DBCtrlGridBoletoUnb|TPanel|TabDupBancariaUnb|||||
lblDescricaoCampoUnb|TDBText|DBCtrlGridBoletoUnb||||G|DESCRICAO_CAMPO
dbeCampoBoletoUnb|TDBEdit|DBCtrlGridBoletoUnb||||G|VALOR_CAMPO
dbtNomeCampoUnb|TDBText|DBCtrlGridBoletoUnb||||G|NOME_CAMPO
dbeValorDocumentoUnb|TDBEdit|TabDupBancariaUnb||||M|VALOR_DOCUMENTO
dbeFatorVencimentoUnb|TDBEdit|TabDupBancariaUnb||||M|FATOR_VENCIMENTO
dbeCodigoBancoUnb|TDBEdit|TabDupBancariaUnb||||M|CODIGO_BANCO
dbeDataVencimentoBoletoUnb|TDBEdit|TabDupBancariaUnb||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoUnb|TDBEdit|TabDupBancariaUnb||||M|DATA_PAGAMENTO_BOLETO
pnlTopoCtb|TPanel|TabCitibank|||||
dbeValorCtb|TDBEdit|pnlTopoCtb||||M|VALOR
dbFormaLancamentoCtb|TDBComboBox|pnlTopoCtb||DOC COMPE;Transf. de fundos de uma conta Citibank para outra conta Citibank;Cheque administrativo;Pagamento de título bancário (Ficha de Compensação);TED (novo)||M|DESCRICAO_MODALIDADE
pnlFavorecidoCtb|TPanel|pnlTopoCtb|||||
dbeRazaoFavorecidoCtb|TDBEdit|pnlFavorecidoCtb||||M|RAZAO_SOCIAL_FAVORECIDO
pnlDadosFavorecidoCtb|TPanel|pnlFavorecidoCtb|||||
rgTipoPessoaCtb|TDBRadioGroup|pnlDadosFavorecidoCtb|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoCtb|TDBEdit|pnlDadosFavorecidoCtb||||M|CNPJ_CPF_FAVORECIDO
pgFormaLancCtb|TPageControl|TabCitibank|||||
TabCreditoCCCtb|TTabSheet|pgFormaLancCtb|Crédito em Conta Corrente||||
TabDupBancariaCtb|TTabSheet|pgFormaLancCtb|Liquidação de Títulos em Carteira de Cobrança||||
dbeCodBancoFornCtb|TDBEdit|TabCreditoCCCtb||||M|CODIGO_BANCO_FORNECEDOR
dbAgFornCtb|TDBEdit|TabCreditoCCCtb||||M|CODIGO_AGENCIA_FORNECEDOR
dbDigAgFornCtb|TDBEdit|TabCreditoCCCtb||||M|DIGITO_AGENCIA_FORNECEDOR
dbCcFornCtb|TDBEdit|TabCreditoCCCtb||||M|CONTA_CORRENTE_FORNECEDOR
dbDigCcFornCtb|TDBEdit|TabCreditoCCCtb||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoCtb|TDBText|TabCreditoCCCtb||||M|BANCO_CREDITO
psqBancoCtb1|TSpeedButton|TabCreditoCCCtb|||||
pnlFilialCCCtb|TPanel|TabCreditoCCCtb|||||
dbeFilialCitiBank|TDBEdit|pnlFilialCCCtb||||M|CODIGO_FILIAL
psqFilialCitiBank|TSpeedButton|pnlFilialCCCtb|||||
lblFilialCitiBank|TLabel|pnlFilialCCCtb|||||
lblCodBarCtb|TLabel|TabDupBancariaCtb|Código de Barras||||
edtCodBarCtb|TEdit|TabDupBancariaCtb|||||
rgTipoLayoutCtb|TRadioGroup|TabDupBancariaCtb| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarCtb|TDBEdit|TabDupBancariaCtb||||M|ID_TIPO_CODBAR
psqTipoCodBarCtb|TSpeedButton|TabDupBancariaCtb|||||
lblTipoCodBarCtb|TLabel|TabDupBancariaCtb|||||
dbtCodBancoFornCtb|TDBEdit|TabDupBancariaCtb||||M|CODIGO_BANCO_FORNECEDOR
psqBancoCtb|TSpeedButton|TabDupBancariaCtb|||||
SpeedButton19|TSpeedButton|TabDupBancariaCtb|||||
lblBancoFornCtb|TLabel|TabDupBancariaCtb|||||
DBCtrlGridBoletoCtb|TPanel|TabDupBancariaCtb|||||
lblDescricaoCampoCtb|TDBText|DBCtrlGridBoletoCtb||||G|DESCRICAO_CAMPO
dbeCampoBoletouCtb|TDBEdit|DBCtrlGridBoletoCtb||||G|VALOR_CAMPO
dbtNomeCampoCtb|TDBText|DBCtrlGridBoletoCtb||||G|NOME_CAMPO
dbeValorDocumentoCtb|TDBEdit|TabDupBancariaCtb||||M|VALOR_DOCUMENTO
dbeFatorVencimentoCtb|TDBEdit|TabDupBancariaCtb||||M|FATOR_VENCIMENTO
dbeCodigoBancoCtb|TDBEdit|TabDupBancariaCtb||||M|CODIGO_BANCO
dbeDataVencimentoBoletoCtb|TDBEdit|TabDupBancariaCtb||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoCtb|TDBEdit|TabDupBancariaCtb||||M|DATA_PAGAMENTO_BOLETO
pnlTopoItau|TPanel|TabItau|||||
dbeValorItau|TDBEdit|pnlTopoItau||||M|VALOR
dbFormaLancamentoItau|TDBComboBox|pnlTopoItau||CRÉDITO EM CONTA CORRENTE NO ITAÚ;CHEQUE PAGAMENTO/ADMINISTRATIVO;DOC "C";CRÉDITO EM CONTA POUPANÇA NO ITAÚ;CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE;DOC "D";ORDEM DE PAGAMENTO À DISPOSIÇÃO;PAGAMENTO DE CONCESSIONÁRIAS;DARF NORMAL;GPS - GUIA DA PREVIDÊNCIA SOCIAL;DARF SIMPLES;IPTU;GARE - SP ICMS;IPVA;DPVAT;GR-PR - COM CÓDIGO DE BARRAS;PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ;PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS;TED - OUTRO TITULAR;TED - MESMO TITULAR;CARTÃO SALÁRIO;PIX TRANSFERÊNCIA;PIX QR-CODE||M|DESCRICAO_MODALIDADE
pnlFavorecidoItau|TPanel|pnlTopoItau|||||
dbeRazaoFavorecidoItau|TDBEdit|pnlFavorecidoItau||||M|RAZAO_SOCIAL_FAVORECIDO
pnlDadosFavorecidoItau|TPanel|pnlFavorecidoItau|||||
rgTipoPessoaItau|TDBRadioGroup|pnlDadosFavorecidoItau|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoItau|TDBEdit|pnlDadosFavorecidoItau||||M|CNPJ_CPF_FAVORECIDO
pgFormaLancItau|TPageControl|TabItau|||||
TabCreditoCCItau|TTabSheet|pgFormaLancItau|Crédito em Conta Corrente||||
TabDupBancariaItau|TTabSheet|pgFormaLancItau|Liquidação de Títulos em Carteira de Cobrança||||
TabTributoItau|TTabSheet|pgFormaLancItau|Tributo ||||
TabIpvaItau|TTabSheet|pgFormaLancItau|Ipva||||
tbPIX|TTabSheet|pgFormaLancItau|Pix||||
dbeCodBancoFornItau|TDBEdit|TabCreditoCCItau||||M|CODIGO_BANCO_FORNECEDOR
dbAgFornItau|TDBEdit|TabCreditoCCItau||||M|CODIGO_AGENCIA_FORNECEDOR
dbDigAgFornItau|TDBEdit|TabCreditoCCItau||||M|DIGITO_AGENCIA_FORNECEDOR
dbCcFornItau|TDBEdit|TabCreditoCCItau||||M|CONTA_CORRENTE_FORNECEDOR
dbDigCcFornItau|TDBEdit|TabCreditoCCItau||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoItau|TDBText|TabCreditoCCItau||||M|BANCO_CREDITO
psqBancoItau1|TSpeedButton|TabCreditoCCItau|||||
pnlDataExercicioItau|TPanel|TabTributoItau|||||
lblExercicioItau|TLabel|pnlDataExercicioItau|Exercício||||
dbeDataExercicioItau|TDBEdit|pnlDataExercicioItau||||M|EXERCICIO
pnlParcelaTributoItau|TPanel|TabTributoItau|||||
dbeParcelaTributoItau|TDBEdit|pnlParcelaTributoItau||||M|NUMERO_PARCELA_NOTIFICACAO
pnlReceitaTributoItau|TPanel|TabTributoItau|||||
dbeReceitaTributoItau|TDBEdit|pnlReceitaTributoItau||||M|VALOR_RECEITA_BRUTA_ACUMULADA
pnlValorOutrasEntidadesItau|TPanel|TabTributoItau|||||
dbeValorOutrasEntidadesItau|TDBEdit|pnlValorOutrasEntidadesItau||||M|VALOR_OUTRAS_ENTIDADES
pnlIeTributoItau|TPanel|TabTributoItau|||||
dbeIeTributoItau|TDBEdit|pnlIeTributoItau||||M|INSCRICAO_ESTADUAL
pnlDividaAtivaTributoItau|TPanel|TabTributoItau|||||
dbeDividaAtivaTributoItau|TDBEdit|pnlDividaAtivaTributoItau||||M|CODIGO_DIVIDA_ATIVA
pnlTipoServicoTributoItau|TPanel|TabTributoItau|||||
rgTipoServicoTributoItau|TDBRadioGroup|pnlTipoServicoTributoItau|Tipo Serviço|Tributos;Diversos|22;98|M|FINALIDADE_DOC
pnlHonorarioItau|TPanel|TabTributoItau|||||
dbeHonorarioItau|TDBEdit|pnlHonorarioItau||||M|VALOR_HONORARIO
pnlNumReferenciaItau|TPanel|TabTributoItau|||||
dbeNumReferenciaItau|TDBEdit|pnlNumReferenciaItau||||M|NUMERO_REFERENCIA_TRIBUTO
dbeCodigoReceitaTributoItau|TDBEdit|TabTributoItau||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteItau|TDBEdit|TabTributoItau||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteItau|TDBEdit|TabTributoItau||||M|ID_CONTRIBUINTE
dbeNomeContribuinteItau|TDBEdit|TabTributoItau||||M|NOME_CONTRIBUINTE
dbeIpvaRenavamItau|TDBEdit|TabIpvaItau||||M|RENAVAM
dbeIpvaNovoRenavamItau|TDBEdit|TabIpvaItau||||M|NOVO_RENAVAM
dbeIpvaUnidadeFederativaItau|TDBEdit|TabIpvaItau||||M|UNIDADE_FEDERATIVA
dbeIpvaCodigoMunicipioItau|TDBEdit|TabIpvaItau||||M|CODIGO_MUNICIPIO
dbeIpvaPlacaItau|TDBEdit|TabIpvaItau||||M|PLACA
lblAgFornItau|TLabel|TabCreditoCCItau|||||
lblDigAgFornItau|TLabel|TabCreditoCCItau|||||
lblContaFornItau|TLabel|TabCreditoCCItau|||||
lblDigContaFornItau|TLabel|TabCreditoCCItau|||||
rgTipoServicoItau|TDBRadioGroup|TabCreditoCCItau|Tipo Serviço|Dividendos;Debêntures ;Fornecedores;Tributos;Salários;Fundos De Investimentos;Sinistros De Seguros;Despesas Viajante Em Trânsito;Representantes Autorizados;Benefícios;Diversos|10;15;20;22;30;40;50;60;80;90;98|M|FINALIDADE_DOC
rgTipoServicoDupItau|TDBRadioGroup|TabDupBancariaItau|Tipo Serviço|Pagamento Fornecedores;Pagamentos Diversos;Tributos|20;98;22|M|FINALIDADE_DOC
pnlPagadorItau|TPanel|TabDupBancariaItau|||||
dbeRazaoSocialPagadorItau|TDBEdit|pnlPagadorItau||||M|RAZAO_SOCIAL_PAGADOR
dbeTipoPessoaPagadorItau|TDBEdit|pnlPagadorItau||||M|TIPO_PESSOA_PAGADOR
dbeCnpjCpfPagadorItau|TDBEdit|pnlPagadorItau||||M|CNPJ_CPF_PAGADOR
dbeRazaoSocialSacadorItau|TDBEdit|pnlPagadorItau||||M|RAZAO_SOCIAL_SACADOR
dbeTipoPessoaSacadorItau|TDBEdit|pnlPagadorItau||||M|TIPO_PESSOA_SACADOR
dbeCnpjCpfSacadorItau|TDBEdit|pnlPagadorItau||||M|CNPJ_CPF_SACADOR
pnlCodigoPagamento|TPanel|TabTributoItau|||||
dbtCodigoPagamentoItau|TDBEdit|pnlCodigoPagamento||||M|CODIGO_PARAMETRO_PAG_INSS
dbtDescricaoPagamentoItau|TDBText|pnlCodigoPagamento||||M|DESCRICAO_PARAMETRO_PAG_INSS
cxTipoChave|TDBRadioGroup|tbPIX|Tipo Chave|Telefone;E-mail;CPF/CNPJ;Chave Aleatória|01;02;03;04|M|TIPO_CHAVE
memoChave|TDBMemo|tbPIX||||M|CHAVE_PIX
memoQRCode|TDBMemo|tbPIX||||M|PIX_QRCODE
cxDBRG_itau_pix|TDBRadioGroup|tbPIX|Tipo Serviço|Dividendos;Debêntures;Fornecedores;Salários;Diversos|10;15;20;30;98|M|FINALIDADE_DOC
lblCodBarItau|TLabel|TabDupBancariaItau|Código de Barras||||
edtCodBarItau|TEdit|TabDupBancariaItau|||||
rgTipoLayoutItau|TRadioGroup|TabDupBancariaItau| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarItau|TDBEdit|TabDupBancariaItau||||M|ID_TIPO_CODBAR
psqTipoCodBarItau|TSpeedButton|TabDupBancariaItau|||||
lblTipoCodBarItau|TLabel|TabDupBancariaItau|||||
dbtCodBancoFornItau|TDBEdit|TabDupBancariaItau||||M|CODIGO_BANCO_FORNECEDOR
psqBancoItau|TSpeedButton|TabDupBancariaItau|||||
SpeedButton21|TSpeedButton|TabDupBancariaItau|||||
lblBancoFornItau|TLabel|TabDupBancariaItau|||||
DBCtrlGridBoletoItau|TPanel|TabDupBancariaItau|||||
lblDescricaoCampoItau|TDBText|DBCtrlGridBoletoItau||||G|DESCRICAO_CAMPO
dbeCampoBoletoItau|TDBEdit|DBCtrlGridBoletoItau||||G|VALOR_CAMPO
dbtNomeCampoItau|TDBText|DBCtrlGridBoletoItau||||G|NOME_CAMPO
dbeValorDocumentoItau|TDBEdit|TabDupBancariaItau||||M|VALOR_DOCUMENTO
dbeFatorVencimentoItau|TDBEdit|TabDupBancariaItau||||M|FATOR_VENCIMENTO
dbeCodigoBancoItau|TDBEdit|TabDupBancariaItau||||M|CODIGO_BANCO
dbeDataVencimentoBoletoItau|TDBEdit|TabDupBancariaItau||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoItau|TDBEdit|TabDupBancariaItau||||M|DATA_PAGAMENTO_BOLETO
pnlTopoBradesco|TPanel|TabBradescoCNAB240|||||
dbeValorBradesco|TDBEdit|pnlTopoBradesco||||M|VALOR
DBCBFormaLancamentoBradesco|TDBComboBox|pnlTopoBradesco||Cadastro de favorecidos  ;Cartão Salário ;Cheque Pagamento / Administrativo ;Crédito em Conta Corrente ;Crédito em Conta Poupança ;Débito em Conta Corrente ;Depósito Judicial em Conta Corrente ;Depósito Judicial em Poupança ;DOC/TED ;Extrato de Conta Corrente ;Extrato de Conta Investimento ;Extrato para Gestão de Caixa ;Liquidação de Títulos do Próprio Banco;OP à Disposição ;Pagamento com Autenticação ;Pagamento de Contas e Tributos com Código de Barras ;Pagamento de Títulos de Outros Bancos;Pix QR-CODE;Pix Transferência;TED - Mesma Titularidade  ;TED - Outra Titularidade  ;TED para Transferência de Conta Investimento ;Tributo - DARF Normal ;Tributo - DARF Simples ;Tributo - DARJ ;Tributo - DPVAT ;Tributo - GARE-SP DR ;Tributo - GARE-SP ICMS ;Tributo - GARE-SP ITCMD ;Tributo - GPS (Guia da Previdência Social) ;Tributo - IPTU - Prefeituras ;Tributo - IPVA ;Tributo - Licenciamento ||M|DESCRICAO_MODALIDADE
pnlFavorecidoBradesco|TPanel|pnlTopoBradesco|||||
dbeRazaoFavorecidoBradesco|TDBEdit|pnlFavorecidoBradesco||||M|RAZAO_SOCIAL_FAVORECIDO
pnlDadosFavorecidoBradesco|TPanel|pnlFavorecidoBradesco|||||
rgTipoPessoaBradesco|TDBRadioGroup|pnlDadosFavorecidoBradesco|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoBradesco|TDBEdit|pnlDadosFavorecidoBradesco||||M|CNPJ_CPF_FAVORECIDO
pgFormaLancBradesco|TPageControl|TabBradescoCNAB240|||||
TabCreditoCCBradesco|TTabSheet|pgFormaLancBradesco|Crédito em Conta Corrente||||
TabDupBancariaBradesco|TTabSheet|pgFormaLancBradesco|Liquidação de Títulos em Carteira de Cobrança||||
TabTributoBradesco|TTabSheet|pgFormaLancBradesco|Tributo ||||
TabIpvaBradeco|TTabSheet|pgFormaLancBradesco|Ipva||||
TabContasTributosComCodigoBarras|TTabSheet|pgFormaLancBradesco|Contas e Tributos com Código de Barras||||
TabPix|TTabSheet|pgFormaLancBradesco|Pix||||
dbeCodBancoFornBradesco|TDBEdit|TabCreditoCCBradesco||||M|CODIGO_BANCO_FORNECEDOR
dbAgFornBradesco|TDBEdit|TabCreditoCCBradesco||||M|CODIGO_AGENCIA_FORNECEDOR
dbDigAgFornBradesco|TDBEdit|TabCreditoCCBradesco||||M|DIGITO_AGENCIA_FORNECEDOR
dbCcFornBradesco|TDBEdit|TabCreditoCCBradesco||||M|CONTA_CORRENTE_FORNECEDOR
dbDigCcFornBradesco|TDBEdit|TabCreditoCCBradesco||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoBradesco|TDBText|TabCreditoCCBradesco||||M|BANCO_CREDITO
psqBancoBradesco|TSpeedButton|TabCreditoCCBradesco|||||
pnlDataExercicioBradesco|TPanel|TabTributoBradesco|||||
lblExercicioBradesco|TLabel|pnlDataExercicioBradesco|Exercício||||
dbeDataExercicioBradesco|TDBEdit|pnlDataExercicioBradesco||||M|EXERCICIO
pnlParcelaTributoBradesco|TPanel|TabTributoBradesco|||||
dbeParcelaTributoBradesco|TDBEdit|pnlParcelaTributoBradesco||||M|NUMERO_PARCELA_NOTIFICACAO
pnlReceitaTributoBradesco|TPanel|TabTributoBradesco|||||
dbeReceitaTributoBradesco|TDBEdit|pnlReceitaTributoBradesco||||M|VALOR_RECEITA_BRUTA_ACUMULADA
pnlValorOutrasEntidadesBradesco|TPanel|TabTributoBradesco|||||
dbeValorOutrasEntidadesBradesco|TDBEdit|pnlValorOutrasEntidadesBradesco||||M|VALOR_OUTRAS_ENTIDADES
pnlIeTributoBradesco|TPanel|TabTributoBradesco|||||
dbeIeTributoBradesco|TDBEdit|pnlIeTributoBradesco||||M|INSCRICAO_ESTADUAL
pnlDividaAtivaTributoBradesco|TPanel|TabTributoBradesco|||||
dbeDividaAtivaTributoBradesco|TDBEdit|pnlDividaAtivaTributoBradesco||||M|CODIGO_DIVIDA_ATIVA
pnlTipoServicoTributoBradesco|TPanel|TabTributoBradesco|||||
rgTipoServicoTributoBradesco|TDBRadioGroup|pnlTipoServicoTributoBradesco|Tipo Serviço|Tributos;Diversos|22;98|M|FINALIDADE_DOC
pnlHonorarioBradesco|TPanel|TabTributoBradesco|||||
dbeHonorarioBradesco|TDBEdit|pnlHonorarioBradesco||||M|VALOR_HONORARIO
pnlNumReferenciaBradesco|TPanel|TabTributoBradesco|||||
dbeNumReferenciaBradesco|TDBEdit|pnlNumReferenciaBradesco||||M|NUMERO_REFERENCIA_TRIBUTO
dbeCodigoReceitaTributoBradesco|TDBEdit|TabTributoBradesco||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteBradesco|TDBEdit|TabTributoBradesco||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteBradesco|TDBEdit|TabTributoBradesco||||M|ID_CONTRIBUINTE
dbeNomeContribuinteBradesco|TDBEdit|TabTributoBradesco||||M|NOME_CONTRIBUINTE
dbeIpvaRenavamBradesco|TDBEdit|TabIpvaBradeco||||M|RENAVAM
dbeIpvaNovoRenavamBradesco|TDBEdit|TabIpvaBradeco||||M|NOVO_RENAVAM
dbeIpvaUnidadeFederativaBradesco|TDBEdit|TabIpvaBradeco||||M|UNIDADE_FEDERATIVA
dbeIpvaCodigoMunicipioBradesco|TDBEdit|TabIpvaBradeco||||M|CODIGO_MUNICIPIO
dbeIpvaPlacaBradesco|TDBEdit|TabIpvaBradeco||||M|PLACA
lblAgFornBradesco|TLabel|TabCreditoCCBradesco|||||
lblDigAgFornBradesco|TLabel|TabCreditoCCBradesco|||||
lblContaFornBradesco|TLabel|TabCreditoCCBradesco|||||
lblDigContaFornBradesco|TLabel|TabCreditoCCBradesco|||||
rgTipoServicoBradesco|TDBRadioGroup|TabCreditoCCBradesco|Tipo Serviço| Crédito em Conta;Pagamento de Aluguel/Condomínio;Pagamento de Duplicata/Títulos;Pagamento de Dividendos;Pagamento de Mensalidade Escolar;Pagamento de Salários;Pagamento a Fornecedores;Operações de Câmbios/Fundos/Bolsa de Valores;Repasse de Arrecadação/Pagamento de Tributos;Transferência Internacional em Real;DOC para Poupança;DOC para Depósito Judicial;Outros;Pagamento de bolsa auxílio;Remuneração à cooperado;Pagamento de honorários;Pagamento de prebenda|01;02;03;04;05;06;07;08;09;10;11;12;13;16;17;18;19|M|FINALIDADE_DOC
rgTipoServicoDupBradesco|TDBRadioGroup|TabDupBancariaBradesco|Tipo Serviço|Pagamento Fornecedores;Pagamentos Diversos;Tributos|20;98;22|M|FINALIDADE_DOC
pnlCodigoPagamentoBradesco|TPanel|TabTributoBradesco|||||
dbtCodigoPagamentoBradesco|TDBEdit|pnlCodigoPagamentoBradesco||||M|CODIGO_PARAMETRO_PAG_INSS
dbtDescricaoPagamentoBradesco|TDBText|pnlCodigoPagamentoBradesco||||M|DESCRICAO_PARAMETRO_PAG_INSS
cxDBRG_tipo_chave_pix|TDBRadioGroup|TabPix|Tipo Chave|Telefone;E-mail;CPF/CNPJ;Chave Aleatória|01;02;03;04|M|TIPO_CHAVE
DBM_chave_pix|TDBMemo|TabPix||||M|CHAVE_PIX
DBM_pix_qrcode|TDBMemo|TabPix||||M|PIX_QRCODE
cxDBRG_tipo_do_pagamento|TDBRadioGroup|TabPix|Tipo Pagamento| Crédito em Conta;Pagamento a Fornecedores|01;07|M|FINALIDADE_DOC
cxDBRG_tipo_conta_pix|TDBRadioGroup|TabPix|Tipo Conta|Conta Corrente;Poupança|01;02|M|TIPO_CONTA
Label230|TLabel|TabDupBancariaBradesco|Código de Barras||||
edtCodBarBradesco|TEdit|TabDupBancariaBradesco|||||
rgTipoLayoutBradesco|TRadioGroup|TabDupBancariaBradesco| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbtTipoCodBarBradesco|TDBEdit|TabDupBancariaBradesco||||M|ID_TIPO_CODBAR
psqTipoCodBarbradesco|TSpeedButton|TabDupBancariaBradesco|||||
lblTipoCodBarBradesco|TLabel|TabDupBancariaBradesco|||||
dbtCodBancoFornBradesco|TDBEdit|TabDupBancariaBradesco||||M|CODIGO_BANCO_FORNECEDOR
psqBancoBradesco1|TSpeedButton|TabDupBancariaBradesco|||||
SpeedButton25|TSpeedButton|TabDupBancariaBradesco|||||
lblBancoFornBradesco|TLabel|TabDupBancariaBradesco|||||
DBCtrlGridBoletoBradesco|TPanel|TabDupBancariaBradesco|||||
lblDescricaoCampoBradesco|TDBText|DBCtrlGridBoletoBradesco||||G|DESCRICAO_CAMPO
DBEdit157|TDBEdit|DBCtrlGridBoletoBradesco||||G|VALOR_CAMPO
dbtNomeCampoBradesco|TDBText|DBCtrlGridBoletoBradesco||||G|NOME_CAMPO
dbeValorDocumentoBradesco|TDBEdit|TabDupBancariaBradesco||||M|VALOR_DOCUMENTO
dbeFatorVencimentoBradesco|TDBEdit|TabDupBancariaBradesco||||M|FATOR_VENCIMENTO
dbeCodigoBancoBradesco|TDBEdit|TabDupBancariaBradesco||||M|CODIGO_BANCO
dbeDataVencimentoBoletoBradesco|TDBEdit|TabDupBancariaBradesco||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoBradesco|TDBEdit|TabDupBancariaBradesco||||M|DATA_PAGAMENTO_BOLETO
edtCodBarrasFebrabanBradesco|TEdit|TabContasTributosComCodigoBarras|||||
rgTipoLayoutBradescoCtaTriComCodigoBarra|TRadioGroup|TabContasTributosComCodigoBarras| Tipo Lay-Out |Código de Barra;Linha Digitável|||
dbeCodigoBarraBoletoBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|CODIGO_BARRA_BOLETO
dbeLinhaDigitavelBloco1CtaBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO1
dbeLinhaDigitavelBloco2CtaBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO2
dbeLinhaDigitavelBloco3CtaBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO3
dbeLinhaDigitavelBloco4CtaBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO4
dbeValorDocumentoCtaBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|VALOR_DOCUMENTO
dbeDataVencimentoBoletoCtaBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoCtaBradesco|TDBEdit|TabContasTributosComCodigoBarras||||M|DATA_PAGAMENTO_BOLETO
pnlTopoSicredi|TPanel|TabSicredi|||||
dbeValorSicredi|TDBEdit|pnlTopoSicredi||||M|VALOR
LkCSicrediModalidade|TDBLookupComboBox|pnlTopoSicredi||||M|MODALIDADE_PAGAMENTO
Pnl_FavorecidoCPF_CNPJSicredi|TPanel|pnlTopoSicredi|||||
dbeRazaoFavorecidoSicredi|TDBEdit|Pnl_FavorecidoCPF_CNPJSicredi||||M|RAZAO_SOCIAL_FAVORECIDO
rgTipoPessoaSicredi|TDBRadioGroup|Pnl_FavorecidoCPF_CNPJSicredi|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoSicredi|TDBEdit|Pnl_FavorecidoCPF_CNPJSicredi||||M|CNPJ_CPF_FAVORECIDO
PgCSicredi|TPageControl|TabSicredi|||||
TbSCreditoCCSicredi|TTabSheet|PgCSicredi|Crédito em Conta Corrente||||
TbSDupBancariaSicredi|TTabSheet|PgCSicredi|Liquidação de Títulos||||
TbSContasTributosComCodigoBarrasSicredi|TTabSheet|PgCSicredi|Contas e Tributos com Código de Barras||||
TbSTributoSicredi|TTabSheet|PgCSicredi|Tributo||||
RGCompensacaoSicredi|TDBRadioGroupItens|TbSCreditoCCSicredi|Câmara de Compensação|DOC;TED|700;018|M|CODIGO_COMPENSACAO
Edt_CredioBancoFornecedorSicredi|TDBEdit|TbSCreditoCCSicredi||||M|CODIGO_BANCO_FORNECEDOR
SpB_CredioBancoFornecedorSicredi|TSpeedButton|TbSCreditoCCSicredi|||||
dbeCodigoAgenciaFornecedorSicredi|TDBEdit|TbSCreditoCCSicredi||||M|CODIGO_AGENCIA_FORNECEDOR
dbeDigitoAgenciaFornecedorSicredi|TDBEdit|TbSCreditoCCSicredi||||M|DIGITO_AGENCIA_FORNECEDOR
dbeContaCorrenteFornecedorSicredi|TDBEdit|TbSCreditoCCSicredi||||M|CONTA_CORRENTE_FORNECEDOR
dbeDigitoContaFornecedorSicredi|TDBEdit|TbSCreditoCCSicredi||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoSicredi|TDBText|TbSCreditoCCSicredi||||M|BANCO_CREDITO
lkcCompTipoServicoSicredi|TDBEdit|TbSCreditoCCSicredi||||M|COMP_TIPO_SERVICO
lkcFinalidadeTedSicredi|TDBEdit|TbSCreditoCCSicredi||||M|FINALIDADE_TED
lkcIndicativoFormaPagamentoSicredi|TDBEdit|TbSCreditoCCSicredi||||M|INDICATIVO_FORMA_PAGAMENTO
Lbl_CodigoBarraSicredi|TLabel|TbSDupBancariaSicredi|Código de Barras||||
Edt_CodBarraSicredi|TEdit|TbSDupBancariaSicredi|||||
RdGTipoLayoutSicredi|TRadioGroup|TbSDupBancariaSicredi| Tipo Lay-Out |Código de Barra;Linha Digitável|||
DBEd_TipoCodBarSicredi|TDBEdit|TbSDupBancariaSicredi||||M|ID_TIPO_CODBAR
SpB_TipoCodigoBarraSicredi|TSpeedButton|TbSDupBancariaSicredi|||||
LblTipoCodigoBarraSicredi|TLabel|TbSDupBancariaSicredi|||||
DBEdt_CodBancoFornSicredi|TDBEdit|TbSDupBancariaSicredi||||M|CODIGO_BANCO_FORNECEDOR
SpB_BancoFornSicredi|TSpeedButton|TbSDupBancariaSicredi|||||
SpeedButton37|TSpeedButton|TbSDupBancariaSicredi|||||
DBCtrlGridBoletoSicredi|TDBCtrlGrid|TbSDupBancariaSicredi|||||
lblDescricaoCampoSicredi|TDBText|DBCtrlGridBoletoSicredi||||G|DESCRICAO_CAMPO
DBEdit210|TDBEdit|DBCtrlGridBoletoSicredi||||G|VALOR_CAMPO
dbtNomeCampoSicredi|TDBText|DBCtrlGridBoletoSicredi||||G|NOME_CAMPO
LblBancoFornSicredi|TLabel|TbSDupBancariaSicredi|||||
dbeValorDocumentoSicredi|TDBEdit|TbSDupBancariaSicredi||||M|VALOR_DOCUMENTO
dbeFatorVencimentoSicredi|TDBEdit|TbSDupBancariaSicredi||||M|FATOR_VENCIMENTO
dbeCodigoBancoSicredi|TDBEdit|TbSDupBancariaSicredi||||M|CODIGO_BANCO
dbeDataVencimentoBoletoSicredi|TDBEdit|TbSDupBancariaSicredi||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoSicredi|TDBEdit|TbSDupBancariaSicredi||||M|DATA_PAGAMENTO_BOLETO
RdGTipoLayoutTributosSicredi|TRadioGroup|TbSContasTributosComCodigoBarrasSicredi| Tipo Lay-Out |Código de Barra;Linha Digitável|||
edtCodBarrasFebrabanSicredi|TEdit|TbSContasTributosComCodigoBarrasSicredi|||||
dbeCodigoBarraBoletoSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|CODIGO_BARRA_BOLETO
dbeLinhaDigitavelBloco1CtaSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO1
dbeLinhaDigitavelBloco2CtaSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO2
dbeLinhaDigitavelBloco3CtaSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO3
dbeLinhaDigitavelBloco4CtaSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO4
dbeValorDocumentoCtaSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|VALOR_DOCUMENTO
dbeDataVencimentoBoletoCtaSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoCtaSicredi|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|DATA_PAGAMENTO_BOLETO
LblSicrediTributoNumeroReferencia|TLabel|TbSTributoSicredi|Nº Referência (Tributo)||||
EdtSicrediTributoNumeroReferencia|TDBEdit|TbSTributoSicredi||||M|NUMERO_REFERENCIA_TRIBUTO
LblSicrediTributoCodPagamento|TLabel|TbSTributoSicredi|Código Pagamento||||
EdtSicrediTributoCodPagamento|TDBEdit|TbSTributoSicredi||||M|CODIGO_PARAMETRO_PAG_INSS
SpbSicrediTributoCodPagamento|TSpeedButton|TbSTributoSicredi|||||
TxtSicrediTributoCodPagamento|TDBText|TbSTributoSicredi||||M|DESCRICAO_PARAMETRO_PAG_INSS
LblExercicioSicredi|TLabel|TbSTributoSicredi|Exercício (MMAAAA)||||
EdtExercicioSicredi|TDBEdit|TbSTributoSicredi||||M|EXERCICIO
dbeCodigoReceitaTributoSicredi|TDBEdit|TbSTributoSicredi||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteSicredi|TDBEdit|TbSTributoSicredi||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteSicredi|TDBEdit|TbSTributoSicredi||||M|ID_CONTRIBUINTE
dbeNomeContribuinteSicredi|TDBEdit|TbSTributoSicredi||||M|NOME_CONTRIBUINTE
dbeValorOutrasEntidadesSicredi|TDBEdit|TbSTributoSicredi||||M|VALOR_OUTRAS_ENTIDADES
dbeIdFgtsSicredi|TDBEdit|TbSTributoSicredi||||M|ID_FGTS
dbeNumeroLacreConectSocialSicredi|TDBEdit|TbSTributoSicredi||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialSicredi|TDBEdit|TbSTributoSicredi||||M|DIGITO_LACRE_CONECT_SOCIAL
pnlTopoSicoob|TPanel|TbSSicoob|||||
dbeValorSicoob|TDBEdit|pnlTopoSicoob||||M|VALOR
DBLkC_ModalidadeSicoob|TDBLookupComboBox|pnlTopoSicoob||||M|MODALIDADE_PAGAMENTO
PnlFavorecidoCPF_CNPJSicoob|TPanel|pnlTopoSicoob|||||
dbeRazaoFavorecidoSicoob|TDBEdit|PnlFavorecidoCPF_CNPJSicoob||||M|RAZAO_SOCIAL_FAVORECIDO
rgTipoPessoaSicoob|TDBRadioGroup|PnlFavorecidoCPF_CNPJSicoob|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoSicoob|TDBEdit|PnlFavorecidoCPF_CNPJSicoob||||M|CNPJ_CPF_FAVORECIDO
PgCSicoob|TPageControl|TbSSicoob|||||
TbSCreditoCCSicoob|TTabSheet|PgCSicoob|Crédito em Conta Corrente||||
TbSDupBancariaSicoob|TTabSheet|PgCSicoob|Liquidação de Títulos||||
TbSContasTributosComCodigoBarrasSicoob|TTabSheet|PgCSicoob|Contas e Tributos com Código de Barras||||
TbSTributoSicoob|TTabSheet|PgCSicoob|Tributo||||
cxDBRadioGroup28|TDBRadioGroupItens|TbSCreditoCCSicoob|Câmara de Compensação|DOC;TED|700;018|M|CODIGO_COMPENSACAO
DBEdit156|TDBEdit|TbSCreditoCCSicoob||||M|CODIGO_BANCO_FORNECEDOR
dbeCodigoAgenciaFornecedorSicoob|TDBEdit|TbSCreditoCCSicoob||||M|CODIGO_AGENCIA_FORNECEDOR
dbeDigitoAgenciaFornecedorSicoob|TDBEdit|TbSCreditoCCSicoob||||M|DIGITO_AGENCIA_FORNECEDOR
dbeContaCorrenteFornecedorSicoob|TDBEdit|TbSCreditoCCSicoob||||M|CONTA_CORRENTE_FORNECEDOR
dbeDigitoContaFornecedorSicoob|TDBEdit|TbSCreditoCCSicoob||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoSicoob|TDBText|TbSCreditoCCSicoob||||M|BANCO_CREDITO
lkcCompTipoServicoSicoob|TDBEdit|TbSCreditoCCSicoob||||M|COMP_TIPO_SERVICO
lkcFinalidadeTedSicoob|TDBEdit|TbSCreditoCCSicoob||||M|FINALIDADE_TED
lkcIndicativoFormaPagamentoSicoob|TDBEdit|TbSCreditoCCSicoob||||M|INDICATIVO_FORMA_PAGAMENTO
Label296|TLabel|TbSDupBancariaSicoob|Código de Barras||||
EdtCodBarraSicoob|TEdit|TbSDupBancariaSicoob|||||
RdGTipoLayoutSicoob|TRadioGroup|TbSDupBancariaSicoob| Tipo Lay-Out |Código de Barra;Linha Digitável|||
DBEdTipoCodBarSicoob|TDBEdit|TbSDupBancariaSicoob||||M|ID_TIPO_CODBAR
SpBTipoCodigoBarraSicoob|TSpeedButton|TbSDupBancariaSicoob|||||
LblTipoCodigoBarraSicoob|TLabel|TbSDupBancariaSicoob|||||
DBEdtCodBancoFornSicoob|TDBEdit|TbSDupBancariaSicoob||||M|CODIGO_BANCO_FORNECEDOR
SpBBancoFornSicoob|TSpeedButton|TbSDupBancariaSicoob|||||
SpeedButton31|TSpeedButton|TbSDupBancariaSicoob|||||
DBCtrlGridBoletoSicoob|TDBCtrlGrid|TbSDupBancariaSicoob|||||
lblDescricaoCampoSicoob|TDBText|DBCtrlGridBoletoSicoob||||G|DESCRICAO_CAMPO
DBEdit184|TDBEdit|DBCtrlGridBoletoSicoob||||G|VALOR_CAMPO
dbtNomeCampoSicoob|TDBText|DBCtrlGridBoletoSicoob||||G|NOME_CAMPO
LblBancoFornSicoob|TLabel|TbSDupBancariaSicoob|||||
dbeValorDocumentoSicoob|TDBEdit|TbSDupBancariaSicoob||||M|VALOR_DOCUMENTO
dbeFatorVencimentoSicoob|TDBEdit|TbSDupBancariaSicoob||||M|FATOR_VENCIMENTO
dbeCodigoBancoSicoob|TDBEdit|TbSDupBancariaSicoob||||M|CODIGO_BANCO
dbeDataVencimentoBoletoSicoob|TDBEdit|TbSDupBancariaSicoob||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoSicoob|TDBEdit|TbSDupBancariaSicoob||||M|DATA_PAGAMENTO_BOLETO
RdGTipoLayoutTributosSicoob|TRadioGroup|TbSContasTributosComCodigoBarrasSicoob| Tipo Lay-Out |Código de Barra;Linha Digitável|||
edtCodBarrasFebrabanSicoob|TEdit|TbSContasTributosComCodigoBarrasSicoob|||||
dbeCodigoBarraBoletoSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|CODIGO_BARRA_BOLETO
dbeLinhaDigitavelBloco1CtaSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO1
dbeLinhaDigitavelBloco2CtaSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO2
dbeLinhaDigitavelBloco3CtaSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO3
dbeLinhaDigitavelBloco4CtaSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO4
dbeValorDocumentoCtaSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|VALOR_DOCUMENTO
dbeDataVencimentoBoletoCtaSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoCtaSicoob|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|DATA_PAGAMENTO_BOLETO
Label310|TLabel|TbSTributoSicoob|Nº Referência (Tributo)||||
DBEdit189|TDBEdit|TbSTributoSicoob||||M|NUMERO_REFERENCIA_TRIBUTO
Label320|TLabel|TbSTributoSicoob|Código Pagamento||||
Edt_CodigoPagamentoSicoob|TDBEdit|TbSTributoSicoob||||M|CODIGO_PARAMETRO_PAG_INSS
SpBCodigoPagamentoSicoob|TSpeedButton|TbSTributoSicoob|||||
DBText25|TDBText|TbSTributoSicoob||||M|DESCRICAO_PARAMETRO_PAG_INSS
LblExercicioSicoob|TLabel|TbSTributoSicoob|Exercício (MMAAAA)||||
DBEditExercicioSicoob|TDBEdit|TbSTributoSicoob||||M|EXERCICIO
dbeCodigoReceitaTributoSicoob|TDBEdit|TbSTributoSicoob||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteSicoob|TDBEdit|TbSTributoSicoob||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteSicoob|TDBEdit|TbSTributoSicoob||||M|ID_CONTRIBUINTE
dbeNomeContribuinteSicoob|TDBEdit|TbSTributoSicoob||||M|NOME_CONTRIBUINTE
dbeValorOutrasEntidadesSicoob|TDBEdit|TbSTributoSicoob||||M|VALOR_OUTRAS_ENTIDADES
dbeIdFgtsSicoob|TDBEdit|TbSTributoSicoob||||M|ID_FGTS
dbeNumeroLacreConectSocialSicoob|TDBEdit|TbSTributoSicoob||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialSicoob|TDBEdit|TbSTributoSicoob||||M|DIGITO_LACRE_CONECT_SOCIAL
pnlTopoSofisa|TPanel|tabSofisa|||||
dbeValorSofisa|TDBEdit|pnlTopoSofisa||||M|VALOR
cmbSofisaModalidade|TDBLookupComboBox|pnlTopoSofisa||||M|MODALIDADE_PAGAMENTO
pnlSofisaFavorecido|TPanel|pnlTopoSofisa|||||
dbeRazaoFavorecidoSofisa|TDBEdit|pnlSofisaFavorecido||||M|RAZAO_SOCIAL_FAVORECIDO
rgTipoPessoaSofisa|TDBRadioGroup|pnlSofisaFavorecido|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoSofisa|TDBEdit|pnlSofisaFavorecido||||M|CNPJ_CPF_FAVORECIDO
pgcSofisaTipoDocumentos|TPageControl|tabSofisa|||||
tabSofisaContaCorrente|TTabSheet|pgcSofisaTipoDocumentos|Crédito em Conta Corrente||||
tabSofisaTT|TTabSheet|pgcSofisaTipoDocumentos|Liquidação de Títulos||||
tabSofisaContasTributosComCodigoBarras|TTabSheet|pgcSofisaTipoDocumentos|Contas e Tributos com Código de Barras||||
tabSofisaTributo|TTabSheet|pgcSofisaTipoDocumentos|Tributo||||
tabSofisaPIX|TTabSheet|pgcSofisaTipoDocumentos|Pix||||
rgpSofisaCamaraCompensacao|TDBRadioGroupItens|tabSofisaContaCorrente|Câmara de Compensação|DOC;TED|700;018|M|CODIGO_COMPENSACAO
edtSofisaBancoFornecedor|TDBEdit|tabSofisaContaCorrente||||M|CODIGO_BANCO_FORNECEDOR
btnSofisaBancoFornecedor|TSpeedButton|tabSofisaContaCorrente|||||
dbeCodigoAgenciaFornecedorSofisa|TDBEdit|tabSofisaContaCorrente||||M|CODIGO_AGENCIA_FORNECEDOR
dbeDigitoAgenciaFornecedorSofisa|TDBEdit|tabSofisaContaCorrente||||M|DIGITO_AGENCIA_FORNECEDOR
dbeContaCorrenteFornecedorSofisa|TDBEdit|tabSofisaContaCorrente||||M|CONTA_CORRENTE_FORNECEDOR
dbeDigitoContaFornecedorSofisa|TDBEdit|tabSofisaContaCorrente||||M|DIGITO_CONTA_FORNECEDOR
dbtBancoCreditoSofisa|TDBText|tabSofisaContaCorrente||||M|BANCO_CREDITO
lkcCompTipoServicoSofisa|TDBEdit|tabSofisaContaCorrente||||M|COMP_TIPO_SERVICO
lkcFinalidadeTedSofisa|TDBEdit|tabSofisaContaCorrente||||M|FINALIDADE_TED
lkcIndicativoFormaPagamentoSofisa|TDBEdit|tabSofisaContaCorrente||||M|INDICATIVO_FORMA_PAGAMENTO
lblSofisaCodBarras|TLabel|tabSofisaTT|Código de Barras||||
edtSofisaCodBarraTT|TEdit|tabSofisaTT|||||
rgpSofisaTipoLayout|TRadioGroup|tabSofisaTT| Tipo Lay-Out |Código de Barra;Linha Digitável|||
edtSofisaTipoCodBarraTT|TDBEdit|tabSofisaTT||||M|ID_TIPO_CODBAR
btnSofisaTipoCodigoBarra|TSpeedButton|tabSofisaTT|||||
LblTipoCodigoBarraSofisa|TLabel|tabSofisaTT|||||
edtSofisaBancoFornecedorTT|TDBEdit|tabSofisaTT||||M|CODIGO_BANCO_FORNECEDOR
btnSofisaBancoTT|TSpeedButton|tabSofisaTT|||||
SpeedButton36|TSpeedButton|tabSofisaTT|||||
DBCtrlGridBoletoSofisa|TPanel|tabSofisaTT|||||
lblDescricaoCampoSofisa|TDBText|DBCtrlGridBoletoSofisa||||G|DESCRICAO_CAMPO
edtSofisaCampoCodBarraTT|TDBEdit|DBCtrlGridBoletoSofisa||||G|VALOR_CAMPO
dbtNomeCampoSofisa|TDBText|DBCtrlGridBoletoSofisa||||G|NOME_CAMPO
LblBancoFornSofisa|TLabel|tabSofisaTT|||||
dbeValorDocumentoSofisa|TDBEdit|tabSofisaTT||||M|VALOR_DOCUMENTO
dbeFatorVencimentoSofisa|TDBEdit|tabSofisaTT||||M|FATOR_VENCIMENTO
dbeCodigoBancoSofisa|TDBEdit|tabSofisaTT||||M|CODIGO_BANCO
dbeDataVencimentoBoletoSofisa|TDBEdit|tabSofisaTT||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoSofisa|TDBEdit|tabSofisaTT||||M|DATA_PAGAMENTO_BOLETO
edtCodBarrasFebrabanSofisa|TEdit|tabSofisaContasTributosComCodigoBarras|||||
dbeCodigoBarraBoletoSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|CODIGO_BARRA_BOLETO
dbeLinhaDigitavelBloco1CtaSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO1
dbeLinhaDigitavelBloco2CtaSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO2
dbeLinhaDigitavelBloco3CtaSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO3
dbeLinhaDigitavelBloco4CtaSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO4
dbeValorDocumentoCtaSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|VALOR_DOCUMENTO
dbeDataVencimentoBoletoCtaSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoCtaSofisa|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|DATA_PAGAMENTO_BOLETO
lblSofisaTributoNumeroReferencia|TLabel|tabSofisaTributo|Nº Referência (Tributo)||||
edtSofisaTributoNumeroReferencia|TDBEdit|tabSofisaTributo||||M|NUMERO_REFERENCIA_TRIBUTO
lblSofisaTributoCodPagamento|TLabel|tabSofisaTributo|Código Pagamento||||
edtSofisaTributoCodPagamento|TDBEdit|tabSofisaTributo||||M|CODIGO_PARAMETRO_PAG_INSS
btnSofisaTributoCodPagamento|TSpeedButton|tabSofisaTributo|||||
ettSofisaTributoCodPagamento|TDBText|tabSofisaTributo||||M|DESCRICAO_PARAMETRO_PAG_INSS
LblExercicioSofisa|TLabel|tabSofisaTributo|Exercício (MMAAAA)||||
edtExercicioSofisa|TDBEdit|tabSofisaTributo||||M|EXERCICIO
dbeCodigoReceitaTributoSofisa|TDBEdit|tabSofisaTributo||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteSofisa|TDBEdit|tabSofisaTributo||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteSofisa|TDBEdit|tabSofisaTributo||||M|ID_CONTRIBUINTE
dbeNomeContribuinteSofisa|TDBEdit|tabSofisaTributo||||M|NOME_CONTRIBUINTE
dbeValorOutrasEntidadesSofisa|TDBEdit|tabSofisaTributo||||M|VALOR_OUTRAS_ENTIDADES
dbeIdFgtsSofisa|TDBEdit|tabSofisaTributo||||M|ID_FGTS
dbeNumeroLacreConectSocialSofisa|TDBEdit|tabSofisaTributo||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialSofisa|TDBEdit|tabSofisaTributo||||M|DIGITO_LACRE_CONECT_SOCIAL
ckb_Sofisa_tipo_chave_pix|TDBRadioGroup|tabSofisaPIX|Tipo Chave|Telefone;E-mail;CPF/CNPJ;Chave Aleatória|01;02;03;04|M|TIPO_CHAVE
edt_Sofisa_chave_pix|TDBMemo|tabSofisaPIX||||M|CHAVE_PIX
edt_sofisa_pix_qrcode|TDBMemo|tabSofisaPIX||||M|PIX_QRCODE
ckb_sofisa_tipo_do_pagamento|TDBRadioGroup|tabSofisaPIX|Tipo Pagamento| Crédito em Conta;Pagamento a Fornecedores|01;07|M|FINALIDADE_DOC
pnlTopoBanrisul|TPanel|tabBanrisul|||||
dbeValorBanrisul|TDBEdit|pnlTopoBanrisul||||M|VALOR
cmbBanrisulModalidade|TDBLookupComboBox|pnlTopoBanrisul||||M|MODALIDADE_PAGAMENTO
PnlBanrisulFavorecido|TPanel|pnlTopoBanrisul|||||
dbeRazaoFavorecidoBanrisul|TDBEdit|PnlBanrisulFavorecido||||M|RAZAO_SOCIAL_FAVORECIDO
rgTipoPessoaBanrisul|TDBRadioGroup|PnlBanrisulFavorecido|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoBanrisul|TDBEdit|PnlBanrisulFavorecido||||M|CNPJ_CPF_FAVORECIDO
pgcBanrisulTipoDocumentos|TPageControl|tabBanrisul|||||
tabBanrisulContaCorrente|TTabSheet|pgcBanrisulTipoDocumentos|Crédito em Conta Corrente||||
tabBanrisulTT|TTabSheet|pgcBanrisulTipoDocumentos|Liquidação de Títulos||||
tabBanrisulContasTributosComCodigoBarras|TTabSheet|pgcBanrisulTipoDocumentos|Contas e Tributos com Código de Barras||||
tabBanrisulTributo|TTabSheet|pgcBanrisulTipoDocumentos|Tributo||||
rgpBanrisulCamaraCompensacao|TDBRadioGroupItens|tabBanrisulContaCorrente|Câmara de Compensação|DOC;TED;PIX|700;018;009|M|CODIGO_COMPENSACAO
edtBanrisulBancoFornecedor|TDBEdit|tabBanrisulContaCorrente||||M|CODIGO_BANCO_FORNECEDOR
edtBanrisulAgenciaFornecedor|TDBEdit|tabBanrisulContaCorrente||||M|CODIGO_AGENCIA_FORNECEDOR
edtBanrisulDigitoAgenciaFornecedor|TDBEdit|tabBanrisulContaCorrente||||M|DIGITO_AGENCIA_FORNECEDOR
edtBanrisulContaCorrenteFornecedor|TDBEdit|tabBanrisulContaCorrente||||M|CONTA_CORRENTE_FORNECEDOR
edtBanrisulDigitoContaCorrenteFornecedor|TDBEdit|tabBanrisulContaCorrente||||M|DIGITO_CONTA_FORNECEDOR
btnBanrisulBancoFornecedor|TSpeedButton|tabBanrisulContaCorrente|||||
pnlBanrisulPix|TPanel|tabBanrisulContaCorrente|||||
ckb_Banrisul_tipo_chave_pix|TDBRadioGroup|pnlBanrisulPix|Tipo PIX|Telefone;E-mail;CPF/CNPJ;Chave Aleatória;Dados Bancários|01;02;03;04;05|M|TIPO_CHAVE
ckb_Banrisul_tipo_conta_pix|TDBRadioGroup|pnlBanrisulPix|Tipo Conta|Conta Corrente;Poupança|01;02|M|TIPO_CONTA
edt_Banrisul_chave_pix|TDBMemo|pnlBanrisulPix||||M|CHAVE_PIX
dbtBancoCreditoBanrisul|TDBText|tabBanrisulContaCorrente||||M|BANCO_CREDITO
lkcCompTipoServicoBanrisul|TDBEdit|tabBanrisulContaCorrente||||M|COMP_TIPO_SERVICO
lkcFinalidadeTedBanrisul|TDBEdit|tabBanrisulContaCorrente||||M|FINALIDADE_TED
lkcIndicativoFormaPagamentoBanrisul|TDBEdit|tabBanrisulContaCorrente||||M|INDICATIVO_FORMA_PAGAMENTO
lblBanrisulCodBarras|TLabel|tabBanrisulTT|Código de Barras||||
edtBanrisulCodBarraTT|TEdit|tabBanrisulTT|||||
rgpBanrisulTipoLayout|TRadioGroup|tabBanrisulTT| Tipo Lay-Out |Código de Barra;Linha Digitável|||
edtBanrisulTipoCodBarraTT|TDBEdit|tabBanrisulTT||||M|ID_TIPO_CODBAR
btnBanrisulTipoCodigoBarra|TSpeedButton|tabBanrisulTT|||||
LblTipoCodigoBarraBanrisul|TLabel|tabBanrisulTT|||||
edtBanrisulBancoFornecedorTT|TDBEdit|tabBanrisulTT||||M|CODIGO_BANCO_FORNECEDOR
btnBanrisulBancoTT|TSpeedButton|tabBanrisulTT|||||
SpeedButton35|TSpeedButton|tabBanrisulTT|||||
DBCtrlGridBoletoBanrisul|TPanel|tabBanrisulTT|||||
lblDescricaoCampoBanrisul|TDBText|DBCtrlGridBoletoBanrisul||||G|DESCRICAO_CAMPO
edtBanrisulCampoCodBarraTT|TDBEdit|DBCtrlGridBoletoBanrisul||||G|VALOR_CAMPO
dbtNomeCampoBanrisul|TDBText|DBCtrlGridBoletoBanrisul||||G|NOME_CAMPO
LblBancoFornBanrisul|TLabel|tabBanrisulTT|||||
dbeValorDocumentoBanrisul|TDBEdit|tabBanrisulTT||||M|VALOR_DOCUMENTO
dbeFatorVencimentoBanrisul|TDBEdit|tabBanrisulTT||||M|FATOR_VENCIMENTO
dbeCodigoBancoBanrisul|TDBEdit|tabBanrisulTT||||M|CODIGO_BANCO
dbeDataVencimentoBoletoBanrisul|TDBEdit|tabBanrisulTT||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoBanrisul|TDBEdit|tabBanrisulTT||||M|DATA_PAGAMENTO_BOLETO
edtCodBarrasFebrabanBanrisul|TEdit|tabBanrisulContasTributosComCodigoBarras|||||
dbeCodigoBarraBoletoBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|CODIGO_BARRA_BOLETO
dbeLinhaDigitavelBloco1CtaBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO1
dbeLinhaDigitavelBloco2CtaBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO2
dbeLinhaDigitavelBloco3CtaBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO3
dbeLinhaDigitavelBloco4CtaBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO4
dbeValorDocumentoCtaBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|VALOR_DOCUMENTO
dbeDataVencimentoBoletoCtaBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoCtaBanrisul|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|DATA_PAGAMENTO_BOLETO
psqCodigoPagamentoItau|TSpeedButton|pnlCodigoPagamento|||||
psqCodigoPagamentoBradesco|TSpeedButton|pnlCodigoPagamentoBradesco|||||
psqTipoDocUnb|TSpeedButton|pnlTipoDocumentoTribUnb|||||
RdGTipoLayoutTributosBanrisul|TRadioGroup|tabBanrisulContasTributosComCodigoBarras| Tipo Lay-Out |Código de Barra;Linha Digitável|||
RdGTipoLayoutTributosSofisa|TRadioGroup|tabSofisaContasTributosComCodigoBarras| Tipo Lay-Out |Código de Barra;Linha Digitável|||
edtCodBarraSantanderCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|CODIGO_BARRA_BOLETO
edtLinDig1SantanderCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO1
edtLinDig2SantanderCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO2
edtLinDig3SantanderCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO3
edtLinDig4SantanderCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|LINHA_DIGITAVEL_BLOCO4
edtDataVencimentoSantanderCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|DATA_VENCIMENTO_BOLETO
edtValorSantanderCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarrasSantander||||M|VALOR
SpeedButton24|TSpeedButton|TabContasTributosComCodigoBarrasSantander|||||
SpeedButton28|TSpeedButton|TabContasTributosComCodigoBarrasSantander|||||
EdtCodBarraBanrisulCtaTriComCodigoBarra|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|CODIGO_BARRA_BOLETO
EdtLinDig1BanrisulCtaTriComCodigoBarra|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO1
edtLinDig2BanrisulCtaTriComCodigoBarra|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO2
edtLinDig3BanrisulCtaTriComCodigoBarra|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO3
edtLinDig4BanrisulCtaTriComCodigoBarra|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO4
edtDataVencimentoBanrisulCtaTriComCodigoBarra|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|DATA_VENCIMENTO_BOLETO
edtValorBanrisulCtaTriComCodigoBarra|TDBEdit|tabBanrisulContasTributosComCodigoBarras||||M|VALOR
SpeedButton39|TSpeedButton|tabBanrisulContasTributosComCodigoBarras|||||
btnBanrisulCodBrrasLimpaLinhaDigitavel|TSpeedButton|tabBanrisulContasTributosComCodigoBarras|||||
cxDBCheckBox2|TDBCheckBox|tabBanrisulContasTributosComCodigoBarras|Pagamento de FGTS|||M|PAGAMENTO_FGTS
edtCodBarraBradescoCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarras||||M|CODIGO_BARRA_BOLETO
edtLinDig1BradescoCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO1
edtLinDig2BradescoCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO2
edtLinDig3BradescoCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO3
edtLinDig4BradescoCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO4
edtDataVencimentoCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarras||||M|DATA_VENCIMENTO_BOLETO
edtValorCtaTriComCodigoBarra|TDBEdit|TabContasTributosComCodigoBarras||||M|VALOR
SpeedButton27|TSpeedButton|TabContasTributosComCodigoBarras|||||
SpeedButton13|TSpeedButton|TabContasTributosComCodigoBarras|||||
EdtCodBarraSofisaCtaTriComCodigoBarra|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|CODIGO_BARRA_BOLETO
EdtLinDig1SofisaCtaTriComCodigoBarra|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO1
EdtLinDig2SofisaCtaTriComCodigoBarra|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO2
EdtLinDig3SofisaCtaTriComCodigoBarra|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO3
EdtLinDig4SofisaCtaTriComCodigoBarra|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|LINHA_DIGITAVEL_BLOCO4
EdtDataVencimentoSofisaCtaTriComCodigoBarra|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|DATA_VENCIMENTO_BOLETO
edtValorSofisaCtaTriComCodigoBarra|TDBEdit|tabSofisaContasTributosComCodigoBarras||||M|VALOR
btnCodBarraSofisaCtaTriComCodigoBarra|TSpeedButton|tabSofisaContasTributosComCodigoBarras|||||
btnSofisaCodBrrasLimpaLinhaDigitavel|TSpeedButton|tabSofisaContasTributosComCodigoBarras|||||
cxDBCheckBox1|TDBCheckBox|tabSofisaContasTributosComCodigoBarras|Pagamento de FGTS|||M|PAGAMENTO_FGTS
EdtCodBarraSicrediCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|CODIGO_BARRA_BOLETO
EdtLinDig1SicrediCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO1
EdtLinDig2SicrediCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO2
EdtLinDig3SicrediCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO3
EdtLinDig4SicrediCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|LINHA_DIGITAVEL_BLOCO4
EdtDataVencimentoSicrediCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|DATA_VENCIMENTO_BOLETO
edtValorSicrediCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicredi||||M|VALOR
Spb_CodBarraSicrediCtaTriComCodigoBarra|TSpeedButton|TbSContasTributosComCodigoBarrasSicredi|||||
Spb_SicrediCodBrrasLimpaLinhaDigitavel|TSpeedButton|TbSContasTributosComCodigoBarrasSicredi|||||
CkBPgtoFGTSSicredi|TDBCheckBox|TbSContasTributosComCodigoBarrasSicredi|Pagamento de FGTS|||M|PAGAMENTO_FGTS
EdtCodBarraSicoobCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|CODIGO_BARRA_BOLETO
EdtLinDig1SicoobCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO1
EdtLinDig2SicoobCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO2
EdtLinDig3SicoobCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO3
EdtLinDig4SicoobCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|LINHA_DIGITAVEL_BLOCO4
EdtDataVencimentoSicoobCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|DATA_VENCIMENTO_BOLETO
edtValorSicoobCtaTriComCodigoBarra|TDBEdit|TbSContasTributosComCodigoBarrasSicoob||||M|VALOR
SpeedButton30|TSpeedButton|TbSContasTributosComCodigoBarrasSicoob|||||
SpeedButton32|TSpeedButton|TbSContasTributosComCodigoBarrasSicoob|||||
CkBPgtoFGTSSicoob|TDBCheckBox|TbSContasTributosComCodigoBarrasSicoob|Pagamento de FGTS|||M|PAGAMENTO_FGTS
lblBanrisulTributoNumeroReferencia|TLabel|tabBanrisulTributo|Nº Referência (Tributo)||||
edtBanrisulTributoNumeroReferencia|TDBEdit|tabBanrisulTributo||||M|NUMERO_REFERENCIA_TRIBUTO
lblBanrisulTributoCodPagamento|TLabel|tabBanrisulTributo|Código Pagamento||||
edtBanrisulTributoCodPagamento|TDBEdit|tabBanrisulTributo||||M|CODIGO_PARAMETRO_PAG_INSS
btnBanrisulTributoCodPagamento|TSpeedButton|tabBanrisulTributo|||||
ettBanrisulTributoCodPagamento|TDBText|tabBanrisulTributo||||M|DESCRICAO_PARAMETRO_PAG_INSS
LblExercicioBanrisul|TLabel|tabBanrisulTributo|Exercício (MMAAAA)||||
edtExercicioBanrisul|TDBEdit|tabBanrisulTributo||||M|EXERCICIO
dbeCodigoReceitaTributoBanrisul|TDBEdit|tabBanrisulTributo||||M|CODIGO_RECEITA_TRIBUTO
dbeTipoContribuinteBanrisul|TDBEdit|tabBanrisulTributo||||M|TIPO_CONTRIBUINTE
dbeIdContribuinteBanrisul|TDBEdit|tabBanrisulTributo||||M|ID_CONTRIBUINTE
dbeNomeContribuinteBanrisul|TDBEdit|tabBanrisulTributo||||M|NOME_CONTRIBUINTE
dbeValorOutrasEntidadesBanrisul|TDBEdit|tabBanrisulTributo||||M|VALOR_OUTRAS_ENTIDADES
dbeIdFgtsBanrisul|TDBEdit|tabBanrisulTributo||||M|ID_FGTS
dbeNumeroLacreConectSocialBanrisul|TDBEdit|tabBanrisulTributo||||M|NUMERO_LACRE_CONECT_SOCIAL
dbeDigitoLacreConectSocialBanrisul|TDBEdit|tabBanrisulTributo||||M|DIGITO_LACRE_CONECT_SOCIAL
pnlTopoSafra|TPanel|tabSafra|||||
dbeValorSafra|TDBEdit|pnlTopoSafra||||M|VALOR
cmbSafraModalidade|TDBLookupComboBox|pnlTopoSafra||||M|MODALIDADE_PAGAMENTO
PnlSafraFavorecido|TPanel|pnlTopoSafra|||||
dbeRazaoFavorecidoSafra|TDBEdit|PnlSafraFavorecido||||M|RAZAO_SOCIAL_FAVORECIDO
rgTipoPessoaSafra|TDBRadioGroup|PnlSafraFavorecido|Tipo Pessoa|Jurídica;Física|J;F|M|TIPO_PESSOA_FAVORECIDO
dbeCnpjCpfFavorecidoSafra|TDBEdit|PnlSafraFavorecido||||M|CNPJ_CPF_FAVORECIDO
pgcSafraTipoDocumentos|TPageControl|tabSafra|||||
tabSafraContaCorrente|TTabSheet|pgcSafraTipoDocumentos|DOC / TED / Crédito em Conta||||
tabSafraTitulo|TTabSheet|pgcSafraTipoDocumentos|Liquidação de cobrança||||
pnlSafraCamaraCompensacao|TPanel|tabSafraContaCorrente|||||
rgpSafraCamaraCompensacao|TDBRadioGroup|pnlSafraCamaraCompensacao|Câmara|DOC;TED;CC|01;02;03|M|CODIGO_COMPENSACAO
edtSafraBancoFornecedor|TDBEdit|tabSafraContaCorrente||||M|CODIGO_BANCO_FORNECEDOR
edtSafraAgenciaFornecedor|TDBEdit|tabSafraContaCorrente||||M|CODIGO_AGENCIA_FORNECEDOR
edtSafraDigitoAgenciaFornecedor|TDBEdit|tabSafraContaCorrente||||M|DIGITO_AGENCIA_FORNECEDOR
edtSafraContaCorrenteFornecedor|TDBEdit|tabSafraContaCorrente||||M|CONTA_CORRENTE_FORNECEDOR
edtSafraDigitoContaCorrenteFornecedor|TDBEdit|tabSafraContaCorrente||||M|DIGITO_CONTA_FORNECEDOR
btnSafraBancoFornecedor|TSpeedButton|tabSafraContaCorrente|||||
dbtBancoCreditoSafra|TDBText|tabSafraContaCorrente||||M|BANCO_CREDITO
rgSafraTipoDocumento|TDBRadioGroup|tabSafraContaCorrente|Tipo Documento|Duplicata;Nota Fiscal;Recibo;NFF;Bloqueto;Outros;Nota Promissória|DUP;NF;REC;NFF;BLQ;OUT;NP|M|TIPO_DOCUMENTO
rgSafraCodigoOcorrencia|TDBRadioGroup|tabSafraContaCorrente|Ocorrência|Inclusão;Alteração;Exclusão;Autorização;Bloqueio;Desbloqueio|01;02;03;04;05;06|M|INDICATIVO_FORMA_PAGAMENTO
rgSafraTipoDocumentoTT|TDBRadioGroup|tabSafraTitulo|Tipo Documento|Duplicata;Nota Fiscal;Recibo;NFF;Bloqueto;Outros;Nota Promissória|DUP;NF;REC;NFF;BLQ;OUT;NP|M|TIPO_DOCUMENTO
rgSafraCodigoOcorrenciaTT|TDBRadioGroup|tabSafraTitulo|Ocorrência|Inclusão;Alteração;Exclusão;Autorização;Bloqueio;Desbloqueio|01;02;03;04;05;06|M|INDICATIVO_FORMA_PAGAMENTO
lblSafraCodBarras|TLabel|tabSafraTitulo|Código de Barras||||
edtSafraCodBarraTT|TEdit|tabSafraTitulo|||||
rgpSafraTipoLayout|TRadioGroup|tabSafraTitulo| Tipo Lay-Out |Código de Barra;Linha Digitável|||
edtSafraTipoCodBarraTT|TDBEdit|tabSafraTitulo||||M|ID_TIPO_CODBAR
btnSafraTipoCodigoBarra|TSpeedButton|tabSafraTitulo|||||
LblTipoCodigoBarraSafra|TLabel|tabSafraTitulo|||||
edtSafraBancoFornecedorTT|TDBEdit|tabSafraTitulo||||M|CODIGO_BANCO_FORNECEDOR
btnSafraBancoTT|TSpeedButton|tabSafraTitulo|||||
btnCadastraBancoSafra|TSpeedButton|tabSafraTitulo|||||
DBCtrlGridBoletoSafra|TPanel|tabSafraTitulo|||||
lblDescricaoCampoSafra|TDBText|DBCtrlGridBoletoSafra||||G|DESCRICAO_CAMPO
edtSafraCampoCodBarraTT|TDBEdit|DBCtrlGridBoletoSafra||||G|VALOR_CAMPO
dbtNomeCampoSafra|TDBText|DBCtrlGridBoletoSafra||||G|NOME_CAMPO
LblBancoFornSafra|TLabel|tabSafraTitulo|||||
dbeValorDocumentoSafra|TDBEdit|tabSafraTitulo||||M|VALOR_DOCUMENTO
dbeFatorVencimentoSafra|TDBEdit|tabSafraTitulo||||M|FATOR_VENCIMENTO
dbeCodigoBancoSafra|TDBEdit|tabSafraTitulo||||M|CODIGO_BANCO
dbeDataVencimentoBoletoSafra|TDBEdit|tabSafraTitulo||||M|DATA_VENCIMENTO_BOLETO
dbeDataPagamentoBoletoSafra|TDBEdit|tabSafraTitulo||||M|DATA_PAGAMENTO_BOLETO
lblCodBarBrd|TLabel|TabSheet_terceiro|Leitor CodBar desativado||||
lblCodBarHSBC|TLabel|TabSheet2|Leitor CodBar||||
lblCodBarBrasil|TLabel|TabDupBancariaBB|Leitor CodBar||||
lblCodBarraReal|TLabel|TabDupBancariaReal|Leitor CodBar||||
lblCodBarraUnb|TLabel|TabDupBancariaUnb|Leitor CodBar||||
lblCodBarraCtb|TLabel|TabDupBancariaCtb|Leitor CodBar||||
lblCodBarraItau|TLabel|TabDupBancariaItau|Leitor CodBar||||
lblCodBarraSantander|TLabel|TabDupBancariaSantander|Leitor CodBar||||
Label235|TLabel|TabDupBancariaBradesco|Leitor CodBar||||
lblSofisaLeitorCodBarraDesativado|TLabel|tabSofisaTT|Leitor CodBar||||
lblBanrisulLeitorCodBarraDesativado|TLabel|tabBanrisulTT|Leitor CodBar||||
lblSafraLeitorCodBarraDesativado|TLabel|tabSafraTitulo|Leitor CodBar||||
Lbl_CodBarSicredi|TLabel|TbSDupBancariaSicredi|Leitor CodBar||||
LblCodBarSicoob|TLabel|TbSDupBancariaSicoob|Leitor CodBar||||
Label263|TLabel|TabContasTributosComCodigoBarras|Leitor CodBar||||
Label269|TLabel|TabContasTributosComCodigoBarrasSantander|Leitor CodBar||||
LblCodBarCtoSicredi|TLabel|TbSContasTributosComCodigoBarrasSicredi|Leitor CodBar||||
LblCodBarCtoSicoob|TLabel|TbSContasTributosComCodigoBarrasSicoob|Leitor CodBar||||
Label344|TLabel|tabSofisaContasTributosComCodigoBarras|Leitor CodBar||||
Label386|TLabel|tabBanrisulContasTributosComCodigoBarras|Leitor CodBar||||
)FORM";

}  // namespace zv
