// The training pipeline's trainer: "eval" fits the evaluation network to
// self-play records, "predictor" fits the latent predictor to a network's
// latents, "window" fits the predictor to the aspiration window that costs
// fewest nodes, "signal" measures how much of the windows' costs a linear
// function of the latent predicts. The eval trainer writes --out after every epoch (and --out.epoch
// with the epoch number, and with --volatility the head as --out.vol); run it again with
// --resume 1 to go on from there.
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "eval/weights.h"
#include "tools/cli/command_line.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/shard_check.h"
#include "tools/train/eval_trainer.h"
#include "tools/train/game_volatility.h"
#include "tools/train/network_check.h"
#include "tools/train/predictor_trainer.h"
#include "tools/train/selective_command.h"
#include "tools/train/volatility_file.h"
#include "tools/train/window_labels.h"
#include "tools/train/window_signal.h"
#include "tools/train/window_trainer.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using cli::Arguments;

const cli::Usage EvalUsage{
    "quillorn_train eval",
    "Trains the evaluation network on the quiet positions of self-play data files,\n"
    "writing --out after every epoch. With --volatility, a linear head on the 384\n"
    "clipped latent values learns how much the searched score of labelled positions\n"
    "moves between iterations (quillorn_volatility), or with --game-volatility how\n"
    "much the game's own searched score moves over the next K moves, or with\n"
    "--window-labels the log ratio of two fixed windows' node counts to a depth;\n"
    "--volatility-weight lets its gradient shape the first layer.",
    {},
    {{"data", "FILE|FOLDER[,...]", "self-play data files; a folder gives its shard-*.bin", true},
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
     {"volatility", "FILE[,...]",
      "quillorn_volatility labels for a head on the latent (--out.vol)"},
     {"game-volatility", "K",
      "instead, label every quiet position with 2K later plies by how far its game's score moves"},
     {"game-volatility-plies", "even|all",
      "the later plies of --game-volatility: the same side to move only, or all (default even)"},
     {"window-labels", "FEN[,...]",
      "instead, positions searched with each fixed window (games beside a FEN as .games)"},
     {"window-nodes", "PREFIX[,...]",
      "the node counts of --window-labels: PREFIX-20.csv, -40.csv, -60.csv, one per FEN"},
     {"window-target", "A/B",
      "the label of --window-labels: log(nodes A / nodes B) (default 20/60)"},
     {"volatility-check", "FILE[,...]",
      "quillorn_volatility labels whose held-out positions score the head each epoch"},
     {"volatility-weight", "X", "the head's loss on the first layer (default 0: the head only)"},
     {"volatility-batch", "N", "labelled positions per step (default 4096)"},
     {"volatility-lr", "X", "the head's learning rate, decayed as --lr (default: --lr)"}}};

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

const cli::Usage WindowUsage{
    "quillorn_train window",
    "Trains the latent predictor so that its drift picks the aspiration window that\n"
    "costs fewest nodes, from positions whose node counts with each fixed window\n"
    "quillorn_window_check --per-position wrote (PREFIX-20.csv, -40.csv, -60.csv).\n"
    "Blocks of 50 consecutive positions alternate, one in five held out for\n"
    "choosing the step.",
    {},
    {{"positions", "FILE[,...]", "FEN files, one position a line", true},
     {"nodes", "PREFIX[,...]", "node-count files of each FEN file, by prefix", true},
     {"model", "FILE", "evaluation block whose latents the predictor reads", true},
     {"out", "FILE", "trained predictor block; its folder is created", true},
     {"steps", "N", "full-batch steps (default 3000)"},
     {"lr", "X", "learning rate (default 0.001)"},
     {"l2", "X", "weight decay of the first layer (default 1e-4)"},
     {"temperature", "X", "width of the softened window thresholds, in drift (default 2e-4)"},
     {"relative", "0|1", "1: weigh each position by its own mean node count (default 0)"},
     {"inputs", "all|concepts", "latent inputs the hidden units read (default all)"},
     {"validation-positions", "FILE[,...]", "validate on these instead of held-out blocks"},
     {"validation-nodes", "PREFIX[,...]", "node-count files of the validation positions"},
     {"seed", "S", "seed of the start (default 1)"}}};

const cli::Usage SignalUsage{
    "quillorn_train signal",
    "Fits a ridge regression of each position's log node ratios (window 20 against\n"
    "40, 60 against 40) on its latent and prints the correlation of forecast and\n"
    "measured ratios on the training and on the validation positions, and the nodes\n"
    "of the validation positions when each gets the window of the lowest forecast,\n"
    "for each penalty: how much a predictor linear in the latent can know of the\n"
    "cheapest window. Node counts as for quillorn_train window.",
    {},
    {{"positions", "FILE[,...]", "FEN files to fit on, one position a line", true},
     {"nodes", "PREFIX[,...]", "node-count files of each FEN file, by prefix", true},
     {"validation-positions", "FILE[,...]", "FEN files to score on", true},
     {"validation-nodes", "PREFIX[,...]", "node-count files of the validation positions", true},
     {"model", "FILE", "evaluation block whose latents are read", true},
     {"lambda", "X[,...]",
      "penalties per position on the standardised weights (default 1,3,10,30)"}}};

