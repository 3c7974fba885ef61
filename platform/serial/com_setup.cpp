// The port settings dialog: one combo per setting, OK and Cancel, shown through the Screen.
#include <string>
#include <vector>

#include "platform/rtl/strutils.h"
#include "platform/serial/com_port.h"
#include "platform/ui/form.h"

namespace zv {

namespace {

// The order is that of TStopBits, because item indexes are cast to and from the enum. kParity and
// kFlow follow TParityBits and TFlowControl in the same way.
const std::vector<std::string> kStopBits = {"1", "1,5", "2"};
const std::vector<std::string> kParity = {"Nenhum", "Ímpar", "Par", "Marca", "Espaço"};
const std::vector<std::string> kFlow = {"Hardware", "Software", "Nenhum", "Personalizado"};

template <class T>
T* part(TCustomForm* form, const std::string& name, const std::string& caption = {}) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(form);
    c->Caption = caption;
    return c;
}

// An index of -1 leaves the combo without a choice.
TComboBox* combo(TCustomForm* form, const std::string& name, std::vector<std::string> items,
                 int index) {
    auto* c = part<TComboBox>(form, name);
    c->Style = csDropDownList;
    c->Items = std::move(items);
    c->SetItemIndex(index);
    return c;
}

}  // namespace

bool TComPort::ShowSetupDialog() {
    TForm* form = new TForm(nullptr);
    // Frees the form on each way out, exceptions included. It runs at scope exit, after the
    // controls have been read.
    struct Free {
        TForm* f;
        ~Free() { freeComponent(f); }
    } freeing{form};
    form->SetName("F_ConfiguraPorta");
    form->Caption = "Configuração da porta serial";
    form->BorderStyle = bsDialog;
    form->Position = poScreenCenter;

    std::vector<std::string> ports;
    for (int i = 1; i <= 8; ++i) ports.push_back("COM" + std::to_string(i));
    auto* porta = part<TComboBox>(form, "CB_Porta");
    porta->Items = ports;
    // Set as text rather than by index, so a port outside the list, such as COM12, is still shown.
    porta->SetText(Port);

    std::vector<std::string> rates;
    int rateIndex = -1;
    for (int r : ComBaudRates()) {
        // Counts offered rates only, so 9600 is index 6. A BaudRate that is not offered leaves -1,
        // and OK then keeps it unless the user picks another.
        if (r == BaudRate) rateIndex = static_cast<int>(rates.size());
        rates.push_back(std::to_string(r));
    }
    part<TLabel>(form, "L_Porta", "Porta");
    part<TLabel>(form, "L_Velocidade", "Bits por segundo");
    auto* velocidade = combo(form, "CB_Velocidade", rates, rateIndex);
    part<TLabel>(form, "L_BitsDados", "Bits de dados");
    // dbFive is 0, so the labels begin at 5: dbEight is 3 and selects "8".
    auto* dados = combo(form, "CB_BitsDados", {"5", "6", "7", "8"}, static_cast<int>(DataBits));
    part<TLabel>(form, "L_BitsParada", "Bits de parada");
    auto* parada = combo(form, "CB_BitsParada", kStopBits, static_cast<int>(StopBits));
    part<TLabel>(form, "L_Paridade", "Paridade");
    auto* paridade = combo(form, "CB_Paridade", kParity, static_cast<int>(Parity));
    part<TLabel>(form, "L_Fluxo", "Controle de fluxo");
    auto* fluxo = combo(form, "CB_Fluxo", kFlow, static_cast<int>(FlowControl.FlowControl()));
    auto* ok = part<TButton>(form, "BT_OK", "OK");
    ok->ModalResult = mrOk;
    ok->Default = true;
    auto* cancel = part<TButton>(form, "BT_Cancelar", "Cancelar");
    cancel->ModalResult = mrCancel;
    cancel->Cancel = true;

    // Anything but OK returns before the first assignment, leaving the settings untouched.
    if (form->ShowModal() != mrOk) return false;
    std::string port = Trim(porta->Text());
    // A blank name keeps the old port. Names are not checked here, nor is 1,5 stop bits against
    // the data bits: Open raises EComPort for those.
    if (!port.empty()) Port = port;
    if (velocidade->ItemIndex() >= 0) BaudRate = ComBaudRates()[velocidade->ItemIndex()];
    if (dados->ItemIndex() >= 0) DataBits = static_cast<TDataBits>(dados->ItemIndex());
    if (parada->ItemIndex() >= 0) StopBits = static_cast<TStopBits>(parada->ItemIndex());
    if (paridade->ItemIndex() >= 0) Parity = static_cast<TParityBits>(paridade->ItemIndex());
    // "Personalizado" maps to fcCustom, which changes nothing, so a combination that matches no
    // preset survives OK.
    if (fluxo->ItemIndex() >= 0)
        FlowControl.SetFlowControl(static_cast<TFlowControl>(fluxo->ItemIndex()));
    return true;
}

}  // namespace zv
