// quillorn_forecast: the forecast routes' trainers. "eval" trains the
// evaluation network with the volatility head on labels of the labeller
// (quillorn_volatility) or of the window's own outcome, "window" fits the
// predictor to the aspiration window that costs fewest nodes, "signal"
// measures how much of the windows' costs a linear function of the latent
// predicts.
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "eval/weights.h"
#include "experiments/forecast/volatility_file.h"
#include "experiments/forecast/volatility_label.h"
#include "experiments/forecast/window_labels.h"
#include "experiments/forecast/window_signal.h"
#include "experiments/forecast/window_trainer.h"
#include "tools/cli/command_line.h"
#include "tools/selfplay/block_file.h"
#include "tools/swing/swing_measures.h"
#include "tools/train/eval_command.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using cli::Arguments;

// Starts from the plain trainer's own options, because labelledEvalCommand hands the same
// Arguments on to trainEvalCommand. An option added here has to be read by labelledEvalCommand or
// its helpers. The default named in the text of --window-target repeats the one in windowLabelsOf,
// so change both together.
std::vector<cli::Option> labelledEvalOptions() {
    std::vector<cli::Option> options = evalOptions();
    options.insert(
        options.end(),
        {{"volatility", "FILE[,...]",
          "instead of --game-volatility, quillorn_volatility labels for the head"},
         {"window-labels", "FEN[,...]",
          "instead, positions searched with each fixed window (games beside a FEN as .games)"},
         {"window-nodes", "PREFIX[,...]",
          "the node counts of --window-labels: PREFIX-20.csv, -40.csv, -60.csv, one per FEN"},
         {"window-target", "A/B",
          "the label of --window-labels: log(nodes A / nodes B) (default 20/60)"},
         {"volatility-check", "FILE[,...]",
          "quillorn_volatility labels whose held-out positions score the head each epoch"}});
    return options;
}

const cli::Usage LabelledEvalUsage{
    "quillorn_forecast eval",
    "quillorn_train eval, with the head trained on labels made elsewhere: how much\n"
    "the searched score of labelled positions moves between iterations\n"
    "(--volatility, from quillorn_volatility) or the log ratio of two fixed windows'\n"
    "node counts to a depth (--window-labels).",
    {},
    labelledEvalOptions()};

const cli::Usage WindowUsage{
    "quillorn_forecast window",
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
    "quillorn_forecast signal",
    "Fits a ridge regression of each position's log node ratios (window 20 against\n"
    "40, 60 against 40) on its latent and prints the correlation of forecast and\n"
    "measured ratios on the training and on the validation positions, and the nodes\n"
    "of the validation positions when each gets the window of the lowest forecast,\n"
    "for each penalty: how much a predictor linear in the latent can know of the\n"
    "cheapest window. Node counts as for quillorn_forecast window.",
    {},
    {{"positions", "FILE[,...]", "FEN files to fit on, one position a line", true},
     {"nodes", "PREFIX[,...]", "node-count files of each FEN file, by prefix", true},
     {"validation-positions", "FILE[,...]", "FEN files to score on", true},
     {"validation-nodes", "PREFIX[,...]", "node-count files of the validation positions", true},
     {"model", "FILE", "evaluation block whose latents are read", true},
     {"lambda", "X[,...]",
      "penalties per position on the standardised weights (default 1,3,10,30)"}}};

// Empty items are dropped: "a,,b," gives a and b, and an empty list gives no items. A list that is
// paired with another is therefore matched by the order of its non-empty names.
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
        // The depth comes from the file's own header, so files labelled to different depths can
        // stand in one list. The target of a record is then the mean move up to the depth of its
        // own file.
        addVolatilitySamples(file.records, static_cast<int>(file.header.depth), split);
    }
    // Checked after the whole list, not file by file, so that a single file may hold positions of
    // one part as long as another file supplies the other.
    requireBothParts(split, option);
    return split;
}

// The files and target of --window-labels, checked before any data is read.
struct WindowLabelOptions {
    std::vector<std::string> fens;
    std::vector<std::string> nodes;
    WindowLabelTarget target;
};

