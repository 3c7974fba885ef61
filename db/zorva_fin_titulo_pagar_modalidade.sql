-- The payment modality of a payable title: its key and the bank's tracking code that a return
-- carries.

CREATE TABLE ZORVA_FIN.TITULO_PAGAR_MODALIDADE (
    ID_TITULO_PAGAR_MODALIDADE     NUMBER(9) NOT NULL PRIMARY KEY,
    CODIGO_RASTREAMENTO            VARCHAR2(30)
);