constexpr const char* TrainUsageText =
    "usage: quillorn_train eval|predictor|window|signal|selective [options]\n"
    "\n"
    "  eval        train the evaluation network on self-play data\n"
    "  predictor   train the latent predictor on an evaluation network's latents\n"
    "  window      train the latent predictor to pick the cheapest aspiration window\n"
    "  signal      how much of the cheapest window a linear function of the latent knows\n"
    "  selective   train the selective search's network on self-play data\n"
    "\n"
    "quillorn_train COMMAND --help lists the options of a command.\n";

std::vector<selfplay::PackedPosition> readAll(const std::string& list) {
    return selfplay::readCheckedRecords(selfplay::dataFilesOf(list));
}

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

// A head needs positions to learn from and held-out ones to be scored on.
void requireBothParts(const VolatilitySplit& split, const std::string& option) {
    if (split.train.empty() || split.validation.empty()) {
        throw std::runtime_error(option + ": no training or no validation positions");
    }
}

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream names(list);
    for (std::string name; std::getline(names, name, ',');) {
        if (!name.empty()) items.push_back(name);
    }
    return items;
}

// The labelled positions of quillorn_volatility files, split as the
// evaluation's games are.
VolatilitySplit readVolatilitySamples(const std::string& list, const std::string& option) {
    VolatilitySplit split;
    for (const std::string& name : splitList(list)) {
        const VolatilityFile file = readVolatilityFile(name);
        addVolatilitySamples(file.records, static_cast<int>(file.header.depth), split);
    }
    requireBothParts(split, option);
    return split;
}

// The files and target of --window-labels, checked before any data is read.
struct WindowLabelOptions {
    std::vector<std::string> fens;
    std::vector<std::string> nodes;
    WindowLabelTarget target;
};

std::optional<WindowLabelOptions> windowLabelsOf(const Arguments& args) {
    if (!args.has("window-labels")) return std::nullopt;
    WindowLabelOptions options{
        splitList(args.text("window-labels", "")), splitList(args.text("window-nodes", "")), {}};
    if (options.fens.size() != options.nodes.size()) {
        throw cli::UsageError("--window-nodes needs one prefix for each file of --window-labels");
    }
    try {
        options.target = parseWindowLabelTarget(args.text("window-target", "20/60"));
    } catch (const std::invalid_argument&) {
        throw cli::UsageError("--window-target must be two of the windows 20, 40, 60 as A/B");
    }
    return options;
}

// Held out by the evaluation's rule where the positions' game ids are known.
VolatilitySplit readWindowLabelSamples(const WindowLabelOptions& options) {
    VolatilitySplit split;
    for (std::size_t i = 0; i < options.fens.size(); ++i) {
        addWindowLabelSamples(options.fens[i], options.nodes[i], options.target, split);
    }
    requireBothParts(split, "--window-labels");
    return split;
}

