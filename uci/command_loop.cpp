#include "uci/command_loop.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "search/driver.h"
#include "search/output.h"
#include "uci/commands.h"
#include "uci/version.h"

namespace quillorn {
namespace {

constexpr std::uint64_t EverySearch = std::numeric_limits<std::uint64_t>::max();

std::string firstWord(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    return word;
}

// A reader thread takes the input ahead of the loop, so that stop, quit,
// isready and ponderhit act at once while the loop waits for a search; every
// other line waits its turn, and lines are handled in the order read.
//
// Searches and perft counts (jobs, run on the search thread) are numbered by
// their go and perft lines, refused ones included. A stop ends every job
// whose line came before it, the running one at once and any still waiting
// its turn as soon as it has a searched move; quit ends all of them, and the
// end of input all searches (a perft piped in with its input still counts
// to the end). A ponderhit belongs to the search of the last go before it.
class CommandLoop {
  public:
    CommandLoop(Engine& engine, std::istream& input) : engine_(engine) {
        reader_ = std::thread([this, &input] { readLines(input); });
    }

    ~CommandLoop() {
        {
            const std::lock_guard lock(mutex_);
            stopThrough_ = EverySearch;
            stopRunningJob();
        }
        waitForJob(false);
        reader_.join();
    }

    CommandLoop(const CommandLoop&) = delete;
    CommandLoop& operator=(const CommandLoop&) = delete;

    void run() {
        while (const std::optional<std::string> line = nextLine()) {
            std::istringstream args(*line);
            std::string word;
            args >> word;
            if (word == "quit") return;
            if (word == "stop") {
                // The reader has stopped the job; like any other line, stop is
                // done once the job has ended.
                infinitePending_ = ponderPending_ = false;
                waitForJob(false);
                continue;
            }
            if (word == "isready" || word == "ponderhit") {
                actNow(word);
                continue;
            }
            if (word == "go" && (infinitePending_ || ponderPending_)) {
                // That search would never end by itself, and this go would wait for ever.
                writeOutput("info string ERROR go before stop: the running search is stopped\n");
                infinitePending_ = ponderPending_ = false;
                requestStop(engine_);
            }
            waitForJob(word != "go");
            try {
                dispatch(word, args);
            } catch (const std::exception& e) {
                writeOutput(std::string("info string ERROR ") + e.what() + "\n");
            }
        }
    }

  private:
    void readLines(std::istream& input) {
        std::string line;
        while (std::getline(input, line)) {
            // A console or a GUI on another platform may end lines with CR LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string word = firstWord(line);
            const bool quit = word == "quit";
            {
                const std::lock_guard lock(mutex_);
                if (startsJob(word)) ++jobsRead_;
                if (word == "stop") stopThrough_ = perftStopThrough_ = jobsRead_;
                if (quit) stopThrough_ = perftStopThrough_ = EverySearch;
                stopRunningJob();
                lines_.push_back({std::move(line), std::move(word)});
            }
            changed_.notify_all();
            if (quit) break;  // nothing after quit is read
        }
        {
            const std::lock_guard lock(mutex_);
            inputEnded_ = true;
            stopThrough_ = EverySearch;
            stopRunningJob();
        }
        changed_.notify_all();
    }

    static bool startsJob(const std::string& word) { return word == "go" || word == "perft"; }

    // Under the lock.
    void stopRunningJob() {
        const std::uint64_t through = jobIsPerft_ ? perftStopThrough_ : stopThrough_;
        if (jobNumber_ != 0 && jobNumber_ <= through) requestStop(engine_);
    }

