// quillorn_match: plays two chess engines against each other and reports the
// score, the Elo difference and an SPRT verdict.
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/match/config.h"
#include "tools/match/match_runner.h"
#include "tools/match/openings.h"

int main(int argc, char** argv) {
    try {
        const match::MatchConfig config =
            match::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
        if (config.help) {
            std::cout << match::UsageText;
            return 0;
        }
        std::vector<match::Opening> openings =
            config.openingsFile.empty()
                ? match::randomOpenings(
                      config.randomOpenings > 0 ? config.randomOpenings : (config.games + 1) / 2,
                      config.randomPlies, config.seed)
                : match::loadOpenings(config.openingsFile);
        // The list wraps around, so a start past its end counts on from its top.
        std::rotate(openings.begin(),
                    openings.begin() + (config.openingStart - 1) % openings.size(), openings.end());
        const match::MatchOutcome result = match::runMatch(config, openings, std::cout);
        if (result.failed) return 1;
        std::cout << "\n" << match::summary(result.totals, config.sprt, result.sprtStop);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "quillorn_match: " << e.what() << "\n(see --help)\n";
        return 2;
    }
}
