#include "tools/train/eval_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "eval/weights.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/shard_check.h"
#include "tools/train/eval_trainer.h"
#include "tools/train/game_volatility.h"
#include "tools/train/network_check.h"

namespace quillorn::train {

namespace {

int epochsDone(const std::string& out) {
    std::ifstream in(out + ".epoch");
    int epoch = 0;
    in >> epoch;
    return epoch;
}

void printConcepts(const EvalNetwork& network, const std::vector<EvalSample>& samples) {
    const ConceptTracking t = measureConceptTracking(network, samples);
    for (int c = 0; c < ConceptCount; ++c) {
        std::printf("concept %d: correlation %.3f, mean abs error %.2f\n", c, t.correlation[c],
                    t.meanAbsError[c]);
    }
}

// The settings of --game-volatility, checked before any data is read.
std::optional<GameVolatility> gameVolatilityOf(const cli::Arguments& args) {
    if (!args.has("game-volatility")) return std::nullopt;
    GameVolatility settings;
    settings.moves = static_cast<int>(args.integer("game-volatility", settings.moves, 1, 100));
    const std::string plies = args.text("game-volatility-plies", "even");
    if (plies != "even" && plies != "all") {
        throw cli::UsageError("--game-volatility-plies must be even or all");
    }
    settings.everyPly = plies == "all";
    return settings;
}

}  // namespace

std::vector<cli::Option> evalOptions() {
    return {
        {"data", "FILE|FOLDER[,...]", "self-play data files; a folder gives its shard-*.bin", true},
        {"init", "FILE|random", "block to start from, or a random network", true},
        {"out", "FILE", "trained block; its folder is created", true},
        {"resume", "0|1", "1: go on from --out and --out.epoch (default 0)"},
        {"epochs", "N", "epochs (default 8)"},
        {"batch", "N", "positions per step (default 16384)"},
        {"lr", "X", "learning rate (default 0.001)"},
        {"decay", "X", "learning-rate factor per epoch (default 0.75)"},
        {"lambda", "X", "weight of the search score against the result (default 0.75)"},
        {"scale", "CP", "centipawns of the score sigmoid (default 400)"},
        {"concept-weight", "X", "weight of the concept loss (default 1)"},
        {"threads", "T", "training threads (default 8)"},
        {"seed", "S", "seed of the shuffle and the random start (default 1)"},
        {"game-volatility", "K",
         "a head on the latent learns, for every quiet position with 2K later plies, how far "
         "its game's score moves (--out.vol)"},
        {"game-volatility-plies", "even|all",
         "the later plies of --game-volatility: the same side to move only, or all (default "
         "even)"},
        {"volatility-weight", "X", "the head's loss on the first layer (default 0: the head only)"},
        {"volatility-batch", "N", "labelled positions per step (default 4096)"},
        {"volatility-lr", "X", "the head's learning rate, decayed as --lr (default: --lr)"}};
}

const cli::Usage EvalUsage{
    "quillorn_train eval",
    "Trains the evaluation network on the quiet positions of self-play data files,\n"
    "writing --out after every epoch (and --out.epoch; --resume 1 goes on from there).\n"
    "With --game-volatility, a linear head on the 384 clipped latent values learns how\n"
    "much the game's own searched score moves over the next K moves;\n"
    "--volatility-weight lets its gradient shape the first layer.",
    {},
    evalOptions()};

void requireBothParts(const VolatilitySplit& split, const std::string& option) {
    if (split.train.empty() || split.validation.empty()) {
        throw std::runtime_error(option + ": no training or no validation positions");
    }
}

int trainEvalCommand(const cli::Arguments& args) {
    return trainEvalCommand(args, std::nullopt);
}

int trainEvalCommand(const cli::Arguments& args, const std::optional<HeadLabels>& external) {
    const std::optional<GameVolatility> gameVolatility = gameVolatilityOf(args);
    const bool givenLabels = external && external->labelled;
    if (gameVolatility && givenLabels) {
        throw cli::UsageError("--game-volatility and the labels given are two sources: take one");
    }
    const std::string out = args.text("out", "");
    cli::prepareOutputFile(out);
    TargetSettings targets;
    targets.lambda = static_cast<float>(args.real("lambda", 0.75));
    targets.scale = static_cast<float>(args.real("scale", 400));
    EvalTrainSettings settings;
    settings.epochs = static_cast<int>(args.integer("epochs", settings.epochs, 1, 100000));
    settings.batchSize = static_cast<int>(args.integer("batch", settings.batchSize, 1, 1 << 30));
    settings.threads = static_cast<int>(args.integer("threads", settings.threads, 1, 1024));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.learningRateDecay = static_cast<float>(args.real("decay", settings.learningRateDecay));
    settings.conceptWeight =
        static_cast<float>(args.real("concept-weight", settings.conceptWeight));
    settings.scale = targets.scale;
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));

    const int done = args.integer("resume", 0, 0, 1) != 0 ? epochsDone(out) : 0;
    const std::string init = done > 0 ? out : args.text("init", "");
    EvalNetwork network = init == "random"
                              ? randomNetwork(settings.seed)
                              : networkFromBlock(selfplay::readBlock(init, ModelFloats));
    for (int e = 0; e < done; ++e) settings.learningRate *= settings.learningRateDecay;
    settings.epochs -= done;

    const auto records = selfplay::readCheckedRecords(selfplay::dataFilesOf(args.text("data", "")));
    EvalSampleSplit split = makeEvalSamples(records, targets);
    std::printf(
        "records %zu, training positions %zu, validation positions %zu, repeated positions "
        "dropped %zu\n",
        records.size(), split.train.size(), split.validation.size(), split.duplicates);
    const EvalLoss before = measureEvalLoss(network, split.validation, settings);
    std::printf("start: validation loss %.6f concept loss %.6f\n", before.evaluation,
                before.concepts);

    std::optional<VolatilityTraining> volatility;
    const std::vector<VolatilitySample>* check = external ? &external->check : nullptr;
    if (gameVolatility || givenLabels) {
        volatility.emplace();
        VolatilitySplit labelled;
        if (gameVolatility) {
            // The games are the training data's own, so their split is the evaluation's.
            addGameVolatilitySamples(records, *gameVolatility, labelled);
            requireBothParts(labelled, "--game-volatility");
        } else {
            labelled = *external->labelled;
        }
        volatility->train = std::move(labelled.train);
        volatility->validation = std::move(labelled.validation);
        volatility->weight = static_cast<float>(args.real("volatility-weight", 0));
        volatility->batchSize =
            static_cast<int>(args.integer("volatility-batch", 4096, 1, 1 << 30));
        volatility->learningRate = static_cast<float>(args.real("volatility-lr", 0));
        const double mean = meanTarget(volatility->train);
        volatility->head.bias = static_cast<float>(mean);
        if (done > 0 && std::filesystem::exists(out + ".vol")) {
            volatility->head =
                headFromBlock(selfplay::readBlock(out + ".vol", VolatilityHeadFloats));
        }
        const VolatilityFit start =
            measureVolatility(network, volatility->head, volatility->validation, settings.threads);
        // A fresh head forecasts the training mean: its loss is the targets' spread.
        std::printf(
            "volatility: training positions %zu, validation positions %zu, target mean %.4f | "
            "start: validation loss %.6f correlation %.3f\n",
            volatility->train.size(), volatility->validation.size(), mean, start.loss,
            start.correlation);
        if (check != nullptr && !check->empty()) {
            std::printf("volatility check: %zu held-out positions\n", check->size());
        }
    }
    std::fflush(stdout);

    trainEval(
        network, split.train, split.validation, settings,
        [&](const EpochReport& r) {
            std::printf(
                "epoch %d: train loss %.6f concept %.6f | validation loss %.6f concept %.6f | "
                "%.0f pos/s\n",
                r.epoch + done, r.train.evaluation, r.train.concepts, r.validation.evaluation,
                r.validation.concepts, r.positionsPerSecond);
            if (volatility) {
                std::printf(
                    "  volatility: train loss %.6f | validation loss %.6f correlation %.3f\n",
                    r.volatilityTrainLoss, r.volatilityValidation.loss,
                    r.volatilityValidation.correlation);
                if (check != nullptr && !check->empty()) {
                    const VolatilityFit fit =
                        measureVolatility(network, volatility->head, *check, settings.threads);
                    std::printf("  volatility check: correlation %.3f\n", fit.correlation);
                }
                selfplay::writeBlock(out + ".vol", blockFromHead(volatility->head));
            }
            std::fflush(stdout);
            selfplay::writeBlock(out, blockFromNetwork(network));
            std::ofstream(out + ".epoch") << r.epoch + done << '\n';
        },
        volatility ? &*volatility : nullptr);

    const auto block = blockFromNetwork(network);
    selfplay::writeBlock(out, block);
    loadWeights();
    selfplay::installModel(block);
    const EngineAgreement agreement = compareWithEngine(network, split.validation, 20000);
    std::printf("engine agreement: %d positions, max difference %d cp\n", agreement.positions,
                agreement.maxDifferenceCp);
    printConcepts(network, split.validation);
    return 0;
}

}  // namespace quillorn::train