// The settings of --game-volatility, checked before any data is read.
std::optional<GameVolatility> gameVolatilityOf(const Arguments& args) {
    const int sources = static_cast<int>(args.has("volatility")) +
                        static_cast<int>(args.has("game-volatility")) +
                        static_cast<int>(args.has("window-labels"));
    if (sources > 1) {
        throw cli::UsageError(
            "--volatility, --game-volatility and --window-labels are sources of labels: take one");
    }
    if (args.has("volatility-check") && sources == 0) {
        throw cli::UsageError(
            "--volatility-check scores a head: give --volatility, --game-volatility or "
            "--window-labels");
    }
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

int trainEvalCommand(const Arguments& args) {
    const std::optional<GameVolatility> gameVolatility = gameVolatilityOf(args);
    const std::optional<WindowLabelOptions> windowLabels = windowLabelsOf(args);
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

    const auto records = readAll(args.text("data", ""));
    EvalSampleSplit split = makeEvalSamples(records, targets);
    std::printf(
        "records %zu, training positions %zu, validation positions %zu, repeated positions "
        "dropped %zu\n",
        records.size(), split.train.size(), split.validation.size(), split.duplicates);
    const EvalLoss before = measureEvalLoss(network, split.validation, settings);
    std::printf("start: validation loss %.6f concept loss %.6f\n", before.evaluation,
                before.concepts);

    std::optional<VolatilityTraining> volatility;
    std::vector<VolatilitySample> check;
    if (args.has("volatility") || gameVolatility || windowLabels) {
        volatility.emplace();
        VolatilitySplit labelled;
        if (gameVolatility) {
            // The games are the training data's own, so their split is the evaluation's.
            addGameVolatilitySamples(records, *gameVolatility, labelled);
            requireBothParts(labelled, "--game-volatility");
        } else if (windowLabels) {
            labelled = readWindowLabelSamples(*windowLabels);
        } else {
            labelled = readVolatilitySamples(args.text("volatility", ""), "--volatility");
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
        if (args.has("volatility-check")) {
            check = readVolatilitySamples(args.text("volatility-check", ""), "--volatility-check")
                        .validation;
            std::printf("volatility check: %zu held-out positions\n", check.size());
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
                if (!check.empty()) {
                    const VolatilityFit fit =
                        measureVolatility(network, volatility->head, check, settings.threads);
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

int trainPredictorCommand(const Arguments& args) {
    const std::string out = args.text("out", "");
    cli::prepareOutputFile(out);
    PredictorTrainSettings settings;
    settings.epochs = static_cast<int>(args.integer("epochs", settings.epochs, 1, 100000));
    settings.batchSize = static_cast<int>(args.integer("batch", settings.batchSize, 1, 1 << 30));
    settings.threads = static_cast<int>(args.integer("threads", settings.threads, 1, 1024));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.learningRateDecay = static_cast<float>(args.real("decay", settings.learningRateDecay));
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));

    loadWeights();
    selfplay::installModel(selfplay::readBlock(args.text("model", ""), ModelFloats));
    const auto records = readAll(args.text("data", ""));
    LatentPairSplit pairs = makeLatentPairs(records);
    std::printf("records %zu, training pairs %zu, validation pairs %zu\n", records.size(),
                pairs.train.size(), pairs.validation.size());
    std::fflush(stdout);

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
    const float residualScale = static_cast<float>(args.real("residual-scale", 1.0));
    if (residualScale != 1.0f) {
        scaleResidual(block, residualScale);
        selfplay::writeBlock(out, block);
    }
    selfplay::installPredictor(block);
    const DriftSpread spread = measureDriftSpread(records, pairs.validation, settings.threads);
    std::printf("drift on validation positions: mean %.6f\n", spread.meanDrift);
    for (int b = 0; b < 3; ++b) {
        std::printf("window %d: %.1f%% of positions, actual latent change by ply t+4 %.6f\n",
                    20 * (b + 1), 100 * spread.share[b], spread.actualChange[b]);
    }
    return 0;
}

void printScore(const char* name, const WindowScore& s) {
    std::printf(
        "%s: %.0f nodes, %.4fx the best fixed window (20/40/60: %.4f %.4f %.4f), windows "
        "%.1f%% / %.1f%% / %.1f%%\n",
        name, s.nodes, s.nodes / s.bestFixed, s.fixed[0] / s.bestFixed, s.fixed[1] / s.bestFixed,
        s.fixed[2] / s.bestFixed, 100 * s.share[0], 100 * s.share[1], 100 * s.share[2]);
}

// Each FEN file of a comma-separated list with the node counts of the
// matching prefix; needs the model installed.
std::vector<std::vector<WindowSample>> readWindowSets(const std::string& fenList,
                                                      const std::string& prefixList) {
    std::stringstream fens(fenList);
    std::stringstream prefixes(prefixList);
    std::vector<std::vector<WindowSample>> sets;
    for (std::string fen, prefix;
         std::getline(fens, fen, ',') && std::getline(prefixes, prefix, ',');) {
        sets.push_back(readWindowSamples(fen, prefix));
    }
    return sets;
}

std::vector<WindowSample> readWindowSet(const std::string& fenList, const std::string& prefixList) {
    std::vector<WindowSample> all;
    for (const auto& samples : readWindowSets(fenList, prefixList)) {
        all.insert(all.end(), samples.begin(), samples.end());
    }
    return all;
}

int trainWindowCommand(const Arguments& args) {
    const std::string out = args.text("out", "");
    cli::prepareOutputFile(out);
    WindowTrainSettings settings;
    settings.steps = static_cast<int>(args.integer("steps", settings.steps, 1, 1000000));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.l2 = args.real("l2", settings.l2);
    settings.temperature = args.real("temperature", settings.temperature);
    settings.relativeCost = args.integer("relative", 0, 0, 1) != 0;
    const std::string inputs = args.text("inputs", "all");
    if (inputs != "all" && inputs != "concepts") {
        throw cli::UsageError("--inputs must be all or concepts");
    }
    settings.conceptInputsOnly = inputs == "concepts";
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));

    loadWeights();
    selfplay::installModel(selfplay::readBlock(args.text("model", ""), ModelFloats));
    const bool separateValidation = args.has("validation-positions");
    std::vector<WindowSample> train;
    std::vector<WindowSample> validation;
    for (const auto& samples : readWindowSets(args.text("positions", ""), args.text("nodes", ""))) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            (!separateValidation && i / 50 % 5 == 4 ? validation : train).push_back(samples[i]);
        }
    }
    if (separateValidation) {
        validation =
            readWindowSet(args.text("validation-positions", ""), args.text("validation-nodes", ""));
    }
    if (train.empty() || validation.empty()) {
        throw cli::UsageError("no training or no validation positions");
    }
    std::printf("training positions %zu, validation positions %zu\n", train.size(),
                validation.size());
    const std::vector<float> block = trainWindowPredictor(
        train, validation, settings, [](int step, const WindowScore& t, const WindowScore& v) {
            std::printf("step %d\n", step);
            printScore("  train", t);
            printScore("  validation", v);
            std::fflush(stdout);
        });
    selfplay::writeBlock(out, block);
    std::printf("best on validation:\n");
    printScore("  train", scoreWindows(train));
    printScore("  validation", scoreWindows(validation));
    return 0;
}

