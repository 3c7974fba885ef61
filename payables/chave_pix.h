#pragma once
// The PIX key checks of the modality window, by the position of the key type chosen.

#include <string>
#include <string_view>

namespace zv {

// Key type items, in the order of the radio items (the item position).
enum PosicaoTipoChave {
    pcTelefone = 0,
    pcEmail = 1,
    pcCpfCnpj = 2,
    pcAleatoria = 3,
    pcDadosBancarios = 4
};

// The key memo's maximum length for the chosen position (-1: none chosen).
int TamanhoMaximoChavePix(int posicao);

// "" when the key as typed may be left (a blank key always may), else the window's message.
// A CPF/CNPJ key is digits only, 11 or 14 of them, with its check digits right.
std::string ChecaChavePix(int posicao, std::string_view texto);
// The key as it is stored: upper case (the remittance files carry it so).
std::string ChavePixGravada(std::string_view texto);

}  // namespace zv
