#include "support/chromium.h"

#include <unistd.h>

namespace quillorn::test {

std::string findChromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return {};
}

std::string headlessChromium(const std::string& chromium, const std::filesystem::path& profile) {
    std::string command = chromium +
                          " --headless --disable-gpu --disable-quic --no-first-run "
                          "--disable-background-networking --disable-component-update "
                          "--disable-sync --user-data-dir=" +
                          profile.string();
    if (geteuid() == 0) command += " --no-sandbox";
    return command;
}

}  // namespace quillorn::test
