#pragma once
// The invoice boleto printers: one preprinted bank form per receivable title of the host's dataset,
// printed through the host's RDprint, each title then marked with the bank number it received.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/report/text_printer.h"

namespace zv {

class TQuery;
class TRDprint;

// How a field's value is written into an item.
enum class TFormatoItem {
    Texto,    // as the dataset gives it
    Numero,   // two decimals, thousand separators
    Inteiro,  // no decimals, thousand separators
    Moeda,    // the currency format, two decimals
    Mascara,  // the item's mask
};

// One item of a form. `Fonte` is the text printed, with each "{COLUMN}" replaced by that column of
// the row, formatted; "{#BOLETO}" is the title's boleto number and "{#JUROS}" VALOR × MORA.
struct TItemBoleto {
    int Linha = 0;
    int Coluna = 0;
    bool AlinhaDireita = false;  // Coluna is the column of the last character
    std::string Fonte;
    TFormatoItem Formato = TFormatoItem::Texto;
    TFonteAtributos Atributos = Normal;
    std::string Mascara = {};
    // Printed only when the row's VALOR_MINIMO_BOLETO is greater than its VALOR.
    bool SoAbaixoDoMinimo = false;
};

struct TLeiauteBoleto {
    std::string Nome;
    bool AjustaPagina = true;  // false: the page as the host set it
    int Linhas = 24;
    TEspacamento Espacamento = TEspacamento::Seis;
    std::vector<TItemBoleto> Itens;
    int LinhaNota = 0;  // the invoice note's first line; 0: none
};

const TLeiauteBoleto& LeiauteOvestra();
const TLeiauteBoleto& LeiauteBancoDoBrasil();
const TLeiauteBoleto& LeiauteBradesco();
const TLeiauteBoleto& LeiauteCredinosp();
const TLeiauteBoleto& LeiauteReal();

// The columns a layout reads from the host's dataset, the two every printer reads first.
std::vector<std::string> ColunasLeiaute(const TLeiauteBoleto& leiaute);

// The invoice note of a title ("Nota Fiscal: " and the Observacao2 of its observation rows), or
// empty when CODIGO_COOPERATIVA is not above 0 or the title has no observation rows.
std::string NotaFiscalBoleto(std::int64_t sequencialTitulo);

// The common run: checks the columns, prints one page per row, shows the set-up and closes the
// job; then, unless the set-up was cancelled (job abandoned) or the job was previewed, marks every
// title with its number and 'I' in one transaction. An empty dataset's job is opened and abandoned:
// nothing reaches the printer.
void ImprimeBoletos(TQuery& dados, TRDprint& rd, const TLeiauteBoleto& leiaute);

void Impressao_Boleto_Ovestra(TQuery** dados, TRDprint** rd);
void Imprime_Boletos_Nota_Saida_Banco_do_Brasil(TQuery** dados, TRDprint** rd);
void Imprime_Boletos_Nota_Saida_Bradesco(TQuery** dados, TRDprint** rd);
void Imprime_Boletos_Nota_Saida_Credinosp(TQuery** dados, TRDprint** rd);
void Imprime_Boletos_Nota_Saida_Real(TQuery** dados, TRDprint** rd);

}  // namespace zv
