// Round trips through zorvafin-host: the remittance of each demo batch is written by `remessa`,
// turned into the bank's return the way the bank answers it (return code, paid-on date and paid
// amount where the return carries them, occurrence "00" or the bank's "paid" code), and read back
// by `retorno`: every item comes back with the amount the remittance wrote. The remittance itself
// is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using HostRun = zv::test::CommandRun;

HostRun host(const fs::path& dir, const std::string& args) {
    return zv::test::runCommand("cd '" + dir.string() + "' && " +
                                zv::test::hostCommand("--db zorvafin.db " + args));
}

std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) lines.push_back(l);
    }
    return lines;
}

// 1-based positions.
std::string at(const std::string& l, int first, int width) {
    return l.substr(static_cast<size_t>(first - 1), static_cast<size_t>(width));
}
void put(std::string& l, int first, const std::string& text) {
    l.replace(static_cast<size_t>(first - 1), text.size(), text);
}
bool noDate(const std::string& t) {
    return t.find_first_not_of("0 ") == std::string::npos;
}
bool digits(const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}
// A key or an amount as the number it spells: "0001234" and "1234" alike.
std::string number(const std::string& t) {
    std::string d;
    for (char c : t)
        if (c >= '0' && c <= '9') d += c;
    const size_t nz = d.find_first_not_of('0');
    return nz == std::string::npos ? "0" : d.substr(nz);
}

// The amount of a row as `retorno` prints it ("1500,5"), in cents.
std::string cents(const std::string& shown) {
    const size_t comma = shown.find(',');
    std::string reais = shown.substr(0, comma),
                c = comma == std::string::npos ? "" : shown.substr(comma + 1);
    c.resize(2, '0');
    return number(reais + c);
}

// An Itaú batch of every tax and bill the writer pays by segments N and O: each N form (GPS,
// DARF, DARF Simples, GARE, IPVA, DPVAT) and a bill of each O modality, some with charges or a
// discount so that the face amount the file carries is not the gross one.
constexpr const char* kItauTaxBatch = R"sql(
INSERT INTO ZORVA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, DATA_PAGAMENTO,
    SEQUENCIAL_CONTA_CORRENTE, TIPO, SITUACAO, REMESSA_PIX, NOME_ARQUIVO)
VALUES (602, 44, '2026-12-18 00:00:00', 8, 'E', 'A', 0, NULL);

-- The titles the items pay: every item refers to a stored title.
INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, NUMERO_TITULO, VALOR)
SELECT 9120 + K, CASE WHEN K <= 3 THEN 402 ELSE 403 END, 'TRIB-' || K, 0
  FROM (SELECT 1 K UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
        UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9);

INSERT INTO ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, SEQUENCIAL_PAGAMENTO,
    TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, CGC_FORNECEDOR, MODALIDADE_PAGAMENTO,
    FINALIDADE_DOC, LINHA_DIGITAVEL_BOLETO, NOME_CONTRIBUINTE, DATA_VENCIMENTO_SEM_FORMATO,
    VALOR_BRUTO, DATA_PAGAMENTO_SEM_FORMATO)
SELECT 6020 + K, 602, 'D', 9120 + K, 402, '11.222.333/0001-81', M, '01', L,
    'Companhia de Saneamento', '2026-12-20 00:00:00', V, '2026-12-18 00:00:00'
  FROM (SELECT 1 K, '13' M, '836600000027000000012344678901234560890123456786' L, 210.00 V
        UNION ALL SELECT 2, '19', '858000000011000000012343678901234561890123456785', 150.00
        UNION ALL SELECT 3, '28', '846000000014111100012348678901234560890123456786', 111.11);

INSERT INTO ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, SEQUENCIAL_PAGAMENTO,
    TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, CGC_FORNECEDOR, MODALIDADE_PAGAMENTO,
    FINALIDADE_DOC, CODIGO_PARAMETRO_PAG_INSS, CODIGO_RECEITA_TRIBUTO, TIPO_CONTRIBUINTE,
    ID_CONTRIBUINTE, EXERCICIO, NUMERO_REFERENCIA_TRIBUTO, VALOR_RECEITA_BRUTA_ACUMULADA,
    INSCRICAO_ESTADUAL_TRIBUTO, RENAVAM, UNIDADE_FEDERATIVA, CODIGO_MUNICIPIO, PLACA,
    NUMERO_PARCELA_NOTIFICACAO, NOME_CONTRIBUINTE, DATA_VENCIMENTO_SEM_FORMATO, DIAS_ATRASO,
    MULTA, VALOR_MORA, DATA_DESCONTO1, TIPO_DESCONTO, DESCONTO, ENDERECO_FORNECEDOR,
    BAIRRO_FORNECEDOR, CIDADE_FORNECEDOR, CEP_FORNECEDOR, UF_FORNECEDOR, VALOR_BRUTO,
    DATA_PAGAMENTO_SEM_FORMATO)
