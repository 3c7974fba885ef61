-- Electronic-payment remittance: the paying accounts' parameters, the batches and their items as
-- the payment-sending window offers them, and the remittance log.

-- Problems found while validating a batch; one shared list, emptied by the host before a run.
CREATE TABLE ZORVA_FIN.LOG_REMESSA_PAGFOR (
    SEQUENCIAL_TITULO_PAGAR  NUMBER(9),
    CODIGO_FORNECEDOR        NUMBER(9),
    OBSERVACAO               VARCHAR2(2000)
);

-- One row per paying account: the bank's layout, the remittance sequence and directory, and the
-- company and account data the file headers carry.
CREATE TABLE ZORVA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO (
    SEQUENCIAL_CONTA_CORRENTE   NUMBER(9) NOT NULL PRIMARY KEY,
    CODIGO_BANCO                NUMBER(5) NOT NULL,
    LEIAUTE_PAGFOR              VARCHAR2(20),
    SEQUENCIAL_PAGA_ELETRONICO  NUMBER(9),
    DIRETORIO_ARQUIVO_REMESSA   VARCHAR2(255),
    CODIGO_CONVENIO_PAGAMENTO   VARCHAR2(30),
    TIPO_INSCRICAO_EMPRESA      NUMBER(1),
    CNPJ_EMPRESA                VARCHAR2(20),
    RAZAO_SOCIAL_EMPRESA        VARCHAR2(100),
    CODIGO_AGENCIA              VARCHAR2(10),
    DIGITO_AGENCIA              VARCHAR2(2),
    NUMERO_CONTA                VARCHAR2(20),
    DIGITO_CONTA                VARCHAR2(2),
    ENDERECO                    VARCHAR2(100),
    CIDADE                      VARCHAR2(60),
    CEP                         VARCHAR2(5),
    COMPLEMENTO_CEP             VARCHAR2(3),
    UF                          VARCHAR2(2),
    -- HSBC: the company's code at the bank, its account split like the payees' and the bank's name
    IDENTIFICACAO_EMPRESA       VARCHAR2(20),
    NUMERO_CONTA_HSBC           VARCHAR2(20),
    DIGITO_CONTA_HSBC           VARCHAR2(2),
    BANCO                       VARCHAR2(60)
);

-- A batch of payments to send to one bank ('E' in TIPO: electronic). SITUACAO 'E' once sent.
CREATE TABLE ZORVA_FIN.PAGAMENTO_ELETRONICO (
    SEQUENCIAL_PAGAMENTO       NUMBER(9) NOT NULL PRIMARY KEY,
    NUMERO_PAGAMENTO           NUMBER(9) NOT NULL,
    DATA_PAGAMENTO             DATE NOT NULL,
    SEQUENCIAL_CONTA_CORRENTE  NUMBER(9) NOT NULL,
    TIPO                       VARCHAR2(1) NOT NULL,
    SITUACAO                   VARCHAR2(1) NOT NULL,
    REMESSA_PIX                NUMBER(1),
    NOME_ARQUIVO               VARCHAR2(100)
);
CREATE INDEX ZORVA_FIN.IX_PAGAMENTO_ELETRONICO_DATA ON ZORVA_FIN.PAGAMENTO_ELETRONICO (DATA_PAGAMENTO);

