-- Transfers between the company's own accounts sent in a remittance; the host sets RETORNO to 'O'
-- once it has processed the item's return.

CREATE TABLE ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA (
    ID_ITEM_PAGAMENTO_TRANSF       NUMBER(9) NOT NULL PRIMARY KEY,
    SEQUENCIAL_PAGAMENTO           NUMBER(9) NOT NULL,
    VALOR                          NUMBER(15,2),
    RETORNO                        VARCHAR2(1)
);
CREATE INDEX ZORVA_FIN.IX_ITEM_PAGAMENTO_TRANSF ON ZORVA_FIN.ITEM_PAGAMENTO_TRANSFERENCIA (SEQUENCIAL_PAGAMENTO);
