// Labels of the aspiration window's own outcome for the volatility head:
// positions searched to a fixed depth with each fixed window
// (quillorn_window_check --fixed-window 20|40|60 --per-position), the
// target the log ratio of two of those node counts. A high log(nodes 20 /
// nodes 60) says the wide window pays, which is what a large drift asks
// for, so the head teaches the latent the outcome the window rule acts on.
#pragma once

#include <string>

#include "tools/train/volatility_head.h"

namespace quillorn::train {

// log(nodes of window `numerator` / nodes of window `denominator`), the
// windows given as 20, 40 or 60.
struct WindowLabelTarget {
    int numerator = 20;
    int denominator = 60;
};

// Parses "20/60" and the like; throws std::invalid_argument otherwise.
WindowLabelTarget parseWindowLabelTarget(const std::string& text);

float windowLabel(const std::array<double, 3>& nodes, const WindowLabelTarget& target);

// The positions of `fenPath` with the node counts of `nodePrefix`-20.csv,
// -40.csv and -60.csv. With a games file beside the FEN file (one game id a
// line), a position is held out when its game is held out from the
// evaluation; positions without game ids only train.
void addWindowLabelSamples(const std::string& fenPath, const std::string& nodePrefix,
                           const WindowLabelTarget& target, VolatilitySplit& split);

}  // namespace quillorn::train
