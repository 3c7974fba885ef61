// zorvafin-host retorno on the demo return files of a fresh demo database.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using HostRun = zv::test::CommandRun;

// The run, its summary (from "resumo:" on) kept apart from the rows and the window's state.
struct Listed : HostRun {
    std::string summary;
};

Listed host(const std::string& args) {
    Listed run{zv::test::runHost(args), {}};
    const size_t at = run.output.find("resumo:\n");
    if (at != std::string::npos) {
        run.summary = run.output.substr(at);
        run.output.erase(at);
    }
    return run;
}

std::string demoFile(const char* name) {
    return "'" + (fs::path(ZV_SOURCE_DIR) / "db" / "demo" / name).string() + "'";
}

class RetornoCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_host_retorno");
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = "--db '" + (dir / "demo.db").string() + "' ";
        ASSERT_EQ(host(db + "init").status, 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string db;
};

const char* const kHeader =
    "ID|SITUACAO|CGC|FORNECEDOR|BANCO|AGENCIA|DIGITO_AGENCIA|CONTA_CORRENTE|DIGITO_CONTA_CORRENTE|"
    "CAMPO_TOTAL|NUMERO_PAGAMENTO|VALOR_DOCUMENTO|VALOR_PAGAMENTO|TIPO_DOCUMENTO|FORMA_PAGAMENTO|"
    "DATA_VENCIMENTO|DATA_PAGAMENTO|IR1|IR2|IR3|IR4|IR5|NUMERO_TITULO|TIPO|CODIGO_BANCO|"
    "ID_TITULO_PAGAR_MODALIDADE|PROCESSAR|AGENDAMENTO\n";

