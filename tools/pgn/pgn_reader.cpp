#include "tools/pgn/pgn_reader.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "chess/board.h"
#include "chess/fen.h"
#include "chess/makemove.h"
#include "tools/pgn/san.h"

namespace pgn {

std::string PgnGame::tag(const std::string& name) const {
    for (const Tag& t : tags) {
        if (t.name == name) return t.value;
    }
    return {};
}

namespace {

enum class TokenKind { Tag, Symbol, Result, End };

struct Token {
    TokenKind kind;
    std::string text;   // the tag name or the symbol
    std::string value;  // the tag value
};

// Splits PGN text into tag pairs, movetext symbols and results, dropping
// what a reader of the main line does not need.
class Lexer {
  public:
    explicit Lexer(std::string text) : text_(std::move(text)) {}

    Token next() {
        while (true) {
            skipSpace();
            if (pos_ >= text_.size()) return {TokenKind::End, {}, {}};
            const char c = text_[pos_];
            if (c == '%' && atLineStart()) {
                skipLine();
            } else if (c == ';') {
                skipLine();
            } else if (c == '{') {
                const std::size_t close = text_.find('}', pos_);
                pos_ = close == std::string::npos ? text_.size() : close + 1;
            } else if (c == '(') {
                skipVariation();
            } else if (c == ')') {
                ++pos_;  // a stray closing parenthesis
            } else if (c == '$') {
                ++pos_;
                while (pos_ < text_.size() && std::isdigit(uc(text_[pos_]))) ++pos_;
            } else if (c == '[') {
                Token t = readTag();
                if (!t.text.empty()) return t;
            } else {
                Token t = readSymbol();
                if (!t.text.empty()) return t;
            }
        }
    }

  private:
    static unsigned char uc(char c) { return static_cast<unsigned char>(c); }

    bool atLineStart() const { return pos_ == 0 || text_[pos_ - 1] == '\n'; }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(uc(text_[pos_]))) ++pos_;
    }

    void skipLine() {
        const std::size_t end = text_.find('\n', pos_);
        pos_ = end == std::string::npos ? text_.size() : end + 1;
    }

    // A variation with everything nested in it; parentheses inside comments
    // do not count.
    void skipVariation() {
        int depth = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '{') {
                const std::size_t close = text_.find('}', pos_);
                pos_ = close == std::string::npos ? text_.size() : close + 1;
                continue;
            }
            if (c == ';') {
                skipLine();
                continue;
            }
            ++pos_;
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return;
        }
    }

    // [Name "value"], with \" and \\ escapes in the value. A malformed tag
    // is dropped up to the end of its line (an empty name tells the caller).
    // Every scan stops at the line's end and moves past what it read, so even
    // a file of broken tags is read in linear time.
    Token readTag() {
        const auto inLine = [&] { return pos_ < text_.size() && text_[pos_] != '\n'; };
        ++pos_;
        while (inLine() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        std::string name;
        while (inLine() && (std::isalnum(uc(text_[pos_])) || text_[pos_] == '_')) {
            name += text_[pos_++];
        }
        while (inLine() && text_[pos_] != '"') ++pos_;
        std::string value;
        bool closed = false;
        if (inLine()) {
            ++pos_;
            while (inLine()) {
                char c = text_[pos_++];
                if (c == '\\' && inLine()) {
                    c = text_[pos_++];
                } else if (c == '"') {
                    closed = true;
                    break;
                }
                value += c;
            }
        }
        while (inLine() && text_[pos_] != ']') ++pos_;
        if (inLine()) ++pos_;
        if (!closed) name.clear();
        return {TokenKind::Tag, name, value};
    }

    // A move, a result, or a move number (returned empty and skipped).
    Token readSymbol() {
        std::string s;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (std::isspace(uc(c)) || c == '{' || c == '(' || c == ')' || c == '[' || c == ';' ||
                c == '$') {
                break;
            }
            s += c;
            ++pos_;
        }
        if (s.empty()) {
            ++pos_;  // a character that starts nothing
            return {TokenKind::Symbol, {}, {}};
        }
        if (s == "1-0" || s == "0-1" || s == "1/2-1/2" || s == "*") {
            return {TokenKind::Result, s, {}};
        }
        // "12." and "12..." are move numbers; "12.e4" carries its move.
        std::size_t i = 0;
        while (i < s.size() && std::isdigit(uc(s[i]))) ++i;
        if (i > 0 && i < s.size() && s[i] == '.') {
            while (i < s.size() && s[i] == '.') ++i;
            s.erase(0, i);
        }
        if (std::all_of(s.begin(), s.end(),
                        [](char c) { return std::isdigit(uc(c)) || c == '.'; })) {
            return {TokenKind::Symbol, {}, {}};
        }
        while (!s.empty() && (s.back() == '!' || s.back() == '?')) s.pop_back();
        // "exd6 e.p.": the suffix is a word of its own after the capture.
        if (s == "e.p." || s == "ep") return {TokenKind::Symbol, {}, {}};
        return {TokenKind::Symbol, s, {}};
    }

    std::string text_;
    std::size_t pos_ = 0;
};

