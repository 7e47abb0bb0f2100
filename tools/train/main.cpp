// quillorn_train: the trainers of the networks the engine ships, one
// command each.
#include "tools/cli/command_line.h"
#include "tools/train/eval_command.h"
#include "tools/train/predictor_command.h"
#include "tools/train/selective_command.h"
#include "tools/train/swing_command.h"

// Hands the command table and the unchanged arguments to runSubcommands, whose return value
// becomes the exit status.
int main(int argc, char** argv) {
    using namespace quillorn::train;
    // Each row holds the word typed to pick a trainer, its summary, the address of its usage text
    // and the function that runs it. Another trainer needs a row here and its header above.
    const std::vector<quillorn::cli::Subcommand> commands{
        {"eval", "train the evaluation network on self-play data", &EvalUsage,
         [](const quillorn::cli::Arguments& args) { return trainEvalCommand(args); }},
        {"predictor", "train the latent predictor on an evaluation network's latents",
         &PredictorUsage, trainPredictorCommand},
        {"selective", "train the selective search's network on self-play data", &SelectiveUsage,
         trainSelectiveCommand},
        {"swing", "fit the analysis's swing head to self-play games", &SwingUsage,
         trainSwingCommand},
    };
    return quillorn::cli::runSubcommands("quillorn_train", commands, argc, argv);
}
