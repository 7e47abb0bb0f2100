// Runs a built program with arguments and collects what it prints, for the
// tests of the tools' command lines.
#pragma once

#include <string>

namespace quillorn::testing {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error
};

ToolRun runTool(const std::string& path, const std::string& arguments);

}  // namespace quillorn::testing
