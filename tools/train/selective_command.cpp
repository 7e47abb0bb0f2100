/*
 * Runs a training of the selective network from the command line. One SelectiveCheckpoint is at
 * the centre: it is filled from a checkpoint or a fresh start, trainSelective advances it, and the
 * epoch callback quantizes and saves it through a reference. Options and small files are dealt
 * with before the data is loaded, and the starting network is scored before training, so later
 * epochs have a loss to beat.
 */
#include "tools/train/selective_command.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "tools/selfplay/block_file.h"
#include "tools/selfplay/shard_check.h"
#include "tools/train/selective_samples.h"
#include "tools/train/selective_teacher.h"
#include "tools/train/selective_trainer.h"

namespace quillorn::train {

// The defaults named in these texts are set elsewhere, in SelectiveTrainSettings and in the calls
// of trainSelectiveCommand, and must be kept in step by hand.
const cli::Usage SelectiveUsage{
    "quillorn_train selective",
    "Trains the selective search's network on the quiet positions of self-play data\n"
    "files. After every epoch it writes the engine's block to --out, the float\n"
    "checkpoint to --out.ckpt (run again with --resume 1 to go on from it) and the\n"
    "epoch's line to --out.log; the quantized validation loss is the block's own,\n"
    "computed in integers as the engine does. The block and checkpoint of the run's\n"
    "lowest quantized validation loss so far are --out.best and --out.best.ckpt.",
    {},
    {{"data", "FILE|FOLDER[,...]", "self-play data files; a folder gives its shard-*.bin", true},
     {"out", "FILE", "trained block; its folder is created", true},
     {"init", "random|FILE", "start: random, a checkpoint or a block (default random)"},
     {"king-buckets", "1|4|8",
      "king-bucket layout (eval/selective_net_layout.h; default --init's, 1 for random); "
      "from a 1-bucket --init every bucket starts as its copy"},
     {"resume", "0|1", "1: go on from --out.ckpt (default 0)"},
     {"epochs", "N", "epochs in all, a resumed run's included (default 10)"},
     {"batch", "N", "positions per step (default 16384)"},
     {"lr", "X", "learning rate of the first epoch (default 0.001)"},
     {"decay", "X", "learning-rate factor per epoch (default 0.8)"},
     {"lambda", "X", "weight of the search score against the result (default 0.75)"},
     {"scale", "CP", "centipawns of the score sigmoid (default 400)"},
     {"teacher", "FILE", "an evaluation block whose expected scores join the target"},
     {"teacher-weight", "X",
      "the teacher's share of the training target (default 0.5; 0: none, and --teacher is not "
      "needed)"},
     {"mirror", "0|1", "1: every other epoch, each position mirrored left to right (default 1)"},
     {"threads", "T", "training threads (default 8)"},
     {"seed", "S", "seed of the shuffle and the random start (default 1)"}}};

namespace {

// Returns the table's own entry, not a copy, because initialNetwork and the resume check compare
// layouts by address.
const SelectiveKingLayout* kingLayoutNamed(const std::string& name) {
    for (const SelectiveKingLayout* layout : SelectiveKingLayouts) {
        if (name == layout->name) return layout;
    }
    throw cli::UsageError("--king-buckets must be 1, 4 or 8");
}

// The start in the layout asked for (null: whatever the start has).
SelectiveNetwork initialNetwork(const std::string& init, const SelectiveKingLayout* kings,
                                std::uint64_t seed) {
    if (init == "random") return randomSelectiveNetwork(seed, kings ? *kings : SelectiveFlatKings);
    const std::vector<std::uint8_t> bytes = readFileBytes(init);
    // The first eight bytes tell a block from a checkpoint, and a file that is neither is refused
    // by the checkpoint reader. Just the network is taken from a checkpoint: optimizer state and
    // epoch count start anew, which is what sets --init apart from --resume.
    SelectiveNetwork start = bytes.size() >= 8 && std::memcmp(bytes.data(), "QLSNET1", 8) == 0
                                 ? dequantizeSelective(*selectiveWeightsOf(bytes))
                                 : readSelectiveCheckpoint(init).network;
    if (kings == nullptr || kings == start.layout) return start;
    // Spreading copies one bucket's weights to the others, so it needs a start with a single
    // bucket: 1 to 8 works, 4 to 8 is refused.
    if (start.layout->buckets != 1) {
        throw cli::UsageError("--init has " + std::to_string(start.layout->buckets) +
                              " king buckets; only a 1-bucket network spreads over others");
    }
    return spreadOverKingBuckets(start, *kings);
}

}  // namespace

int trainSelectiveCommand(const cli::Arguments& args) {
    const std::string out = args.text("out", "");
    cli::prepareOutputFile(out);
    SelectiveTrainSettings settings;
    settings.epochs = static_cast<int>(args.integer("epochs", settings.epochs, 1, 100000));
    settings.batchSize = static_cast<int>(args.integer("batch", settings.batchSize, 1, 1 << 30));
    settings.threads = static_cast<int>(args.integer("threads", settings.threads, 1, 1024));
    settings.learningRate = static_cast<float>(args.real("lr", settings.learningRate));
    settings.learningRateDecay = static_cast<float>(args.real("decay", settings.learningRateDecay));
    settings.target.lambda = static_cast<float>(args.real("lambda", settings.target.lambda));
    settings.target.scale = static_cast<float>(args.real("scale", settings.target.scale));
    // Written as a negated comparison so that NaN is refused too; a test for scale <= 0 would let
    // it through.
    if (!(settings.target.scale > 0)) throw cli::UsageError("--scale must be above 0");
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 1, 0));
    settings.mirror = args.integer("mirror", 1, 0, 1) != 0;
    const bool resume = args.integer("resume", 0, 0, 1) != 0;
    settings.teacherWeight = static_cast<float>(args.real("teacher-weight", 0.5));
    // Negated for the same reason: NaN fails both comparisons and ends here.
    if (!(settings.teacherWeight >= 0 && settings.teacherWeight <= 1)) {
        throw cli::UsageError("--teacher-weight must be between 0 and 1");
    }
    // A weight of 0 asks for no teacher, with or without --teacher: its
    // targets would cost a pass over the data and count for nothing.
    if (settings.teacherWeight > 0 && args.has("teacher-weight") && !args.has("teacher")) {
        throw cli::UsageError("--teacher-weight needs --teacher");
    }
    // Every file but the data is read first, so a wrong one stops the run at once.
    std::optional<EvalNetwork> teacherNetwork;
    // The block is read even at a weight of 0, so a wrong file is still reported; its targets are
    // then left out further down.
    if (args.has("teacher")) {
        teacherNetwork =
            networkFromBlock(selfplay::readBlock(args.text("teacher", ""), ModelFloats));
    }

    // Null means that the option was not given, which differs from asking for 1 bucket: it keeps
    // the layout of --init or of the checkpoint.
    const SelectiveKingLayout* kings =
        args.has("king-buckets") ? kingLayoutNamed(args.text("king-buckets", "")) : nullptr;
    SelectiveCheckpoint state;
    if (resume) {
        // Brings back weights, optimizer state and epoch count together. --init is not read in
        // this case.
        state = readSelectiveCheckpoint(out + ".ckpt");
        // A resumed run cannot change its layout, because the optimizer's moments are sized for
        // the one in the checkpoint.
        if (kings != nullptr && kings != state.network.layout) {
            throw cli::UsageError("--king-buckets differs from the checkpoint's layout");
        }
    } else {
        // The constructor sizes a fresh optimizer for the network's layout and leaves the epoch
        // count at 0.
        state =
            SelectiveCheckpoint(initialNetwork(args.text("init", "random"), kings, settings.seed));
    }
    std::printf("king buckets %s%s\n", state.network.layout->name,
                state.network.layout->mirrored ? ", mirrored" : "");

    const SelectiveData data = loadSelectiveData(selfplay::dataFilesOf(args.text("data", "")));
    // Both parts are needed: without validation positions there would be no loss by which to
    // choose the best block.
    if (data.train.empty() || data.validation.empty()) {
        throw cli::UsageError("--data holds no training or no validation positions");
    }
    std::printf(
        "records %zu, quiet duplicates dropped %zu, training positions %zu, validation "
        "positions %zu\n",
        data.records, data.duplicates, data.train.size(), data.validation.size());
    // One pass of the teacher over the training positions before the first epoch. Validation gets
    // no teacher targets. Without a teacher the vector is empty while teacherWeight may still be
    // 0.5, so it is the empty vector that tells trainSelective there is none.
    const std::vector<float> teacher =
        teacherNetwork && settings.teacherWeight > 0
            ? teacherTargets(*teacherNetwork, data.train, settings.target, settings.threads)
            : std::vector<float>{};

    // OUT.best keeps the block of this run's lowest quantized validation loss.
    double best = selectiveIntegerLoss(*selectiveWeightsOf(quantizeSelective(state.network)),
                                       data.validation, settings);
    // The quantized loss of the start is the first value of `best`, so an epoch has to improve on
    // the start to count, and if none does, no .best files are written. In a resumed run that
    // value is the loss of the loaded checkpoint: if it is 0.012, an epoch at 0.011 is written as
    // best, whatever earlier runs reached.
    std::printf("start (epoch %d): validation loss %.6f, quantized %.6f\n", state.epochs,
                selectiveFloatLoss(state.network, data.validation, settings), best);
    std::fflush(stdout);

    // Holds `state` by reference, so the files get whatever the network is when the trainer makes
    // the call.
    const auto onEpoch = [&](const SelectiveEpochReport& r) {
        // Strictly below, so a tie keeps the earlier block, and a NaN loss, which compares false,
        // cannot replace it.
        const bool better = r.quantizedValidationLoss < best;
        char line[256];
        // Bounded by the buffer, so an overlong line is cut rather than written past the end. The
        // line is built once so that the screen and the log show the same text.
        std::snprintf(line, sizeof line,
                      "epoch %d: lr %.6g | train loss %.6f | validation loss %.6f, "
                      "quantized %.6f%s | %.0f pos/s at %d threads\n",
                      r.epoch, static_cast<double>(r.learningRate), r.trainLoss, r.validationLoss,
                      r.quantizedValidationLoss, better ? " (best)" : "", r.positionsPerSecond,
                      settings.threads);
        std::fputs(line, stdout);
        std::fflush(stdout);
        // The temporary stream closes at the end of this statement, so the line is handed over
        // before the next epoch starts. Appending lets a resumed run go on in the same log.
        std::ofstream(out + ".log", std::ios::app) << line;
        const std::vector<std::uint8_t> block = quantizeSelective(state.network);
        writeFileBytes(out, block);
        // The checkpoint stores the float weights and moments, which the rounded block could not
        // give back.
        writeSelectiveCheckpoint(out + ".ckpt", state);
        if (better) {
            best = r.quantizedValidationLoss;
            // Both .best files come from the same state as the regular ones above, so block and
            // checkpoint belong to the same epoch.
            writeFileBytes(out + ".best", block);
            writeSelectiveCheckpoint(out + ".best.ckpt", state);
        }
    };
    trainSelective(state, data.train, data.validation, settings, onEpoch, teacher);
    // Repeats the callback's last write in the usual case, but also gives --out a block when no
    // epoch was left to run, as when a resumed checkpoint has already reached --epochs.
    writeFileBytes(out, quantizeSelective(state.network));
    return 0;
}

}  // namespace quillorn::train