TEST_F(RetornoCommand, DemoBradescoReturnSkipsTheItemAlreadyReturned) {
    const Listed run =
        host(db + "retorno bradescocnab240 " + demoFile("retorno_bradescocnab240.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(
        run.output,
        std::string(kHeader) +
            "1|OK||FORNECEDORA ACME "
            "LTDA|341|00123|4|456789|0|341/00123-4/456789-0|1|1500,5|1500,5|0|41|"
            "18/12/2026|18/12/2026|00|||||9001|D|237|7001||0\n"
            "2|OK||PAPELARIA ESTRELA LTDA|237|||||237/PAPELARIA ESTRELA LTDA|2|800|800|0|31|"
            "20/12/2026|20/12/2026|BD|||||9002|D|237|7002||1\n"
            "4|REJEITADO||CAFE OMEGA "
            "LTDA||||||/-/-|4|99,9|99,9|0|45|18/12/2026||AG|||||9004|D|237|7004||0\n"
            "5|OK||CAIXA ECONOMICA FEDERAL|816|||||816/CAIXA ECONOMICA "
            "FEDERAL|5|1234,56|1234,56|0|11|"
            "20/12/2026|20/12/2026|00|||||9005|D|237|7005||0\n"
            "6|OK||RECEITA "
            "FEDERAL|237|||||237/-/-|6|500|500|0|16|18/12/2026|18/12/"
            "2026|00|||||9006|D|237|7006||0\n"
            "7|||PREVIDENCIA SOCIAL|237|||||237/-/-|7|880|880|0|17|||BD|||||9007|D|237|7007||\n"
            "Label8: Confirmação de Pagamentos\n"
            "ConfirmacaoAgendamento: 0\n"
            "b_processa: habilitado\n");
}

TEST_F(RetornoCommand, DemoHsbcTransferBatch) {
    const Listed run = host(db + "retorno hsbc " + demoFile("retorno_hsbc.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(
        run.output,
        std::string(kHeader) +
            "1|OK||ZORVA FILIAL CENTRO|399|00456||123456|7|399/00456-/123456-7|801|2500|2500|50|1|"
            "18/12/2026|18/12/2026|00|||||801|T|399|0||\n"
            "2|REJEITADO||ZORVA FILIAL "
            "NORTE|399|00456||654321|1|399/00456-/654321-1|802|730,15|730,15|50|1|"
            "18/12/2026||AC|||||802|T|399|0||\n"
            "Label8: Confirmação de Pagamentos\n"
            "ConfirmacaoAgendamento: 0\n"
            "b_processa: habilitado\n");
}

TEST_F(RetornoCommand, DemoBradescoPagforReturnFindsTheTrackedTitle) {
    const Listed run = host(db + "retorno bradesco " + demoFile("retorno_bradesco.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              std::string(kHeader) +
                  "1|OK|011222333000181|FORNECEDORA ACME LTDA|341|00123|4|456789|0|"
                  "341/00123-4/456789-0|22001|1500,5|1500,5|4|1|18/12/2026|18/12/2026|BW|||||"
                  "NF-2001|D||22501||\n"
                  "2|REJEITADO|022333444000105|PAPELARIA ESTRELA LTDA|237|01111|2|33333|4|"
                  "237/01111-2/33333-4|22002|800|800|4|31|20/12/2026||AB|||||NF-2002|D||22502||\n"
                  "3|OK|033444555000110|SERVICOS DELTA ME|237|00000||0||237/00000-/0-|22003|250|"
                  "250|4|30|18/12/2026|18/12/2026|BW|||||NF-2003|X||22503||\n"
                  "4|OK|012345678000195|ZORVA FILIAL CENTRO|237|01234|5|98765|7|"
                  "237/01234-5/98765-7|2211|0|1000|1|5||18/12/2026|BW||||||T||0||\n"
                  "Label8: Confirmação de Pagamentos\n"
                  "ConfirmacaoAgendamento: 2\n"
                  "b_processa: habilitado\n");
}

TEST_F(RetornoCommand, EndsWithASummaryOfWhatWasRead) {
    const Listed run = host(db + "retorno bradesco " + demoFile("retorno_bradesco.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string path =
        (fs::path(ZV_SOURCE_DIR) / "db" / "demo" / "retorno_bradesco.ret").string();
    EXPECT_EQ(run.summary,
              "resumo:\n"
              "  arquivo de retorno: " +
                  path +
                  "\n"
                  "  linhas lidas: 6\n"
                  "  itens encontrados: 4\n"
                  "  valor dos documentos: 2.550,50\n"
                  "  valor pago: 3.550,50\n"
                  "  itens rejeitados: 1\n");
}

TEST_F(RetornoCommand, DemoSafraReturnWithARejectedBillAndATransfer) {
    const Listed run = host(db + "retorno safra " + demoFile("retorno_safra.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              std::string(kHeader) +
                  "1|OK|11222333000181|FORNECEDORA ACME LTDA|341|0000123||456789||"
                  "341/0000123/456789|22101|1200|1200|0|0|18/12/2026|18/12/2026|00|||||NF3001|D||"
                  "22511||\n"
                  "2|REJEITADO|22333444000105|PAPELARIA ESTRELA LTDA||||||/PAPELARIA ESTRELA "
                  "LTDA|22102|345,67|345,67|0|0|20/12/2026||12|001||||NF3002|D||22512||\n"
                  "3||12345678000195|ZORVA FILIAL CENTRO|422|0001234||98765||422/0001234/98765|"
                  "2212|500|500|0|0|18/12/2026||00||||||T||0||\n"
                  "Label8: Confirmação de Pagamentos\n"
                  "ConfirmacaoAgendamento: 0\n"
                  "b_processa: habilitado\n");
}

TEST_F(RetornoCommand, DemoUnibancoReturn) {
    const Listed run = host(db + "retorno unibanco " + demoFile("retorno_unibanco.ret"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              std::string(kHeader) +
                  "1|OK||FORNECEDORA ACME LTDA|341|0123|4|456789|0|341/0123-4/456789-0|"
                  "000000000022201|640|640|0||18/12/2026|18/12/2026||||||9301|D|409|22521|1|\n"
                  "2|OK||SERVICOS DELTA ME|409|0456||12345|6|409/0456/12345-6/SERVICOS DELTA ME|"
                  "0000022202|99,9|99,9|0||20/12/2026|18/12/2026||||||9302|D|409|22522|1|\n"
                  "Label8: Confirmação de Pagamentos\n"
                  "ConfirmacaoAgendamento: 0\n"
                  "b_processa: habilitado\n");
}

TEST_F(RetornoCommand, UnknownLayoutAndMissingFile) {
    EXPECT_NE(host(db + "retorno safra2 x.ret").status, 0);
    const std::string path = (dir / "nada.ret").string();
    const Listed missing = host(db + "retorno cnab240 '" + path + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("Arquivo " + path + " não encontrado."), std::string::npos)
        << missing.output;
}

// NUMERO_PAGAMENTO|VALOR_DOCUMENTO|VALOR_PAGAMENTO|SITUACAO of each row of `retorno`'s output.
std::vector<std::string> keysAndAmounts(const std::string& output) {
    std::vector<std::string> rows;
    size_t start = output.find('\n') + 1;  // past the column names
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        if (line.rfind("Label8:", 0) == 0) break;
        std::vector<std::string> cells;
        for (size_t a = 0, b;; a = b + 1) {
            b = line.find('|', a);
            cells.push_back(line.substr(a, b == std::string::npos ? b : b - a));
            if (b == std::string::npos) break;
        }
        rows.push_back(cells.at(10) + "|" + cells.at(11) + "|" + cells.at(12) + "|" + cells.at(1));
    }
    return rows;
}

TEST_F(RetornoCommand, EveryReaderHasADemoFile) {
    // The demo batches' remittances as their banks answer them, every item paid. Itaú's: the GPS,
    // GARE and IPVA with their payment and total amounts, a PIX by QR code back as its segments A
    // and J.
    struct Case {
        const char* layout;
        std::vector<std::string> rows;  // empty: only read without an error
    } cases[] = {
        {"itau",
         {"6001|1500,5|1500,5|OK", "6009|250|250|OK", "6002|210|210|OK", "6003|300|296,5|OK",
          "6004|400|390|OK", "6005|520|520|OK", "6006|1001|1001|OK", "6007|75,25|75,25|OK",
          "6008|120|120|OK", "6008|120|120|OK"}},
        {"brasil", {}},
        {"santander", {}},
        {"real", {}},
        {"cnab240", {}},
        {"bradescocnab240", {}},
        {"hsbc", {}},
        {"bradesco", {}},
        {"unibanco", {}},
        {"safra", {}},
    };
    for (const Case& c : cases) {
        const std::string file = std::string("retorno_") + c.layout + ".ret";
        const Listed run = host(db + "retorno " + c.layout + " " + demoFile(file.c_str()));
        ASSERT_EQ(run.status, 0) << c.layout << "\n" << run.output;
        const auto rows = keysAndAmounts(run.output);
        EXPECT_FALSE(rows.empty()) << c.layout;
        if (!c.rows.empty()) {
            EXPECT_EQ(rows, c.rows) << c.layout;
        }
    }
}

}  // namespace
