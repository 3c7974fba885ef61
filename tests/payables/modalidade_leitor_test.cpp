// The modality window's serial bar-code reader on a pseudo-terminal pair: the stored settings
// reach the line, each line the reader sends lands trimmed in the paying bank's edit, the lights
// follow the port and every way the port cannot open is told.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/serial/com_port.h"
#include "platform/ui/application.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// All three failing cases of EveryOpenFailureIsTold expect this same text, so the message does not
// say which setting was at fault. The \r is part of the text that is compared.
const std::string kErro =
    "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
    "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!";

// A pseudo-terminal pair, the settings file naming its slave as COM9, and the workstation.
struct Linha {
    // Has to be built before the window opens, because the settings file and the environment must
    // be in place when the port is looked up. openpty comes first, so a throw there leaves no
    // folder or variable behind to undo.
    Linha() {
        char nome[256] = {};
        if (openpty(&mestre, &escravo, nome, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        dispositivo = nome;
        // The process id keeps two test programs apart, but every Linha of one process uses the
        // same folder. Two must not be alive at once, as the first to go would delete the other's
        // files.
        pasta =
            std::filesystem::temp_directory_path() / ("zv_leitor_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(pasta / "zorvafin.ini") << "[leitor]\nCOM9=" << dispositivo
                                              << "\nCOM8=" << (pasta / "arquivo").string() << "\n";
        // COM8 leads to this ordinary file: it exists, so the failure expected for it comes from
        // not being a terminal and not from a missing path.
        std::ofstream(pasta / "arquivo") << "x";
        setenv("ZORVAFIN_CONFIG", (pasta / "zorvafin.ini").c_str(), 1);
        // Lower case here against the 'CAIXA01' stored by parametro: the tests that connect pass
        // only if the station is matched whatever its case.
        setenv("ClientName", "caixa01", 1);
    }
    // The variables belong to the whole process and would otherwise lead later tests to a folder
    // that no longer exists.
    ~Linha() {
        unsetenv("ZORVAFIN_CONFIG");
        unsetenv("ClientName");
        ::close(mestre);
        ::close(escravo);
        std::filesystem::remove_all(pasta);
    }
    // What is written to the master arrives as input on the slave, the side the port opens. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void envia(const std::string& s) {
        ASSERT_EQ(::write(mestre, s.data(), s.size()), (ssize_t)s.size());
    }
    int mestre = -1, escravo = -1;
    std::string dispositivo;
    std::filesystem::path pasta;
};

// The stop bits go into the SQL unquoted, so "1.5" is stored as a number, while the port, parity
// and flow control are quoted. Call it before abre, since the port is opened along with the
// window.
void parametro(ModalidadeTitulo& t, const std::string& porta, int bps, int dados,
               const char* parada, const char* paridade, const char* fluxo) {
    t.db.run(
        "INSERT INTO ZORVA_PCP__PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, "
        "BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR, "
        "CONTROLE_FLUXO_LEITOR) VALUES (1, 'CAIXA01', '" +
        porta + "', " + std::to_string(bps) + ", " + std::to_string(dados) + ", " + parada + ", '" +
        paridade + "', '" + fluxo + "')");
}

// 'ANTIGO' is a marker: the packet test reads it back to show that the row was left alone.
Janela& abre(ModalidadeTitulo& t, int banco, const std::string& forma) {
    t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, NOSSO_NUMERO",
            "100, " + std::to_string(banco) + ", '" + forma + "', 'ANTIGO'");
    return t.abreParaAlterar();
}

// Runs the application's messages before each look at the condition, so that handlers waiting
// there get their turn. It returns as soon as the condition holds and gives up after five seconds,
// measured on a clock that changes of the system time do not move.
bool espera(const std::function<bool()>& feito) {
    auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < fim) {
        Application->ProcessMessages();
        if (feito()) return true;
        ::usleep(1000);
    }
    return false;
}

