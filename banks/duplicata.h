#pragma once
// The duplicata printers: Graulmon's 36-line forms written to "Dup.txt" for the print sink, and
// Fernolda's one text-printer job per title; each printed title's duplicata moves from 'G' to 'I'.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TF_Duplicata_Graulmon;
class TF_Duplicata_Fernolda;
class TPrintSink;

// The digits of the text as "99.999.999/9999-99" and "999.999.999-99", zero-filled on the left;
// a text without digits gives an empty text.
std::string FormataCNPJ(std::string_view texto);
std::string FormataCPF(std::string_view texto);

// The 36 lines of one Graulmon form for the current row of the duplicata query (the amount in
// words already checked), without line ends; line 1 holds ESC SI.
std::vector<std::string> LinhasDuplicataGraulmon(TF_Duplicata_Graulmon& form);

// The Graulmon run on a given sink: the forms go to "Dup.txt" in a fresh folder, the file is
// handed to the sink and waited for, and only then the titles move from 'G' to 'I', in one
// transaction. Answers the number of forms; with none, nothing is handed to the sink.
int ImprimeDuplicatasGraulmon(TF_Duplicata_Graulmon& form, TPrintSink& sink);

// The three printed lines of Fernolda's amount in words (43 characters each, asterisks after the
// words); EConvertError when the words themselves exceed the 129 characters.
std::vector<std::string> LinhasExtensoFernolda(const std::string& extenso);

void Impressao_Duplicata_Graulmon(TF_Duplicata_Graulmon** form);
void Impressao_Duplicata_Fernolda(TF_Duplicata_Fernolda** form);

}  // namespace zv
