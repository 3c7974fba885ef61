#pragma once
// What the host hands the collection-file entry points: ex_cobranca_remessa_demo writes the
// remittance of the demonstration titles of one bank, ex_cobranca_retorno reads a return file and
// hands back the report. Each takes the address of the host's variable holding this object.

#include <string>

#include "platform/rtl/string_list.h"

namespace zv {

struct TCobrancaArquivo {
    std::string NomeArquivo;
    // Remittance: the bank of the demonstration titles ("341", "653" or "104") and, for 104,
    // the layout ("cnab240" or "cnab400"); Teste asks for a test movement.
    std::string Banco;
    std::string Layout;
    bool Teste = false;
    // The collection component's answer (False: the bank wrote or read nothing).
    bool Resultado = false;
    // Return with Resultado False: why nothing was read.
    std::string Motivo;
    // Remittance: the titles written. Return: the titles read.
    int Titulos = 0;
    // Return: the report of the titles read, and the lines the reader skipped.
    TStringList Relatorio;
    TStringList Avisos;
};

}  // namespace zv
