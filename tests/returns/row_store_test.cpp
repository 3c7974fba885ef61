// The rows a reader holds until the file is read whole come back as they went in, across blocks.

#include <gtest/gtest.h>

#include <string>

#include "returns/return_row.h"

namespace zv::retorno {
namespace {

void expectSame(const ReturnRow& a, const ReturnRow& b, int k) {
    EXPECT_EQ(a.id, b.id) << k;
    EXPECT_EQ(a.situacao, b.situacao) << k;
    EXPECT_EQ(a.cgc, b.cgc) << k;
    EXPECT_EQ(a.fornecedor, b.fornecedor) << k;
    EXPECT_EQ(a.agencia, b.agencia) << k;
    EXPECT_EQ(a.digitoAgencia, b.digitoAgencia) << k;
    EXPECT_EQ(a.digitoConta, b.digitoConta) << k;
    EXPECT_EQ(a.campoTotal, b.campoTotal) << k;
    EXPECT_EQ(a.numeroPagamento, b.numeroPagamento) << k;
    EXPECT_EQ(a.numeroTitulo, b.numeroTitulo) << k;
    EXPECT_EQ(a.tipo, b.tipo) << k;
    for (int c = 0; c < 5; ++c) EXPECT_EQ(a.ir[c], b.ir[c]) << k << " IR" << c + 1;
    EXPECT_EQ(a.banco, b.banco) << k;
    EXPECT_EQ(a.conta, b.conta) << k;
    EXPECT_EQ(a.valorDocumento, b.valorDocumento) << k;
    EXPECT_EQ(a.valorPagamento, b.valorPagamento) << k;
    EXPECT_EQ(a.tipoDocumento, b.tipoDocumento) << k;
    EXPECT_EQ(a.formaPagamento, b.formaPagamento) << k;
    EXPECT_EQ(a.codigoBanco, b.codigoBanco) << k;
    EXPECT_EQ(a.idModalidade, b.idModalidade) << k;
    EXPECT_EQ(a.processar, b.processar) << k;
    EXPECT_TRUE(a.vencimento == b.vencimento) << k;
    EXPECT_TRUE(a.pagamento == b.pagamento) << k;
    EXPECT_EQ(a.agendamento, b.agendamento) << k;
}

// Row k: every third empty but for its id, the others with values that tell them apart, zeros
// and negatives where an empty column would be wrong, and names of two-byte characters.
ReturnRow rowOf(int k) {
    ReturnRow r;
    r.id = k;
    if (k % 3 == 0) return r;
    r.situacao = k % 2 ? "OK" : "REJEITADO";
    // Now and then texts longer than the room a block keeps for its rows' texts.
    r.cgc =
        k % 700 == 1 ? std::string(40000, static_cast<char>('A' + k % 26)) : std::to_string(k * 7);
    r.fornecedor = "FORNECEDOR \xC3\x87" + std::to_string(k);
    r.agencia = k % 5 ? "0123" : "";
    r.digitoAgencia = "X";
    r.digitoConta = "";
    r.campoTotal =
        k % 700 == 1 ? std::string(65000, 'c') : std::string(51, static_cast<char>('a' + k % 26));
    r.numeroPagamento = std::to_string(k);
    r.numeroTitulo = std::to_string(100000 + k);
    r.tipo = "D";
    r.ir[0] = "00";
    r.ir[4] = "BW";
    r.banco = 341;
    r.conta = 0;
    r.valorDocumento = -k;
    r.valorPagamento = k * 100LL;
    r.tipoDocumento = 0;
    if (k % 2) r.formaPagamento = 41;
    r.codigoBanco = 237;
    r.idModalidade = k;
    if (k % 4) r.processar = 1;
    r.vencimento = TDateTime::fromMilliseconds(int64_t{k} * TDateTime::MSecsPerDay);
    if (k % 2) r.pagamento = TDateTime::fromMilliseconds(-int64_t{k});
    if (k % 7 == 1) r.agendamento = k % 2;
    return r;
}

TEST(ReturnRowsTest, RowsComeBackAsTheyWentInAcrossBlocks) {
    ReturnRows rows;
    constexpr int kRows = 3000;  // several blocks
    for (int k = 1; k <= kRows / 2; ++k) rows.push_back(rowOf(k));
    ReturnRow out = rowOf(2);  // a reused row: nothing of an earlier one stays
    int next = 1;
    // Taken while others are still added, as the work set takes them.
    for (; next <= 100; ++next) {
        rows.popFront(out);
        expectSame(out, rowOf(next), next);
    }
    for (int k = kRows / 2 + 1; k <= kRows; ++k) rows.push_back(rowOf(k));
    EXPECT_EQ(rows.size(), static_cast<size_t>(kRows - 100));
    for (; !rows.empty(); ++next) {
        rows.popFront(out);
        expectSame(out, rowOf(next), next);
    }
    EXPECT_EQ(next, kRows + 1);
    rows.push_back(rowOf(4));
    rows.popFront(out);
    expectSame(out, rowOf(4), 4);
}

}  // namespace
}  // namespace zv::retorno
