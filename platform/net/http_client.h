#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace zv {

// What an exchange may take when its request names nothing else.
constexpr int kHttpTimeoutMs = 60000;         // the whole exchange
constexpr int kHttpConnectTimeoutMs = 15000;  // reaching the server, TLS included
constexpr std::size_t kHttpMaxResponseBytes = 1024 * 1024;

// TLS material of one request. Content and file name of the same item exclude each other; the
// contents are PEM or DER (certificate, key) or PKCS#12 bytes.
struct THttpTlsSettings {
    std::string pfx;
    std::string pfxFile;
    std::string certificate;
    std::string certificateFile;
    std::string privateKey;
    std::string privateKeyFile;
    std::string keyPassword;  // of the PKCS#12 bundle or the private key
    // Trusted authorities of the server; empty uses the system store. The server is always
    // verified, host name included.
    std::string caFile;
};

struct THttpProxy {
    std::string host;
    std::string port;
    std::string user;
    std::string pass;
};

struct THttpRequest {
    using Clock = std::chrono::steady_clock;
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value" lines, sent as they stand
    std::string body;
    std::string mimeType;  // Content-Type when not empty
    THttpProxy proxy;
    std::string userName;
    std::string password;
    // The whole exchange and the connection, in milliseconds; 0 or less takes the defaults above
    // (the connection never waits longer than the whole exchange).
    int timeoutMs = kHttpTimeoutMs;
    int connectTimeoutMs = kHttpConnectTimeoutMs;
    // When the operation this exchange belongs to must be over (redirects, retries and the
    // exchanges before it included); the default is none. An exchange gets what is left of it,
    // and one that starts after it fails without being sent.
    Clock::time_point deadline;
    // The largest answer body taken (0: the default); past it the transfer stops and the
    // exchange fails.
    std::size_t maxResponseBytes = kHttpMaxResponseBytes;
    THttpTlsSettings tls;
};

struct THttpResponse {
    bool ok = false;                   // the exchange took place whole (whatever its code)
    int resultCode = 0;                // 0 when it did not
    std::string resultText;            // the status line's reason phrase
    std::vector<std::string> headers;  // "Name: value" lines of the final answer
    std::string body;                  // raw bytes: never decompressed here
    std::string lastError;             // why the exchange failed, when it did
    bool overLimit = false;            // it failed on the request's maxResponseBytes
};

// One HTTP exchange, no redirect followed, no body decompressed.
class IHttpTransport {
  public:
    virtual ~IHttpTransport();
    virtual THttpResponse perform(const THttpRequest& request) = 0;
};

// The real transport, over libcurl.
class TCurlTransport : public IHttpTransport {
  public:
    THttpResponse perform(const THttpRequest& request) override;
};

}  // namespace zv
