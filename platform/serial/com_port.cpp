/*
 * Drives a serial line as a raw, non-blocking terminal and cuts its byte stream into packets. Open
 * resolves the port name to a device path, builds the termios settings and registers Poll with the
 * application. Poll then reads until the line is drained and passes each chunk to the bound
 * assemblers, which buffer it and look for their start and stop strings. Port, assemblers and
 * lights hold plain pointers to one another, so their destructors undo the binding on the other
 * side. fd_ is the connection state: it is set only once setup has succeeded and reset before the
 * lights and OnAfterClose learn of a close.
 */
#include "platform/serial/com_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"

namespace zv {

EComPort::~EComPort() = default;

void TComFlowControl::SetFlowControl(TFlowControl preset) {
    switch (preset) {
        case fcHardware:
            OutCTSFlow = true;
            OutDSRFlow = false;
            ControlDTR = dtrEnable;
            ControlRTS = rtsHandshake;
            XonXoffOut = XonXoffIn = false;
            break;
        case fcSoftware:
            OutCTSFlow = OutDSRFlow = false;
            ControlDTR = dtrEnable;
            ControlRTS = rtsEnable;
            XonXoffOut = XonXoffIn = true;
            break;
        case fcNone:
            OutCTSFlow = OutDSRFlow = false;
            ControlDTR = dtrEnable;
            ControlRTS = rtsEnable;
            XonXoffOut = XonXoffIn = false;
            break;
        case fcCustom:
            break;
    }
}

// Applies each preset to a scratch group and compares all six members, so SetFlowControl stays the
// one definition of a preset. The default member values give fcCustom: they match fcHardware
// except for ControlDTR, which is dtrDisable.
TFlowControl TComFlowControl::FlowControl() const {
    for (TFlowControl p : {fcHardware, fcSoftware, fcNone}) {
        TComFlowControl f;
        f.SetFlowControl(p);
        if (f.OutCTSFlow == OutCTSFlow && f.OutDSRFlow == OutDSRFlow &&
            f.ControlDTR == ControlDTR && f.ControlRTS == ControlRTS &&
            f.XonXoffOut == XonXoffOut && f.XonXoffIn == XonXoffIn)
            return p;
    }
    return fcCustom;
}

namespace {

struct Rate {
    int baud;
    speed_t speed;
};

// A speed of 0 marks a rate that is not offered: 14400 is left out of ComBaudRates and refused by
// ComTermios. Row order is the order of the offered list.
const Rate kRates[] = {{110, B110},      {300, B300},     {600, B600},     {1200, B1200},
                       {2400, B2400},    {4800, B4800},   {9600, B9600},   {14400, 0},
                       {19200, B19200},  {38400, B38400}, {57600, B57600}, {115200, B115200},
                       {230400, B230400}};

}  // namespace

const std::vector<int>& ComBaudRates() {
    static const std::vector<int> rates = [] {
        std::vector<int> r;
        for (const Rate& x : kRates)
            if (x.speed != 0) r.push_back(x.baud);
        return r;
    }();
    return rates;
}

termios ComTermios(const TComSettings& s, const termios& base) {
    termios t = base;
    cfmakeraw(&t);
    speed_t speed = 0;
    for (const Rate& x : kRates)
        if (x.baud == s.BaudRate) speed = x.speed;
    if (speed == 0)
        throw EComPort("Velocidade " + std::to_string(s.BaudRate) +
                       " bps não disponível na porta " + s.Port);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);

    // Cleared first because base may carry another program's size, parity or flow settings, and
    // the code below mostly just adds bits.
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    // CLOCAL ignores the carrier signal, so a device that does not raise it can still be read;
    // CREAD turns the receiver on.
    t.c_cflag |= CREAD | CLOCAL;
    switch (s.DataBits) {
        case dbFive:
            t.c_cflag |= CS5;
            break;
        case dbSix:
            t.c_cflag |= CS6;
            break;
        case dbSeven:
            t.c_cflag |= CS7;
            break;
        case dbEight:
            t.c_cflag |= CS8;
            break;
    }
    // A UART gives one and a half stop bits only with five data bits, where CSTOPB means just that.
    if (s.StopBits == sbOne5StopBits && s.DataBits != dbFive)
        throw EComPort("1,5 bits de parada exigem 5 bits de dados (porta " + s.Port + ")");
    if (s.StopBits != sbOneStopBit) t.c_cflag |= CSTOPB;
    switch (s.Parity) {
        case prNone:
            break;
        case prOdd:
            t.c_cflag |= PARENB | PARODD;
            break;
        case prEven:
            t.c_cflag |= PARENB;
            break;
        // CMSPAR makes the parity bit constant instead of computed: with PARODD it is 1 (mark),
        // without it 0 (space).
        case prMark:
            t.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case prSpace:
            t.c_cflag |= PARENB | CMSPAR;
            break;
    }
    if (s.Parity != prNone) t.c_iflag |= INPCK;
    // The line has one RTS/CTS switch for both directions.
    if (s.FlowControl.OutCTSFlow || s.FlowControl.ControlRTS == rtsHandshake) t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.FlowControl.XonXoffOut) t.c_iflag |= IXON;
    if (s.FlowControl.XonXoffIn) t.c_iflag |= IXOFF;
    // With the descriptor non-blocking, VMIN 1 makes "nothing yet" EAGAIN and leaves 0 for a
    // hang-up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

