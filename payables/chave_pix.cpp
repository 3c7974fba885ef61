/*
 * Checks a PIX key against the type chosen and gives the form in which it is stored, where
 * ChecaChavePix tests a trimmed copy and reports through its return value, and ChavePixGravada
 * changes only the case and does not trim.
 */
#include "payables/chave_pix.h"

#include "platform/rtl/check_cpf_cgc.h"
#include "platform/rtl/strutils.h"

namespace zv {

int TamanhoMaximoChavePix(int posicao) {
    switch (posicao) {
        case pcTelefone:
            return 14;
        case pcEmail:
            return 77;
        case pcCpfCnpj:
            return 14;
        default:
            return 40;
    }
}

std::string ChecaChavePix(int posicao, std::string_view texto) {
    std::string chave = Trim(texto);
    if (chave.empty()) return {};
    if (posicao == pcEmail && chave.find('@') == std::string::npos)
        return "O padrão do Tipo Chave E-mail está incorreto\rFavor verificar.";
    if (posicao == pcCpfCnpj) {
        // The digit test matters beside the length: a CPF typed with its dots and hyphen also has
        // 14 characters and is refused here.
        if (!allDigits(chave) || (chave.size() != 11 && chave.size() != 14))
            return "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\rFavor verificar.";
        bool valido = false;
        if (chave.size() == 11) {
            TCheckCPF cpf;
            cpf.SetCPF(chave);
            valido = cpf.Valido();
        } else {
            TCheckCGC cgc;
            cgc.SetCGC(chave);
            valido = cgc.Valido();
        }
        if (!valido)
            return std::string(chave.size() == 11 ? "CPF" : "CNPJ") +
                   " da Chave Pix inválido!\rFavor verificar.";
    }
    return {};
}

std::string ChavePixGravada(std::string_view texto) {
    return AnsiUpperCase(texto);
}

}  // namespace zv
