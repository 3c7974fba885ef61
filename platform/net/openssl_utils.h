#pragma once

#include <memory>
#include <string>

namespace zv {

enum TZvOpenSSLCredential { crePubKey, crePrivKey, crePFX, creCertX09 };

// Private-key loading and certificate signing requests over OpenSSL.
class TZvOpenSSLUtils {
  public:
    TZvOpenSSLUtils();
    ~TZvOpenSSLUtils();
    TZvOpenSSLUtils(const TZvOpenSSLUtils&) = delete;
    TZvOpenSSLUtils& operator=(const TZvOpenSSLUtils&) = delete;

    // PEM or DER key, optionally password-protected. Raises Exception when it cannot be read.
    void LoadPrivateKeyFromFile(const std::string& path, const std::string& password = {});
    void LoadPrivateKeyFromString(const std::string& key, const std::string& password = {});
    bool HasPrivateKey() const { return key_ != nullptr; }

    // A PEM certificate signing request for the subject, signed with SHA-512 by the loaded key;
    // empty subject items are left out.
    std::string CreateCertificateSignRequest(const std::string& CN, const std::string& O,
                                             const std::string& OU, const std::string& L,
                                             const std::string& ST, const std::string& C,
                                             const std::string& EMail = {}) const;

  private:
    struct KeyDeleter {
        void operator()(void* key) const;
    };
    std::unique_ptr<void, KeyDeleter> key_;
};

}  // namespace zv
