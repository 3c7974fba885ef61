#pragma once
// The statements of the payable-title list: the list query with its criteria blocks and the
// title's insert, modify and delete statements.

#include <string>
#include <vector>

namespace zv::titulo_pagar_sql {

// The 68 stored columns of the title, in insert order.
const std::vector<std::string>& colunasGravadas();
// The list statement as designed (every criteria block switched on).
std::string consultaTitulos();
std::string insercao();
std::string alteracao();
std::string exclusao();

// The search fields of the panel: item text, parameter, kind ('T' text, 'N' number, 'D' date).
struct CampoPesquisa {
    const char* item;
    const char* parametro;
    char tipo;
};
const std::vector<CampoPesquisa>& camposPesquisa();
// The operators of the panel, as the combo shows them and as the statement writes them.
struct OperadorPesquisa {
    const char* item;
    const char* sql;
};
const std::vector<OperadorPesquisa>& operadoresPesquisa();

// Every block name, in the order they are switched off.
const std::vector<std::string>& blocos();

}  // namespace zv::titulo_pagar_sql
