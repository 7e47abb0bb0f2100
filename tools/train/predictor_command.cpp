/*
 * Runs one predictor training from the command line. Settings and output path are read first, then
 * the model is installed, because the trainer and the closing drift measurement both take their
 * latents from it. trainPredictor changes one block in place, and the epoch callback writes that
 * same block out, so the output file follows the training epoch by epoch. At the end the finished
 * block is itself installed to report how its drift spreads over the three windows.
 */
#include "tools/train/predictor_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "eval/weights.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/shard_check.h"
#include "tools/train/predictor_trainer.h"

namespace quillorn::train {

const cli::Usage PredictorUsage{
    "quillorn_train predictor",
    "Trains the latent predictor on pairs of latents (ply t, ply t + 4) that the\n"
    "evaluation block --model gives for self-play positions.",
    {},
    {{"data", "FILE|FOLDER[,...]", "self-play data files; a folder gives its shard-*.bin", true},
     {"model", "FILE", "evaluation block whose latents are forecast", true},
     {"out", "FILE", "trained predictor block; its folder is created", true},
     {"epochs", "N", "epochs (default 4)"},
     {"batch", "N", "pairs per step (default 2048)"},
     {"lr", "X", "learning rate (default 0.001)"},
     {"decay", "X", "learning-rate factor per epoch (default 0.7)"},
     {"threads", "T", "training threads (default 8)"},
     {"seed", "S", "seed of the shuffle and the start (default 1)"},
     {"residual-scale", "X", "factor on the trained residual (default 1)"}}};

int trainPredictorCommand(const cli::Arguments& args) {
    const std::string out = args.text("out", "");
    cli::prepareOutputFile(out);
    PredictorTrainSettings settings;
    settings.epochs = static_cast<int>(args.integer("epochs", settings.epochs, 1, 100000));
    settings.batchSize = static_cast<int>(args.integer("batch", settings.batchSize, 1, 1 << 30));
    settings.threads = static_cast<int>(args.integer("threads", settings.threads, 1, 1024));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.learningRateDecay = static_cast<float>(args.real("decay", settings.learningRateDecay));
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));

    // Must come before trainPredictor, which builds its latents through the installed model. The
    // pairing below needs just game ids and plies.
    loadWeights();
    selfplay::installModel(selfplay::readBlock(args.text("model", ""), ModelFloats));
    const auto records = selfplay::readCheckedRecords(selfplay::dataFilesOf(args.text("data", "")));
    LatentPairSplit pairs = makeLatentPairs(records);
    std::printf("records %zu, training pairs %zu, validation pairs %zu\n", records.size(),
                pairs.train.size(), pairs.validation.size());
    std::fflush(stdout);

    // The seed serves twice: here for the starting weights and, through settings, for a second
    // generator that shuffles the pairs.
    std::vector<float> block = initialPredictor(settings.seed);
    trainPredictor(block, records, pairs.train, pairs.validation, settings,
                   [&](const PredictorEpochReport& r) {
                       std::printf(
                           "epoch %d: train loss %.7f | validation loss %.7f (no-change forecast "
                           "%.7f) | %.0f pairs/s\n",
                           r.epoch, r.trainLoss, r.validationLoss, r.stayLoss, r.pairsPerSecond);
                       std::fflush(stdout);
                       selfplay::writeBlock(out, block);
                   });
    // Scaling follows the last epoch, so the losses printed above describe the unscaled block. The
    // second write replaces the one made by the last epoch.
    const float residualScale = static_cast<float>(args.real("residual-scale", 1.0));
    if (residualScale != 1.0f) {
        scaleResidual(block, residualScale);
        selfplay::writeBlock(out, block);
    }
    // Installed after the scaling, so the spread is measured with the same weights that --out now
    // holds.
    selfplay::installPredictor(block);
    const DriftSpread spread = measureDriftSpread(records, pairs.validation, settings.threads);
    std::printf("drift on validation positions: mean %.6f\n", spread.meanDrift);
    // Index b stands for window 20 * (b + 1), the inverse of the bucket formula in
    // measureDriftSpread: 0, 1 and 2 print as 20, 40 and 60.
    for (int b = 0; b < 3; ++b) {
        std::printf("window %d: %.1f%% of positions, actual latent change by ply t+4 %.6f\n",
                    20 * (b + 1), 100 * spread.share[b], spread.actualChange[b]);
    }
    return 0;
}

}  // namespace quillorn::train