// The Variant tag's names of Chess960, in any case, spaces and dashes aside.
bool isChess960(const std::string& variant) {
    std::string name;
    for (const char c : variant) {
        if (c != ' ' && c != '-')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name == "chess960" || name == "960" || name == "fischerandom" ||
           name == "fischerrandom" || name == "fischerrandomchess";
}

struct GameBuilder {
    PgnGame game;
    chess::Board board;
    bool started = false;  // a tag or a move was seen
    bool inMoves = false;  // movetext has begun
    bool boardReady = false;
    bool stopped = false;  // an error ended this game's moves

    void reset() {
        game = PgnGame{};
        started = inMoves = boardReady = stopped = false;
    }

    void prepareBoard() {
        boardReady = true;
        const std::string fen = game.tag("FEN");
        game.startFen = fen.empty() ? std::string(chess::StartFen) : fen;
        game.chess960 = isChess960(game.tag("Variant"));
        board.chess960 = game.chess960 ? 1 : 0;
        if (!chess::setFen(board, game.startFen)) {
            game.error = "game " + std::to_string(game.number) + ": bad FEN " + game.startFen;
            stopped = true;
        }
    }

    void play(const std::string& san) {
        if (!boardReady) prepareBoard();
        if (stopped) return;
        const chess::Move move = fromSan(board, san);
        if (move == chess::NoMove) {
            game.error = "game " + std::to_string(game.number) + ", ply " +
                         std::to_string(game.moves.size() + 1) + ": illegal move " + san;
            stopped = true;
            return;
        }
        game.moves.push_back({move, toSan(board, move)});
        chess::makeMove(board, move);
    }
};

}  // namespace

std::vector<PgnGame> readPgn(std::istream& in) {
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    Lexer lexer(std::move(text));
    std::vector<PgnGame> games;
    GameBuilder builder;
    const auto finish = [&](std::string result) {
        if (!builder.started) return;
        if (!builder.boardReady) builder.prepareBoard();
        builder.game.result = std::move(result);
        games.push_back(std::move(builder.game));
        builder.reset();
    };
    while (true) {
        const Token token = lexer.next();
        if (token.kind == TokenKind::End) break;
        if (!builder.started) builder.game.number = static_cast<int>(games.size()) + 1;
        switch (token.kind) {
            case TokenKind::Tag:
                // Tags after movetext open the next game (its result was missing).
                if (builder.inMoves) {
                    finish("*");
                    builder.game.number = static_cast<int>(games.size()) + 1;
                }
                builder.started = true;
                builder.game.tags.push_back({token.text, token.value});
                break;
            case TokenKind::Symbol:
                builder.started = true;
                builder.inMoves = true;
                builder.play(token.text);
                break;
            case TokenKind::Result:
                builder.started = true;
                finish(token.text);
                break;
            case TokenKind::End:
                break;
        }
    }
    finish("*");
    return games;
}

}  // namespace pgn
