#pragma once

#include <functional>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/rtl/exceptions.h"
#include "platform/ui/controls.h"

namespace zv {

// A serial port that cannot be opened or set up (no such port, in use, not a terminal, a setting
// the device refuses).
class EComPort : public Exception {
  public:
    using Exception::Exception;
    ~EComPort() override;
};

enum TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum TDTRFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
// The presets of the flow settings; fcCustom is any other combination.
enum TFlowControl { fcHardware, fcSoftware, fcNone, fcCustom };

struct TComFlowControl {
    bool OutCTSFlow = true;
    bool OutDSRFlow = false;
    TDTRFlowControl ControlDTR = dtrDisable;
    TRTSFlowControl ControlRTS = rtsHandshake;
    bool XonXoffOut = false;
    bool XonXoffIn = false;

    // Sets the whole group to a preset: hardware (RTS/CTS), software (XON/XOFF both ways) or none
    // (DTR and RTS held on, nothing controls the flow). fcCustom changes nothing.
    void SetFlowControl(TFlowControl preset);
    // The preset the group matches, else fcCustom.
    TFlowControl FlowControl() const;
};

struct TComSettings {
    std::string Port = "COM1";
    int BaudRate = 9600;
    TDataBits DataBits = dbEight;
    TStopBits StopBits = sbOneStopBit;
    TParityBits Parity = prNone;
    TComFlowControl FlowControl;
};

// The rates a port offers, lowest first.
const std::vector<int>& ComBaudRates();

// The terminal settings of a raw, non-blocking line with these settings, applied on `base` (the
// device's current settings). Raises EComPort for a rate the line does not offer and for one and
// a half stop bits with other than five data bits (a UART has them only with five).
termios ComTermios(const TComSettings& settings, const termios& base);

// The device of a port name: "COMn" (any case) is what `configured("COMn")` names, else the n-th
// serial port of the machine (/dev/ttyS<n-1>); any other name is no port (empty).
std::string ComDevicePath(const std::string& port,
                          const std::function<std::string(const std::string&)>& configured);

class TComDataPacket;
class TComLed;

// A serial port (for a bar-code reader): settings as plain members, applied when the port opens.
// Incoming bytes are read without blocking whenever the application processes messages
// (Application->ProcessMessages, which every modal loop runs), and handed on the user-interface
// thread to the packet assemblers bound to the port; the lights bound to it follow Connected().
class TComPort : public TComponent, public TComSettings {
  public:
    explicit TComPort(TComponent* AOwner = nullptr);
    ~TComPort() override;

    // Opens the device the port name resolves to, exclusively, and applies the settings. Raises
    // EComPort (the port stays closed) when that fails.
    void Open();
    void Close();
    bool Connected() const { return fd_ >= 0; }
    // Reads what has arrived and hands it on; called by the application's message processing.
    void Poll();
    // The port settings dialog through the current Screen; the chosen settings are kept in the
    // members (applied at the next Open). Returns true on OK.
    bool ShowSetupDialog();

    // The device path the last Open used (empty before).
    const std::string& DevicePath() const { return device_; }

    // Names the device of a "COMn" name (the installation's settings); unset or empty answer: the
    // n-th serial port.
    std::function<std::string(const std::string&)> DeviceOf;
    // Every line event (break, ring, modem lines) reported; unused by the stand-in but kept with
    // the other settings.
    bool AllLineEvents = true;
    // Receive-character events; the packet assemblers get the bytes either way.
    bool TriggersOnRxChar = false;
    TNotifyEvent OnAfterOpen;
    TNotifyEvent OnAfterClose;

  private:
    friend class TComDataPacket;
    friend class TComLed;
    void attach(TComDataPacket* p);
    void detach(TComDataPacket* p);
    void attach(TComLed* l);
    void detach(TComLed* l);
    void connectionChanged();
    void applyModemLines();

    int fd_ = -1;
    int source_ = 0;
    bool polling_ = false;
    std::string device_;
    std::vector<TComDataPacket*> packets_;
    std::vector<TComLed*> leds_;
};

using TComDataPacketEvent = std::function<void(TObject* Sender, const std::string& Str)>;

// Cuts the port's byte stream into packets: from after StartString (empty: from the start, or
// the end of the previous packet) up to StopString, neither included.
class TComDataPacket : public TComponent {
  public:
    explicit TComDataPacket(TComponent* AOwner = nullptr);
    ~TComDataPacket() override;

    TComPort* ComPort() const { return port_; }
    void SetComPort(TComPort* port);
    // Feeds received bytes (the port does this); complete packets go to OnPacket.
    void HandleData(const std::string& bytes);
    // Drops a packet begun but not finished.
    void ResetBuffer() {
        buffer_.clear();
        started_ = false;
    }

    std::string StartString;
    std::string StopString;
    TComDataPacketEvent OnPacket;

  private:
    friend class TComPort;
    TComPort* port_ = nullptr;
    std::string buffer_;
    bool started_ = false;
};

enum TLedState { lsOff, lsOn };
enum TComLedSignal { lsConn };
enum TLedKind { lkGreenLight, lkRedLight, lkYellowLight };
using TLedStateEvent = std::function<void(TObject* Sender, TLedState AState)>;

// A light showing a signal of its port (the connection): on while the port is open.
class TComLed : public TGraphicControl {
  public:
    explicit TComLed(TComponent* AOwner = nullptr);
    ~TComLed() override;

    TComPort* ComPort() const { return port_; }
    void SetComPort(TComPort* port);
    TLedState State() const { return state_; }

    TComLedSignal LedSignal = lsConn;
    TLedKind Kind = lkGreenLight;
    TLedStateEvent OnChange;

  private:
    friend class TComPort;
    void follow();
    TComPort* port_ = nullptr;
    TLedState state_ = lsOff;
};

}  // namespace zv
