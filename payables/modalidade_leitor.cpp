// The modality window's serial bar-code reader: the port opened with the settings of the company
// and workstation, each line it sends placed in the paying bank's bar-code edit.

#include "core/data_module.h"
#include "core/u_zorva_db.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// AbreLeitorCodBar shows this for whatever Exception it catches, so a failed query and a port that
// won't open give the same text.
const char* const kErroLeitor =
    "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
    "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!";

// Each light and the label beside it.
const std::pair<const char*, const char*> kLuzes[] = {
    {"ComLed1", "lblCodBarBrd"},
    {"ComLed2", "lblCodBarHSBC"},
    {"ComLed3", "lblCodBarBrasil"},
    {"ComLed4", "lblCodBarraReal"},
    {"ComLed5", "lblCodBarraUnb"},
    {"ComLed6", "lblCodBarraCtb"},
    {"ComLed7", "lblCodBarraItau"},
    {"ComLed8", "lblCodBarraSantander"},
    {"ComLed9", "Label235"},
    {"ComLed10", "Label263"},
    {"ComLed11", "Label269"},
    {"ComLed12", "lblSofisaLeitorCodBarraDesativado"},
    {"ComLed13", "lblBanrisulLeitorCodBarraDesativado"},
    {"ComLed14", "lblSafraLeitorCodBarraDesativado"},
    {"ComLedSicredi", "Lbl_CodBarSicredi"},
    {"ComLedCtoSicredi", "LblCodBarCtoSicredi"},
    {"ComLedSicoob", "LblCodBarSicoob"},
    {"ComLedCtoSicoob", "LblCodBarCtoSicoob"},
};

// The edit of each paying bank that takes what the reader sends: the boleto's, and the bills'
// when the row pays a bill (form 11) and the bank has a page for them.
struct EditLeitor {
    // Compared with Banco(). A null conta means the bank has no separate bills edit, so form 11
    // falls back to boleto.
    long long banco;
    const char* boleto;
    const char* conta;
};
// Each bank code appears once, which the lookup relies on: it doesn't stop at the first match, so
// a repeated code would let the later entry win. The 237 entry is reached only when leiaute_pagfor
// is "CNAB 240".
const EditLeitor kEditsLeitor[] = {
    {1, "edtCodBarBB", nullptr},
    {33, "edtCodBarSantander", "edtCodBarraSantanderCtaTriComCodigoBarra"},
    {41, "edtBanrisulCodBarraTT", "EdtCodBarraBanrisulCtaTriComCodigoBarra"},
    {237, "edtCodBarBradesco", "edtCodBarraBradescoCtaTriComCodigoBarra"},
    {341, "edtCodBarItau", nullptr},
    {356, "edtCodBarReal", nullptr},
    {399, "edtCodBarHSBC", nullptr},
    {409, "edtCodBarUnb", nullptr},
    {422, "edtSafraCodBarraTT", nullptr},
    {637, "edtSofisaCodBarraTT", "EdtCodBarraSofisaCtaTriComCodigoBarra"},
    {745, "edtCodBarCtb", nullptr},
    {748, "Edt_CodBarraSicredi", "EdtCodBarraSicrediCtaTriComCodigoBarra"},
    {756, "EdtCodBarraSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
};

}  // namespace

// Builds the port, the packet splitter, the query and the lights, and wires their events, without
// opening the port. It has to run before AbreLeitorCodBar or B_LeitorClick, since both use these
// objects without checking for null.
void Janela::constroiLeitor() {
    ComPortLeitor = new TComPort(this);
    ComPortLeitor->SetName("ComPortLeitor");
    // A starting value: AbreLeitorCodBar replaces it once it finds a settings row. Without a row
    // it remains, and B_LeitorClick works from it.
    ComPortLeitor->Port = "COM2";
    // "COMn" is the device the installation's settings name for it, else the n-th serial port.
    ComPortLeitor->DeviceOf = [](const std::string& porta) {
        return settingValue("leitor", porta);
    };
    ComDataPacketLeitor = new TComDataPacket(this);
    ComDataPacketLeitor->SetName("ComDataPacketLeitor");
    ComDataPacketLeitor->SetComPort(ComPortLeitor);
    ComDataPacketLeitor->OnPacket = [this](TObject* s, const std::string& p) {
        ComDataPacketLeitorPacket(s, p);
    };
    Q_ParametroPerifericos = std::make_unique<TQuery>("Data_Base");
    // Only the text is set here; both parameters are bound again at each opening, so a change of
    // company takes effect then.
    Q_ParametroPerifericos->SQL().SetText(
        "SELECT /*PRG #6018 */ * FROM zorva_pcp.parametro_balanca "
        "WHERE codigo_empresa = :codigo_empresa AND estacao = :estacao");
    // Each light goes on the same parent as its label, so it appears on that bank's page. All of
    // them follow the one port, so they report the connection and not which bank is in use.
    for (const auto& [luz, rotulo] : kLuzes) {
        auto* l = new TComLed(this);
        l->SetName(luz);
        l->Kind = lkGreenLight;
        l->LedSignal = lsConn;
        // Every label is in the window's description, on its bar-code page.
        l->SetParent(dynamic_cast<TControl&>(*Exige(rotulo)).Parent());
        // The handler runs long after this loop has ended, so it captures its own copy of the
        // label name.
        std::string nomeRotulo = rotulo;
        l->OnChange = [this, nomeRotulo](TObject*, TLedState s) {
            Legenda(nomeRotulo, s == lsOn ? "Leitor CodBar ativado" : "Leitor CodBar desativado");
        };
        l->SetComPort(ComPortLeitor);
    }
    B_Leitor->OnClick = [this](TObject* s) { B_LeitorClick(s); };
}

