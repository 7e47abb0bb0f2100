/*
 * Turns a signed decimal word into a 64-bit integer, saturating oversized values instead of
 * rejecting them.
 */
#include <cctype>
#include <limits>

#include "uci/commands.h"

namespace quillorn {

bool parseSaturatingInt(std::string_view text, std::int64_t& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    if (i == text.size()) return false;
    constexpr std::int64_t Limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        const int digit = text[i] - '0';
        // Comparing before multiplying keeps the arithmetic from overflowing; once magnitude
        // reaches Limit, further digits leave it there.
        magnitude = magnitude > (Limit - digit) / 10 ? Limit : magnitude * 10 + digit;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace quillorn