-- The items of a batch with what the remittance file carries of each: 'D' a payable title,
-- 'T' a transfer between own accounts (no title).
CREATE TABLE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (
    SEQUENCIAL_ITEM_PAGAMENTO      NUMBER(9) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PAGAMENTO           NUMBER(9) NOT NULL,
    TIPO                           VARCHAR2(1) NOT NULL,
    SEQUENCIAL_TITULO_PAGAR        NUMBER(9) NOT NULL,
    CODIGO_FORNECEDOR              NUMBER(9) NOT NULL,
    NUMERO_TITULO                  VARCHAR2(30),
    MODALIDADE_PAGAMENTO           VARCHAR2(2),
    FINALIDADE_DOC                 VARCHAR2(5),
    TIPO_DOCUMENTO                 VARCHAR2(2),
    CGC_FORNECEDOR                 VARCHAR2(20),
    CODIGO_BANCO_FORNECEDOR        VARCHAR2(3),
    CODIGO_COMPENSACAO             VARCHAR2(3),
    CODIGO_AGENCIA_FORNECEDOR      VARCHAR2(10),
    DIGITO_AGENCIA_FORNECEDOR      VARCHAR2(2),
    CONTA_CORRENTE                 VARCHAR2(20),
    DIGITO_CONTA_CORRENTE          VARCHAR2(2),
    TIPO_CONTA_TITULO_PAGAR        VARCHAR2(2),
    RAZAO_SOCIAL_FAVORECIDO        VARCHAR2(100),
    TIPO_PESSOA_FAVORECIDO         VARCHAR2(1),
    CNPJ_FAVORECIDO                VARCHAR2(20),
    ENDERECO_FORNECEDOR            VARCHAR2(100),
    BAIRRO_FORNECEDOR              VARCHAR2(60),
    CIDADE_FORNECEDOR              VARCHAR2(60),
    CEP_FORNECEDOR                 VARCHAR2(10),
    UF_FORNECEDOR                  VARCHAR2(2),
    TIPO_PESSOA_PAGADOR            VARCHAR2(1),
    CNPJ_CPF_PAGADOR               VARCHAR2(20),
    RAZAO_SOCIAL_PAGADOR           VARCHAR2(100),
    TIPO_PESSOA_SACADOR            VARCHAR2(1),
    CNPJ_CPF_SACADOR               VARCHAR2(20),
    RAZAO_SOCIAL_SACADOR           VARCHAR2(100),
    CARTEIRA                       VARCHAR2(3),
    NOSSO_NUMERO                   VARCHAR2(20),
    FATOR_VENCIMENTO               VARCHAR2(4),
    CAMPO_LIVRE                    VARCHAR2(25),
    DIGITO_CODIGO_BARRA            VARCHAR2(1),
    CODIGO_INDICE                  VARCHAR2(2),
    VALOR_DOCUMENTO                NUMBER(15,2),
    VALOR_BRUTO                    NUMBER(15,2) NOT NULL,
    DESPESAS                       NUMBER(15,2),
    TAXA_BOLETO                    NUMBER(15,2),
    VALOR_MORA                     NUMBER(15,2),
    MULTA                          NUMBER(15,2),
    ABATIMENTO                     NUMBER(15,2),
    DESCONTO                       NUMBER(15,2),
    TIPO_DESCONTO                  VARCHAR2(1),
    DESCONTO_DIARIO                NUMBER(15,2),
    DATA_DESCONTO1                 DATE,
    DATA_VENCIMENTO_ORIGINAL       DATE,
    DATA_VENCIMENTO_SEM_FORMATO    DATE,
    TIPO_CHAVE                     VARCHAR2(3),
    CHAVE_PIX                      VARCHAR2(99),
    PIX_QRCODE                     VARCHAR2(500),
    INFORMACAO_PIX                 VARCHAR2(100),
    CODIGO_BARRA_BOLETO            VARCHAR2(60),
    DATA_VENCIMENTO_BOLETO         DATE,
    DATA_PAGAMENTO_BOLETO          DATE,
    PAGAMENTO_FGTS                 NUMBER(1),
    NOME_CONTRIBUINTE              VARCHAR2(100),
    CODIGO_RECEITA_TRIBUTO         VARCHAR2(6),
    TIPO_CONTRIBUINTE              VARCHAR2(2),
    ID_CONTRIBUINTE                VARCHAR2(20),
    EXERCICIO                      VARCHAR2(8),
    NUMERO_REFERENCIA_TRIBUTO      VARCHAR2(17),
    VALOR_RECEITA_BRUTA_ACUMULADA  NUMBER(15,2),
    INSCRICAO_ESTADUAL_TRIBUTO     VARCHAR2(20),
    CODIGO_DIVIDA_ATIVA            VARCHAR2(20),
    NUMERO_PARCELA_NOTIFICACAO     VARCHAR2(20),
    VALOR_OUTRAS_ENTIDADES         NUMBER(15,2),
    ID_FGTS                        VARCHAR2(16),
    NUMERO_LACRE_CONECT_SOCIAL     VARCHAR2(9),
    DIGITO_LACRE_CONECT_SOCIAL     VARCHAR2(2),
    LINHA_DIGITAVEL_BOLETO         VARCHAR2(48),
    DIAS_ATRASO                    NUMBER(5),
    MORA_DIARIA                    NUMBER(15,2),
    DATA_PAGAMENTO_SEM_FORMATO     DATE,
    CODIGO_ISPB                    VARCHAR2(8),
    EMAIL_FORNECEDOR               VARCHAR2(100),
    FONE_FORNECEDOR                VARCHAR2(20),
    CODIGO_PARAMETRO_PAG_INSS      VARCHAR2(4),
    RENAVAM                        VARCHAR2(11),
    UNIDADE_FEDERATIVA             VARCHAR2(2),
    CODIGO_MUNICIPIO               VARCHAR2(7),
    PLACA                          VARCHAR2(7),
    VALOR_HONORARIO                NUMBER(15,2),
    ID_TITULO_PAGAR_MODALIDADE     NUMBER(9),
    -- the bank's answer to the item: null until a return file is read
    RETORNO                        VARCHAR2(1),
    -- HSBC: the payee account with all but the last character of its digit, and that character;
    -- the due date as the host gives it to bank 399 (DDMMYYYY)
    CONTA_CORRENTE_HSBC            VARCHAR2(20),
    DIGITO_CONTA_CORRENTE_HSBC     VARCHAR2(2),
    DATA_VENCIMENTO                VARCHAR2(8),
    -- Unibanco: the modality's description, the bank's title number and the payee bank's name
    DESCRICAO_MODALIDADE           VARCHAR2(60),
    NUMERO_TITULO_BANCO            VARCHAR2(30),
    NOME_BANCO_FORNECEDOR          VARCHAR2(60)
);
CREATE INDEX ZORVA_FIN.IX_ITEM_PAGAMENTO_ELETRONICO ON ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO);
