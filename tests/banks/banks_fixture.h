/*
 * Gives a test an in-memory server connection, filled from the schema script and seeded with a
 * user, a company and bank rows. The constructor opens the connection, lets the TDatabase member
 * adopt it and then inserts the rows. Tests add data through the script helpers and read results
 * back as one flat string, which makes a whole table state comparable in a single assertion.
 * Queries are given no connection of their own, so the object has to be alive before any of them
 * opens.
 */
#pragma once

#include <sqlite3.h>

#include <string>

#include "platform/db/bank_routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"

namespace zv::test {

// A fresh database from the DDL, adopted as "Data_Base" for the user TESTE of company 1, with
// bank 341 (agency 0001, account 12345 as its own account; two cheques a sheet) and bank 1
// without positions.
struct BancosDb {
    BancosDb() {
        handle = openServerConnection(":memory:", "TESTE");
        loadSchema(handle);
        db.SetHandle(handle);
        installBankRoutines();
        // Matches the CODIGO_EMPRESA of the account seeded below and of the movements that
        // cheque() inserts.
        serverSession(handle).empresa = Variant(1LL);
        sql("INSERT INTO ZORVA.USUARIO_DIREITO VALUES ('TESTE', 0, 0, 0);"
            "INSERT INTO ZORVA.CONFIG_ZORVA (OBRIGATORIO_BANCO_PAGAR) VALUES (0);"
            "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE)"
            " VALUES (1, 'Zorva Demonstração Ltda', 'São Paulo');"
            "INSERT INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME, QUANTIDADE_LINHAS, LARGURA,"
            " QUANTIDADE_CHEQUES, LINHA_VALOR, COLUNA_VALOR, LINHA_EXTENSO1, COLUNA_EXTENSO1,"
            " LINHA_EXTENSO2, COLUNA_EXTENSO2, LINHA_NOMINAL, COLUNA_NOMINAL, LINHA_DATA,"
            " COLUNA_DATA, LINHA_ANO, COLUNA_ANO) VALUES (341, 'BANCO DEMO', 20, 80, 2, 2, 50,"
            " 4, 5, 5, 1, 7, 10, 9, 30, 9, 60);"
            "INSERT INTO ZORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BANCO UM');"
            "INSERT INTO ZORVA_FIN.AGENCIA VALUES (1, 341, '0001', 'CENTRO');"
            "INSERT INTO ZORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA,"
            " NUMERO_CONTA, NOME, CODIGO_EMPRESA) VALUES (10, 1, 12345, 'CONTA MOVIMENTO', 1);"
            "UPDATE ZORVA_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = 10 WHERE CODIGO_BANCO = 341");
    }
    ~BancosDb() {
        // Members are destroyed after this body, so db has to let go of the handle before it is
        // closed; otherwise it would still hold a closed connection.
        db.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    void sql(const std::string& text) { runScript(handle, "teste", text); }
    // The rows of a query, columns separated by '|', rows by ';'.
    std::string linhas(const std::string& select) {
        TQuery q;
        q.SQL().Add(select);
        q.Open();
        std::string out;
        for (; !q.Eof(); q.Next()) {
            if (!out.empty()) out += ";";
            // The first column gets no separator, so two rows of three columns read
            // "1|500|I;2|501|I".
            for (int i = 0; i < q.FieldCount(); ++i) out += (i ? "|" : "") + q.Fields(i).AsString();
        }
        return out;
    }
    // A cheque movement of account 10 not numbered yet.
    void cheque(int seq, const std::string& nominal, const std::string& valor,
                const std::string& documento = "-") {
        // The amount is spliced in without quotes, so valor has to be an SQL number with a decimal
        // point, such as 1234.5.
        sql("INSERT INTO ZORVA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO,"
            " SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO,"
            " NOMINAL, VALOR, DATA, IMPRIME_RECIBO) VALUES (" +
            std::to_string(seq) + ", 10, 1, 'CHE', '" + documento + "', '" + nominal + "', " +
            valor + ", '2026-03-05 00:00:00', 1)");
    }

    sqlite3* handle = nullptr;
    TDatabase db{"Data_Base"};
};

}  // namespace zv::test
