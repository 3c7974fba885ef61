/*
 * Recognises a change refused for a broken reference by the text of the SQLite or Oracle message,
 * and counts the referring rows with one query per reference.
 */
#include "forms/referencias_registro.h"

#include "platform/db/field.h"
#include "platform/db/param.h"
#include "platform/db/query.h"

namespace zv {

bool recusaPorReferencia(const std::exception& e) {
    const std::string m = e.what();
    return m.find("FOREIGN KEY constraint failed") != std::string::npos ||
           m.find("ORA-02292") != std::string::npos;
}

std::string linhasDeReferencias(std::span<const Referencia> referencias, std::int64_t chave) {
    std::string linhas;
    for (const Referencia& r : referencias) {
        TQuery q;
        // Table and column names cannot be bound as parameters, so they go into the text as given
        // and just the key is bound.
        q.SQL().Add(std::string("SELECT COUNT(*) QUANTIDADE FROM ") + r.tabela + " WHERE " +
                    r.coluna + " = :CHAVE");
        q.ParamByName("CHAVE").SetAsLargeInt(chave);
        q.Open();
        const std::int64_t n = q.Fields(0).AsLargeInt();
        q.Close();
        // Two rows under the name Pedidos add a line break and "Pedidos: 2".
        if (n > 0) linhas += "\r\n" + std::string(r.nome) + ": " + std::to_string(n);
    }
    return linhas;
}

}  // namespace zv
