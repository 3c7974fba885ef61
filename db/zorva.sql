-- Owner ZORVA: connection hand-over, configuration, value lists, rights and error texts.

-- Rows the host leaves for the library at start-up ("*BDE*" names carry connection parameters).
-- They belong to one session: zorvafin-host keeps them in a temporary table of its connection made
-- like this one, which hides this one from that connection, so that jobs started together on one
-- file never read or delete each other's rows.
CREATE TABLE ZORVA.ZORVA_SESSION (
    NAME        VARCHAR2(100) NOT NULL,
    N_VALUE     NUMBER,
    C_VALUE     VARCHAR2(4000),
    D_VALUE     DATE
);

-- One row of the product's switches.
CREATE TABLE ZORVA.CONFIG_ZORVA (
    VALIDAR_CNPJ_CPF          NUMBER(1),
    -- Edit masks of a CNPJ and of a CPF.
    MASCARA_CNPJ              VARCHAR2(30),
    MASCARA_CPF               VARCHAR2(30),
    OBRIGATORIO_BANCO_PAGAR   NUMBER(1),
    CODIGO_COOPERATIVA        VARCHAR2(20),
    PLANO_CONTAS_UNIFICADO    NUMBER(1),
    CALCULO_FATURAMENTO       NUMBER(1),
    MOEDA_NACIONAL            NUMBER(5),
    MOEDA_ESTRANGEIRA1        NUMBER(5),
    APROVACAO_PAGAMENTO       NUMBER(1),
    UTILIZA_REPLICACAO_DADOS  NUMBER(1),
    UTILIZA_ACADEMICO         NUMBER(1),
    DATA_SISTEMA_CUSTO_NE     DATE,
    RECIBO_TITULO_PAGAR       NUMBER(1),
    IMPRIME_RECIBO_PAGAR      VARCHAR2(20),
    ATIVA_LOG_AUDITORIA       NUMBER(1),
    -- 'O': duplicatas print the original due date.
    IMPRESSAO_VENCIMENTO_FAT  CHAR(1),
    -- 1: the company keeps accounts in international currencies.
    CONTA_MOEDA_INTERNACIONAL NUMBER(1)
);

-- Lists of values handed to a query under a key. They belong to the job that fills them: as with
-- ZORVA_SESSION, zorvafin-host gives each connection a temporary table made like this one (with its
-- index), so that two jobs printing at once never read each other's lists.
CREATE TABLE ZORVA.CLAUSULA_IN (
    CHAVE     NUMBER(9) NOT NULL,
    NUMERO    NUMBER,
    DATA      DATE,
    CARACTER  VARCHAR2(4000)
);
CREATE INDEX ZORVA.IX_CLAUSULA_IN_CHAVE ON ZORVA.CLAUSULA_IN (CHAVE);

-- The rights the package answers for a database user (1 denies).
CREATE TABLE ZORVA.USUARIO_DIREITO (
    USUARIO    VARCHAR2(30) NOT NULL PRIMARY KEY,
    NO_INSERT  NUMBER(1),
    NO_UPDATE  NUMBER(1),
    NO_DELETE  NUMBER(1)
);

-- The rights of a database user on one register ("FORNECEDOR"): ATUALIZA 1 lets the user rewrite
-- the register's rows from other windows.
CREATE TABLE ZORVA.USUARIO_DIREITO_CADASTRO (
    USUARIO    VARCHAR2(30) NOT NULL,
    CADASTRO   VARCHAR2(30) NOT NULL,
    ATUALIZA   NUMBER(1) DEFAULT 0,
    PRIMARY KEY (USUARIO, CADASTRO)
);

-- The user's text for a server error code ("ORA-00001").
CREATE TABLE ZORVA.MENSAGEM_ERRO (
    CODIGO    VARCHAR2(9) NOT NULL PRIMARY KEY,
    MENSAGEM  VARCHAR2(2000) NOT NULL
);
