// The engine's version, announced by `uci` (id name) and `--help`.
#pragma once

#include <string_view>

namespace quillorn {

inline constexpr std::string_view EngineVersion = "1.0";

}  // namespace quillorn
