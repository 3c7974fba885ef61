// The installation's settings file, as every reader of a setting reads it.

#include <sys/stat.h>

#include <cstdlib>

#include "core/data_module.h"
#include "tests/fuzz/fuzz_support.h"

// Writes the input as an .ini file, points ZORVAFIN_CONFIG at it, then checks it and reads
// settings from it. Each refusalsPass stands alone, so a file the check refuses still reaches the
// readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zv;
    const std::string& path = fuzz::asFile(data, size, ".ini");
    ::chmod(path.c_str(), 0600);
    ::setenv("ZORVAFIN_CONFIG", path.c_str(), 1);
    fuzz::refusalsPass([] { checkSettingsFile(); });
    fuzz::refusalsPass([] { SenhaPapelZorvaUser(); });
    // A refusal at one key leaves the later keys unread.
    fuzz::refusalsPass([] {
        for (const char* key : {"password", "server_name", "user_name"})
            settingValue("database", key);
        for (const char* key : {"comando", "pasta", "tempo_limite"}) settingValue("impressao", key);
        settingValue("remessa", "codepage");
    });
    return 0;
}
