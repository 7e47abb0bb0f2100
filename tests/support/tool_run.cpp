#include "support/tool_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace quillorn::testing {

ToolRun runTool(const std::string& path, const std::string& arguments) {
    ToolRun run;
    const std::string command = "'" + path + "' " + arguments + " 2>&1 </dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace quillorn::testing