SELECT 6020 + K, 602, 'D', 9120 + K, 403, '11.222.333/0001-81', M, '01', '2100', R, '2',
    '12.345.678/0001-95', E, '01234567890123456', RB, '110.042.490.114', '123456789', 'SP',
    '3550308', 'ABC1D23', '1', 'Indústria Zorva', '2026-12-18 00:00:00', A, F, J,
    '2026-12-18 00:00:00', 'V', D, 'Av. Paulista, 1000', 'Bela Vista', 'São Paulo', '01310-100',
    'SP', V, '2026-12-18 00:00:00'
  FROM (SELECT 4 K, '17' M, NULL R, '122026' E, NULL RB, 3 A, 2.00 F, 1.50 J, 0 D, 300.00 V
        UNION ALL SELECT 5, '16', '1708', '30112026', NULL, 2, 13.00, 6.50, 0, 650.00
        UNION ALL SELECT 6, '18', '6106', '30112026', 100000.00, 0, 0, 0, 0, 6000.00
        UNION ALL SELECT 7, '22', '0462', '122026', NULL, 1, 8.00, 2.00, 0, 400.00
        UNION ALL SELECT 8, '25', NULL, '2026', NULL, 0, 0, 0, 20.00, 500.00
        UNION ALL SELECT 9, '27', NULL, '2026', NULL, 0, 0, 0, 0, 98.40);
)sql";

struct Pair {
    const char* layout;  // `remessa` and `retorno` alike
    const char* batch;
    bool itau = false;
    bool hsbc = false;
};

// Where a CNAB 240 remittance segment keeps the item key and the amount the return must show.
struct Places {
    int key = 0, keyWidth = 0, amount = 0, amountWidth = 0;
};

Places placesOf(const Pair& p, const std::string& l) {
    switch (l[13]) {
        case 'A':
            return p.hsbc ? Places{74, 16, 122, 13} : Places{74, 20, 120, 15};
        case 'J':
            return p.hsbc ? Places{183, 20, 155, 13} : Places{183, 20, 153, 15};
        case 'I':  // Santander's
            return {136, 20, 113, 15};
        case 'O':
            return p.itau ? Places{175, 20, 122, 15} : Places{123, 20, 108, 15};
        case 'N': {
            if (!p.itau) return {18, 20, 96, 15};
            // The total of each Itaú tax form.
            const std::string form = at(l, 18, 2);
            const int total = form == "01"                   ? 86
                              : form == "05"                 ? 125
                              : form == "07" || form == "08" ? 95
                                                             : 106;
            return {196, 20, total, 14};
        }
        default:
            return {};
    }
}

bool isJ52(const std::string& l) {
    return l[13] == 'J' && at(l, 18, 2) == "52";
}

// The bank's answer to a CNAB 240 remittance, and the key → amount of each item it carries.
std::vector<std::string> cnab240Return(const Pair& p, std::vector<std::string> lines,
                                       std::multimap<std::string, std::string>& expected) {
    for (std::string& l : lines) {
        if (l[7] == '0') {
            put(l, 143, "2");
            if (p.hsbc) put(l, 181, "0");  // a payment confirmation
        }
        if (l[7] != '3' || isJ52(l)) continue;
        const Places pl = placesOf(p, l);
        if (!pl.key) continue;
        if (l[13] == 'A') {
            if (noDate(at(l, 155, 8))) put(l, 155, at(l, 94, 8));
            if (noDate(at(l, 163, 15)) && digits(at(l, 120, 15))) put(l, 163, at(l, 120, 15));
        }
        if (l[13] == 'J' && noDate(at(l, 145, 8))) put(l, 145, "18122026");
        put(l, 231, "00");
        expected.emplace(number(at(l, pl.key, pl.keyWidth)),
                         number(at(l, pl.amount, pl.amountWidth)));
    }
    return lines;
}

// PAGFOR 500: a payment confirmation, every payment made ("BW").
std::vector<std::string> pagforReturn(std::vector<std::string> lines,
                                      std::multimap<std::string, std::string>& expected) {
    put(lines[0], 68, "2");
    put(lines[0], 106, "1");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string& l = lines[i];
        put(l, 279, "BW");
        if (noDate(at(l, 266, 8))) put(l, 266, "20261218");
        expected.emplace("", number(at(l, 205, 15)));  // tracked titles show another key
    }
    return lines;
}

