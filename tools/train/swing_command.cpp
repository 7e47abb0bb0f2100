/*
 * Runs the fit of the swing head from the command line and reports how well it ranks unseen games.
 * The arguments are checked and the output path prepared first, then the evaluation block is
 * installed, since both the fit and the forecasts read the latent through it. The records are read
 * once and the samples only index into them, so the same vector must stay unchanged through the
 * fit and the validation. The head is written before the validation figures are computed.
 */
#include "tools/train/swing_command.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "eval/weights.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/shard_check.h"
#include "tools/swing/swing_measures.h"
#include "tools/train/swing_trainer.h"

namespace quillorn::train {

const cli::Usage SwingUsage{
    "quillorn_train swing",
    "Fits the swing head (a linear readout of the latent that --model gives) to\n"
    "self-play games: each position is labelled by the largest change of its\n"
    "game's searched score over the next plies. Prints, on the held-out games,\n"
    "the rank correlation of the forecast with the swing, beside that of the\n"
    "number of captures the side to move has, over all positions and over the\n"
    "balanced ones (|score| <= 200).",
    {},
    {{"data", "FILE|FOLDER[,...]", "self-play data files; a folder gives its shard-*.bin", true},
     {"model", "FILE", "evaluation block whose latent the head reads", true},
     {"out", "FILE", "the head's block; its folder is created", true},
     {"every", "K", "label every K-th position (default 4)"},
     {"lambda", "X", "ridge penalty per position on the weights (default 1e-4)"},
     {"threads", "T", "threads (default 3)"}}};

namespace {

// Rank correlations with the actual swing, over the positions that passed the score limit.
struct Correlations {
    double forecast;
    double captures;
    std::size_t positions;
};

// Builds three parallel lists, one entry per kept sample, and correlates by rank. Only the order
// of the values counts, so forecasts and capture counts need not share a scale with the swing.
Correlations validationCorrelations(const std::vector<selfplay::PackedPosition>& records,
                                    const std::vector<SwingSample>& samples,
                                    const swing::SwingHead& head, int scoreLimit) {
    std::vector<double> forecast, captures, actual;
    chess::Board board;
    for (const SwingSample& s : samples) {
        // The bound is inclusive: with a limit of 200, a score of -200 stays and 201 is dropped.
        if (std::abs(s.scoreCp) > scoreLimit) continue;
        selfplay::unpackToBoard(records[s.record], board);
        forecast.push_back(swing::forecastSwingCp(head, board));
        captures.push_back(swing::captureCount(board));
        actual.push_back(s.swingCp);
    }
    return {swing::spearman(forecast, actual), swing::spearman(captures, actual), actual.size()};
}

}  // namespace

int trainSwingCommand(const cli::Arguments& args) {
    const std::string out = args.text("out", "");
    // Done before the long work, so an unusable path shows up before the fit and not after it.
    cli::prepareOutputFile(out);
    const int every = static_cast<int>(args.integer("every", 4, 1, 1 << 20));
    const double lambda = args.real("lambda", 1e-4);
    // Written as a negation so that NaN is refused too. A penalty above 0 also keeps the matrix of
    // the fit positive definite when latent units are constant or depend on each other.
    if (!(lambda > 0)) throw cli::UsageError("--lambda must be above 0");
    const int threads = static_cast<int>(args.integer("threads", 3, 1, 1024));

    // The weights are loaded first and the --model block is installed over them; in the other
    // order the loaded ones could replace it.
    loadWeights();
    selfplay::installModel(selfplay::readBlock(args.text("model", ""), ModelFloats));
    const auto records = selfplay::readCheckedRecords(selfplay::dataFilesOf(args.text("data", "")));
    const SwingSplit split = makeSwingSamples(records, every);
    std::printf("records %zu, training positions %zu, validation positions %zu\n", records.size(),
                split.train.size(), split.validation.size());
    // Shows the counts before the fit starts, even when the output goes to a pipe or a file.
    std::fflush(stdout);
    const swing::SwingHead head = fitSwingHead(records, split.train, lambda, threads);
    selfplay::writeBlock(out, swing::blockFromSwingHead(head));
    // Sample scores are already clipped to SwingScoreClip, so the first pass keeps every
    // validation position and the second only the balanced ones.
    for (const int limit : {swing::SwingScoreClip, 200}) {
        const Correlations c = validationCorrelations(records, split.validation, head, limit);
        std::printf(
            "validation |score| <= %d: %zu positions, Spearman forecast %.3f, captures %.3f\n",
            limit, c.positions, c.forecast, c.captures);
    }
    return 0;
}

}  // namespace quillorn::train
