// Debian's chromium for the tests that look at report pages.
#pragma once

#include <filesystem>
#include <string>

namespace quillorn::test {

// The chromium binary, or "" when none is installed.
std::string findChromium();

// `chromium` headless with a fresh profile in `profile` and no background
// traffic (no sandbox when running as root, where it cannot start).
std::string headlessChromium(const std::string& chromium, const std::filesystem::path& profile);

}  // namespace quillorn::test
