// Fits the swing head to self-play games: every record with SwingPlies later
// plies of its own game is labelled by the largest change of the game's
// searched score over them, and a ridge regression of the label on the
// record's latent gives the head.
#pragma once

#include <cstdint>
#include <vector>

#include "latent/swing_head.h"
#include "tools/selfplay/training_record.h"

namespace quillorn::train {

// The largest |s(t + j) - s(t)| over j = 1 .. SwingPlies, scores from white's
// point of view and clipped to +-SwingScoreClip. `game` points at the record
// of ply t, with SwingPlies records of the same game after it.
int gameSwingCp(const selfplay::PackedPosition* game);

struct SwingSample {
    std::size_t record;  // index into the records
    float target;        // log(1 + swing / SwingUnitCp)
    int swingCp;
    int scoreCp;  // white's point of view, clipped
};

struct SwingSplit {
    std::vector<SwingSample> train;
    std::vector<SwingSample> validation;  // held out by game, as the evaluation's
};

// Every `every`-th record (counted over all) that has SwingPlies later plies
// of its game, consecutive ply by ply.
SwingSplit makeSwingSamples(const std::vector<selfplay::PackedPosition>& records, int every);

// Ridge regression on the latents of the loaded model; the bias is not
// shrunk. lambda is per sample.
swing::SwingHead fitSwingHead(const std::vector<selfplay::PackedPosition>& records,
                              const std::vector<SwingSample>& samples, double lambda, int threads);

}  // namespace quillorn::train
