/*
 * Checks the serial port in two ways: the plain mappings from settings to termios and from COM
 * names to device paths, and real ports opened on pseudo-terminals. In the live tests a Line holds
 * both ends, its bind leads the port to the slave, and bytes sent through the master reach
 * OnPacket while messages are processed, either by pumpUntil or by the loop of a modal form.
 * Window tests queue their HeadlessScreen steps before the window opens, because ShowModal returns
 * only when it is over.
 */
#include "platform/serial/com_port.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// A pseudo-terminal pair: the port opens the slave as "COM5"; the test writes to the master as
// the reader would.
class Line {
  public:
    Line() {
        char name[128];
        // openpty also writes the slave's path into name, something like /dev/pts/3; the port
        // opens the line by that path, not by the descriptor kept here.
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        path_ = name;
    }
    ~Line() {
        // hangUp leaves -1 behind, so a descriptor it closed is not closed a second time.
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    const std::string& path() const { return path_; }
    void send(const std::string& bytes) const {
        // A short write fails the test too. ASSERT_EQ returns from this function only, which is
        // why it has to return void.
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::tcdrain(master_);
    }
    // Plays the reader being unplugged: with the master closed, the slave that the port holds open
    // is hung up.
    void hangUp() {
        ::close(master_);
        master_ = -1;
        // Our own slave descriptor would keep the line up.
        ::close(slave_);
        slave_ = -1;
    }
    void bind(TComPort& port) const {
        // The path is copied into the handler, so the port can ask for its device without the Line
        // being there. Any name other than "COM5" gets an empty answer.
        std::string p = path_;
        port.Port = "COM5";
        port.DeviceOf = [p](const std::string& com) { return com == "COM5" ? p : std::string(); };
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// A machine without pseudo-terminals (some containers) cannot run the line tests.
bool ptyAvailable() {
    // Opens a pair and closes it at once, only to learn whether the system grants one.
    int m = -1, s = -1;
    if (::openpty(&m, &s, nullptr, nullptr, nullptr) != 0) return false;
    ::close(m);
    ::close(s);
    return true;
}
// Has to stand directly in the test body: GTEST_SKIP returns from the function it is in, so inside
// a helper the test would carry on.
#define NEEDS_PTY() \
    if (!ptyAvailable()) GTEST_SKIP() << "no pseudo-terminals on this machine"

// Processes messages until `done` or about `ms` milliseconds have passed.
template <class F>
void pumpUntil(F done, int ms = 2000) {
    // Each turn sleeps a millisecond, and the time spent on messages comes on top, so the limit is
    // a rough one. Running out of time is not reported; callers check the result afterwards.
    for (int i = 0; i < ms && !done(); ++i) {
        Application->ProcessMessages();
        ::usleep(1000);
    }
}

TEST(ComSettings, TermiosOfEverySetting) {
    // All flags start at zero, so any bit found set below was put there by ComTermios.
    termios base{};
    struct Case {
        const char* what;
        TComSettings s;
        // Bits of the Set masks must all be present and bits of the Clear masks all absent; a bit
        // in neither mask is not looked at.
        tcflag_t cflagSet, cflagClear, iflagSet, iflagClear;
        speed_t speed;
    };
    TComSettings def;
    // Starts from the default settings and changes only what the case names, which is why most
    // cases still expect B9600.
    auto with = [](auto change) {
        TComSettings s;
        change(s);
        return s;
    };
    // PARENB alone means even parity, and PARODD makes it odd. CMSPAR fixes the parity bit
    // instead: at 1 (mark) with PARODD, at 0 (space) without it.
    const Case cases[] = {
        {"window default: 8N1, RTS handshake and CTS", def, CS8 | CRTSCTS | CREAD | CLOCAL,
         CSTOPB | PARENB, 0, IXON | IXOFF, B9600},
        {"7 data bits, even parity", with([](TComSettings& s) {
             s.DataBits = dbSeven;
             s.Parity = prEven;
         }),
         CS7 | PARENB, PARODD | CMSPAR, INPCK, 0, B9600},
        {"odd", with([](TComSettings& s) { s.Parity = prOdd; }), PARENB | PARODD, CMSPAR, INPCK, 0,
         B9600},
        {"mark", with([](TComSettings& s) { s.Parity = prMark; }), PARENB | PARODD | CMSPAR, 0,
         INPCK, 0, B9600},
        {"space", with([](TComSettings& s) { s.Parity = prSpace; }), PARENB | CMSPAR, PARODD, INPCK,
         0, B9600},
        {"two stop bits at 38400", with([](TComSettings& s) {
             s.StopBits = sbTwoStopBits;
             s.BaudRate = 38400;
         }),
         CSTOPB, 0, 0, 0, B38400},
        {"one and a half with five data bits", with([](TComSettings& s) {
             // termios has no flag for one and a half stop bits: it is CSTOPB together with five
             // data bits, so this setting stands or falls with DataBits.
             s.StopBits = sbOne5StopBits;
             s.DataBits = dbFive;
         }),
         CS5 | CSTOPB, 0, 0, 0, B9600},
        {"software preset", with([](TComSettings& s) { s.FlowControl.SetFlowControl(fcSoftware); }),
         0, CRTSCTS, IXON | IXOFF, 0, B9600},
        {"no flow control", with([](TComSettings& s) {
             s.FlowControl.SetFlowControl(fcNone);
             s.BaudRate = 2400;
         }),
         0, CRTSCTS, 0, IXON | IXOFF, B2400},
        {"hardware preset", with([](TComSettings& s) { s.FlowControl.SetFlowControl(fcHardware); }),
         CRTSCTS, 0, 0, IXON | IXOFF, B9600},
    };
    for (const Case& c : cases) {
        termios t = ComTermios(c.s, base);
        EXPECT_EQ(t.c_cflag & c.cflagSet, c.cflagSet) << c.what;
        EXPECT_EQ(t.c_cflag & c.cflagClear, 0u) << c.what;
        EXPECT_EQ(t.c_iflag & c.iflagSet, c.iflagSet) << c.what;
        EXPECT_EQ(t.c_iflag & c.iflagClear, 0u) << c.what;
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.what;
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << c.what << ": raw line";
    }
}

TEST(ComSettings, SettingsTheLineCannotHaveAreRefused) {
    termios base{};
    TComSettings s;
    s.StopBits = sbOne5StopBits;  // with eight data bits
    EXPECT_THROW(ComTermios(s, base), EComPort);
    // Put back first, so that the baud rate alone causes the second refusal.
    s.StopBits = sbOneStopBit;
    s.BaudRate = 14400;  // no such rate on this system's lines
    EXPECT_THROW(ComTermios(s, base), EComPort);
}

TEST(ComSettings, FlowPresetsAreRecognised) {
    // An untouched group matches none of the presets and therefore reads as custom.
    TComFlowControl f;  // the window's own combination
    EXPECT_EQ(f.FlowControl(), fcCustom);
    for (TFlowControl p : {fcHardware, fcSoftware, fcNone}) {
        f.SetFlowControl(p);
        EXPECT_EQ(f.FlowControl(), p);
    }
    // The loop ended on fcNone, so that is what must still be there.
    f.SetFlowControl(fcCustom);
    EXPECT_EQ(f.FlowControl(), fcNone) << "custom leaves the group as it was";
}

TEST(ComSettings, PortNamesToDevices) {
    auto none = std::function<std::string(const std::string&)>();
    // Knows COM2 only. An empty answer, or no function at all, falls back to the numbered device,
    // counted from zero: COM4 becomes /dev/ttyS3.
    auto conf = [](const std::string& com) {
        return com == "COM2" ? std::string("/dev/ttyUSB0") : "";
    };
    EXPECT_EQ(ComDevicePath("COM1", none), "/dev/ttyS0");
    EXPECT_EQ(ComDevicePath("com3", none), "/dev/ttyS2");
    EXPECT_EQ(ComDevicePath("COM2", conf), "/dev/ttyUSB0");
    // conf has no answer for "COM02" as written, so the name is reduced to COM2 before the lookup;
    // otherwise the result would be /dev/ttyS1.
    EXPECT_EQ(ComDevicePath("COM02", conf), "/dev/ttyUSB0");
    EXPECT_EQ(ComDevicePath("COM4", conf), "/dev/ttyS3");
    // Zero, a trailing space and four digits are refused, and so is a device path given in place
    // of a COM name.
    for (const char* bad : {"", "COM", "COM0", "COMx", "LPT1", "/dev/ttyS0", "COM1 ", "COM1234"})
        EXPECT_EQ(ComDevicePath(bad, conf), "") << bad;
}

TEST(ComPort, OpensThePairAppliesTheSettingsAndLightsFollow) {
    NEEDS_PTY();
    Line line;
    // The port and the lights are handed to owner and not freed here. It is declared after line
    // and so destroyed first, while the line's descriptors are still open.
    TComponent owner;
    auto* port = new TComPort(&owner);
    line.bind(*port);
    port->BaudRate = 19200;
    port->StopBits = sbTwoStopBits;
    port->Parity = prMark;
    port->FlowControl.SetFlowControl(fcSoftware);
    std::vector<std::string> changes;
    auto* led1 = new TComLed(&owner);
    auto* led2 = new TComLed(&owner);
    for (TComLed* l : {led1, led2}) {
        l->SetComPort(port);
        // Both lights write to one list, so it records the order between them as well as each
        // change.
        l->OnChange = [&changes, l, led1](TObject*, TLedState s) {
            changes.push_back(std::string(l == led1 ? "1" : "2") + (s == lsOn ? "on" : "off"));
        };
    }
    port->Open();
    ASSERT_TRUE(port->Connected());
    EXPECT_EQ(port->DevicePath(), line.path());

    // Read back through a second descriptor of the same line.
    int fd = ::open(line.path().c_str(), O_RDWR | O_NOCTTY);
    // Line settings belong to the terminal and not to a descriptor, so this one shows what the
    // port has set. O_NOCTTY keeps the terminal from becoming the controlling one of the test
    // process.
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(cfgetispeed(&t), B19200);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CMSPAR);
    EXPECT_TRUE(t.c_cflag & PARODD);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_TRUE(t.c_iflag & IXOFF);
    EXPECT_FALSE(t.c_lflag & ICANON);
    EXPECT_EQ(led1->State(), lsOn);

    port->Close();
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(led2->State(), lsOff);
    // Lights are told in the order they were attached, and once for each opening or closing.
    EXPECT_EQ(changes, (std::vector<std::string>{"1on", "2on", "1off", "2off"}));
}

TEST(ComPort, OpenFailuresLeaveThePortClosed) {
    NEEDS_PTY();
    Line line, spare;
    TComPort inUse;
    line.bind(inUse);
    // Stays open through the whole loop, so that the "port in use" case tries a line that is
    // already taken.
    inUse.Open();

    struct Case {
        const char* what;
        std::function<void(TComPort&)> set;
    };
    const Case cases[] = {
        {"a name that is no COM port", [](TComPort& p) { p.Port = "LPT1"; }},
        {"a device that does not exist",
         [](TComPort& p) {
             p.Port = "COM7";
             p.DeviceOf = [](const std::string&) { return std::string("/nonexistent/tty"); };
         }},
        {"a path that is not a terminal",
         [](TComPort& p) {
             p.Port = "COM7";
             p.DeviceOf = [](const std::string&) { return std::string("/dev/null"); };
         }},
        {"a port in use", [&line](TComPort& p) { line.bind(p); }},
        {"one and a half stop bits with eight data bits",
         [&spare](TComPort& p) {
             // A free line that would open, so the stop bits are the only ground for refusal.
             spare.bind(p);
             p.StopBits = sbOne5StopBits;
         }},
    };
    for (const Case& c : cases) {
        TComPort port;
        TComLed led;
        // Attached before the attempt, so a light left on by a failed opening would be seen.
        led.SetComPort(&port);
        c.set(port);
        EXPECT_THROW(port.Open(), EComPort) << c.what;
        EXPECT_FALSE(port.Connected()) << c.what;
        EXPECT_EQ(led.State(), lsOff) << c.what;
    }
}

TEST(ComDataPacket, CutsTheStreamAtTheStopStringAcrossReads) {
    NEEDS_PTY();
    Line line;
    TComponent owner;
    auto* port = new TComPort(&owner);
    line.bind(*port);
    auto* packet = new TComDataPacket(&owner);
    packet->SetComPort(port);
    packet->StopString = "\r\n";
    std::vector<std::string> got;
    packet->OnPacket = [&got](TObject*, const std::string& s) { got.push_back(s); };
    port->Open();

    line.send(" 2379");
    // The condition is never true, so the wait runs its full length and gives a wrong early packet
    // the time to show up.
    pumpUntil([&] { return false; }, 50);  // nothing complete yet
    EXPECT_TRUE(got.empty());
    // The stop string is split over two writes: "34191" is complete only when the "\n" of the next
    // one arrives. "rest" has no stop string and stays in the buffer.
    line.send("0000\r\n34191\r");
    line.send("\nrest");
    pumpUntil([&] { return got.size() >= 2; });
    // The stop string is cut off, but the leading space belongs to the packet and is kept.
    EXPECT_EQ(got, (std::vector<std::string>{" 23790000", "34191"}));

    // A start string: bytes before it are dropped.
    packet->StartString = "\x02";
    // Discards the "rest" still waiting from the first half of the test.
    packet->ResetBuffer();
    got.clear();
    line.send(
        "noise\x02"
        "123\r\n");
    pumpUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, (std::vector<std::string>{"123"}));
}

TEST(ComPort, AVanishedDeviceClosesThePortAndTheLightsGoOff) {
    NEEDS_PTY();
    auto line = std::make_unique<Line>();
    TComPort port;
    line->bind(port);
    TComLed led;
    led.SetComPort(&port);
    port.Open();
    ASSERT_EQ(led.State(), lsOn);
    // Nobody calls Close after this: the port has to notice the loss by itself while messages are
    // processed.
    line->hangUp();
    pumpUntil([&] { return !port.Connected(); });
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(led.State(), lsOff);
}

TEST(ComPort, PacketsReachAModalWindowAndADialogInTheHandlerDoesNotReenter) {
    NEEDS_PTY();
    Line line;
    HeadlessScreen screen;
    TForm* form = new TForm(nullptr);
    form->SetName("F_Leitura");
    auto* port = new TComPort(form);
    line.bind(*port);
    auto* packet = new TComDataPacket(form);
    packet->SetComPort(port);
    packet->StopString = "\r\n";
    std::vector<std::string> got;
    // The message box runs a message loop of its own inside the handler, with "second" already
    // sent. That packet must wait until the handler returns, or the handler would run inside
    // itself.
    packet->OnPacket = [&got](TObject*, const std::string& s) {
        got.push_back(s);
        if (s == "first") Application->MessageBox("lido: " + s, "Leitor", MB_OK);
    };
    port->Open();
    line.send("first\r\nsecond\r\n");
    // The steps follow the nesting: the box opened by the first packet is answered, which lets the
    // handler return, and only then is the second packet awaited and the form closed.
    screen.WaitFor("the first packet", [&](TCustomForm&) { return !got.empty(); })
        .Answer(IDOK, "lido: first")
        .WaitFor("the second packet", [&](TCustomForm&) { return got.size() == 2; })
        .Do("close", [](TCustomForm& f) { f.SetModalResult(mrOk); });
    form->ShowModal();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
    // Created with form as their owner, the port and the packet are not freed separately.
    freeComponent(form);
    EXPECT_TRUE(screen.Failures().empty());
}

TEST(ComPort, AWaitThatNeverEndsFailsTheScript) {
    HeadlessScreen screen;
    TForm* form = new TForm(nullptr);
    // The wait is given 20 ms. Its failure comes out of ShowModal as an exception, so a stuck
    // script ends the test instead of hanging it.
    screen.WaitFor(
        "a packet", [](TCustomForm&) { return false; }, std::chrono::milliseconds(20));
    EXPECT_THROW(form->ShowModal(), EHeadlessScript);
    freeComponent(form);
}

TEST(ComPort, SetupDialogKeepsTheChoiceOnOkOnly) {
    HeadlessScreen screen;
    TComPort port;
    port.Port = "COM2";
    // First pass: values are chosen and then cancelled, and the port must still have its defaults
    // of 9600 and no parity.
    screen.ExpectWindow("F_ConfiguraPorta")
        .Choose("CB_Velocidade", "4800")
        .Choose("CB_Paridade", "Espaço")
        .Choose("CB_BitsDados", "7")
        .Choose("CB_Fluxo", "Hardware")
        .Click("BT_Cancelar");
    EXPECT_FALSE(port.ShowSetupDialog());
    EXPECT_EQ(port.BaudRate, 9600);
    EXPECT_EQ(port.Parity, prNone);

    // Second pass, confirmed this time. The lists show texts that stand for settings: "Espaço" is
    // prSpace, and "2" stop bits is sbTwoStopBits.
    screen.Choose("CB_Porta", "COM3")
        .Choose("CB_Velocidade", "4800")
        .Choose("CB_Paridade", "Espaço")
        .Choose("CB_BitsDados", "7")
        .Choose("CB_BitsParada", "2")
        .Choose("CB_Fluxo", "Hardware")
        .Click("BT_OK");
    EXPECT_TRUE(port.ShowSetupDialog());
    EXPECT_EQ(port.Port, "COM3");
    EXPECT_EQ(port.BaudRate, 4800);
    EXPECT_EQ(port.Parity, prSpace);
    EXPECT_EQ(port.DataBits, dbSeven);
    EXPECT_EQ(port.StopBits, sbTwoStopBits);
    EXPECT_EQ(port.FlowControl.FlowControl(), fcHardware);
    EXPECT_TRUE(screen.Failures().empty());
}

}  // namespace
}  // namespace zv
