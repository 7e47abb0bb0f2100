// The training pipeline's trainer.
//
//   quillorn_train eval --data a.bin[,b.bin...] --init nets/model.bin|random --out m.bin
//                       [--epochs 8 --batch 16384 --lr 0.001 --decay 0.75
//                        --lambda 0.75 --scale 400 --concept-weight 1 --threads 8 --seed 1]
//   quillorn_train predictor --data a.bin[,...] --model m.bin --out p.bin
//                       [--epochs 4 --batch 2048 --lr 0.001 --decay 0.7 --threads 8
//                        --residual-scale 1]
//
// The eval trainer writes --out after every epoch (and m.bin.epoch with the
// epoch number); run it again with --resume 1 to go on from there.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eval/weights.h"
#include "tools/selfplay/arguments.h"
#include "tools/selfplay/block_file.h"
#include "tools/selfplay/data_file.h"
#include "tools/train/eval_trainer.h"
#include "tools/train/network_check.h"
#include "tools/train/predictor_trainer.h"

namespace {

using namespace quillorn;
using namespace quillorn::train;
using selfplay::Arguments;

std::vector<selfplay::PackedPosition> readAll(const std::string& list) {
    std::vector<selfplay::PackedPosition> all;
    std::stringstream names(list);
    for (std::string name; std::getline(names, name, ',');) {
        const auto part = selfplay::readRecords(name);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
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

int trainEvalCommand(const Arguments& args) {
    const std::string out = args.text("out", "data/model.bin");
    TargetSettings targets;
    targets.lambda = static_cast<float>(args.real("lambda", 0.75));
    targets.scale = static_cast<float>(args.real("scale", 400));
    EvalTrainSettings settings;
    settings.epochs = static_cast<int>(args.integer("epochs", settings.epochs));
    settings.batchSize = static_cast<int>(args.integer("batch", settings.batchSize));
    settings.threads = static_cast<int>(args.integer("threads", settings.threads));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.learningRateDecay = static_cast<float>(args.real("decay", settings.learningRateDecay));
    settings.conceptWeight =
        static_cast<float>(args.real("concept-weight", settings.conceptWeight));
    settings.scale = targets.scale;
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1));

    const int done = args.integer("resume", 0) != 0 ? epochsDone(out) : 0;
    const std::string init = done > 0 ? out : args.text("init", "nets/model.bin");
    EvalNetwork network = init == "random"
                              ? randomNetwork(settings.seed)
                              : networkFromBlock(selfplay::readBlock(init, ModelFloats));
    for (int e = 0; e < done; ++e) settings.learningRate *= settings.learningRateDecay;
    settings.epochs -= done;

    const auto records = readAll(args.text("data", "data/selfplay.bin"));
    EvalSampleSplit split = makeEvalSamples(records, targets);
    std::printf("records %zu, training positions %zu, validation positions %zu\n", records.size(),
                split.train.size(), split.validation.size());
    const EvalLoss before = measureEvalLoss(network, split.validation, settings);
    std::printf("start: validation loss %.6f concept loss %.6f\n", before.evaluation,
                before.concepts);
    std::fflush(stdout);

    trainEval(network, split.train, split.validation, settings, [&](const EpochReport& r) {
        std::printf(
            "epoch %d: train loss %.6f concept %.6f | validation loss %.6f concept %.6f | %.0f "
            "pos/s\n",
            r.epoch + done, r.train.evaluation, r.train.concepts, r.validation.evaluation,
            r.validation.concepts, r.positionsPerSecond);
        std::fflush(stdout);
        selfplay::writeBlock(out, blockFromNetwork(network));
        std::ofstream(out + ".epoch") << r.epoch + done << '\n';
    });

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
    const std::string out = args.text("out", "data/predictor.bin");
    PredictorTrainSettings settings;
    settings.epochs = static_cast<int>(args.integer("epochs", settings.epochs));
    settings.batchSize = static_cast<int>(args.integer("batch", settings.batchSize));
    settings.threads = static_cast<int>(args.integer("threads", settings.threads));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.learningRateDecay = static_cast<float>(args.real("decay", settings.learningRateDecay));
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1));

    loadWeights();
    selfplay::installModel(selfplay::readBlock(args.text("model", "nets/model.bin"), ModelFloats));
    const auto records = readAll(args.text("data", "data/selfplay.bin"));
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

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        const Arguments args = selfplay::parseArguments(argc, argv, 2);
        if (command == "eval") return trainEvalCommand(args);
        if (command == "predictor") return trainPredictorCommand(args);
        std::fprintf(stderr, "usage: quillorn_train eval|predictor --option value ...\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillorn_train: %s\n", e.what());
        return 1;
    }
}
