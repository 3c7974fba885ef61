/*
 * Loads a private key and signs certificate requests with it, returned as PEM text. A load must
 * come first: it leaves the key in key_, without which CreateCertificateSignRequest throws.
 * Loading from a file ends in loading from a string, so both take the same formats.
 */
#include "platform/net/openssl_utils.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/trusted_file.h"

namespace zv {

namespace {

// Takes the oldest queued error and empties the queue, so that a later failure does not report a
// reason left over from this one.
std::string opensslError() {
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0) return "erro desconhecido";
    char text[256];
    ERR_error_string_n(e, text, sizeof text);
    return text;
}

// The caller owns the key returned; a null one never leaves here.
EVP_PKEY* readKey(const std::string& bytes, const std::string& password) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), BIO_free);
    void* pass = password.empty() ? nullptr : const_cast<char*>(password.c_str());
    EVP_PKEY* key = nullptr;
    if (bytes.find("-----BEGIN") != std::string::npos) {
        key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, pass);
    } else {
        key = d2i_PKCS8PrivateKey_bio(bio.get(), nullptr, nullptr, pass);
        if (!key) {
            // The first try, for an encrypted PKCS#8 key, has consumed bytes; the second, for an
            // unencrypted key, must start again from the first.
            BIO_reset(bio.get());
            key = d2i_PrivateKey_bio(bio.get(), nullptr);
        }
    }
    if (!key) throw Exception("Chave privada ilegível: " + opensslError());
    return key;
}

}  // namespace

void TZvOpenSSLUtils::KeyDeleter::operator()(void* key) const {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key));
}

TZvOpenSSLUtils::TZvOpenSSLUtils() = default;
TZvOpenSSLUtils::~TZvOpenSSLUtils() = default;

void TZvOpenSSLUtils::LoadPrivateKeyFromFile(const std::string& path, const std::string& password) {
    TrustedFileOptions o;
    o.what = "o arquivo de chave privada";
    o.secret = true;
    o.maxBytes = 1 << 20;
    // Comes before the read, while the key's bytes are not yet in memory.
    keepSecretsOutOfDumps();
    LoadPrivateKeyFromString(readTrustedFile(path, o).bytes, password);
}

void TZvOpenSSLUtils::LoadPrivateKeyFromString(const std::string& key,
                                               const std::string& password) {
    // readKey throws before reset runs, so a failed load keeps the key held until then.
    key_.reset(readKey(key, password));
}

std::string TZvOpenSSLUtils::CreateCertificateSignRequest(
    const std::string& CN, const std::string& O, const std::string& OU, const std::string& L,
    const std::string& ST, const std::string& C, const std::string& EMail) const {
    if (!key_) throw Exception("Chave privada não carregada para a requisição de certificado");
    std::unique_ptr<X509_REQ, decltype(&X509_REQ_free)> req(X509_REQ_new(), X509_REQ_free);
    // The field counts from zero: 0 stands for version 1.
    X509_REQ_set_version(req.get(), 0);
    // The name belongs to the request: entries go straight into it, and it is not freed here.
    X509_NAME* name = X509_REQ_get_subject_name(req.get());
    auto add = [&](const char* field, const std::string& value) {
        if (value.empty()) return;
        // The value is read up to its terminating zero and appended last, so the calls below set
        // the order of the subject. OpenSSL checks lengths too: a C of "BRA" instead of two
        // letters throws.
        if (!X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char*>(value.c_str()), -1,
                                        -1, 0))
            throw Exception(std::string("Campo ") + field +
                            " inválido na requisição de certificado");
    };
    add("CN", CN);
    add("O", O);
    add("OU", OU);
    add("L", L);
    add("ST", ST);
    add("C", C);
    add("emailAddress", EMail);
    auto* key = static_cast<EVP_PKEY*>(key_.get());
    // The public key goes in before signing, because the signature covers it.
    if (!X509_REQ_set_pubkey(req.get(), key) || !X509_REQ_sign(req.get(), key, EVP_sha512()))
        throw Exception("Falha ao assinar a requisição de certificado: " + opensslError());
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509_REQ(out.get(), req.get());
    char* data = nullptr;
    // `data` points into the BIO's own buffer, so the text is copied out before the BIO is freed.
    const long n = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(n));
}

}  // namespace zv
