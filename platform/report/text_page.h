#pragma once
// The pages of a text-mode print job: characters by line and column with their attributes, and
// the set-up they were printed with.

#include <string>
#include <vector>

namespace zv {

class Document;

// Lines per inch.
enum class TEspacamento { Seis = 6, Oito = 8 };
// Characters per inch of the printer's normal font.
enum class TFonteTamanho { S10cpp = 10, S12cpp = 12, S17cpp = 17, S20cpp = 20 };

// Attributes of ImpF, combined with '|'.
enum TFonteAtributo : unsigned {
    Normal = 0,
    Negrito = 1u << 0,
    Italico = 1u << 1,
    Sublinhado = 1u << 2,
    Expandido = 1u << 3,
    Comp12 = 1u << 4,
    Comp17 = 1u << 5,
    Comp20 = 1u << 6,
};
using TFonteAtributos = unsigned;

struct TTextItem {
    int Linha = 1;
    int Coluna = 1;
    std::string Texto;  // UTF-8
    TFonteAtributos Atributos = Normal;
};

struct TTextPage {
    std::vector<TTextItem> Itens;  // in the order printed
    // The line as characters, one per column from column 1, later items over earlier ones, blanks
    // on the right trimmed. Compressed and expanded text take one column a character here.
    std::string Linha(int linha) const;
};

// The page set-up a job was printed with, kept with its pages for the sinks.
struct TTextSetup {
    int Linhas = 66;
    int Colunas = 80;
    TFonteTamanho Fonte = TFonteTamanho::S10cpp;
    TEspacamento Espacamento = TEspacamento::Seis;
};

// The pages as a Document of fixed-pitch text, for the PDF/PNG renderers and the preview.
Document textPagesToDocument(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                             const std::string& title);

}  // namespace zv
