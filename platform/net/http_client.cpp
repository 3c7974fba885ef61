/*
 * Carries out one HTTP exchange over libcurl: perform turns the request into options of a fresh
 * handle, runs it and reports the outcome in a THttpResponse. While the transfer runs, libcurl
 * calls onBody and onHeader, which fill an Exchange living on perform's stack. A failed transfer
 * is not thrown but told in lastError, with resultCode left at 0.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/rtl/strutils.h"
#include "platform/rtl/trusted_file.h"

namespace zv {

IHttpTransport::~IHttpTransport() = default;

namespace {

// What both callbacks reach through libcurl's single user pointer; the limit travels with the
// response because onBody needs the two together.
struct Exchange {
    THttpResponse response;
    std::size_t limit = kHttpMaxResponseBytes;
};

// The body never outgrows the limit, so the subtraction in the check cannot wrap. With a limit of
// 10 and 8 bytes held, 2 more fit, but 3 set overLimit and return 0, which libcurl treats as a
// write error.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& ex = *static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    // Taking less than offered stops the transfer: nothing past the limit is ever held.
    if (n > ex.limit - ex.response.body.size()) {
        ex.response.overLimit = true;
        return 0;
    }
    ex.response.body.append(data, n);
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& r = static_cast<Exchange*>(user)->response;
    // libcurl hands over one header line per call without a terminating zero, so the length has to
    // be given.
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after 100 Continue, or a proxy's CONNECT answer): keep only the last.
        r.headers.clear();
        r.resultText.clear();
        // In "HTTP/1.1 404 Not Found" the spaces at 8 and 12 enclose the code, and the rest is the
        // phrase. A status line without a phrase leaves it empty.
        const auto code = line.find(' ');
        if (code != std::string::npos) {
            const auto text = line.find(' ', code + 1);
            if (text != std::string::npos) r.resultText = Trim(line.substr(text + 1));
        }
    } else if (!line.empty()) {
        r.headers.push_back(line);
    }
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

bool isPem(const std::string& content) {
    return content.find("-----BEGIN") != std::string::npos;
}

// CURL_BLOB_COPY makes libcurl keep its own copy. The content is often a temporary from tlsFile,
// gone long before curl_easy_perform reads it.
void setBlob(CURL* curl, CURLoption option, const std::string& content) {
    curl_blob blob{const_cast<char*>(content.data()), content.size(), CURL_BLOB_COPY};
    curl_easy_setopt(curl, option, &blob);
}

// Simultaneous first requests wait here until the one initialisation is done, which has to come
// before any handle is made.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The most a certificate, key or bundle file holds (a CA bundle of the system included).
constexpr std::size_t kTlsFileMaxBytes = std::size_t{4} << 20;

// A TLS file is read by the trusted-file open and handed over as its bytes: what is used is what
// was checked, never a file that took its name since, nor one behind a link.
std::string tlsFile(const std::string& path, const char* what, bool secret) {
    TrustedFileOptions o;
    o.what = what;
    o.secret = secret;
    o.maxBytes = kTlsFileMaxBytes;
    return readTrustedFile(path, o).bytes;
}

// For each item the content wins, and its file is read only when the content is empty. A PKCS#12
// bundle brings certificate and key together, so the separate ones are then not looked at.
void setTls(CURL* curl, const THttpTlsSettings& tls) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!tls.caFile.empty())
        setBlob(curl, CURLOPT_CAINFO_BLOB, tlsFile(tls.caFile, "o arquivo de certificado", false));
    if (!tls.pfx.empty() || !tls.pfxFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "P12");
        setBlob(curl, CURLOPT_SSLCERT_BLOB,
                !tls.pfx.empty() ? tls.pfx : tlsFile(tls.pfxFile, "o arquivo de chave", true));
    } else {
        const std::string certificate =
            !tls.certificate.empty() ? tls.certificate
            : tls.certificateFile.empty()
                ? std::string()
                : tlsFile(tls.certificateFile, "o arquivo de certificado", false);
        if (!certificate.empty()) {
            // The settings carry no format, so it is told from the bytes: PEM has its BEGIN line,
            // anything else is handed over as DER.
            curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, isPem(certificate) ? "PEM" : "DER");
            setBlob(curl, CURLOPT_SSLCERT_BLOB, certificate);
        }
        const std::string key = !tls.privateKey.empty() ? tls.privateKey
                                : tls.privateKeyFile.empty()
                                    ? std::string()
                                    : tlsFile(tls.privateKeyFile, "o arquivo de chave", true);
        if (!key.empty()) {
            curl_easy_setopt(curl, CURLOPT_SSLKEYTYPE, isPem(key) ? "PEM" : "DER");
            setBlob(curl, CURLOPT_SSLKEY_BLOB, key);
        }
    }
    if (!tls.keyPassword.empty())
        curl_easy_setopt(curl, CURLOPT_KEYPASSWD, tls.keyPassword.c_str());
}

}  // namespace

THttpResponse TCurlTransport::perform(const THttpRequest& request) {
    globalInit();
    // Frees the handle on each way out, the early returns and an exception from reading a TLS file
    // included.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    Exchange ex;
    if (!handle) {
        ex.response.lastError = "libcurl não iniciou";
        return ex.response;
    }
    CURL* curl = handle.get();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects and content decoding belong to the caller, who decides what may follow.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // The same number serves onBody and libcurl's own check below. An answer that announces no
    // length, such as a chunked one, passes that check and is stopped by onBody.
    ex.limit = request.maxResponseBytes > 0 ? request.maxResponseBytes : kHttpMaxResponseBytes;
    // An announced length past the limit is refused before any byte of the body comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ex.limit));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &ex);

    const std::string method = UpperCase(request.method);
    if (method == "HEAD") {
        // With HEAD only as a custom method name, libcurl would wait for a body that never comes.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // The explicit size lets a body contain zero bytes. libcurl does not copy the data, so
        // request.body must stay unchanged until the transfer ends. CUSTOMREQUEST then replaces
        // the word POST, which is how PUT, DELETE or a GET with a body are sent.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    if (!request.mimeType.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + request.mimeType).c_str());
    // A name without a value removes the header: libcurl would otherwise announce larger bodies
    // with "Expect: 100-continue" and wait for the server's word.
    headers = curl_slist_append(headers, "Expect:");
    // libcurl keeps only the pointer to the list, so it must outlive curl_easy_perform.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers,
                                                                           curl_slist_free_all);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    if (!request.proxy.host.empty()) {
        std::string proxy = request.proxy.host;
        if (!request.proxy.port.empty()) proxy += ":" + request.proxy.port;
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        if (!request.proxy.user.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, request.proxy.user.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, request.proxy.pass.c_str());
        }
    } else {
        // An empty string turns proxies off; leaving the option unset would let environment
        // variables such as http_proxy choose one.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    }
    if (!request.userName.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.userName.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }
    long timeout = request.timeoutMs > 0 ? request.timeoutMs : kHttpTimeoutMs;
    // An exchange inside an operation gets no more than what is left of the operation's time.
    if (request.deadline != THttpRequest::Clock::time_point()) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                               request.deadline - THttpRequest::Clock::now())
                               .count();
        // Zero must not reach libcurl, where it means no time limit. Less than a millisecond left
        // is cut to 0 and refused as well.
        if (resta <= 0) {
            ex.response.lastError = "prazo da operação esgotado antes desta troca";
            return ex.response;
        }
        timeout = std::min<long>(timeout, static_cast<long>(resta));
    }
    const long connect =
        request.connectTimeoutMs > 0 ? request.connectTimeoutMs : kHttpConnectTimeoutMs;
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    // With 8000 ms left before the deadline, a timeout of 60000 becomes 8000, and so does a
    // connection limit of 15000.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(connect, timeout));
    // Comes after the deadline check, so no key file is read for an exchange that will not be
    // sent.
    setTls(curl, request.tls);

    const CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    ex.response.ok = rc == CURLE_OK;
    // Here the announced length was too large and onBody never saw a byte, so the flag is set now.
    if (rc == CURLE_FILESIZE_EXCEEDED) ex.response.overLimit = true;
    if (ex.response.ok) {
        ex.response.resultCode = static_cast<int>(code);
    } else {
        // A cut answer is no answer: neither its code nor the part of its body that came count.
        ex.response.body.clear();
        // The limit is asked first, because a stop by onBody would otherwise read as a plain write
        // error. The buffer's text is more precise than the general one for the code, but may be
        // empty.
        ex.response.lastError =
            ex.response.overLimit
                ? "resposta maior que o limite de " + std::to_string(ex.limit) + " bytes"
                : (*errorText ? std::string(errorText) : curl_easy_strerror(rc));
    }
    return ex.response;
}

}  // namespace zv
