-- The bank rows the remittance writers read: the bank's name and the layout data of its
-- electronic-payment files (the bank register keeps them).
CREATE TABLE ZORVA_FIN.BANCO (
    CODIGO_BANCO                   NUMBER(5) NOT NULL PRIMARY KEY,
    NOME                           VARCHAR2(40),
    LEIAUTE_PAGFOR                 VARCHAR2(20),
    CODIGO_ISPB                    VARCHAR2(8),
    VERSAO_LEIAUTE_ARQUIVO_PAGFOR  VARCHAR2(3),
    VERSAO_LEIAUTE_LOTE_PAGFOR     VARCHAR2(3),
    DENSIDADE_GRAVACAO_PAGFOR      VARCHAR2(5)
);
