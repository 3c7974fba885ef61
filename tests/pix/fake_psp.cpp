/*
 * Gives Pix tests a local HTTPS server, the certificates it needs and a settings file that points
 * client code at it. FakePsp records a request in its journal on a server thread, then asks its
 * handler what to send back. FakeItau supplies such a handler and keeps charges, locations and a
 * token count in memory, so a later GET sees what an earlier PUT stored. Replies queued with
 * failNext or rewriteNext are used up once each. PixSettings changes a process-wide environment
 * variable while it lives, and needs a server's host first.
 */
#include "tests/pix/fake_psp.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/support/br_code_reader.h"

namespace zv::test {

namespace {

// mkdtemp overwrites the six X characters in place, so the template has to be a writable string,
// and that same string is the result.
std::string makeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    return tmpl;
}

// The cd lets commands use bare file names. Output is discarded, so the command text in the
// exception is what a failing test has to go on. The directory is wrapped in single quotes and
// must not contain one.
void sh(const std::string& dir, const std::string& command) {
    const std::string full = "cd '" + dir + "' && " + command + " >/dev/null 2>&1";
    if (std::system(full.c_str()) != 0) throw std::runtime_error("openssl falhou: " + command);
}

// Owns the directory that all the generated files live in, and removes it when destroyed. The
// paths in c are valid for just that long.
struct CertificatesOwner {
    TestCertificates c;
    CertificatesOwner() {
        c.dir = makeTempDir("zv-fakepsp-");
        const std::string& d = c.dir;
        const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        sh(d, "openssl req -x509 " + ec +
                  " -keyout ca.key -out ca.crt -days 2 -subj '/CN=Zorva Test CA'");
        sh(d, "openssl req -x509 " + ec +
                  " -keyout other.key -out other.crt -days 2 -subj '/CN=Outra CA'");
        // This one request is signed three times below, so server.crt, wrong.crt and untrusted.crt
        // all pair with server.key. That is why FakePsp can switch certificates without switching
        // keys.
        sh(d, "openssl req " + ec + " -keyout server.key -out server.csr -subj '/CN=localhost'");
        std::ofstream(d + "/good.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
        // The subject still says localhost, but a host check ignores the common name once a DNS
        // alternative name is present, so this certificate fails on the name alone while its chain
        // is valid.
        std::ofstream(d + "/wrong.ext") << "subjectAltName=DNS:wrong.example\n";
        sh(d,
           "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 "
           "-extfile good.ext -out server.crt");
        sh(d,
           "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 "
           "-extfile wrong.ext -out wrong.crt");
        // The reverse case: the names are right, but the signer is the second CA, which caCert
        // does not contain.
        sh(d,
           "openssl x509 -req -in server.csr -CA other.crt -CAkey other.key -CAcreateserial -days "
           "2 -extfile good.ext -out untrusted.crt");
        sh(d, "openssl req " + ec + " -keyout client.key -out client.csr -subj '/CN=zorva-client'");
        sh(d,
           "openssl x509 -req -in client.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -out "
           "client.crt");
        sh(d, std::string("openssl pkey -in client.key -aes256 -passout pass:") +
                  TestCertificates::kKeyPassword + " -out client_enc.key");
        sh(d, std::string("openssl pkcs12 -export -in client.crt -inkey client.key -out client.p12 "
                          "-passout pass:") +
                  TestCertificates::kPfxPassword);
        c.caCert = d + "/ca.crt";
        c.serverCert = d + "/server.crt";
        c.serverKey = d + "/server.key";
        c.wrongHostCert = d + "/wrong.crt";
        c.untrustedCert = d + "/untrusted.crt";
        c.clientCert = d + "/client.crt";
        c.clientKey = d + "/client.key";
        c.clientKeyEncrypted = d + "/client_enc.key";
        c.clientPfx = d + "/client.p12";
        // Key files are refused unless only their owner can read them.
        for (const auto& f : std::filesystem::directory_iterator(d))
            std::filesystem::permissions(
                f.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~CertificatesOwner() {
        std::error_code ec;
        std::filesystem::remove_all(c.dir, ec);
    }
};

// Requests a server serves before it stops by itself.
constexpr int kMaxRequests = 400;

}  // namespace

// Generated on the first call and shared by the whole process, since running openssl this often
// for each test would be slow. Initialisation of a local static is thread-safe.
const TestCertificates& testCertificates() {
    static CertificatesOwner owner;
    return owner.c;
}

// The name must be passed in lower case, because the server lowers header names before storing
// them. An absent header and an empty one both give an empty string.
std::string FakeRequest::header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

// State shared between the test's thread and the server's threads. The mutex guards the journal;
// the counter and the stop flag are atomic, so the handler's wait loops can read them without
// locking.
struct FakePsp::Impl {
    Handler handler;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<FakeRequest> journal;
    std::atomic<int> served{0};
    std::atomic<bool> stopping{false};
};

FakePsp::FakePsp(Handler handler, ServerCert which) : impl_(std::make_unique<Impl>()) {
    const TestCertificates& c = testCertificates();
    const std::string cert = which == ServerCert::Good        ? c.serverCert
                             : which == ServerCert::WrongHost ? c.wrongHostCert
                                                              : c.untrustedCert;
    const std::string key = c.serverKey, ca = c.caCert;
    impl_->handler = std::move(handler);
    impl_->server = std::make_unique<httplib::SSLServer>([cert, key, ca](SSL_CTX& ctx) {
        if (SSL_CTX_use_certificate_chain_file(&ctx, cert.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(&ctx, key.c_str(), SSL_FILETYPE_PEM) != 1)
            return false;
        // Ask for a client certificate and check it, but let requests without one through.
        SSL_CTX_load_verify_locations(&ctx, ca.c_str(), nullptr);
        // Without SSL_VERIFY_FAIL_IF_NO_PEER_CERT a missing certificate is accepted, while one
        // that does not chain to the test CA still fails the handshake.
        SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER, nullptr);
        return true;
    });
    // Handlers capture this raw pointer, which stays valid because the destructor joins the server
    // thread before impl_ is released.
    Impl* impl = impl_.get();
    auto serve = [impl](const httplib::Request& req, httplib::Response& res) {
        FakeRequest r;
        r.method = req.method;
        r.path = req.path;
        // The query is cut from the raw target, so it stays percent-encoded: "/cob/x?revisao=1"
        // gives "revisao=1".
        const auto q = req.target.find('?');
        if (q != std::string::npos) r.query = req.target.substr(q + 1);
        for (const auto& [k, v] : req.headers) {
            std::string lower;
            for (char ch : k)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            r.headers.emplace(lower, v);
        }
        r.body = req.body;
        if (req.ssl) {
            // The get1 call returns a counted reference, hence the X509_free below. The zeroed
            // buffer leaves the name empty if the subject has no common name.
            if (X509* peer = SSL_get1_peer_certificate(const_cast<SSL*>(req.ssl))) {
                char cn[256] = {};
                X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, cn,
                                          sizeof cn);
                r.clientCertificateCN = cn;
                X509_free(peer);
            }
        }
        {
            // Recorded before the handler runs, so requests that are later delayed, refused or
            // left unanswered appear too. The lock is released before the handler is called.
            std::lock_guard lock(impl->mutex);
            impl->journal.push_back(r);
        }
        // Requests 1 to 400 are handled; number 401 gets a 503 and stops the server, which cuts
        // off a client stuck in a retry loop.
        if (++impl->served > kMaxRequests) {
            res.status = 503;
            impl->server->stop();
            return;
        }
        FakeReply reply = impl->handler(r);
        // Waits in 10 ms steps so that shutdown can interrupt it. The division rounds down: 25
        // becomes two steps, 20 ms, and anything under 10 does not wait.
        for (int i = 0; i < reply.delayMs / 10 && !impl->stopping; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (reply.noAnswer) {
            // Holds the request for up to 3000 steps of 10 ms, about 30 seconds, so a client with
            // a shorter timeout gives up first.
            for (int i = 0; i < 3000 && !impl->stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k, v);
        if (reply.streamBytes == 0) {
            res.set_content(reply.body, reply.contentType);
            return;
        }
        const std::size_t total = reply.streamBytes;
        // A type the server never compresses: the bytes counted are the bytes sent.
        res.set_chunked_content_provider(
            "application/octet-stream", [impl, total](std::size_t offset, httplib::DataSink& sink) {
                static const std::string filler(64 * 1024, 'x');
                if (impl->stopping) return false;
                // The offset counts the bytes already produced. For a total of 100000 the calls
                // write 65536, then 34464, and the next one ends the stream.
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // A client that stops reading ends the stream.
                return sink.write(filler.data(), std::min(filler.size(), total - offset));
            });
    };
    const std::string any = ".*";
    impl_->server->Get(any, serve);
    impl_->server->Post(any, serve);
    impl_->server->Put(any, serve);
    impl_->server->Patch(any, serve);
    impl_->server->Delete(any, serve);
    // Binding comes before the thread starts, so the port is known here. A throw on the next line
    // is also harmless to the thread member, which is still empty; the destructor would not run to
    // join it.
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("o PSP de teste não abriu uma porta");
    impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // Waits up to about one second, 500 steps of 2 ms, for the accept loop to start, so that a
    // stop() soon afterwards finds a running server.
    for (int i = 0; i < 500 && !impl_->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

FakePsp::~FakePsp() {
    // Set before stop and join: handlers that are sleeping or streaming check this flag, and the
    // join waits for them to finish.
    impl_->stopping = true;
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Uses the numeric address, which the good certificate lists as an IP alternative name.
std::string FakePsp::host() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}

// Returns a copy, so the caller can walk it while the server goes on recording.
std::vector<FakeRequest> FakePsp::journal() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->journal;
}

void FakePsp::clearJournal() {
    std::lock_guard lock(impl_->mutex);
    impl_->journal.clear();
}

// ---- the stateful Itaú stand-in
// ------------------------------------------------------------------

using nlohmann::json;

FakeItau::FakeItau(ServerCert cert)
    : server_([this](const FakeRequest& r) { return handle(r); }, cert) {}

// Matches by substring, so "/cob/" does not catch "/cobv/" paths but "/cob" does. An empty method
// matches any. Entries are tried in the order they were queued.
void FakeItau::failNext(const std::string& path, FakeReply reply, const std::string& method) {
    std::lock_guard lock(mutex_);
    failures_.push_back({path, method, std::move(reply)});
}

// Unlike failNext, the request is really processed first. Turning the 201 of a PUT into a 500
// leaves the charge stored, as when a reply is lost after the work was done.
void FakeItau::rewriteNext(const std::string& path, std::function<FakeReply(FakeReply)> rewrite) {
    std::lock_guard lock(mutex_);
    rewrites_.emplace_back(path, std::move(rewrite));
}

std::string FakeItau::copiaECola(const std::string& location) {
    return escreverBRCodeDinamico(location, "PSP TESTE", "SAO PAULO");
}

// Works on cob_ charges only, and at() throws for an unknown txid. The pix array is replaced, not
// extended, so a second call leaves just the later payment.
void FakeItau::pay(const std::string& txid, const std::string& valor, const std::string& e2e,
                   const std::string& horario) {
    std::lock_guard lock(mutex_);
    json c = json::parse(cob_.at(txid));
    c["status"] = "CONCLUIDA";
    c["pix"] = json::array(
        {{{"endToEndId", e2e}, {"txid", txid}, {"valor", valor}, {"horario", horario}}});
    cob_[txid] = c.dump();
}

std::string FakeItau::cobStatus(const std::string& txid) const {
    std::lock_guard lock(mutex_);
    auto it = cob_.find(txid);
    return it == cob_.end() ? std::string() : json::parse(it->second).value("status", "");
}

std::string FakeItau::cobvStatus(const std::string& txid) const {
    std::lock_guard lock(mutex_);
    auto it = cobv_.find(txid);
    return it == cobv_.end() ? std::string() : json::parse(it->second).value("status", "");
}

std::string FakeItau::lastCsr() const {
    std::lock_guard lock(mutex_);
    return csr_;
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// With no slash, rfind returns npos and adding 1 wraps to 0, so the whole string comes back.
std::string lastSegment(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

FakeReply problem(int status, const std::string& title, const std::string& detail) {
    return {status, json{{"title", title}, {"status", status}, {"detail", detail}}.dump()};
}

}  // namespace

// Entry point on the server's threads. It holds mutex_ throughout, including while a rewrite runs,
// so a rewrite should not call methods that lock it again. A queued failure returns before
// answer(), leaving the stored state untouched.
FakeReply FakeItau::handle(const FakeRequest& r) {
    std::lock_guard lock(mutex_);
    for (auto it = failures_.begin(); it != failures_.end(); ++it)
        if (r.path.find(it->path) != std::string::npos &&
            (it->method.empty() || it->method == r.method)) {
            FakeReply reply = it->reply;
            failures_.erase(it);
            return reply;
        }
    for (auto it = rewrites_.begin(); it != rewrites_.end(); ++it)
        if (r.path.find(it->first) != std::string::npos) {
            // Copied out first, because erase invalidates the iterator.
            const auto rewrite = it->second;
            rewrites_.erase(it);
            return rewrite(answer(r));
        }
    return answer(r);
}

// Expects the caller to hold mutex_. A body that is not valid JSON makes json::parse throw where
// one is needed.
FakeReply FakeItau::answer(const FakeRequest& r) {
    if (r.method == "POST" &&
        (endsWith(r.path, "/api/jwt") || endsWith(r.path, "/as/token.oauth2"))) {
        // The counter makes each issued token different, so a test can tell a renewed token from a
        // reused one.
        ++tokens_;
        return {200, json{{"access_token", kTokenPrefix + std::to_string(tokens_)},
                          {"refresh_token", "ref-segredo-" + std::to_string(tokens_)},
                          {"token_type", "Bearer"},
                          {"expires_in", expiresIn}}
                         .dump()};
    }
    if (r.method == "POST" && (endsWith(r.path, "/certificado/solicitacao") ||
                               endsWith(r.path, "/certificado/renovacao"))) {
        csr_ = r.body;
        return {200, "-----BEGIN CERTIFICATE-----\nRkFLRQ==\n-----END CERTIFICATE-----\n",
                "text/plain"};
    }
    const bool cobv = r.path.find("/cobv/") != std::string::npos;
    const bool cob = !cobv && r.path.find("/cob/") != std::string::npos;
    if (cob || cobv) {
        auto& store = cobv ? cobv_ : cob_;
        const std::string txid = lastSegment(r.path);
        // A PUT on an existing txid starts it afresh: status ATIVA, revision 0 and a new location
        // id. Any loc sent by the client is overwritten.
        if (r.method == "PUT") {
            json c = json::parse(r.body);
            const long id = nextLoc_++;
            // For txid "abcdefghij" and id 7 the path ends in "abcdefgh7".
            const std::string location =
                "pix.example.com/qr/v2/" + txid.substr(0, 8) + std::to_string(id);
            c["txid"] = txid;
            c["status"] = "ATIVA";
            c["revisao"] = 0;
            c["loc"] = {{"id", id}, {"location", location}, {"tipoCob", cobv ? "cobv" : "cob"}};
            c["location"] = location;
            if (cobv) c["pixCopiaECola"] = copiaECola(location);
            store[txid] = c.dump();
            loc_[id] = json{
                {"id", id},
                {"location", location},
                {"tipoCob", cobv ? "cobv" : "cob"},
                {"txid",
                 txid}}.dump();
            return {201, store[txid]};
        }
        auto it = store.find(txid);
        if (it == store.end()) return problem(404, "Cobrança não encontrada", "txid " + txid);
        if (r.method == "GET") return {200, it->second};
        if (r.method == "PATCH") {
            json c = json::parse(it->second);
            // Merge patch semantics: nested objects are merged, arrays are replaced whole and a
            // null removes the member. The revision then goes from 0 to 1 on the first change.
            c.merge_patch(json::parse(r.body));
            c["revisao"] = c.value("revisao", 0) + 1;
            it->second = c.dump();
            return {200, it->second};
        }
    }
    // Creates a location with no charge behind it. Ids come from the same counter as those of
    // charges, so the two never collide in loc_.
    if (endsWith(r.path, "/loc") && r.method == "POST") {
        const long id = nextLoc_++;
        const json body = json::parse(r.body);
        json l{{"id", id},
               {"location", "pix.example.com/qr/v2/loc" + std::to_string(id)},
               {"tipoCob", body.value("tipoCob", "cob")},
               {"txid", "LOCTX" + std::to_string(id)}};
        loc_[id] = l.dump();
        return {201, loc_[id]};
    }
    if (r.path.find("/loc/") != std::string::npos && r.method == "GET") {
        const std::string id = lastSegment(r.path);
        // Checks for digits first because std::stol throws on text with no leading number and
        // would read "12a" as 12. Such ids get a 404 instead.
        auto it = id.find_first_not_of("0123456789") == std::string::npos && !id.empty()
                      ? loc_.find(std::stol(id))
                      : loc_.end();
        if (it == loc_.end()) return problem(404, "Location não encontrada", "id " + id);
        return {200, it->second};
    }
    return problem(404, "Não encontrado", r.method + " " + r.path);
}

// Writes the file and closes it before the variable points there, so a reader finds it complete.
PixSettings::PixSettings(const std::string& host, const std::vector<std::string>& extra) {
    dir_ = makeTempDir("zv-pixcfg-");
    std::ofstream ini(dir_ + "/zorvafin.ini");
    ini << "[pix_itau]\n"
        << "token_host=" << host << "\n"
        << "api_host=" << host << "\n"
        << "portal_host=" << host << "\n"
        << "ca_file=" << testCertificates().caCert << "\n"
        << "client_id=" << kClientID << "\n"
        << "client_secret=" << kClientSecret << "\n";
    // Extra lines land in the pix_itau section unless one of them opens another.
    for (const auto& line : extra) ini << line << "\n";
    ini.close();
    // It holds the client secret: only its owner may read it.
    std::filesystem::permissions(dir_ + "/zorvafin.ini", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
    // The old value is copied because setenv may invalidate the pointer. The flag tells an unset
    // variable from an empty one, so each is restored as it was.
    if (const char* p = std::getenv("ZORVAFIN_CONFIG")) {
        previous_ = p;
        hadPrevious_ = true;
    }
    setenv("ZORVAFIN_CONFIG", (dir_ + "/zorvafin.ini").c_str(), 1);
}

// Restores what the constructor found, so nested instances must be destroyed in reverse order of
// creation.
PixSettings::~PixSettings() {
    if (hadPrevious_)
        setenv("ZORVAFIN_CONFIG", previous_.c_str(), 1);
    else
        unsetenv("ZORVAFIN_CONFIG");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace zv::test
