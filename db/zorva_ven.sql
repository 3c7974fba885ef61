-- Schema ZORVA_VEN: business entities (customers, suppliers).

CREATE TABLE ZORVA_VEN.ENTIDADE (
    ID_ENTIDADE  NUMBER(9) NOT NULL PRIMARY KEY,
    NOME         VARCHAR2(60),
    ATIVA        NUMBER(1) DEFAULT 1
);
