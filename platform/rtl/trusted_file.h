#pragma once
// The one way the system reads a file it trusts (settings, keys, certificates, the markers of an
// interrupted run): a regular file, opened without following a link and without blocking, owned
// by the running user or root, that no other user can change, and read with a bound.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fd.h"
#include "platform/rtl/output_file.h"

namespace zv {

// A trusted file refused or unreadable; `error()` is the system's error number (ENOENT for a file
// that is not there), 0 when the file breaks a rule of trust.
class ETrustedFileError : public EFOpenError {
  public:
    ETrustedFileError(std::string message, int err) : EFOpenError(std::move(message)), err_(err) {}
    ~ETrustedFileError() override;
    int error() const noexcept { return err_; }

  private:
    int err_;
};

struct TrustedFileOptions {
    // The kind of file in messages, with its article: "o arquivo de configurações".
    std::string what = "o arquivo";
    // The most bytes it may hold.
    std::size_t maxBytes = std::size_t{1} << 20;
    // It holds a secret: no user but its owner may read it either.
    bool secret = false;
    // Tells, from the bytes read, whether the file holds a secret (a settings file with a
    // password, say): it is then held to the rule of `secret`.
    std::function<bool(std::string_view bytes)> secretWhen;
};

struct TrustedFile {
    std::string path;
    std::string bytes;
    unsigned mode = 0;  // permission bits
    uid_t owner = 0;
    FileIdentity identity;
    // Raises as a file holding a secret would be refused, for a file found to hold one only once
    // read (`what` as in the options).
    void requirePrivate(const std::string& what) const;
};

// Reads `path` under the rules above; raises ETrustedFileError naming the file and the reason
// (and the chmod or chown that mends it).
TrustedFile readTrustedFile(const std::string& path, const TrustedFileOptions& options = {});
// Opens `path` under the same rules for a reader that streams it (its size still bounded by
// `maxBytes`, the secret told only by `secret`); raises as readTrustedFile.
Fd openTrustedFile(const std::string& path, const TrustedFileOptions& options = {});

}  // namespace zv

namespace zv {

// Keeps the process out of core dumps (and other users' tracers) from here on: called by whatever
// loads a secret (a password, a client secret, a token), before it holds it.
void keepSecretsOutOfDumps();

}  // namespace zv
