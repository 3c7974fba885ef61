/*
 * Builds the rows of the demo batch in memory: the paying account, the batch and seven items, one
 * for each kind of payment. An item starts as blankItem(), gets its keys and payer from
 * demoItem(), and then has groups of columns filled by helpers that change the row in place and
 * return it for chaining. The values are raw host data, with accents, punctuation and lower case,
 * because cleaning them is part of what the writer is tested on. They are tied to the lines in
 * demoGoldenLines(), so a change here needs the matching change there.
 */
#include "demo_batch.h"

namespace zv::remessa::testing {

// The golden lines show what becomes of these raw values: the CNPJ loses its punctuation, the
// state sp becomes SP, agency 1234 becomes 01234 and account 98765 is zero-filled to twelve
// digits. The agreement code has twelve digits on purpose: the file header carries them all, the
// lot header just the first nine.
MapRow demoAccount(const std::string& directory) {
    return MapRow{
        {"DIRETORIO_ARQUIVO_REMESSA", T(directory)},
        {"TIPO_INSCRICAO_EMPRESA", N(2)},
        {"CNPJ_EMPRESA", T("12.345.678/0001-95")},
        {"CODIGO_CONVENIO_PAGAMENTO", T("123456789012")},
        {"CODIGO_AGENCIA", T("1234")},
        {"DIGITO_AGENCIA", T("5")},
        {"NUMERO_CONTA", T("98765")},
        {"DIGITO_CONTA", T("7")},
        {"RAZAO_SOCIAL_EMPRESA", T("Indústria Zorva de Peças Ltda")},
        {"ENDERECO", T("Rua das Acácias, 100")},
        {"CIDADE", T("São Paulo")},
        {"CEP", T("01310")},
        {"COMPLEMENTO_CEP", T("100")},
        {"UF", T("sp")},
    };
}

// `payment` is the key the job is started with and `number` the one people see: the demo batch has
// key 501 and number 42, and the file header carries 000042. The payment date is fixed, because
// the golden lines contain it.
MapRow demoBatchRow(int payment, int number, int bank, const char* layout, int account) {
    return MapRow{
        {"SEQUENCIAL_PAGAMENTO", N(payment)},
        {"DATA_PAGAMENTO", D(2026, 12, 18)},
        {"NUMERO_PAGAMENTO", N(number)},
        {"RAZAO_SOCIAL_EMPRESA", T("Indústria Zorva de Peças Ltda")},
        {"CODIGO_BANCO", N(bank)},
        {"LEIAUTE_PAGFOR", T(layout)},
        {"SEQUENCIAL_CONTA_CORRENTE", N(account)},
    };
}

// REMESSA_PIX is added here and not in demoBatchRow(), so the rows built for other layouts lack
// the column unless they set it themselves.
MapRow demoBatch() {
    return demoBatchRow(501, 42, 237, "CNAB 240", 7).set("REMESSA_PIX", N(1));
}

// Fills the columns in three passes by type: text, number and date. A column that a writer starts
// to read belongs in the list of its type, so that items which do not use it still have it.
MapRow blankItem() {
    MapRow r;
    for (const char* c : {"TIPO",
                          "MODALIDADE_PAGAMENTO",
                          "FINALIDADE_DOC",
                          "TIPO_DOCUMENTO",
                          "NUMERO_TITULO",
                          "CODIGO_BANCO_FORNECEDOR",
                          "CODIGO_AGENCIA_FORNECEDOR",
                          "DIGITO_AGENCIA_FORNECEDOR",
                          "CONTA_CORRENTE",
                          "DIGITO_CONTA_CORRENTE",
                          "TIPO_CONTA_TITULO_PAGAR",
                          "RAZAO_SOCIAL_FAVORECIDO",
                          "TIPO_PESSOA_FAVORECIDO",
                          "CNPJ_FAVORECIDO",
                          "ENDERECO_FORNECEDOR",
                          "BAIRRO_FORNECEDOR",
                          "CIDADE_FORNECEDOR",
                          "CEP_FORNECEDOR",
                          "UF_FORNECEDOR",
                          "TIPO_PESSOA_PAGADOR",
                          "CNPJ_CPF_PAGADOR",
                          "RAZAO_SOCIAL_PAGADOR",
                          "TIPO_PESSOA_SACADOR",
                          "CNPJ_CPF_SACADOR",
                          "RAZAO_SOCIAL_SACADOR",
                          "CARTEIRA",
                          "NOSSO_NUMERO",
                          "FATOR_VENCIMENTO",
                          "CAMPO_LIVRE",
                          "DIGITO_CODIGO_BARRA",
                          "CODIGO_INDICE",
                          "TIPO_DESCONTO",
                          "TIPO_CHAVE",
                          "CHAVE_PIX",
                          "PIX_QRCODE",
                          "INFORMACAO_PIX",
                          "CODIGO_BARRA_BOLETO",
                          "NOME_CONTRIBUINTE",
                          "CODIGO_RECEITA_TRIBUTO",
                          "TIPO_CONTRIBUINTE",
                          "ID_CONTRIBUINTE",
                          "EXERCICIO",
                          "NUMERO_REFERENCIA_TRIBUTO",
                          "INSCRICAO_ESTADUAL_TRIBUTO",
                          "CODIGO_DIVIDA_ATIVA",
                          "NUMERO_PARCELA_NOTIFICACAO",
                          "ID_FGTS",
                          "NUMERO_LACRE_CONECT_SOCIAL",
                          "DIGITO_LACRE_CONECT_SOCIAL",
                          "CGC_FORNECEDOR"})
        r.set(c, T(""));
    // Keys, amounts and counts start as the number 0 and not as empty text, so an unused charge or
    // discount adds nothing to an amount.
    for (const char* c : {"SEQUENCIAL_TITULO_PAGAR", "CODIGO_FORNECEDOR",
                          "SEQUENCIAL_ITEM_PAGAMENTO", "VALOR_DOCUMENTO", "VALOR_BRUTO", "DESPESAS",
                          "TAXA_BOLETO", "VALOR_MORA", "MULTA", "ABATIMENTO", "DESCONTO",
                          "DESCONTO_DIARIO", "PAGAMENTO_FGTS", "VALOR_RECEITA_BRUTA_ACUMULADA",
                          "VALOR_OUTRAS_ENTIDADES", "VALOR_TOTAL", "QTD_PAGAMENTOS"})
        r.set(c, N(0));
    // A date that is not set is a cell without a value, which is distinct from a date with the
    // value zero.
    for (const char* c :
         {"DATA_DESCONTO1", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO_SEM_FORMATO",
          "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"})
        r.set(c, CellValue());
    return r;
}

// `blank` is taken by value, so the caller's row stays as it was and another layout can pass a
// blank row with columns of its own. The payee is set as a legal person (J); an item for a natural
// person has to override that afterwards, as the QR code item does.
MapRow demoItem(MapRow blank, const char* tipo, int title, int supplier, int sequence,
                const char* modality) {
    blank.set("TIPO", T(tipo))
        .set("SEQUENCIAL_TITULO_PAGAR", N(title))
        .set("CODIGO_FORNECEDOR", N(supplier))
        .set("SEQUENCIAL_ITEM_PAGAMENTO", N(sequence))
        .set("MODALIDADE_PAGAMENTO", T(modality))
        .set("FINALIDADE_DOC", T("01"))
        .set("TIPO_PESSOA_PAGADOR", T("J"))
        .set("CNPJ_CPF_PAGADOR", T("12345678000195"))
        .set("RAZAO_SOCIAL_PAGADOR", T("Indústria Zorva de Peças Ltda"))
        .set("TIPO_PESSOA_FAVORECIDO", T("J"));
    return blank;
}

// Takes a CPF as well as a CNPJ, but does not touch TIPO_PESSOA_FAVORECIDO, so the caller must
// keep the kind of person in step with the number.
MapRow& payee(MapRow& r, const char* name, const char* cnpj) {
    return r.set("RAZAO_SOCIAL_FAVORECIDO", T(name)).set("CNPJ_FAVORECIDO", T(cnpj));
}

// All parts are text, as leading zeros count: agency 0123 reaches the file as 00123.
MapRow& payeeAccount(MapRow& r, const char* bank, const char* agency, const char* agencyDigit,
                     const char* account, const char* accountDigit) {
    return r.set("CODIGO_BANCO_FORNECEDOR", T(bank))
        .set("CODIGO_AGENCIA_FORNECEDOR", T(agency))
        .set("DIGITO_AGENCIA_FORNECEDOR", T(agencyDigit))
        .set("CONTA_CORRENTE", T(account))
        .set("DIGITO_CONTA_CORRENTE", T(accountDigit));
}

MapRow& payeeAddress(MapRow& r, const char* street, const char* district, const char* city,
                     const char* cep, const char* uf) {
    return r.set("ENDERECO_FORNECEDOR", T(street))
        .set("BAIRRO_FORNECEDOR", T(district))
        .set("CIDADE_FORNECEDOR", T(city))
        .set("CEP_FORNECEDOR", T(cep))
        .set("UF_FORNECEDOR", T(uf));
}

MapRow& drawer(MapRow& r, const char* kind, const char* id, const char* name) {
    return r.set("TIPO_PESSOA_SACADOR", T(kind))
        .set("CNPJ_CPF_SACADOR", T(id))
        .set("RAZAO_SOCIAL_SACADOR", T(name));
}

// The bank is not among these parts; it is set through payeeAccount(). For the demo title the
// whole code is 237, 9, digit 2, factor 1045, 0000080000 for the 800.00 and the 25 digits of the
// free field, 44 digits in all. `amount` is therefore the bar code's amount, which can differ from
// the amount paid in VALOR_BRUTO.
MapRow& titleBarCode(MapRow& r, const char* digit, const char* dueFactor, double amount,
                     const char* freeField) {
    return r.set("DIGITO_CODIGO_BARRA", T(digit))
        .set("FATOR_VENCIMENTO", T(dueFactor))
        .set("VALOR_DOCUMENTO", N(amount))
        .set("CAMPO_LIVRE", T(freeField));
}

MapRow& pixPayment(MapRow& r, const char* keyType, const char* key, const char* qrCode,
                   const char* information) {
    return r.set("TIPO_CHAVE", T(keyType))
        .set("CHAVE_PIX", T(key))
        .set("PIX_QRCODE", T(qrCode))
        .set("INFORMACAO_PIX", T(information));
}

// `period` is text because its form depends on the tax: the DARF item gives a full date, 20261130,
// and the GPS item month and year, 112026.
MapRow& contributor(MapRow& r, const char* name, const char* revenueCode, const char* kind,
                    const char* id, const char* period) {
    return r.set("NOME_CONTRIBUINTE", T(name))
        .set("CODIGO_RECEITA_TRIBUTO", T(revenueCode))
        .set("TIPO_CONTRIBUINTE", T(kind))
        .set("ID_CONTRIBUINTE", T(id))
        .set("EXERCICIO", T(period));
}

namespace {

// All keys follow from `n`: item 2 is title 9002 of supplier 302, sequence 2, document NF-1002.
// The end-to-end tests select rows by these numbers. VALOR_TOTAL and QTD_PAGAMENTOS repeat the
// totals of the batch in each row: the seven VALOR_BRUTO values add up to 5254.96, so a changed
// amount or a new item must be carried into them.
MapRow item(int n, const char* modality) {
    MapRow r = demoItem(blankItem(), "D", 9000 + n, 300 + n, n, modality);
    r.set("TIPO_DOCUMENTO", T("02"))
        .set("NUMERO_TITULO", T("NF-100" + std::to_string(n)))
        .set("VALOR_TOTAL", N(5254.96))
        .set("QTD_PAGAMENTOS", N(7));
    return r;
}

}  // namespace

// The rows are not in the order of the file. The golden file has its lots by ascending modality
// (01, 11, 16, 17, 31, 45, 47), so the title, second here, comes out in lot 5.
std::vector<MapRow> demoItems() {
    std::vector<MapRow> items;

    MapRow credit = item(1, "01");
    payeeAccount(credit, "341", "0123", "4", "456789", "0");
    payee(credit, "Fornecedora Ácme Ltda", "11.222.333/0001-81");
    payeeAddress(credit, "Av. Brasil, 500", "Centro", "Campinas", "13010-000", "SP");
    credit.set("TIPO_CONTA_TITULO_PAGAR", T("01"))
        .set("VALOR_BRUTO", N(1500.50))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18));
    items.push_back(credit);

    MapRow title = item(2, "31");
    payeeAccount(title, "237", "1111", "2", "33333", "4");
    titleBarCode(title, "2", "1045", 800, "1111090012345678901333330");
    payee(title, "Papelaria Estrela Ltda", "22.333.444/0001-05");
    drawer(title, "F", "123.456.789-09", "José Sacador");
    // These values give the amounts of segment J. The discount is 10.00 plus 0.50 for each of the
    // five days from the run on 15 December to the due date on the 20th, 12.50 together. The title
    // amount is the 790.00 paid plus that, 802.50, while the bar code keeps its 800.00.
    title.set("CARTEIRA", T("09"))
        .set("NOSSO_NUMERO", T("12345678901"))
        .set("CODIGO_INDICE", T("09"))
        .set("DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 20))
        .set("VALOR_BRUTO", N(790))
        .set("ABATIMENTO", N(10))
        .set("DESCONTO_DIARIO", N(0.5));
    items.push_back(title);

    MapRow pixKey = item(3, "45");
    payee(pixKey, "Serviços Delta ME", "33.444.555/0001-10");
    pixPayment(pixKey, "01", "pix@fornecedor.com.br", "", "3344455500011060746948CC");
    pixKey.set("ENDERECO_FORNECEDOR", T("Rua Sete, 7"))
        .set("DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 18))
        .set("VALOR_BRUTO", N(250));
    items.push_back(pixKey);

    MapRow pixQr = item(4, "47");
    payee(pixQr, "Café Ômega Ltda", "987.654.321-00");
    pixPayment(pixQr, "04", "5d4e0f1a-key", "00020126580014BR.GOV.BCB.PIX",
               "0009876543210000000000CC");
    // Overrides the J set by demoItem(), as the payee has a CPF. The golden lines then show person
    // kind 1 and the eleven digits zero-filled to fourteen.
    pixQr.set("TIPO_PESSOA_FAVORECIDO", T("F"))
        .set("DATA_VENCIMENTO_ORIGINAL", D(2026, 12, 18))
        .set("VALOR_BRUTO", N(99.90));
    items.push_back(pixQr);

    MapRow bill = item(5, "11");
    contributor(bill, "", "0115", "1", "12.345.678/0001-95", "");
    // PAGAMENTO_FGTS and the three FGTS columns supply the complement that the golden file carries
    // in segment W, after the bill's segment O.
    bill.set("CODIGO_BARRA_BOLETO", T("85870000012345670001000020261218000000000012"))
        .set("RAZAO_SOCIAL_FAVORECIDO", T("Caixa Econômica Federal"))
        .set("DATA_VENCIMENTO_BOLETO", D(2026, 12, 20))
        .set("DATA_PAGAMENTO_BOLETO", D(2026, 12, 18))
        .set("NOSSO_NUMERO", T("FGTS-2026-12"))
        .set("PAGAMENTO_FGTS", N(1))
        .set("ID_FGTS", T("1234567890123456"))
        .set("NUMERO_LACRE_CONECT_SOCIAL", T("12345"))
        .set("DIGITO_LACRE_CONECT_SOCIAL", T("7"))
        .set("VALOR_BRUTO", N(1234.56));
    items.push_back(bill);

    MapRow darf = item(6, "16");
    contributor(darf, "Indústria Zorva", "5952", "2", "12.345.678/0001-95", "20261130");
    // Fine and interest are part of the 500.00 paid: 500.00 less 10.00 and 2.50 leaves a principal
    // of 487.50 in segment N.
    darf.set("NUMERO_REFERENCIA_TRIBUTO", T("REF123"))
        .set("MULTA", N(10))
        .set("VALOR_MORA", N(2.5))
        .set("DATA_VENCIMENTO_SEM_FORMATO", D(2026, 12, 18))
        .set("VALOR_BRUTO", N(500));
    items.push_back(darf);

    MapRow gps = item(7, "17");
    contributor(gps, "Zorva Serviços", "2100", "1", "123.45678.90-1", "112026");
    // The 20.00 for other entities is contained in the 880.00, which leaves 860.00 as the INSS
    // amount.
    gps.set("VALOR_OUTRAS_ENTIDADES", N(20)).set("VALOR_BRUTO", N(880));
    items.push_back(gps);

    return items;
}

}  // namespace zv::remessa::testing
