// "--name value" command-line options for the training tools.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace quillorn::selfplay {

// Values stay as text until asked for, so a malformed number throws from the getter, not from
// parsing.
struct Arguments {
    std::map<std::string, std::string> values;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string text(const std::string& name, const std::string& fallback) const {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    std::int64_t integer(const std::string& name, std::int64_t fallback) const {
        // std::stoll throws std::invalid_argument for text that starts with no number and
        // std::out_of_range for one too large.
        return has(name) ? std::stoll(values.at(name)) : fallback;
    }
    double real(const std::string& name, double fallback) const {
        return has(name) ? std::stod(values.at(name)) : fallback;
    }
};

// Every option takes a value; throws std::invalid_argument otherwise.
inline Arguments parseArguments(int argc, char** argv, int first) {
    Arguments args;
    // Steps by name and value pairs, starting at index `first`.
    for (int i = first; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) {
            throw std::invalid_argument("expected --option value, got " + name);
        }
        // The key is stored without its dashes: "--nodes 500" is read back with integer("nodes",
        // ...). A repeated option keeps its last value.
        args.values[name.substr(2)] = argv[i + 1];
    }
    return args;
}

}  // namespace quillorn::selfplay
