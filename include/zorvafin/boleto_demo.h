#pragma once
// What the host hands ex_boleto_demo: the name of a demonstration title and what to do with its
// boleto. The entry point takes the address of the host's variable holding this object.

#include <string>

namespace zv {

struct TBoletoDemo {
    enum class Saida { Pdf, Visualizar, Imprimir };
    // "001", "021", "104", "237", "341", "341-pix", "399", "399-sr" or "748".
    std::string Titulo;
    Saida Modo = Saida::Pdf;
    // Pdf: the file to write; empty writes it in `Pasta`. Set to the file written when the
    // library returns (Imprimir: the spool file the job was kept in, empty when it went to a
    // printer).
    std::string Arquivo;
    // Where the files of the job go (the preview's PDF among them); empty: the user's boleto
    // folder.
    std::string Pasta;
};

}  // namespace zv
