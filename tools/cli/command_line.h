// The command line of the project's tools: "--name value" options and
// positional arguments described once, a --help text made from that
// description, strict number parsing, and output paths prepared before any
// long work starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillorn::cli {

struct Option {
    std::string name;   // without the leading "--"
    std::string value;  // placeholder in the usage text, e.g. "N" or "FILE"
    std::string help;   // one line; the default belongs here
    bool required = false;
};

struct Positional {
    std::string name;  // the key it is stored under
    std::string help;
    bool required = false;
};

struct Usage {
    std::string program;  // as typed, e.g. "quillorn_train eval"
    std::string summary;  // a few lines on what the program does
    std::vector<Positional> positionals;
    std::vector<Option> options;
};

// A command line the program cannot run with; the message says why.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

struct Arguments {
    std::map<std::string, std::string> values;
    std::vector<std::string> positionalNames;  // the others are options, named "--" + key

    // How a message names the argument: "depth" or "--games".
    std::string label(const std::string& name) const;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string text(const std::string& name, const std::string& fallback) const;
    // Whole-text numbers only ("12x" and "" are errors), within [min, max].
    std::int64_t integer(const std::string& name, std::int64_t fallback,
                         std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                         std::int64_t max = std::numeric_limits<std::int64_t>::max()) const;
    double real(const std::string& name, double fallback) const;
};

std::string usageText(const Usage& usage);

// Reads args (the words after the program and any sub-command). Returns
// nothing when --help or -h is among them; throws UsageError for an unknown
// option, an option without its value, a missing required argument or an
// extra positional one.
std::optional<Arguments> parseCommandLine(const Usage& usage, const std::vector<std::string>& args);

// The whole main routine of a tool: parses argv from index `first`, prints
// the usage on --help (status 0), a usage error with a pointer to --help
// (status 2) or any other failure (status 1) on standard error, and
// otherwise returns what `run` returns.
int runProgram(const Usage& usage, int argc, char** argv, int first,
               const std::function<int(const Arguments&)>& run);

// A program of several commands ("quillorn_train eval ..."): each command's
// word, its line in the program's usage, its usage and its routine.
struct Subcommand {
    std::string name;
    std::string brief;
    const Usage* usage;
    std::function<int(const Arguments&)> run;
};

// The usage of a program of commands: their words, a line on each.
std::string subcommandsText(const std::string& program, const std::vector<Subcommand>& commands);

// The whole main routine of a program of commands: argv[1] names the
// command, whose options follow (runProgram); --help prints the commands
// (status 0), a missing or unknown command is a usage error (status 2).
int runSubcommands(const std::string& program, const std::vector<Subcommand>& commands, int argc,
                   char** argv);

// Creates the folders above `file` and checks that the file can be opened
// for writing, leaving an existing file as it was; throws std::runtime_error
// naming the path otherwise.
void prepareOutputFile(const std::filesystem::path& file);
// Creates `folder` (and its parents) and checks that a file can be made in it.
void prepareOutputFolder(const std::filesystem::path& folder);

}  // namespace quillorn::cli
