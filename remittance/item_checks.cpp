#include "remittance/item_checks.h"

#include <algorithm>
#include <cstdio>

#include "core/codigo_arrecadacao.h"
#include "core/rotinas.h"
#include "remittance/field_filling.h"
#include "remittance/title_bar_code.h"

#include "platform/rtl/plain_text.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::remessa {

namespace {

std::string columnText(const RowView& r, const char* name) {
    return r.hasColumn(name) ? Trim(r.value(name).asText()) : std::string();
}

}  // namespace

ItemColumns columnUnion(std::initializer_list<ItemColumns> lists) {
    ItemColumns out;
    for (const ItemColumns& list : lists)
        for (std::string_view c : list)
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

ItemColumns itemNameColumns() {
    return {"NUMERO_TITULO", "SEQUENCIAL_ITEM_PAGAMENTO"};
}

std::string itemName(const RowView& item) {
    const std::string title = columnText(item, "NUMERO_TITULO");
    const std::string seq = columnText(item, "SEQUENCIAL_ITEM_PAGAMENTO");
    std::string out;
    if (!title.empty()) out = "Título " + title;
    if (!seq.empty()) out += (out.empty() ? "Item " : ", item ") + seq;
    return out.empty() ? "Item" : out;
}

std::string grossAmountProblem(const RowView& item) {
    const CellValue v = item.value("VALOR_BRUTO");
    if (v.isNull() || Trim(v.asText()).empty())
        return itemName(item) + ": o valor a pagar não está preenchido!";
    try {
        if (v.asDecimal().isZero()) return itemName(item) + ": o valor a pagar é zero!";
    } catch (const ConversionError&) {
        // Text that is no number is refused by the writing, naming its column.
    }
    return {};
}

namespace {

// Whether digits of the code's length have their check digits right.
bool checkDigitsHold(const std::string& d, PaymentCode kind) {
    const bool bill = d.front() == '8';
    if (kind == PaymentCode::BarCode)
        return bill ? ValidaCodigoBarrasArrecadacao(d) : ValidaCodigoBarras(d);
    if (d.size() == 48) return bill && ValidaLinhaDigitavelArrecadacao(d);
    return !bill && ValidaLinhaDigitavel(d);
}

}  // namespace

std::string paymentCodeProblem(const RowView& item, const char* column, PaymentCode kind,
                               CodePays pays) {
    // The value as the file carries it: the writers place it whole.
    const std::string code = item.hasColumn(column) ? item.value(column).asText() : std::string();
    const bool bar = kind == PaymentCode::BarCode;
    const std::string what =
        std::string(bar ? "o código de barras" : "a linha digitável") + " (campo " + column + ")";
    if (Trim(code).empty()) return itemName(item) + ": " + what + " não está preenchido!";
    const bool lengthFits = bar ? code.size() == 44 : code.size() == 47 || code.size() == 48;
    if (!lengthFits || !allDigits(code))
        return itemName(item) + ": " + what + " '" + code + "' deve ter " +
               (bar ? "44 dígitos" : "47 dígitos (boleto) ou 48 (conta ou tributo)") +
               ", só dígitos!";
    const bool billCode = bar ? code.front() == '8' : code.size() == 48;
    if (pays != CodePays::Either && billCode != (pays == CodePays::Bill))
        return itemName(item) + ": " + what + " '" + code + "' é de " +
               (billCode ? "conta ou tributo" : "boleto") + ", mas a modalidade paga " +
               (pays == CodePays::Bill ? "conta ou tributo" : "boleto") + "!";
    if (!checkDigitsHold(code, kind))
        return itemName(item) + ": " + what + " '" + code + "' tem dígito verificador errado!";
    return {};
}

std::string filledPaymentCodeProblem(const RowView& item, const char* column, PaymentCode kind,
                                     CodePays pays) {
    if (columnText(item, column).empty()) return {};
    return paymentCodeProblem(item, column, kind, pays);
}

ItemColumns paymentCodeColumns(const char* column) {
    return columnUnion({{column}, itemNameColumns()});
}

namespace {

// The problem of a part of a joined bar code: digits only, `width` of them (or up to `width`
// when the writer zero-fills the part, a number).
std::string barCodePartProblem(const RowView& item, const char* column, size_t width,
                               bool zeroFilled) {
    // As the record carries it: a blank beside the digits is no digit.
    const std::string raw = item.hasColumn(column) ? item.value(column).asText() : std::string();
    const std::string v = Trim(raw).empty() ? std::string() : raw;
    const bool fits = zeroFilled ? !v.empty() && v.size() <= width : v.size() == width;
    if (fits && allDigits(v)) return {};
    const std::string rule = (zeroFilled && width > 1 ? "até " : "") + std::to_string(width) +
                             (width == 1 ? " dígito" : " dígitos") + ", só dígitos";
    return itemName(item) + ": o campo " + column + (v.empty() ? "" : " '" + v + "'") +
           " do código de barras " + (v.empty() ? "não está preenchido" : "deve ter " + rule) + "!";
}

}  // namespace

std::string joinedBarCodeProblem(const RowView& item, BarCodeJoin join) {
    int64_t document = 0;
    try {
        document = item.value("VALOR_DOCUMENTO").asCents();
    } catch (const ConversionError&) {
        return {};  // refused by the writing, naming its column
    }
    // Rebuilt from the due date and the amount to pay, the code gets its check digit computed.
    const bool ownDigit = join == BarCodeJoin::Parts || document != 0;
    struct Part {
        const char* column;
        size_t width;
        bool zeroFilled;
        bool counts;
    } const parts[] = {
        {"CODIGO_BANCO_FORNECEDOR", 3, true, true},
        {"DIGITO_CODIGO_BARRA", 1, false, ownDigit},
        // A blank factor is the zeros of a slip without due date.
        {"FATOR_VENCIMENTO", 4, true, ownDigit && !columnText(item, "FATOR_VENCIMENTO").empty()},
        {"CAMPO_LIVRE", 25, false, true},
    };
    for (const Part& p : parts)
        if (p.counts)
            if (std::string problem = barCodePartProblem(item, p.column, p.width, p.zeroFilled);
                !problem.empty())
                return problem;
    if (ownDigit && (document < 0 || document > 9'999'999'999))
        return itemName(item) +
               ": o campo VALOR_DOCUMENTO não cabe nos 10 dígitos do código de "
               "barras!";
    if (!ownDigit) return {};

    // The parts are sound digits by now, so the writers' join gives them as they stand.
    const std::string code = join == BarCodeJoin::TitleSegmentJ
                                 ? titleBarCode(item, 0)  // neither the amount to pay nor the due
                                                          // date is read
                                 : joinedBarCode(item);
    if (code.size() == 44 && allDigits(code) && ValidaCodigoBarras(code)) return {};
    return itemName(item) + ": o código de barras '" + code +
           "' montado dos campos do título tem dígito verificador errado (campo "
           "DIGITO_CODIGO_BARRA '" +
           columnText(item, "DIGITO_CODIGO_BARRA") + "', o certo é '" +
           std::to_string(DigitoCodigoBarras(code)) + "')!";
}

ItemColumns joinedBarCodeColumns() {
    // The title segment J's join reads no more than the parts: it is rebuilt only without
    // VALOR_DOCUMENTO, where the check stops first.
    return columnUnion({{"VALOR_DOCUMENTO", "CODIGO_BANCO_FORNECEDOR", "DIGITO_CODIGO_BARRA",
                         "FATOR_VENCIMENTO", "CAMPO_LIVRE"},
                        itemNameColumns()});
}

std::string bankLine(const layouts::RecordShape& shape, std::string_view line,
                     std::vector<BadCharacter>* bad) {
    bool ascii = true;
    for (char c : line) ascii = ascii && c >= 0x20 && c <= 0x7E;
    if (ascii) return std::string(line);

    std::string out;
    out.reserve(line.size());
    int position = 0;
    for (size_t pos = 0; pos < line.size();) {
        ++position;
        const char32_t c = utf8::next(line, pos);
        char r = c >= 0x20 && c <= 0x7E ? static_cast<char>(c) : plainCharacter(c);
        if (r < 0x20 || r > 0x7E) {
            if (bad) {
                std::string field;
                for (const auto& f : shape.fields())
                    if (position >= f.first && position <= f.last()) field = f.name;
                bad->push_back({field.empty() ? "filler" : field, position, c});
            }
            r = ' ';
        }
        out += r;
    }
    return out;
}

std::string badCharacterMessage(const layouts::RecordShape& shape, const RowView* item,
                                const BadCharacter& b) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(b.character));
    const bool printable = b.character >= 0xA0 || (b.character >= 0x20 && b.character < 0x7F);
    const std::string shown = printable ? " '" + utf8::encode(b.character) + "'" : std::string();
    return (item ? itemName(*item) + ": " : std::string()) + "campo " + b.field + " do registro " +
           shape.name() + " (posição " + std::to_string(b.position) + ") tem o caractere" + shown +
           " (" + code + "), que o arquivo do banco não aceita!";
}

}  // namespace zv::remessa
