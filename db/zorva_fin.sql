-- Schema ZORVA_FIN: finance. Remittance tables live in db/remittance_*.sql.

-- Due dates of payable titles released by a user after the title was approved.
CREATE TABLE ZORVA_FIN.LIBERACAO_VENCIMENTO (
    CODIGO_EMPRESA     NUMBER(5) NOT NULL,
    CODIGO_FORNECEDOR  NUMBER(9) NOT NULL,
    NUMERO_TITULO      VARCHAR2(20) NOT NULL,
    USUARIO_LIBERADO   VARCHAR2(30) NOT NULL,
    DATA_VENCIMENTO    DATE NOT NULL
);
