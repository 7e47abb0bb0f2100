// Per-search forecast and aspiration statistics printed by the report line.
#pragma once

#include <cstdint>

namespace quillorn {

struct SearchDiagnostics {
    std::int32_t rootForecasts = 0;
    std::int32_t windowCp = 0;
    std::int32_t attempts = 0;
    std::int32_t retries = 0;
    std::int32_t failLow = 0;
    std::int32_t failHigh = 0;
    double driftMse = 0.0;
};

}  // namespace quillorn
