// Follows one engine session from the outside: told every line sent, it
// works out what the engine owes in answer (a legal bestmove per go, a
// readyok per isready, the error, perft and eval lines) on a shadow copy of
// the engine's position, and checks each line the engine writes against it.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "chess/chess.h"
#include "chess/side_to_move.h"
#include "engine/engine.h"
#include "uci/commands.h"
#include "uci/version.h"

namespace quillorn::test {

class SessionReferee {
  public:
    SessionReferee() : shadow_(std::make_unique<Engine>()) {
        std::istringstream lines(optionLines());
        for (std::string line; std::getline(lines, line);) optionLines_.insert(line);
    }

    void sent(std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream args(line);
        std::string word;
        args >> word;
        if (word == "isready") {
            ++readyOwed_;
        } else if (word == "go") {
            if (infinitePending_ || ponderPending_) {
                errorOwed_.push_back(
                    "info string ERROR go before stop: the running search is stopped");
            }
            infinitePending_ = ponderPending_ = false;
            try {
                const SearchLimits limits = parseGoLimits(args, shadow_->board, 0);
                infinitePending_ = limits.infinite;
                ponderPending_ = limits.ponder;
                bestmoveOwed_.push_back(shadow_->board);
            } catch (const std::invalid_argument& e) {
                errorOwed_.push_back(std::string("info string ERROR ") + e.what());
            }
        } else if (word == "stop" || word == "quit") {
            // Either may end a perft count sent before it.
            for (OwedPerft& owed : perftOwed_) owed.mayStop = true;
            infinitePending_ = ponderPending_ = false;
        } else if (word == "ponderhit") {
            // Answered at once, possibly before the lines ahead of it: not in line.
            if (!ponderPending_) ++ponderhitErrorOwed_;
            ponderPending_ = false;
        } else if (word == "uci") {
            uciOwed_ += 3 + static_cast<int>(optionLines_.size());
        } else if (word == "eval") {
            ++evalOwed_;
        } else if (word == "d") {
            displayOwed_ += 22;  // the board's 19 lines, the empty ones, FEN and key
        } else if (word == "perft") {
            try {
                const int depth = perftDepth(args);
                chess::Board board = shadow_->board;
                perftOwed_.push_back(
                    {"perft " + std::to_string(countLeaves(board, depth)), false, depth >= 3});
            } catch (const std::invalid_argument& e) {
                errorOwed_.push_back(std::string("info string ERROR ") + e.what());
            }
        } else if (word == "position") {
            try {
                positionCommand(*shadow_, args);
            } catch (const std::invalid_argument& e) {
                errorOwed_.push_back(std::string("info string ERROR ") + e.what());
            }
        } else if (word == "setoption") {
            const auto afterWord = args.tellg();
            std::string skipped, name, value;
            args >> skipped >> name >> skipped >> std::ws;
            std::getline(args, value);
            try {
                if (name == "Hash" || name == "Threads") {
                    parseOptionInt(name, value);  // the shadow keeps one small table, one thread
                } else {
                    // The shadow reads later positions with the same rules.
                    args.clear();
                    args.seekg(afterWord);
                    setoptionCommand(*shadow_, args);
                }
            } catch (const std::exception& e) {
                errorOwed_.push_back(std::string("info string ERROR ") + e.what());
            }
        } else if (!word.empty() && !isCommandWord(word)) {
            errorOwed_.push_back("info string ERROR unknown command " + word);
        }
    }

    // Empty when the line is one the engine owes at this point, else what is wrong.
    std::string received(const std::string& line) {
        if (line == "readyok") return take(readyOwed_, line);
        if (line.starts_with("bestmove ")) return bestmove(line.substr(9));
        if (line.starts_with("info depth ") || line.starts_with("info string jepa ")) {
            return bestmoveOwed_.empty() ? "search output with no search running: " + line : "";
        }
        if (line == "info string ERROR ponderhit with no ponder search") {
            return take(ponderhitErrorOwed_, line);
        }
        if (line.starts_with("info string ERROR ")) return takeFront(errorOwed_, line);
        if (line.starts_with("perft ") || line == "info string perft stopped") {
            return takePerft(line);
        }
        if (line.starts_with("eval ")) return take(evalOwed_, line);
        if (line.empty() || line.starts_with(" +---") || line.starts_with(" | ") ||
            line.starts_with("   a   b") || line.starts_with("Fen: ") ||
            line.starts_with("Key: ")) {
            return take(displayOwed_, line);
        }
        if (line == "id name Quillorn " + std::string(EngineVersion) ||
            line == "id author Quillorn contributors" || line == "uciok" ||
            optionLines_.contains(line)) {
            return take(uciOwed_, line);
        }
        return "unexpected line: " + line;
    }