int windowSignalCommand(const Arguments& args) {
    std::vector<double> lambdas;
    std::stringstream list(args.text("lambda", "1,3,10,30"));
    for (std::string item; std::getline(list, item, ',');) {
        double lambda = 0;
        const char* end = item.data() + item.size();
        const auto [ptr, ec] = std::from_chars(item.data(), end, lambda);
        if (item.empty() || ec != std::errc() || ptr != end || !(lambda > 0)) {
            throw cli::UsageError("--lambda takes numbers above 0, not '" + item + "'");
        }
        lambdas.push_back(lambda);
    }
    loadWeights();
    selfplay::installModel(selfplay::readBlock(args.text("model", ""), ModelFloats));
    const std::vector<WindowSample> train =
        readWindowSet(args.text("positions", ""), args.text("nodes", ""));
    const std::vector<WindowSample> validation =
        readWindowSet(args.text("validation-positions", ""), args.text("validation-nodes", ""));
    if (train.empty() || validation.empty()) {
        throw cli::UsageError("no training or no validation positions");
    }
    std::printf("training positions %zu, validation positions %zu\n", train.size(),
                validation.size());
    const auto latents = [](const std::vector<WindowSample>& samples) {
        std::vector<LatentVector> x;
        for (const WindowSample& s : samples) x.push_back(s.x);
        return x;
    };
    const std::vector<LatentVector> trainX = latents(train);
    const std::vector<LatentVector> validationX = latents(validation);
    const auto forecasts = [](const RidgeModel& model, const std::vector<LatentVector>& x) {
        std::vector<double> out;
        for (const LatentVector& v : x) out.push_back(ridgeForecast(model, v));
        return out;
    };
    const RidgeInputs inputs = prepareRidge(trainX);
    const std::array<int, 2> windows{20, 60};
    const std::array<std::vector<double>, 2> trainY{logNodeRatios(train, windows[0]),
                                                    logNodeRatios(train, windows[1])};
    const std::array<std::vector<double>, 2> validationY{logNodeRatios(validation, windows[0]),
                                                         logNodeRatios(validation, windows[1])};
    for (const double lambda : lambdas) {
        std::array<std::vector<double>, 2> validationForecast;
        for (int k = 0; k < 2; ++k) {
            const RidgeModel model = fitRidge(inputs, trainX, trainY[k], lambda);
            validationForecast[k] = forecasts(model, validationX);
            std::printf(
                "log(nodes %d / nodes 40), lambda %g: correlation %.3f on training positions, "
                "%.3f on validation positions\n",
                windows[k], lambda, correlation(forecasts(model, trainX), trainY[k]),
                correlation(validationForecast[k], validationY[k]));
        }
        printScore("  validation, the window of the lowest forecast",
                   scoreForecastWindows(validation, validationForecast[0], validationForecast[1]));
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "eval") return cli::runProgram(EvalUsage, argc, argv, 2, trainEvalCommand);
    if (command == "selective") {
        return cli::runProgram(SelectiveUsage, argc, argv, 2, trainSelectiveCommand);
    }
    if (command == "predictor") {
        return cli::runProgram(PredictorUsage, argc, argv, 2, trainPredictorCommand);
    }
    if (command == "window") return cli::runProgram(WindowUsage, argc, argv, 2, trainWindowCommand);
    if (command == "signal") {
        return cli::runProgram(SignalUsage, argc, argv, 2, windowSignalCommand);
    }
    if (command == "--help" || command == "-h") {
        std::fputs(TrainUsageText, stdout);
        return 0;
    }
    std::fprintf(
        stderr, "quillorn_train: %s\n%s",
        command.empty() ? "missing command" : ("unknown command '" + command + "'").c_str(),
        TrainUsageText);
    return 2;
}
