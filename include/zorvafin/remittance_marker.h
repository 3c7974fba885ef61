#pragma once
// The hidden files a remittance run keeps in the account's remittance folder: the staged copy it
// writes before the file takes its final name, and the marker it leaves beside the file while the
// file is in place but its batch not yet committed as sent. The run settles both at its start;
// the host's batch list shows the markers. Header-only, for the library and the host alike.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/rtl/format.h"

namespace zv {

inline constexpr const char* kStagedSuffix = ".parcial";
inline constexpr const char* kPendingMarkerSuffix = ".pendente";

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

// A marker's text: the batch key, the bare name it is sent under and the file's name.
inline std::string pendingMarkerText(std::int64_t sequencialPagamento, const std::string& bareName,
                                     const std::string& fileName) {
    return std::to_string(sequencialPagamento) + "\n" + bareName + "\n" + fileName + "\n";
}

struct PendingMarker {
    std::filesystem::path path;  // the marker itself
    std::int64_t sequencialPagamento = 0;
    std::string bareName;
    std::string fileName;   // in the marker's folder
    bool complete = false;  // all three read and the file name a plain name of that folder
};

// The markers of `folder`, in the order the folder lists them (none when it is no folder).
inline std::vector<PendingMarker> pendingMarkers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<PendingMarker> out;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return out;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!hiddenWithSuffix(it->path().filename().string(), kPendingMarkerSuffix)) continue;
        PendingMarker m;
        m.path = it->path();
        std::ifstream in(m.path);
        std::string seq;
        std::getline(in, seq);
        std::getline(in, m.bareName);
        std::getline(in, m.fileName);
        m.complete = TryStrToInt64(seq, m.sequencialPagamento) && !m.bareName.empty() &&
                     !m.fileName.empty() && m.fileName.find('/') == std::string::npos &&
                     m.fileName != "." && m.fileName != "..";
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace zv
