/*
 * Turns the argument words of a tool into a map from names to text, checks them against the tool's
 * Usage, and runs the tool with failures turned into exit statuses. runSubcommands picks a command
 * by argv[1] and passes on to runProgram, which calls parseCommandLine and hands the Arguments to
 * the tool's routine. Values stay text until that routine asks for them through integer or real,
 * so a malformed number surfaces only then, as a UsageError that runProgram still catches. The two
 * output-path functions stand apart from this and report failures as std::runtime_error.
 */
#include "tools/cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <system_error>

namespace quillorn::cli {

namespace {

// The pointer refers into usage.options, so it holds only while that vector lives unchanged; null
// means there is no such option.
const Option* findOption(const Usage& usage, const std::string& name) {
    const auto it = std::find_if(usage.options.begin(), usage.options.end(),
                                 [&](const Option& o) { return o.name == name; });
    return it == usage.options.end() ? nullptr : &*it;
}

template <typename T>
T parseNumber(const std::string& name, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no leading spaces and takes no plus sign, and ptr stops at the first
    // character it cannot use: for "12x" that is the x, not end, so the text is refused. A number
    // too large for T comes back as an error in ec.
    if (text.empty() || ec != std::errc() || ptr != end) {
        throw UsageError("bad number for " + name + ": '" + text + "'");
    }
    return value;
}

}  // namespace

std::string Arguments::label(const std::string& name) const {
    const bool positional =
        std::find(positionalNames.begin(), positionalNames.end(), name) != positionalNames.end();
    return positional ? name : "--" + name;
}

std::string Arguments::text(const std::string& name, const std::string& fallback) const {
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

std::int64_t Arguments::integer(const std::string& name, std::int64_t fallback, std::int64_t min,
                                std::int64_t max) const {
    // The fallback is returned without the range check, so a caller can pass one outside [min,
    // max] to recognise an absent argument.
    if (!has(name)) return fallback;
    const auto value = parseNumber<std::int64_t>(label(name), values.at(name));
    if (value < min || value > max) {
        throw UsageError(label(name) + " must be between " + std::to_string(min) + " and " +
                         std::to_string(max) + ", not " + std::to_string(value));
    }
    return value;
}

double Arguments::real(const std::string& name, double fallback) const {
    return has(name) ? parseNumber<double>(label(name), values.at(name)) : fallback;
}

std::string usageText(const Usage& usage) {
    std::ostringstream text;
    text << "usage: " << usage.program;
    for (const Positional& p : usage.positionals) {
        text << (p.required ? " <" : " [") << p.name << (p.required ? ">" : "]");
    }
    if (!usage.options.empty()) text << " [options]";
    text << "\n\n" << usage.summary << "\n";
    std::size_t width = std::string("--help").size();
    std::vector<std::string> heads;
    for (const Positional& p : usage.positionals) heads.push_back(p.name);
    for (const Option& o : usage.options) heads.push_back("--" + o.name + " " + o.value);
    // The minimum width is that of "--help", which is printed as well. The padding in line() is an
    // unsigned subtraction, so every head printed there has to be measured here first.
    for (const std::string& h : heads) width = std::max(width, h.size());
    const auto line = [&](const std::string& head, const std::string& help, bool required) {
        text << "  " << head << std::string(width + 3 - head.size(), ' ') << help
             << (required ? " (required)" : "") << "\n";
    };
    if (!usage.positionals.empty()) text << "\nArguments\n";
    // i runs on through both loops below, since heads holds the positionals first and the options
    // after them.
    std::size_t i = 0;
    for (const Positional& p : usage.positionals) line(heads[i++], p.help, p.required);
    text << "\nOptions\n";
    for (const Option& o : usage.options) line(heads[i++], o.help, o.required);
    line("--help", "this text", false);
    return text.str();
}

std::optional<Arguments> parseCommandLine(const Usage& usage,
                                          const std::vector<std::string>& args) {
    // Help is looked for before anything is checked, so it works on an otherwise faulty line. It
    // is also found where an option's value would stand.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) {
            return a == "--help" || a == "-h";
        }) != args.end()) {
        return std::nullopt;
    }
    Arguments parsed;
    for (const Positional& p : usage.positionals) parsed.positionalNames.push_back(p.name);
    std::size_t positional = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Only a double dash marks an option, so "-5" counts as a positional. "--depth=5" is
        // looked up whole, under the name "depth=5".
        if (word.starts_with("--")) {
            const std::string name = word.substr(2);
            if (findOption(usage, name) == nullptr) {
                throw UsageError("unknown option '" + word + "'");
            }
            if (i + 1 >= args.size()) throw UsageError(word + " needs a value");
            // The next word is the value whatever it looks like, and ++i keeps the loop from
            // reading it again. A repeated option overwrites its earlier value.
            parsed.values[name] = args[++i];
        } else if (positional < usage.positionals.size()) {
            parsed.values[usage.positionals[positional++].name] = word;
        } else {
            throw UsageError("unexpected argument '" + word + "'");
        }
    }
    for (const Positional& p : usage.positionals) {
        if (p.required && !parsed.has(p.name)) throw UsageError("missing <" + p.name + ">");
    }
    for (const Option& o : usage.options) {
        if (o.required && !parsed.has(o.name)) throw UsageError("--" + o.name + " is required");
    }
    return parsed;
}

