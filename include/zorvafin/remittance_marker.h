#pragma once
// The hidden files a remittance run keeps in the account's remittance folder: the lock it holds
// for its whole length, the staged copy it writes before the file takes its final name, and the
// marker it leaves beside the file while the file is in place but its batch not yet committed as
// sent. A marker names the database and batch that wrote it and the very file it put in place.
// The run settles its own database's markers at its start; the host's batch list shows them.
// Header-only, for the library and the host alike.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/rtl/format.h"
#include "platform/rtl/trusted_file.h"

namespace zv {

inline constexpr const char* kStagedSuffix = ".parcial";
inline constexpr const char* kPendingMarkerSuffix = ".pendente";
// Held (flock) by the run that writes in the folder, whichever database it runs on.
inline constexpr const char* kFolderLockName = ".remessa.trava";

// ".PG151200.REM.parcial" for "PG151200.REM".
inline std::string stagedNameFor(const std::string& fileName) {
    return "." + fileName + kStagedSuffix;
}
inline std::string pendingMarkerNameFor(const std::string& fileName) {
    return "." + fileName + kPendingMarkerSuffix;
}

// Whether `name` is a hidden name ending in `suffix` with something between.
inline bool hiddenWithSuffix(const std::string& name, const std::string& suffix) {
    return name.size() > suffix.size() + 1 && name[0] == '.' && name.ends_with(suffix);
}

namespace marker_detail {
inline std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = '?';
    return s;
}
}  // namespace marker_detail

// The name a database goes by in markers: the machine's name and the database file's real path.
// Another database never has it; the same database seen from another machine, or a copy of it,
// gets another one, so its markers are left alone rather than taken for this database's.
inline std::string databaseIdentity(const std::string& databaseFile) {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    if (databaseFile.empty())
        return marker_detail::oneLine(std::string(host) + ":memória:" + std::to_string(::getpid()));
    std::error_code ec;
    const std::filesystem::path real =
        std::filesystem::weakly_canonical(std::filesystem::absolute(databaseFile, ec), ec);
    return marker_detail::oneLine(std::string(host) + ":" + (ec ? databaseFile : real.string()));
}

// The file at `path` itself (device, inode and size), so that a marker never passes for another
// file that took the same name; empty when nothing is there.
inline std::string fileIdentity(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return std::to_string(static_cast<std::uintmax_t>(st.st_dev)) + ":" +
           std::to_string(static_cast<std::uintmax_t>(st.st_ino)) + ":" +
           std::to_string(static_cast<std::intmax_t>(st.st_size));
}

// A marker's text: the batch key, the bare name it is sent under, the file's name, the database
// that wrote it and the file's identity.
inline std::string pendingMarkerText(std::int64_t sequencialPagamento, const std::string& bareName,
                                     const std::string& fileName, const std::string& database,
                                     const std::string& file) {
    using marker_detail::oneLine;
    return std::to_string(sequencialPagamento) + "\n" + oneLine(bareName) + "\n" +
           oneLine(fileName) + "\n" + oneLine(database) + "\n" + oneLine(file) + "\n";
}

struct PendingMarker {
    std::filesystem::path path;  // the marker itself
    std::int64_t sequencialPagamento = 0;
    std::string bareName;
    std::string fileName;   // in the marker's folder
    std::string database;   // that wrote it (empty: a marker that does not say)
    std::string file;       // identity of the file it put in place (empty: not said)
    bool complete = false;  // the first three read and the file name a plain name of that folder
    // Why the marker is not trusted (a link, a FIFO, another user's file, too big): it is then
    // neither read nor acted on, nor removed.
    std::string refusal;
    FileIdentity identity;  // of the marker itself, as it was read
};

// The most a marker holds: five short lines.
inline constexpr std::size_t kMarkerMaxBytes = 4096;

// Splits a marker's text into its fields.
inline void readMarkerText(const std::string& text, PendingMarker& m) {
    std::string seq;
    std::size_t at = 0;
    auto next = [&](std::string& into) {
        if (at > text.size()) return;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        into = text.substr(at, end - at);
        at = end + 1;
    };
    next(seq);
    next(m.bareName);
    next(m.fileName);
    next(m.database);
    next(m.file);
    m.complete = TryStrToInt64(seq, m.sequencialPagamento) && !m.bareName.empty() &&
                 !m.fileName.empty() && m.fileName.find('/') == std::string::npos &&
                 m.fileName != "." && m.fileName != "..";
}

// The markers of `folder`, in the order the folder lists them (none when it is no folder). Each
// is read through the trusted-file open: a marker that is a link, a FIFO or a device, that another
// user owns or can change, or that is too big is refused unread (`refusal`).
inline std::vector<PendingMarker> pendingMarkers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<PendingMarker> out;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return out;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!hiddenWithSuffix(it->path().filename().string(), kPendingMarkerSuffix)) continue;
        PendingMarker m;
        m.path = it->path();
        try {
            TrustedFileOptions o;
            o.what = "a marca de remessa";
            o.maxBytes = kMarkerMaxBytes;
            const TrustedFile f = readTrustedFile(m.path.string(), o);
            m.identity = f.identity;
            readMarkerText(f.bytes, m);
        } catch (const ETrustedFileError& e) {
            m.refusal = e.Message();
        }
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace zv
