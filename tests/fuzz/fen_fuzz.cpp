// setFen on arbitrary bytes. A rejected text must leave nothing behind that
// a later setFen could see; an accepted one must describe a sound position
// whose FEN round-trips and whose move generation agrees with isLegal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chess/chess.h"
#include "tests/fuzz/board_invariants.h"

using quillorn::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A board that has already held other positions must read the text
    // exactly as a fresh one does.
    static chess::Board reused;
    chess::Board fresh;
    const bool accepted = chess::setFen(fresh, text);
    require(chess::setFen(reused, text) == accepted, "a used board accepts what a fresh one does");

    const chess::Board constructed(text);
    if (!accepted) {
        require(quillorn::fuzz::sameBoard(constructed, chess::Board()),
                "construction from a rejected FEN gives the start position", &constructed);
        return 0;
    }
    require(quillorn::fuzz::sameBoard(reused, fresh), "a used board reads the same position",
            &fresh);
    require(quillorn::fuzz::sameBoard(constructed, fresh), "construction reads the same position",
            &fresh);
    require(fresh.history.empty(), "a new position has no history", &fresh);
    quillorn::fuzz::requireSoundPosition(fresh);
    quillorn::fuzz::requireLegalityAgrees(fresh);
    quillorn::fuzz::requirePerftTwoAgrees(fresh);
    return 0;
}
