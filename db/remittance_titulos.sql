-- What the remittance run reads of payable titles and suppliers: whether a title is settled, its
-- number, and the supplier's name and person type.

CREATE TABLE ZORVA_FIN.TITULO_PAGAR (
    SEQUENCIAL_TITULO_PAGAR  NUMBER(9) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA           NUMBER(5),
    CODIGO_FORNECEDOR        NUMBER(9) NOT NULL,
    NUMERO_TITULO            VARCHAR2(20) NOT NULL,
    DATA_VENCIMENTO          DATE,
    VALOR_TITULO             NUMBER(15,2),
    DATA_BAIXA               DATE,
    NUMERO_TITULO_BANCO      VARCHAR2(20),
    SEQUENCIAL_ESPECIE_TITULO NUMBER(9),
    ORIGEM                   VARCHAR2(1),
    CODIGO_BANCO             NUMBER(5) REFERENCES ZORVA_FIN__BANCO (CODIGO_BANCO),
    CODIGO_CLIENTE           NUMBER(9)
);

CREATE TABLE ZORVA_MAT.FORNECEDOR (
    CODIGO_FORNECEDOR  NUMBER(9) NOT NULL PRIMARY KEY,
    RAZAO_SOCIAL       VARCHAR2(100) NOT NULL,
    TIPO_PESSOA        VARCHAR2(1),
    CGC                VARCHAR2(20),
    ENDERECO           VARCHAR2(60),
    NUMERO             VARCHAR2(10),
    CIDADE             VARCHAR2(40),
    UF                 VARCHAR2(2),
    CODIGO_CONTA_CONTABIL VARCHAR2(20)
);
