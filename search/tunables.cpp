/*
 * In a QUILLORN_TUNE build, keeps a changeable copy of the values in Tunables under the same ids,
 * and lists, finds and sets them.
 */
#include "search/tunables.h"

#ifdef QUILLORN_TUNE
#include <algorithm>
#include <string>

namespace quillorn {

std::array<int, TunableCount> tunedValues = [] {
    std::array<int, TunableCount> values{};
    for (int id = 0; id < TunableCount; ++id) values[id] = Tunables[id].value;
    return values;
}();

// Reports the defaults from Tunables, whatever setTunable has changed since.
std::string tunableOptionLines() {
    std::string text;
    for (const Tunable& t : Tunables) {
        text += "option name " + std::string(t.name) + " type spin default " +
                std::to_string(t.value) + " min " + std::to_string(t.min) + " max " +
                std::to_string(t.max) + "\n";
    }
    for (const Tunable& t : Tunables) {
        text += "info string tunable " + std::string(t.name) + " " + std::to_string(t.value) + " " +
                std::to_string(t.min) + " " + std::to_string(t.max) + " " + std::to_string(t.step) +
                "\n";
    }
    return text;
}

// Matches the exact name, case included; check for -1 before calling setTunable, which indexes
// with the id directly.
int findTunable(std::string_view name) {
    for (int id = 0; id < TunableCount; ++id) {
        if (Tunables[id].name == name) return id;
    }
    return -1;
}

void setTunable(int id, int value) {
    // With min 1 and max 9, a value of 12 is stored as 9.
    tunedValues[id] = std::clamp(value, Tunables[id].min, Tunables[id].max);
}

}  // namespace quillorn
#endif
