#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "cobranca/titulo.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/component.h"

namespace zv {

enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

// "CNAB240", "CNAB400" or "Outro", as the report and the messages name a layout.
std::string layoutTexto(TLayoutArquivo l);

// The titles of a collection file; owns its items and frees them when they leave the list.
class TcbTituloList {
  public:
    TcbTituloList() = default;
    TcbTituloList(const TcbTituloList&) = delete;
    TcbTituloList& operator=(const TcbTituloList&) = delete;
    TcbTituloList(TcbTituloList&&) = default;
    TcbTituloList& operator=(TcbTituloList&&) = default;

    // A copy of ATitulo (Assign) is appended; the caller keeps its own title.
    int Add(const TcbTitulo& ATitulo);
    // ATitulo itself goes in at Index; the list owns it from then on.
    void Insert(int Index, std::unique_ptr<TcbTitulo> ATitulo);
    // Removes and frees ATitulo; its former index, or -1 when it was not listed.
    int Remove(const TcbTitulo* ATitulo);
    int IndexOf(const TcbTitulo* ATitulo) const;
    // First index from AStartAt whose title is a T (AExact) or derives from T; -1 when none.
    template <class T>
    int FindInstanceOf(bool AExact, int AStartAt = 0) const;

    // EListError outside 0..Count-1.
    TcbTitulo& operator[](int Index) const { return *itens_.at(checar(Index)); }
    TcbTitulo& Items(int Index) const { return (*this)[Index]; }
    // Puts ATitulo itself at Index, freeing the title it replaces.
    void SetItem(int Index, std::unique_ptr<TcbTitulo> ATitulo);

    int Count() const { return static_cast<int>(itens_.size()); }
    bool empty() const { return itens_.empty(); }
    void Clear() { itens_.clear(); }
    void Reserve(int n) { itens_.reserve(static_cast<std::size_t>(n)); }

  private:
    std::size_t checar(int Index) const;
    std::vector<std::unique_ptr<TcbTitulo>> itens_;
};

template <class T>
int TcbTituloList::FindInstanceOf(bool AExact, int AStartAt) const {
    if (AStartAt < 0) AStartAt = 0;
    for (int i = AStartAt; i < Count(); ++i) {
        const TcbTitulo* t = itens_[static_cast<std::size_t>(i)].get();
        if (AExact ? IsExactly<T>(t) : InheritsFrom<T>(t)) return i;
    }
    return -1;
}

// The collection component: writes a remittance of its titles through their bank's class and
// reads a bank's return file into them.
class TcbCobranca : public TComponent {
  public:
    explicit TcbCobranca(TComponent* AOwner = nullptr);
    ~TcbCobranca() override;

    std::string ClassName() const override;

    std::string NomeArquivo;
    int NumeroArquivo = 0;
    TDateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TcbTituloList Titulos;
    // What a return reader skipped without stopping (one line each, naming the file line);
    // emptied by every LerRetorno.
    TStringList Avisos;

    // Writes NomeArquivo: Windows-1252, CR LF after every line. False when the bank answers
    // False (nothing is written).
    bool GerarRemessa();
    // Reads NomeArquivo into Titulos. False for a file of fewer than three lines, or when the
    // file's bank reads no collection return; SemRetorno then says which. On an error Titulos is
    // empty.
    bool LerRetorno();
    std::string SemRetorno;
    // The report of the component and its titles; the caller owns the list.
    std::unique_ptr<TStringList> GerarRelatorio();
    std::unique_ptr<TStringList> Relatorio() { return GerarRelatorio(); }
};

namespace cobranca {

// The label of an occurrence in the report ("Registrar o título no banco", ...).
std::string rotuloOcorrencia(TTipoOcorrencia ocorrencia);

}  // namespace cobranca
}  // namespace zv
