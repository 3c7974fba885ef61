#pragma once
// A loopback HTTPS server standing in for a bank's PIX API in tests: it listens on 127.0.0.1
// only, answers with the scenario a test gives it, journals every request, and stops when the
// test object goes away (or after a bounded number of requests).

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zv::test {

// Certificates made with the openssl command in a fresh temporary folder, removed at exit.
struct TestCertificates {
    std::string dir;
    std::string caCert;                 // the CA the client trusts
    std::string serverCert, serverKey;  // localhost and 127.0.0.1, signed by the CA
    std::string wrongHostCert;          // wrong.example only, signed by the CA
    std::string untrustedCert;          // 127.0.0.1, signed by another CA
    std::string clientCert, clientKey;  // the PSP's client certificate, signed by the CA
    std::string clientKeyEncrypted;     // the same key under kKeyPassword
    std::string clientPfx;              // certificate and key under kPfxPassword
    static constexpr const char* kKeyPassword = "chave-senha-0x5a1";
    static constexpr const char* kPfxPassword = "pfx-senha-0x77e";
};
const TestCertificates& testCertificates();

struct FakeRequest {
    std::string method;
    std::string path;
    std::string query;  // the raw query text after "?", empty when none
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string clientCertificateCN;  // empty when the client presented none

    std::string header(const std::string& lowerName) const;
    bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) > 0; }
};

struct FakeReply {
    FakeReply(int s = 200, std::string b = {}, std::string type = "application/json")
        : status(s), body(std::move(b)), contentType(std::move(type)) {}
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // Instead of `body`: this many filler bytes, uncompressed, in chunks with no length announced,
    // for as long as the client takes them.
    std::size_t streamBytes = 0;
    // No answer at all: the request is held until the client gives up or the server stops.
    bool noAnswer = false;
    // The answer comes this long after the request.
    int delayMs = 0;
};

enum class ServerCert { Good, WrongHost, Untrusted };

class FakePsp {
  public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;

    explicit FakePsp(Handler handler, ServerCert cert = ServerCert::Good);
    ~FakePsp();
    FakePsp(const FakePsp&) = delete;
    FakePsp& operator=(const FakePsp&) = delete;

    // "127.0.0.1:port", as the settings name a host.
    std::string host() const;
    std::vector<FakeRequest> journal() const;
    void clearJournal();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A small stateful Itaú PIX API: tokens, cob, cobv and loc resources, certificate requests.
class FakeItau {
  public:
    explicit FakeItau(ServerCert cert = ServerCert::Good);

    std::string host() const { return server_.host(); }
    std::vector<FakeRequest> journal() const { return server_.journal(); }
    void clearJournal() { server_.clearJournal(); }

    // Every access token it hands out starts with this text, then a counter.
    static constexpr const char* kTokenPrefix = "tok-segredo-";
    int expiresIn = 300;
    // Answer the next request to a path that contains `path` (of `method`, when one is named)
    // with this reply instead.
    void failNext(const std::string& path, FakeReply reply, const std::string& method = {});
    // Answer the next request to a path that contains `path` as usual, then rewritten.
    void rewriteNext(const std::string& path, std::function<FakeReply(FakeReply)> rewrite);
    // The copy-and-paste BR Code the PSP answers for a due-date charge at this location.
    static std::string copiaECola(const std::string& location);
    // Marks an immediate charge paid (CONCLUIDA) with one payment.
    void pay(const std::string& txid, const std::string& valor, const std::string& endToEndId,
             const std::string& horario);
    std::string cobStatus(const std::string& txid) const;
    std::string cobvStatus(const std::string& txid) const;
    std::string lastCsr() const;

  private:
    FakeReply handle(const FakeRequest& r);
    FakeReply answer(const FakeRequest& r);

    mutable std::mutex mutex_;
    int tokens_ = 0;
    long nextLoc_ = 7000;
    std::map<std::string, std::string> cob_;  // txid -> JSON of the charge
    std::map<std::string, std::string> cobv_;
    std::map<long, std::string> loc_;  // id -> JSON
    struct Failure {
        std::string path, method;
        FakeReply reply;
    };
    std::vector<Failure> failures_;
    std::vector<std::pair<std::string, std::function<FakeReply(FakeReply)>>> rewrites_;
    std::string csr_;
    FakePsp server_;
};

// A settings file (ZORVAFIN_CONFIG) with a [pix_itau] section pointing every host at `host`,
// trusting the test CA, with the test credentials and any further "key=value" lines; the
// variable is restored when the object goes.
class PixSettings {
  public:
    static constexpr const char* kClientID = "cid-segredo-41";
    static constexpr const char* kClientSecret = "csec-segredo-97";

    PixSettings(const std::string& host, const std::vector<std::string>& extra = {});
    ~PixSettings();
    PixSettings(const PixSettings&) = delete;
    PixSettings& operator=(const PixSettings&) = delete;

    const std::string& dir() const { return dir_; }
    std::string logFile() const { return dir_ + "/pix.log"; }

  private:
    std::string dir_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace zv::test
