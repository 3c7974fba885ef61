#pragma once
// The reading of a collection return file as the collection object starts it, apart from the
// files' operations so that the collection object need not include them.

namespace zv {
class TcbCobranca;
class TStringList;
}  // namespace zv

namespace zv::cobranca::arquivos {

// The lines of the return file `NomeArquivo`, each proved as it is read (the one bounded reading of
// the return files); sets `LayoutArquivo` from the first line. A missing file is "não foi
// localizado"; a malformed one is refused naming its line and positions.
void lerLinhasRetorno(TcbCobranca& cobranca, TStringList& linhas);

}  // namespace zv::cobranca::arquivos
