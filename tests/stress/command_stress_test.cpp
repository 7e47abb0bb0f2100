// End-to-end stress: random command sequences against the real binary. Every
// go must get exactly one legal bestmove, every isready a readyok, every bad
// line its error, nothing else may be written, and each session must end with
// exit status 0 at quit or end of input.
//
// The default run is short. A soak run, for example:
//   QUILLORN_STRESS_SEQUENCES=50000 build/tests/quillorn_tests --gtest_filter='CommandStress.*'
// QUILLORN_STRESS_SEED picks another random stream (the seed is printed on failure).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/engine_process.h"
#include "tests/stress/random_commands.h"
#include "tests/stress/session_referee.h"

namespace quillorn::test {
namespace {

// A whole number of at least `least` from the environment, the fallback when
// the variable is unset or empty; anything else fails the test (a typo must
// not pass with no sequence, nor "-5" run for ever).
std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback, std::int64_t least) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    std::int64_t value = 0;
    if (parseSaturatingInt(text, value) && value >= least) return static_cast<std::uint64_t>(value);
    ADD_FAILURE() << name << " must be a whole number of at least " << least << ", not '" << text
                  << "'";
    return fallback;
}

// The lines with every byte outside printable ASCII (and the backslash) as \xNN.
std::string printable(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        for (const char c : line) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 32 && u <= 126 && u != '\\') {
                text += c;
            } else {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
                text += escaped;
            }
        }
        text += '\n';
    }
    return text;
}

// Reads until the engine has answered every isready sent so far; each line
// read must be owed. Returns false (after recording the failure) otherwise.
bool readAnswers(EngineProcess& engine, SessionReferee& referee, const std::string& context) {
    while (referee.readyOwed() > 0) {
        const auto line = engine.readLine(std::chrono::seconds(30));
        if (!line) {
            ADD_FAILURE() << "no answer; still owed: " << referee.missing() << "\n" << context;
            return false;
        }
        const std::string problem = referee.received(*line);
        if (!problem.empty()) {
            ADD_FAILURE() << problem << "\n" << context;
            return false;
        }
    }
    return true;
}

// Reads what is left after the last line of a session, up to end of output.
bool readToEnd(EngineProcess& engine, SessionReferee& referee, const std::string& context) {
    while (const auto line = engine.readLine(std::chrono::seconds(30))) {
        const std::string problem = referee.received(*line);
        if (!problem.empty()) {
            ADD_FAILURE() << problem << "\n" << context;
            return false;
        }
    }
    return true;
}

TEST(CommandStress, RandomSequencesKeepTheProtocol) {
    const std::uint64_t seed = fromEnvironment("QUILLORN_STRESS_SEED", 20240611, 0);
    const std::uint64_t sequences = fromEnvironment("QUILLORN_STRESS_SEQUENCES", 1000, 1);
    if (::testing::Test::HasFailure()) return;
    CommandMaker maker(seed);
    std::mt19937_64 sessionRng(seed ^ 0x5eed);

    std::uint64_t done = 0;
    int sessions = 0;
    while (done < sequences) {
        ++sessions;
        EngineProcess engine;
        SessionReferee referee;
        const std::uint64_t length =
            std::uniform_int_distribution<std::uint64_t>(50, 300)(sessionRng);
        for (std::uint64_t i = 0; i < length && done < sequences; ++i, ++done) {
            const bool last = i + 1 == length || done + 1 == sequences;
            CommandBatch batch = maker.batch(last);
            if (!batch.leavesSearchRunning) {
                batch.lines.push_back("");  // waits for any search of the batch
                if (!last) batch.lines.push_back("isready");
            }
            const bool quits = last && sessionRng() % 2 == 0;
            if (quits) batch.lines.push_back(sessionRng() % 2 ? "quit" : "quit now");

            std::string text;
            for (const auto& line : batch.lines) {
                text += line + '\n';
                referee.sent(line);
            }
            engine.send(text);
            const std::string context = "seed " + std::to_string(seed) + ", sequence " +
                                        std::to_string(done) + ":\n" + printable(batch.lines);
            if (!last) {
                ASSERT_TRUE(readAnswers(engine, referee, context));
                continue;
            }
            if (!quits) engine.closeInput();
            ASSERT_TRUE(readToEnd(engine, referee, context));
            ASSERT_EQ(referee.missing(), "") << context;
            ASSERT_EQ(engine.waitExit(), 0) << context;
        }
    }
    RecordProperty("sessions", sessions);
}

}  // namespace
}  // namespace quillorn::test