// Returns nothing when --window-labels is absent, which is how labelledEvalCommand tells this
// source of labels from the others. It only looks at the arguments and opens no file, so a wrong
// option is reported before the slow reading starts.
std::optional<WindowLabelOptions> windowLabelsOf(const Arguments& args) {
    if (!args.has("window-labels")) return std::nullopt;
    WindowLabelOptions options{
        splitList(args.text("window-labels", "")), splitList(args.text("window-nodes", "")), {}};
    // The i-th prefix belongs to the i-th FEN file. readWindowLabelSamples indexes both lists with
    // one counter and relies on this check to stay within the second.
    if (options.fens.size() != options.nodes.size()) {
        throw cli::UsageError("--window-nodes needs one prefix for each file of --window-labels");
    }
    // Turns the parser's std::invalid_argument into a usage error that names the option. Besides
    // malformed text this covers a window that is not 20, 40 or 60, and a window set against
    // itself such as 20/20.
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
    // As with the volatility files, the parts are checked over the sum of the files. A FEN file
    // without game ids puts its positions into training, so at least one other file has to bring
    // held-out games.
    requireBothParts(split, "--window-labels");
    return split;
}

// Settles which source the head's labels come from, reads them and passes them to the trainer.
// With --game-volatility, or with no source at all, labels.labelled stays as constructed and
// trainEvalCommand works from the arguments alone.
int labelledEvalCommand(const Arguments& args) {
    // Each source counts as 0 or 1, so the sum tells apart none, one and a conflict. A new source
    // of labels has to be added to this sum as well as to the branches below.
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
    // Comes before the reading of samples so that its usage errors appear at once.
    const std::optional<WindowLabelOptions> windowLabels = windowLabelsOf(args);
    HeadLabels labels;
    if (windowLabels) {
        labels.labelled = readWindowLabelSamples(*windowLabels);
    } else if (args.has("volatility")) {
        labels.labelled = readVolatilitySamples(args.text("volatility", ""), "--volatility");
    }
    // Only the held-out part of the check files is kept; their training part is read and thrown
    // away. The check can be combined with whichever single source of labels was chosen, and does
    // not replace that source's own validation part.
    if (args.has("volatility-check")) {
        labels.check =
            readVolatilitySamples(args.text("volatility-check", ""), "--volatility-check")
                .validation;
    }
    return trainEvalCommand(args, labels);
}

// Costs are printed relative to s.bestFixed, so 1.0000 is as good as the best fixed window and
// less is better. With bestFixed 1000, nodes 950 prints as 0.9500x and a fixed window of 1200
// nodes as 1.2000. The indices 0, 1, 2 stand for the windows 20, 40, 60 in both fixed and share,
// and share holds fractions that are scaled to percent here.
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

// Joins the sets into one in the order of the list, for callers that need no file boundaries. The
// held-out blocks in trainWindowCommand do need them, which is why that command calls
// readWindowSets for its training files.
std::vector<WindowSample> readWindowSet(const std::string& fenList, const std::string& prefixList) {
    std::vector<WindowSample> all;
    for (const auto& samples : readWindowSets(fenList, prefixList)) {
        all.insert(all.end(), samples.begin(), samples.end());
    }
    return all;
}

// Checks the arguments, installs the evaluation block, reads and splits the positions, trains,
// then writes the predictor and prints its scores. The model has to be installed before the first
// position is read, since the samples carry latents of that model.
int trainWindowCommand(const Arguments& args) {
    const std::string out = args.text("out", "");
    // Done first so that an output path that cannot be used is found before the training, not
    // after it.
    cli::prepareOutputFile(out);
    WindowTrainSettings settings;
    // The defaults of steps, lr, l2 and temperature are those of WindowTrainSettings; the numbers
    // in the usage text are copies that have to be kept in step with them.
    settings.steps = static_cast<int>(args.integer("steps", settings.steps, 1, 1000000));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.l2 = args.real("l2", settings.l2);
    settings.temperature = args.real("temperature", settings.temperature);
    settings.relativeCost = args.integer("relative", 0, 0, 1) != 0;
    const std::string inputs = args.text("inputs", "all");
    // Checked by hand because the setting is a plain flag: without this, a misspelt value would
    // silently mean all.
    if (inputs != "all" && inputs != "concepts") {
        throw cli::UsageError("--inputs must be all or concepts");
    }
    settings.conceptInputsOnly = inputs == "concepts";
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));

    loadWeights();
    selfplay::installModel(selfplay::readBlock(args.text("model", ""), ModelFloats));
    // With validation files of their own, the training files are used whole; otherwise every fifth
    // block of them is held out.
    const bool separateValidation = args.has("validation-positions");
    std::vector<WindowSample> train;
    std::vector<WindowSample> validation;
    for (const auto& samples : readWindowSets(args.text("positions", ""), args.text("nodes", ""))) {
        // The index starts again at 0 for each file. i / 50 is the block and block % 5 == 4 is
        // held out, so positions 0 to 199 train, 200 to 249 validate, 250 to 449 train and 450 to
        // 499 validate. A file of 200 positions or fewer holds nothing out. Whole blocks are
        // taken, not single positions, so that close neighbours in the file mostly stay on the
        // same side.
        for (std::size_t i = 0; i < samples.size(); ++i) {
            (!separateValidation && i / 50 % 5 == 4 ? validation : train).push_back(samples[i]);
        }
    }
    if (separateValidation) {
        validation =
            readWindowSet(args.text("validation-positions", ""), args.text("validation-nodes", ""));
    }
    // Reached, for instance, when no file is long enough for a held-out block and no validation
    // files were given.
    if (train.empty() || validation.empty()) {
        throw cli::UsageError("no training or no validation positions");
    }
    std::printf("training positions %zu, validation positions %zu\n", train.size(),
                validation.size());
    // The trainer calls back with the step and the scores of both sets. The flush shows the
    // progress of a long run at once even when the output goes to a file or a pipe.
    const std::vector<float> block = trainWindowPredictor(
        train, validation, settings, [](int step, const WindowScore& t, const WindowScore& v) {
            std::printf("step %d\n", step);
            printScore("  train", t);
            printScore("  validation", v);
            std::fflush(stdout);
        });
    // Written before the closing scores are computed, so the trained block is already saved by
    // then.
    selfplay::writeBlock(out, block);
    std::printf("best on validation:\n");
    printScore("  train", scoreWindows(train));
    printScore("  validation", scoreWindows(validation));
    return 0;
}

