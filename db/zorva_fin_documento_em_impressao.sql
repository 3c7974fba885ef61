-- The documents a print job is handing to the printer and has not marked yet: committed before a
-- sheet goes out, removed with the document's own marking once the printer took it. A row found by
-- the next job of its kind was left by a job killed in between, and is asked about before anything
-- prints again.
CREATE TABLE ZORVA_FIN.DOCUMENTO_EM_IMPRESSAO (
    TIPO             VARCHAR2(10) NOT NULL,
    CHAVE            NUMBER(9) NOT NULL,
    NUMERO           VARCHAR2(20),
    NOMINAL          VARCHAR2(100),
    VALOR            NUMBER(15,2),
    DESCRICAO        VARCHAR2(300) NOT NULL,
    DATA             DATE NOT NULL,
    PRIMARY KEY (TIPO, CHAVE)
);