// Reads the row for the current company and workstation, turns its fields into port settings and
// opens the port last, once they are all in place. It can be called again to reload the settings.
void Janela::AbreLeitorCodBar() {
    try {
        // Closing first keeps the settings from changing under an open connection. It also means
        // that a missing row leaves the reader off.
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        TQuery& q = *Q_ParametroPerifericos;
        q.Close();
        q.ParamByName("codigo_empresa").SetAsInteger(EmpresaAtual().AsInteger());
        // The name is sent in upper case, so under a case-sensitive comparison estacao must be
        // stored that way too.
        q.ParamByName("estacao").SetAsString(UpperCase(NomeComputadorCliente()));
        q.Open();
        // A workstation without a row is taken as having no reader, so no message appears.
        if (q.IsEmpty()) return;
        ComPortLeitor->Port = q.FieldByName("porta_leitor").AsString();
        TField& bps = q.FieldByName("bits_segundos_leitor");
        // A null or unlisted rate keeps the port's current one: 9600 is applied, while 57600
        // changes nothing.
        if (!bps.IsNull())
            for (int taxa : {2400, 4800, 9600, 14400, 19200, 38400})
                if (bps.AsInteger() == taxa) ComPortLeitor->BaudRate = taxa;
        TField& dados = q.FieldByName("bits_dados_leitor");
        if (!dados.IsNull()) {
            // Sizes outside 5 to 8 likewise leave the current setting alone.
            switch (dados.AsInteger()) {
                case 5:
                    ComPortLeitor->DataBits = dbFive;
                    break;
                case 6:
                    ComPortLeitor->DataBits = dbSix;
                    break;
                case 7:
                    ComPortLeitor->DataBits = dbSeven;
                    break;
                case 8:
                    ComPortLeitor->DataBits = dbEight;
                    break;
                default:
                    break;
            }
        }
        TField& parada = q.FieldByName("Bits_Parada_leitor");
        // Currency lets 1.5 be compared exactly: 1.00 is 100 cents and gives one stop bit, 1.50 is
        // 150 and gives one and a half. Other values, 2 included, give two.
        Currency p = parada.IsNull() ? Currency() : parada.AsCurrency();
        ComPortLeitor->StopBits = p == Currency::fromCents(100)   ? sbOneStopBit
                                  : p == Currency::fromCents(150) ? sbOne5StopBits
                                                                  : sbTwoStopBits;
        std::string paridade = q.FieldByName("Paridade_leitor").AsString();
        // The match is exact, accent and case included, and any text not listed selects space
        // parity.
        ComPortLeitor->Parity = paridade == "Nenhum"  ? prNone
                                : paridade == "Par"   ? prEven
                                : paridade == "Ímpar" ? prOdd
                                : paridade == "Marca" ? prMark
                                                      : prSpace;
        std::string fluxo = q.FieldByName("Controle_Fluxo_leitor").AsString();
        // Unlike parity, unlisted text here leaves the flow control as it was.
        if (fluxo == "Nenhum")
            ComPortLeitor->FlowControl.SetFlowControl(fcNone);
        else if (fluxo == "Hardware")
            ComPortLeitor->FlowControl.SetFlowControl(fcHardware);
        else if (fluxo == "Software")
            ComPortLeitor->FlowControl.SetFlowControl(fcSoftware);
        ComDataPacketLeitor->StartString.clear();
        // The reader must end each code with both CR and LF, because that pair is what closes a
        // packet.
        ComDataPacketLeitor->StopString = "\r\n";
        ComPortLeitor->Open();
    } catch (const Exception&) {
        MessageDlg(kErroLeitor, mtError, {mbOK});
    }
}

// Picks the target edit from the current row's bank, payment form and file layout, then puts the
// trimmed code there.
void Janela::ComDataPacketLeitorPacket(TObject*, const std::string& pacote) {
    std::string codigo = Trim(pacote);
    // Without a table there is no row to take the bank from, so the code is dropped silently.
    if (!MainTable) return;
    bool conta = Forma() == "11";
    const long long banco = Banco();
    const char* edit = nullptr;
    // For bank 237 this layout test comes before the table, and the form plays no part: a form 11
    // row goes to the same edit.
    if (banco == 237 && leiaute_pagfor != "CNAB 240") {
        edit = "ed_Codigo_Barra";
    } else {
        // With form 11, bank 33 gets its CtaTri edit, while bank 341, whose conta is null, still
        // gets edtCodBarItau.
        for (const EditLeitor& l : kEditsLeitor)
            if (l.banco == banco) edit = conta && l.conta ? l.conta : l.boleto;
    }
    // Reached when the row's bank has no entry in the table.
    if (!edit) {
        MessageDlg("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!", mtError, {mbOK});
        return;
    }
    // The new code replaces whatever the edit held.
    if (auto* e = C<TCustomEdit>(edit)) e->SetText(codigo);
}

// Lets the user change the port settings by hand. Nothing here writes them to parametro_balanca,
// so the next AbreLeitorCodBar that finds a row applies the stored values over them.
void Janela::B_LeitorClick(TObject*) {
    try {
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        ComPortLeitor->ShowSetupDialog();
        // The check avoids a second Open if the port is already connected when the dialog returns.
        if (!ComPortLeitor->Connected()) ComPortLeitor->Open();
    } catch (const Exception&) {
        // The reader stays as it is; typed codes still work.
    }
}

}  // namespace zv
