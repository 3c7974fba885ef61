-- Payment modalities demo: the paying banks of the modality window's tabs (Bradesco in its PAGFOR
-- layout), the payment forms and lists of the five list-driven banks, one INSS payment code, the
-- supplier 801 with bank data and a PIX key, and the supplier 804 whose entity has only an active
-- current account (an inactive one beside it).

INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (1, 'BANCO DO BRASIL SA', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (33, 'BANCO SANTANDER SA', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (41, 'BANRISUL', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (237, 'BANCO BRADESCO SA', 'PAGFOR');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (341, 'BANCO ITAU SA', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (356, 'BANCO REAL SA', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (399, 'HSBC BANK BRASIL SA', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (409, 'UNIBANCO SA', 'UNIBANCO');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (422, 'BANCO SAFRA SA', 'SAFRA');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (637, 'BANCO SOFISA SA', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (745, 'BANCO CITIBANK SA', 'CITIBANK');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (748, 'BANCO COOPERATIVO SICREDI', 'CNAB 240');
INSERT OR IGNORE INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES (756, 'BANCOOB - SICOOB', 'CNAB 240');

-- Payment forms of the list-driven banks.
INSERT INTO ZORVA_FIN.MODALIDADE_PAGAMENTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, TIPO, EVIAR_OBSERVACAO) VALUES
    (41, '01', 'Crédito em Conta Corrente', 'C', 1),
    (41, '03', 'DOC', 'C', 1),
    (41, '41', 'TED Outra Titularidade', 'C', 1),
    (41, '45', 'Transferências via PIX', 'C', 0),
    (41, '20', 'Pagamento com Autenticação', 'B', 0),
    (41, '30', 'Liquidação de Títulos do Próprio Banco', 'B', 0),
    (41, '31', 'Pagamento de Títulos de Outros Bancos', 'B', 0),
    (41, '11', 'Pagamento de Contas e Tributos com Código de Barras', 'K', 0),
    (41, '16', 'Tributo - DARF Normal', 'T', 0),
    (422, 'CC', 'Crédito em Conta Corrente', 'C', 0),
    (422, 'DOC', 'DOC', 'C', 0),
    (422, 'TED', 'TED', 'C', 0),
    (422, 'CHQ', 'Cheque Administrativo', 'C', 0),
    (422, 'CAB', 'Cobrança Safra', 'B', 0),
    (422, 'COB', 'Cobrança Outros Bancos', 'B', 0),
    (637, '01', 'Crédito em Conta Corrente', 'C', 1),
    (637, '03', 'DOC', 'C', 1),
    (637, '41', 'TED Outra Titularidade', 'C', 1),
    (637, '45', 'PIX Transferência', 'X', 0),
    (637, '47', 'PIX QR-Code', 'X', 0),
    (637, '30', 'Liquidação de Títulos do Próprio Banco', 'B', 0),
    (637, '31', 'Pagamento de Títulos de Outros Bancos', 'B', 0),
    (637, '11', 'Pagamento de Contas e Tributos com Código de Barras', 'K', 0),
    (637, '16', 'Tributo - DARF Normal', 'T', 0),
    (748, '01', 'Crédito em Conta Corrente', 'C', 1),
    (748, '03', 'DOC', 'C', 1),
    (748, '05', 'Crédito em Conta Poupança', 'C', 1),
    (748, '41', 'TED Outra Titularidade', 'C', 1),
    (748, '43', 'TED Mesma Titularidade', 'C', 1),
    (748, '30', 'Liquidação de Títulos Sicredi', 'B', 0),
    (748, '31', 'Pagamento de Títulos de Outros Bancos', 'B', 0),
    (748, '11', 'Pagamento de Contas e Tributos com Código de Barras', 'K', 0),
    (748, '16', 'Tributo - DARF Normal', 'T', 0),
    (748, '17', 'Tributo - GPS (Guia da Previdência Social)', 'T', 0),
    (756, '01', 'Crédito em Conta Corrente', 'C', 1),
    (756, '03', 'DOC', 'C', 1),
    (756, '41', 'TED Outra Titularidade', 'C', 1),
    (756, '43', 'TED Mesma Titularidade', 'C', 1),
    (756, '30', 'Liquidação de Títulos do Próprio Banco', 'B', 0),
    (756, '31', 'Pagamento de Títulos de Outros Bancos', 'B', 0),
    (756, '11', 'Pagamento de Contas e Tributos com Código de Barras', 'K', 0),
    (756, '16', 'Tributo - DARF Normal', 'T', 0),
    (756, '17', 'Tributo - GPS (Guia da Previdência Social)', 'T', 0);

INSERT INTO ZORVA_FIN.FINALIDADE_DOC_BANCO (CODIGO_BANCO, FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC) VALUES
    (41, '20', 'Pagamento a Fornecedores'), (41, '3', 'Pagamento de Títulos'),
    (422, '20', 'Pagamento a Fornecedores'),
    (637, '20', 'Pagamento a Fornecedores'), (637, '3', 'Pagamento de Títulos'),
    (748, '20', 'Pagamento a Fornecedores'),
    (756, '20', 'Pagamento a Fornecedores'), (756, '3', 'Pagamento de Títulos');
INSERT INTO ZORVA_FIN.COMP_TIPO_SERVICO_BANCO (CODIGO_BANCO, COMP_TIPO_SERVICO, DESCRICAO_COMP_TIPO_SERVICO) VALUES
    (41, '01', 'Crédito em Conta'), (637, '01', 'Crédito em Conta'), (748, '01', 'Crédito em Conta'),
    (756, '01', 'Crédito em Conta'), (422, '01', 'Crédito em Conta');
INSERT INTO ZORVA_FIN.FINALIDADE_TED_BANCO (CODIGO_BANCO, FINALIDADE_TED, DESCRICAO_FINALIDADE_TED) VALUES
    (41, '5', 'Pagamento a Fornecedores'), (637, '5', 'Pagamento a Fornecedores'),
    (748, '5', 'Pagamento a Fornecedores'), (756, '5', 'Pagamento a Fornecedores'),
    (422, '5', 'Pagamento a Fornecedores');

INSERT INTO ZORVA_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO_PAGAMENTO_INSS, DESCRICAO, TIPO_DOCUMENTO)
VALUES (1, '2100', 'Empresas em Geral CNPJ', '3');

UPDATE ZORVA_MAT.FORNECEDOR SET TIPO_CONTA = '1', TIPO_CHAVE = '02',
    CHAVE_PIX = 'financeiro@papelariacentral.com.br' WHERE CODIGO_FORNECEDOR = 801;

INSERT OR REPLACE INTO ZORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (9804, 'Oficina Bom Reparo ME', 1);
INSERT OR REPLACE INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, CGC,
    NOME_FANTASIA, SITUACAO, ID_ENTIDADE, CIDADE, UF, TIPO_CONTA)
VALUES (804, 'Oficina Bom Reparo ME', 'J', '11444777000161', 'Bom Reparo', 'A', 9804, 'Campinas',
    'SP', '2');
INSERT OR REPLACE INTO ZORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,
    TIPO_PESSOA, CGC, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, ATIVA)
VALUES (98041, 9804, 'J', '11444777000161', '001', '4321', '0', '990011', '2', 0);
INSERT OR REPLACE INTO ZORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE,
    TIPO_PESSOA, CGC, CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, ATIVA)
VALUES (98042, 9804, 'J', '11444777000161', '237', '0789', '1', '112233', '4', 1);

-- The invoice title 1005 has no modality rows: all of its 300.00 is still to be assigned, so
-- opening it for a change has no figure to store.
UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 300 WHERE SEQUENCIAL_TITULO_PAGAR = 1005;