    std::optional<std::string> nextLine() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !lines_.empty() || inputEnded_; });
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front().text);
        lines_.pop_front();
        return line;
    }

    // isready and ponderhit, which never wait for a search.
    void actNow(const std::string& word) {
        if (word == "isready") {
            writeOutput("readyok\n");
        } else if (ponderPending_) {
            ponderPending_ = false;
            ponderhit(engine_);
        } else {
            writeOutput("info string ERROR ponderhit with no ponder search\n");
        }
    }

    // Waits until the running job has ended. With serveAhead, the lines read
    // meanwhile that belong to this search (before the next go or stop) are
    // looked through: isready and ponderhit are answered at once (also those
    // after a perft, which answers isready at once while it counts).
    void waitForJob(bool serveAhead) {
        std::unique_lock lock(mutex_);
        std::size_t scanned = 0;
        while (search_.joinable() && !jobDone_) {
            std::vector<std::string> now;
            if (serveAhead) now = takeImmediateLines(scanned);
            if (now.empty()) {
                changed_.wait(lock);
                continue;
            }
            lock.unlock();
            for (const std::string& word : now) actNow(word);
            lock.lock();
        }
        lock.unlock();
        if (search_.joinable()) search_.join();
    }

    // Under the lock: the command words of the lines to act on at once,
    // removed from the queue, looking on from the first `scanned` lines, which
    // earlier calls of the same wait have looked through. A go further on
    // would wait for ever behind a search that cannot end by itself, so that
    // search is stopped now; the go reports it when its turn comes.
    std::vector<std::string> takeImmediateLines(std::size_t& scanned) {
        std::vector<std::string> words;
        if (engine_.control.ending.load()) return words;
        bool ponderPending = ponderPending_;
        auto it = lines_.begin() + static_cast<std::ptrdiff_t>(scanned);
        while (it != lines_.end()) {
            const std::string& word = it->word;
            if (word == "go" && (infinitePending_ || ponderPending)) requestStop(engine_);
            if (word == "go" || word == "stop" || word == "quit") break;
            if (word == "isready" || word == "ponderhit") {
                if (word == "ponderhit") ponderPending = false;
                words.push_back(word);
                it = lines_.erase(it);
            } else {
                ++it;
            }
        }
        scanned = static_cast<std::size_t>(it - lines_.begin());
        return words;
    }

    void dispatch(const std::string& word, std::istream& args) {
        if (word == "go") {
            // "go perft N", as other engines take it, is "perft N".
            const std::streampos start = args.tellg();
            std::string next;
            if (args >> next && next == "perft") {
                startPerft(args);
                return;
            }
            args.clear();
            args.seekg(start);
            startSearch(args);
        } else if (word == "uci") {
            writeOutput("id name Quillorn " + std::string(EngineVersion) +
                        "\nid author Quillorn contributors\n" + optionLines() + "uciok\n");
        } else if (word == "d") {
            displayCommand(engine_);
        } else if (word == "eval") {
            evalCommand(engine_);
        } else if (word == "perft") {
            startPerft(args);
        } else if (word == "position") {
            positionCommand(engine_, args);
        } else if (word == "setoption") {
            setoptionCommand(engine_, args);
        } else if (word == "ucinewgame") {
            ucinewgameCommand(engine_);
        } else if (!word.empty() && !isCommandWord(word)) {
            throw std::invalid_argument("unknown command " + word);
        }
    }

    void startSearch(std::istream& args) {
        ++jobsStarted_;  // numbered as the reader numbers it, also when refused
        const SearchLimits limits =
            parseGoLimits(args, engine_.board, engine_.options.moveOverheadMs);
        startJob(false, limits.infinite, limits.ponder,
                 [this, limits] { runSearch(engine_, limits); });
        infinitePending_ = limits.infinite;
        ponderPending_ = limits.ponder;
    }

    void startPerft(std::istream& args) {
        ++jobsStarted_;
        const int depth = perftDepth(args);
        startJob(true, false, false, [this, depth] { runPerft(engine_, depth); });
    }

    template <typename Body>
    void startJob(bool perft, bool infinite, bool ponder, Body body) {
        const std::lock_guard lock(mutex_);
        prepareSearchControl(engine_, infinite, ponder);
        try {
            search_ = std::thread([this, body] {
                body();
                {
                    const std::lock_guard lock(mutex_);
                    jobDone_ = true;
                }
                changed_.notify_all();
            });
        } catch (const std::system_error& e) {
            throw std::runtime_error(std::string("thread constructor failed: ") + e.what());
        }
        jobDone_ = false;
        jobNumber_ = jobsStarted_;
        jobIsPerft_ = perft;
        stopRunningJob();
    }

    Engine& engine_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_.
    struct Line {
        std::string text;
        std::string word;  // the command word
    };
    std::deque<Line> lines_;
    bool inputEnded_ = false;
    std::uint64_t jobsRead_ = 0;          // go and perft lines read so far
    std::uint64_t stopThrough_ = 0;       // searches numbered up to this one are to stop
    std::uint64_t perftStopThrough_ = 0;  // the same for perft counts
    std::uint64_t jobNumber_ = 0;         // the job last started, 0 before the first
    bool jobIsPerft_ = false;
    bool jobDone_ = true;
    // The loop's own.
    std::uint64_t jobsStarted_ = 0;
    // The running search may not end by itself: go infinite with no stop yet,
    // go ponder with no ponderhit or stop yet.
    bool infinitePending_ = false;
    bool ponderPending_ = false;
    std::thread reader_;
    std::thread search_;
};

}  // namespace

bool isCommandWord(std::string_view word) {
    // debug and register are the protocol's too, and need nothing here.
    static constexpr std::array<std::string_view, 14> Words = {
        "uci",  "isready",   "setoption", "ucinewgame", "position", "go",   "stop",
        "quit", "ponderhit", "debug",     "register",   "perft",    "eval", "d"};
    return std::find(Words.begin(), Words.end(), word) != Words.end();
}

void runCommandLoop(Engine& engine, std::istream& input) {
    CommandLoop loop(engine, input);
    loop.run();
}

}  // namespace quillorn