TEST(ModalidadeLeitor, StoredSettingsReachTheLine) {
    Linha linha;
    ModalidadeTitulo t;
    parametro(t, "COM9", 19200, 7, "2", "Par", "Nenhum");
    Janela& j = abre(t, 1, "01");
    ASSERT_TRUE(j.ComPortLeitor->Connected()) << t.screen.TranscriptText();
    termios tio{};
    // Line settings belong to the terminal and not to a descriptor, so the test's own slave handle
    // shows what the port has set through its own.
    ASSERT_EQ(tcgetattr(linha.escravo, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    // A pseudo-terminal always keeps eight bits without parity: the rest is read off the port.
    EXPECT_EQ(j.ComPortLeitor->DataBits, dbSeven);
    EXPECT_EQ(j.ComPortLeitor->Parity, prEven);
    // The paying bank is 1, yet the Sicoob label changes too: the labels follow the port and not
    // the bank of the row.
    EXPECT_EQ(j.C<TControl>("lblCodBarBrasil")->Caption, "Leitor CodBar ativado");
    EXPECT_EQ(j.C<TControl>("LblCodBarSicoob")->Caption, "Leitor CodBar ativado");
    // A rate the register does not offer keeps the current one; so does an empty flow control.
    j.ComPortLeitor->Close();
    EXPECT_EQ(j.C<TControl>("lblCodBarBrasil")->Caption, "Leitor CodBar desativado");
    t.db.run(
        "UPDATE ZORVA_PCP__PARAMETRO_BALANCA SET BITS_SEGUNDOS_LEITOR = 115200, "
        "PARIDADE_LEITOR = 'Impar', CONTROLE_FLUXO_LEITOR = '', BITS_PARADA_LEITOR = 0");
    j.AbreLeitorCodBar();
    EXPECT_EQ(j.ComPortLeitor->BaudRate, 19200);
    EXPECT_EQ(j.ComPortLeitor->Parity, prSpace);
    // Zero stop bits is not a choice either, so the two set by the first opening remain.
    EXPECT_EQ(j.ComPortLeitor->StopBits, sbTwoStopBits);
    EXPECT_EQ(j.ComPortLeitor->FlowControl.FlowControl(), fcNone);
    EXPECT_TRUE(t.screen.Messages().empty());
    t.linhas().Cancel();
}

TEST(ModalidadeLeitor, PacketsLandTrimmedInThePayingBanksEdit) {
    Linha linha;
    ModalidadeTitulo t;
    // The settings file says COM9, so the port name too must match whatever its case.
    parametro(t, "com9", 9600, 8, "1", "Nenhum", "Nenhum");
    Janela& j = abre(t, 1, "11");
    ASSERT_TRUE(j.ComPortLeitor->Connected()) << t.screen.TranscriptText();
    auto* e = j.C<TCustomEdit>("edtCodBarBB");
    // Two leading spaces, one trailing space and the line end go, and the 44 digits stay.
    linha.envia("  23791950000000123451234567890123456789012345 \r\n");
    EXPECT_TRUE(espera([&] { return !e->Text().empty(); }));
    EXPECT_EQ(e->Text(), "23791950000000123451234567890123456789012345");
    // The line end comes in two writes, so the result must not depend on CR and LF being read
    // together.
    linha.envia("SEGUNDO\r");
    linha.envia("\n");
    // The new line replaces the 44 digits of the first one and is not appended to them.
    EXPECT_TRUE(espera([&] { return e->Text() == "SEGUNDO"; }));
    // Placed only: nothing is checked or cut until Enter or leaving.
    EXPECT_EQ(t.linhas().FieldByName("NOSSO_NUMERO").AsString(), "ANTIGO");
    EXPECT_TRUE(t.screen.Messages().empty());
    t.linhas().Cancel();
}

TEST(ModalidadeLeitor, PacketForABankWithoutATabIsRefused) {
    Linha linha;
    ModalidadeTitulo t;
    parametro(t, "COM9", 9600, 8, "1", "Nenhum", "Nenhum");
    Janela& j = abre(t, 104, "01");
    // Queued after abre, so that the message is tied to the packet and not to the opening of the
    // window.
    t.screen.Answer(mrOk, "Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!");
    // The handler is called directly, so this case does not wait for the line.
    j.ComDataPacketLeitorPacket(nullptr, "123");
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
    t.linhas().Cancel();
}

TEST(ModalidadeLeitor, EveryOpenFailureIsTold) {
    // Each case spoils one thing and keeps the rest usable: LPT1 is no COM name, COM8 is the plain
    // file, and COM9 is a real terminal asked for 1.5 stop bits.
    struct Caso {
        const char* nome;
        const char* porta;
        int dados;
        const char* parada;
    } casos[] = {
        {"not a COM name", "LPT1", 8, "1"},
        {"a path that is not a terminal", "COM8", 8, "1"},
        {"one and a half stop bits with eight data bits", "COM9", 8, "1.5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Linha linha;
        ModalidadeTitulo t;
        parametro(t, c.porta, 9600, c.dados, c.parada, "Nenhum", "Nenhum");
        // Queued before abre, because the failure is told while the window is opening.
        t.screen.Answer(mrOk, kErro);
        Janela& j = abre(t, 1, "01");
        EXPECT_FALSE(j.ComPortLeitor->Connected());
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        t.linhas().Cancel();
    }
    // No settings row: silent, the port closed.
    Linha linha;
    ModalidadeTitulo t;
    // parametro was not called here: a station without settings counts as having no reader, not as
    // a failure.
    Janela& j = abre(t, 1, "01");
    EXPECT_FALSE(j.ComPortLeitor->Connected());
    EXPECT_TRUE(t.screen.Messages().empty());
    t.linhas().Cancel();
}

}  // namespace
}  // namespace zv::test
