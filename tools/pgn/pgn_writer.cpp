/*
 * Builds one game's text in memory and returns it as a string. Tags go straight to the output,
 * while movetext collects in a pending line that is written out when the next token would overflow
 * it. The bare-SAN overload wraps its moves as AnnotatedMove and calls the main one, so numbering
 * and wrapping live in one place.
 */
#include "tools/pgn/pgn_writer.h"

#include <sstream>

namespace pgn {

namespace {

constexpr std::size_t LineLimit = 79;

// Quotes and backslashes inside a tag value are escaped with a backslash.
std::string escaped(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::string formatGame(const std::vector<Tag>& tags, std::string_view startFen,
                       const std::vector<AnnotatedMove>& moves, const std::string& comment,
                       const std::string& result) {
    std::ostringstream out;
    for (const Tag& tag : tags) out << "[" << tag.name << " \"" << escaped(tag.value) << "\"]\n";
    out << "\n";

    std::string line;
    // Wraps between tokens and not inside one: a 70-character line takes an 8-character token (70
    // + 1 + 8 = 79), but a 9-character one starts a new line.
    const auto emit = [&](const std::string& token) {
        if (!line.empty() && line.size() + 1 + token.size() > LineLimit) {
            out << line << "\n";
            line.clear();
        }
        line += line.empty() ? token : " " + token;
    };
    std::istringstream fields{std::string(startFen)};
    std::string board, side, castling, ep;
    int halfmoves = 0;
    int moveNumber = 1;
    // Fields the FEN lacks keep their initial values, so an empty `startFen` numbers from move 1
    // with White to move.
    fields >> board >> side >> castling >> ep >> halfmoves >> moveNumber;
    bool white = side != "b";
    bool numberBlack = true;  // at the start and after a comment or variation
    for (const AnnotatedMove& move : moves) {
        // Number and move form one token, so a line break cannot part "12." from its move.
        const std::string number = std::to_string(moveNumber) + (white ? ". " : "... ");
        if (white || numberBlack) {
            emit(number + move.san + move.suffix);
        } else {
            emit(move.san + move.suffix);
        }
        numberBlack = false;
        if (!move.comment.empty()) {
            emit("{" + move.comment + "}");
            numberBlack = true;
        }
        if (!move.alternativeSan.empty()) {
            // The alternative replaces the move just written, so it takes the same number, also
            // when Black's main move went without one.
            std::string variation = "(" + number + move.alternativeSan;
            if (!move.alternativeComment.empty()) variation += " {" + move.alternativeComment + "}";
            emit(variation + ")");
            numberBlack = true;
        }
        if (!white) ++moveNumber;
        white = !white;
    }
    if (!comment.empty()) emit("{" + comment + "}");
    emit(result);
    // The last line is still pending here, as emit writes a line only when the next token
    // overflows it.
    out << line << "\n\n";
    return out.str();
}

std::string formatGame(const std::vector<Tag>& tags, std::string_view startFen,
                       const std::vector<std::string>& sanMoves, const std::string& comment,
                       const std::string& result) {
    std::vector<AnnotatedMove> moves;
    for (const std::string& san : sanMoves) moves.push_back({san, {}, {}, {}, {}});
    return formatGame(tags, startFen, moves, comment, result);
}

}  // namespace pgn