// For each penalty, fits one ridge regression per log ratio on the training positions, prints how
// well the forecasts correlate on both sets, and then what the validation positions would cost if
// the forecasts chose the window. Nothing is written to disk.
int windowSignalCommand(const Arguments& args) {
    std::vector<double> lambdas;
    std::stringstream list(args.text("lambda", "1,3,10,30"));
    for (std::string item; std::getline(list, item, ',');) {
        double lambda = 0;
        const char* end = item.data() + item.size();
        const auto [ptr, ec] = std::from_chars(item.data(), end, lambda);
        // The item has to be a number from its first to its last character: "3x" stops at the x
        // and is refused. Empty items are refused too, unlike in splitList, though a single comma
        // at the end yields no item. Writing the test as !(lambda > 0) also catches a NaN, for
        // which lambda <= 0 would be false.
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
    // Copies the latents out of the samples in their order, so that row i of the inputs matches
    // entry i of the log ratios.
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
    // Takes the training latents but neither a penalty nor a target, so one preparation serves
    // both ratios at every lambda. The validation latents stay out of it, so they cannot influence
    // the fit.
    const RidgeInputs inputs = prepareRidge(trainX);
    // Window 40 is the reference and needs no model: its log ratio to itself is 0. Forecasts of
    // -0.10 for window 20 and 0.05 for window 60 thus rank 20 first, then 40, then 60. The place
    // in this array is the index k of the targets and forecasts below.
    const std::array<int, 2> windows{20, 60};
    const std::array<std::vector<double>, 2> trainY{logNodeRatios(train, windows[0]),
                                                    logNodeRatios(train, windows[1])};
    const std::array<std::vector<double>, 2> validationY{logNodeRatios(validation, windows[0]),
                                                         logNodeRatios(validation, windows[1])};
    for (const double lambda : lambdas) {
        std::array<std::vector<double>, 2> validationForecast;
        for (int k = 0; k < 2; ++k) {
            // The two ratios are fitted separately with the same penalty. The training correlation
            // shows the fit itself, the validation correlation what carries over to positions it
            // has not seen.
            const RidgeModel model = fitRidge(inputs, trainX, trainY[k], lambda);
            validationForecast[k] = forecasts(model, validationX);
            std::printf(
                "log(nodes %d / nodes 40), lambda %g: correlation %.3f on training positions, "
                "%.3f on validation positions\n",
                windows[k], lambda, swing::pearson(forecasts(model, trainX), trainY[k]),
                swing::pearson(validationForecast[k], validationY[k]));
        }
        // The forecasts go in the order of `windows`, first 20 and then 60; swapped, they would
        // choose the wrong window without any error.
        printScore("  validation, the window of the lowest forecast",
                   scoreForecastWindows(validation, validationForecast[0], validationForecast[1]));
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The table holds pointers to the usage objects, which are constants at namespace scope and so
    // outlive the call.
    const std::vector<cli::Subcommand> commands{
        {"eval", "train the evaluation network with a head on labels made elsewhere",
         &LabelledEvalUsage, labelledEvalCommand},
        {"window", "train the latent predictor to pick the cheapest aspiration window",
         &WindowUsage, trainWindowCommand},
        {"signal", "how much of the cheapest window a linear function of the latent knows",
         &SignalUsage, windowSignalCommand},
    };
    return cli::runSubcommands("quillorn_forecast", commands, argc, argv);
}