std::string ComDevicePath(const std::string& port,
                          const std::function<std::string(const std::string&)>& configured) {
    if (port.size() < 4) return {};
    if (!SameText(port.substr(0, 3), "COM")) return {};
    std::string digits = port.substr(3);
    // At most three digits, which also keeps stoi in range. Leading zeros vanish in the canonical
    // name: "com003" becomes "COM3" and, with nothing configured, /dev/ttyS2.
    if (digits.size() > 3 || !allDigits(digits)) return {};
    int n = std::stoi(digits);
    if (n < 1) return {};
    std::string canonical = "COM" + std::to_string(n);
    if (configured) {
        std::string path = configured(canonical);
        if (!path.empty()) return path;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
}

// TComPort ------------------------------------------------------------------------------------

TComPort::TComPort(TComponent* AOwner) : TComponent(AOwner) {}

// Close comes first, while the lists are intact, so lights still go off and OnAfterClose still
// fires. Clearing the back pointers then keeps assemblers and lights that outlive the port from
// calling detach on it.
TComPort::~TComPort() {
    Close();
    for (TComDataPacket* p : packets_) p->port_ = nullptr;
    for (TComLed* l : leds_) l->port_ = nullptr;
}

void TComPort::Open() {
    if (Connected()) return;
    std::string path = ComDevicePath(Port, DeviceOf);
    if (path.empty()) throw EComPort("Porta serial inexistente: \"" + Port + "\"");
    // O_NOCTTY keeps the line from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps both this call and the reads in Poll from waiting.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EComPort("Não foi possível abrir a porta " + Port + " (" + path +
                       "): " + std::strerror(errno));
    // The reason is a finished string before the call, so ::close cannot disturb the errno it came
    // from. Closing also gives up the flock.
    auto refuse = [&](const std::string& why) {
        ::close(fd);
        throw EComPort("Não foi possível abrir a porta " + Port + " (" + path + "): " + why);
    };
    if (!::isatty(fd)) refuse("não é uma porta serial");
    // The lock belongs to this open of the device, so a second TComPort in the same process is
    // refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) refuse("porta em uso");
    termios current{};
    if (::tcgetattr(fd, &current) != 0) refuse(std::strerror(errno));
    termios wanted{};
    try {
        wanted = ComTermios(*this, current);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::tcsetattr(fd, TCSANOW, &wanted) != 0) refuse(std::strerror(errno));
    ::tcflush(fd, TCIFLUSH);
    ::ioctl(fd, TIOCEXCL);
    // The steps below need fd_: applyModemLines uses it directly, and Poll and the lights go by
    // Connected(). OnAfterOpen runs last, when the port is fully working.
    fd_ = fd;
    device_ = path;
    applyModemLines();
    source_ = Application->AddMessageSource([this] { Poll(); });
    connectionChanged();
    if (OnAfterOpen) OnAfterOpen(this);
}

void TComPort::applyModemLines() {
    // Devices without modem lines (a pseudo-terminal, some USB adapters) refuse these: nothing to
    // set.
    int dtr = TIOCM_DTR;
    if (FlowControl.ControlDTR == dtrDisable)
        ::ioctl(fd_, TIOCMBIC, &dtr);
    else
        ::ioctl(fd_, TIOCMBIS, &dtr);
    // With rtsHandshake the driver moves RTS itself under CRTSCTS, so it is left alone; rtsToggle
    // sets nothing here either.
    int rts = TIOCM_RTS;
    if (FlowControl.ControlRTS == rtsDisable)
        ::ioctl(fd_, TIOCMBIC, &rts);
    else if (FlowControl.ControlRTS == rtsEnable)
        ::ioctl(fd_, TIOCMBIS, &rts);
}

void TComPort::Close() {
    if (!Connected()) return;
    // The source's callback captures this, so it has to be gone before the port is; the destructor
    // relies on Close for that.
    Application->RemoveMessageSource(source_);
    source_ = 0;
    ::close(fd_);
    fd_ = -1;
    // Half a packet from this connection must not be joined to the first bytes of the next one.
    for (TComDataPacket* p : packets_) p->ResetBuffer();
    connectionChanged();
    if (OnAfterClose) OnAfterClose(this);
}