// Safra 400: every payment made as a bill payment (kind "K", status "00"), the amount to pay
// (367-379, which the trailer sums; 127-139 is a bill's face amount) and the paid-on date where
// that kind keeps them. The trailer comes back as written, so its totals must hold.
std::vector<std::string> safraReturn(std::vector<std::string> lines,
                                     std::multimap<std::string, std::string>& expected) {
    put(lines[0], 2, "2");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string& l = lines[i];
        const std::string toPay = at(l, 367, 13);
        put(l, 108, "K");
        put(l, 109, "00");
        put(l, 358, toPay);
        put(l, 371, "181226");
        expected.emplace(number(at(l, 39, 24)), number(toPay));
    }
    return lines;
}

// The rows of `retorno`'s output as key → amount in cents, and their statuses.
std::multimap<std::string, std::string> rowsOf(const std::string& output, bool keys,
                                               std::vector<std::string>& statuses) {
    std::istringstream in(output);
    std::string line;
    std::vector<std::string> columns;
    std::multimap<std::string, std::string> rows;
    while (std::getline(in, line)) {
        if (line.rfind("Label8:", 0) == 0) break;
        std::vector<std::string> cells;
        std::stringstream cs(line);
        std::string cell;
        while (std::getline(cs, cell, '|')) cells.push_back(cell);
        if (!line.empty() && line.back() == '|') cells.push_back("");
        if (columns.empty()) {
            columns = cells;
            continue;
        }
        auto col = [&](const char* name) {
            const auto it = std::find(columns.begin(), columns.end(), name);
            return cells.at(static_cast<size_t>(it - columns.begin()));
        };
        rows.emplace(keys ? number(col("NUMERO_PAGAMENTO")) : "", cents(col("VALOR_PAGAMENTO")));
        statuses.push_back(col("SITUACAO"));
    }
    return rows;
}

TEST(RoundTrip, EveryDemoRemittanceComesBackWithTheAmountsWritten) {
    const fs::path dir = zv::test::uniqueTempPath("zv_round_trip");
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(host(dir, "init").status, 0);
    sqlite3* db = zv::openServerConnection((dir / "zorvafin.db").string());
    zv::runScript(db, "itau_tax_batch", kItauTaxBatch);
    zv::closeServerConnection(db);

    const Pair pairs[] = {
        {"bradescocnab240", "501"},    {"itau", "601", true},
        {"itau", "602", true},         {"brasil", "1001"},
        {"santander", "3300"},         {"real", "3560"},
        {"hsbc", "3990", false, true}, {"cnab240", "7480"},
        {"bradesco", "2370"},          {"safra", "4220"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.layout);
        const HostRun sent = host(dir, std::string("remessa ") + p.layout + " " + p.batch);
        ASSERT_EQ(sent.status, 0) << sent.output;
        const std::string marker = "arquivo de remessa: ";
        const size_t at = sent.output.rfind(marker);
        ASSERT_NE(at, std::string::npos) << sent.output;
        std::string path = sent.output.substr(at + marker.size());
        path.erase(path.find_last_not_of("\r\n") + 1);
        const std::vector<std::string> remittance = readLines(path);
        ASSERT_GT(remittance.size(), 2u);
        // Offered as a return, the remittance is refused as a bad file is: told once, no rows.
        const HostRun refused = host(dir, "retorno " + std::string(p.layout) + " '" + path + "'");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.output,
                  "zorvafin-host retorno: erro: Atenção! Não pode ser processado no Retorno um "
                  "arquivo de Remessa!\n");

        std::multimap<std::string, std::string> expected;
        const std::string layout = p.layout;
        const std::vector<std::string> answer =
            layout == "bradesco" ? pagforReturn(remittance, expected)
            : layout == "safra"  ? safraReturn(remittance, expected)
                                 : cnab240Return(p, remittance, expected);
        // The demo data marks item 3 of batch 501 as returned already.
        if (layout == "bradescocnab240") expected.erase("3");
        const fs::path returned = dir / (layout + ".ret");
        {
            std::ofstream out(returned, std::ios::binary);
            for (const std::string& l : answer) out << l << "\r\n";
        }

        const HostRun read = host(dir, "retorno " + layout + " '" + returned.string() + "'");
        ASSERT_EQ(read.status, 0) << read.output;
        if (std::string(p.batch) == "602") {
            EXPECT_EQ(expected.size(), 9u);
        }
        std::vector<std::string> statuses;
        EXPECT_EQ(rowsOf(read.output, layout != "bradesco", statuses), expected) << read.output;
        for (const std::string& s : statuses) EXPECT_EQ(s, "OK") << read.output;
    }
    fs::remove_all(dir);
}

}  // namespace