int runProgram(const Usage& usage, int argc, char** argv, int first,
               const std::function<int(const Arguments&)>& run) {
    // Messages begin with the first word alone: "quillorn_train eval" gives "quillorn_train".
    const std::string name = usage.program.substr(0, usage.program.find(' '));
    try {
        const auto args =
            parseCommandLine(usage, std::vector<std::string>(argv + first, argv + argc));
        if (!args) {
            std::fputs(usageText(usage).c_str(), stdout);
            return 0;
        }
        // Called inside the try block so that a UsageError from Arguments::integer or real gives
        // status 2, like one from the parser. Its handler has to stand before the one for
        // std::exception, a base class that would catch it first.
        return run(*args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n(see %s --help)\n", name.c_str(), e.what(),
                     usage.program.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
        return 1;
    }
}

std::string subcommandsText(const std::string& program, const std::vector<Subcommand>& commands) {
    std::string names;
    std::size_t width = 0;
    for (const Subcommand& c : commands) {
        names += (names.empty() ? "" : "|") + c.name;
        width = std::max(width, c.name.size());
    }
    std::string text = "usage: " + program + " " + names + " [options]\n\n";
    for (const Subcommand& c : commands) {
        text += "  " + c.name + std::string(width + 3 - c.name.size(), ' ') + c.brief + "\n";
    }
    return text + "\n" + program + " COMMAND --help lists the options of a command.\n";
}

int runSubcommands(const std::string& program, const std::vector<Subcommand>& commands, int argc,
                   char** argv) {
    const std::string word = argc > 1 ? argv[1] : "";
    for (const Subcommand& c : commands) {
        // The command's own words start at index 2, after the program and the command. c.usage is
        // dereferenced and must not be null.
        if (c.name == word) return runProgram(*c.usage, argc, argv, 2, c.run);
    }
    const std::string text = subcommandsText(program, commands);
    if (word == "--help" || word == "-h") {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // The temporary string behind c_str() lives until the fprintf call is complete, so the pointer
    // is valid throughout it.
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(),
                 word.empty() ? "missing command" : ("unknown command '" + word + "'").c_str(),
                 text.c_str());
    return 2;
}

void prepareOutputFile(const std::filesystem::path& file) {
    if (file.empty()) throw std::runtime_error("empty output path");
    const std::filesystem::path parent = file.parent_path();
    if (!parent.empty()) prepareOutputFolder(parent);
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        throw std::runtime_error("cannot write " + file.string() + ": it is a folder");
    }
    // Asked before the probe, because opening in append mode creates the file; afterwards a file
    // made here could not be told from one to be kept.
    const bool existed = std::filesystem::exists(file, ec);
    // Append mode creates a missing file and never truncates an existing one.
    std::FILE* probe = std::fopen(file.c_str(), "ab");
    if (probe == nullptr) {
        throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
    }
    std::fclose(probe);
    if (!existed) std::filesystem::remove(file, ec);
}

void prepareOutputFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error("cannot create the folder " + folder.string() + ": " +
                                 (ec ? ec.message() : "a file of that name is in the way"));
    }
    // create_directories succeeds on an existing folder even if it is write-protected, so only
    // making a file in it shows whether writing works.
    const std::filesystem::path probe = folder / ".quillorn-write-check";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write into " + folder.string() + ": " +
                                 std::strerror(errno));
    }
    std::fclose(file);
    std::filesystem::remove(probe, ec);
}

}  // namespace quillorn::cli