void TComPort::Poll() {
    // A packet handler may show a modal dialog, whose loop processes messages again.
    if (polling_ || !Connected()) return;
    polling_ = true;
    struct Guard {
        bool& f;
        ~Guard() { f = false; }
    } guard{polling_};
    char buf[4096];
    // Tested on each pass because a packet handler may call Close, after which fd_ is -1.
    while (Connected()) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            std::string bytes(buf, static_cast<std::size_t>(n));
            // A copy: a handler may unbind an assembler.
            std::vector<TComDataPacket*> packets = packets_;
            for (TComDataPacket* p : packets)
                if (std::find(packets_.begin(), packets_.end(), p) != packets_.end())
                    p->HandleData(bytes);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Without blocking, nothing to read is EAGAIN: end of file or an error means the device
        // went away (unplugged, the other end of the line hung up).
        Close();
        break;
    }
}

void TComPort::attach(TComDataPacket* p) {
    if (std::find(packets_.begin(), packets_.end(), p) == packets_.end()) packets_.push_back(p);
}
void TComPort::detach(TComDataPacket* p) {
    packets_.erase(std::remove(packets_.begin(), packets_.end(), p), packets_.end());
}
void TComPort::attach(TComLed* l) {
    if (std::find(leds_.begin(), leds_.end(), l) == leds_.end()) leds_.push_back(l);
}
void TComPort::detach(TComLed* l) {
    leds_.erase(std::remove(leds_.begin(), leds_.end(), l), leds_.end());
}

void TComPort::connectionChanged() {
    // follow may run OnChange, which can bind or unbind lights, so the loop walks a copy and skips
    // those no longer bound.
    std::vector<TComLed*> leds = leds_;
    for (TComLed* l : leds)
        if (std::find(leds_.begin(), leds_.end(), l) != leds_.end()) l->follow();
}

// TComDataPacket --------------------------------------------------------------------------------

TComDataPacket::TComDataPacket(TComponent* AOwner) : TComponent(AOwner) {}

TComDataPacket::~TComDataPacket() {
    SetComPort(nullptr);
}

void TComDataPacket::SetComPort(TComPort* port) {
    if (port_ == port) return;
    if (port_) port_->detach(this);
    port_ = port;
    // Bytes left from the old port must not begin a packet of the new one.
    ResetBuffer();
    if (port_) port_->attach(this);
}

// Bytes may split a packet anywhere, so the state lives in buffer_ and started_ between calls.
// With no start string and "\r" as the stop, "789\r12" yields "789" and keeps "12" until the next
// "\r".
void TComDataPacket::HandleData(const std::string& bytes) {
    buffer_ += bytes;
    while (true) {
        if (!started_) {
            if (StartString.empty()) {
                started_ = true;
            } else {
                // With "<<" as the start and "abc<" buffered, nothing matches and just the last
                // byte stays, so a "<" in the next read completes the start string.
                std::size_t at = buffer_.find(StartString);
                if (at == std::string::npos) {
                    // Keep only what could still begin a start string.
                    if (buffer_.size() >= StartString.size())
                        buffer_.erase(0, buffer_.size() - (StartString.size() - 1));
                    return;
                }
                buffer_.erase(0, at + StartString.size());
                started_ = true;
            }
        }
        if (StopString.empty()) {
            // Without a stop string every read is a packet.
            if (buffer_.empty()) return;
            std::string packet = std::move(buffer_);
            buffer_.clear();
            started_ = false;
            if (OnPacket) OnPacket(this, packet);
            continue;
        }
        std::size_t end = buffer_.find(StopString);
        if (end == std::string::npos) return;
        std::string packet = buffer_.substr(0, end);
        buffer_.erase(0, end + StopString.size());
        // The state is settled before the handler runs: buffer_ already begins after the stop
        // string, so a handler that closes the port drops only the bytes after this packet.
        started_ = false;
        if (OnPacket) OnPacket(this, packet);
    }
}

// TComLed ---------------------------------------------------------------------------------------

TComLed::TComLed(TComponent* AOwner) : TGraphicControl(AOwner) {}

// Unbinding goes through follow, so a lit light turns off and fires OnChange during destruction.
TComLed::~TComLed() {
    SetComPort(nullptr);
}

void TComLed::SetComPort(TComPort* port) {
    if (port_ == port) return;
    if (port_) port_->detach(this);
    port_ = port;
    if (port_) port_->attach(this);
    follow();
}

void TComLed::follow() {
    TLedState now = (port_ && port_->Connected()) ? lsOn : lsOff;
    if (now == state_) return;
    state_ = now;
    if (OnChange) OnChange(this, state_);
}

}  // namespace zv