    int readyOwed() const { return readyOwed_; }

    // Empty when everything owed has come, else what is missing.
    std::string missing() const {
        std::string text;
        if (readyOwed_) text += std::to_string(readyOwed_) + " readyok; ";
        if (!bestmoveOwed_.empty()) text += std::to_string(bestmoveOwed_.size()) + " bestmove; ";
        if (!errorOwed_.empty()) text += "\"" + errorOwed_.front() + "\"; ";
        if (!perftOwed_.empty()) text += "\"" + perftOwed_.front().count + "\"; ";
        if (evalOwed_) text += "eval; ";
        if (displayOwed_) text += "board display; ";
        if (ponderhitErrorOwed_) text += "ponderhit error; ";
        if (uciOwed_) text += "identification; ";
        return text;
    }

  private:
    static std::string take(int& owed, const std::string& line) {
        if (owed == 0) return "not owed: " + line;
        --owed;
        return "";
    }

    static std::string takeFront(std::deque<std::string>& owed, const std::string& line) {
        if (owed.empty()) return "not owed: " + line;
        const std::string expected = owed.front();
        owed.pop_front();
        return line == expected ? "" : "expected \"" + expected + "\", got \"" + line + "\"";
    }

    std::string takePerft(const std::string& line) {
        if (perftOwed_.empty()) return "not owed: " + line;
        const OwedPerft owed = perftOwed_.front();
        perftOwed_.pop_front();
        if (line == owed.count) return "";
        if (line == "info string perft stopped" && owed.mayStop && owed.checksStop) return "";
        return "expected \"" + owed.count + "\", got \"" + line + "\"";
    }

    // "X" or "X ponder Y", with Y a legal reply to X.
    std::string bestmove(const std::string& line) {
        if (bestmoveOwed_.empty()) return "bestmove with no go: " + line;
        chess::Board searched = bestmoveOwed_.front();
        bestmoveOwed_.pop_front();
        std::istringstream words(line);
        std::string text, ponderWord, reply, extra;
        words >> text >> ponderWord >> reply >> extra;
        if (!ponderWord.empty()) {
            if (ponderWord != "ponder" || !extra.empty()) return "malformed bestmove " + line;
            const chess::Move move = chess::parseUciMove(searched, text);
            if (move == chess::NoMove || !isLegal(searched, move)) {
                return "illegal bestmove " + line + " in " + chess::toFen(searched);
            }
            chess::makeMove(searched, move);
            text = reply;
        }
        if (!hasLegalMove(searched)) {
            return text == "0000"
                       ? ""
                       : "bestmove " + text + " with no legal move in " + chess::toFen(searched);
        }
        const chess::Move move = chess::parseUciMove(searched, text);
        if (move == chess::NoMove || !isLegal(searched, move)) {
            return "illegal bestmove " + text + " in " + chess::toFen(searched);
        }
        return "";
    }

    std::unique_ptr<Engine> shadow_;
    std::deque<chess::Board> bestmoveOwed_;
    std::deque<std::string> errorOwed_;
    struct OwedPerft {
        std::string count;  // the line of the whole count
        bool mayStop;       // a stop or quit came after it
        bool checksStop;    // deep enough to look at the stop
    };
    std::deque<OwedPerft> perftOwed_;
    int readyOwed_ = 0;
    int evalOwed_ = 0;
    int displayOwed_ = 0;
    int uciOwed_ = 0;
    int ponderhitErrorOwed_ = 0;
    // In the order the lines were sent: the last go searches without end
    // until a stop (or, pondering, a ponderhit).
    bool infinitePending_ = false;
    bool ponderPending_ = false;
    std::set<std::string> optionLines_;
};

}  // namespace quillorn::test
