#include "eval/selective_evaluate.h"

namespace quillorn {

int selectiveNetworkScore(const SelectiveAccumulator& slot, int side, int pieces,
                          const SelectiveWeights& weights, SelectiveKernel kernel) {
    const int bucket = selectiveOutputBucket(pieces);
    const std::int16_t* us = slot.values[side];
    const std::int16_t* them = slot.values[side ^ 1];
    const std::int16_t* head = weights.outputRow(bucket);
#ifdef QUILLORN_SELECTIVE_VECTOR
    const std::uint32_t sum = kernel == SelectiveKernel::Vector
                                  ? outputSumVector<SelectiveHidden>(us, them, head)
                                  : outputSumScalar<SelectiveHidden>(us, them, head);
#else
    (void)kernel;
    const std::uint32_t sum = outputSumScalar<SelectiveHidden>(us, them, head);
#endif
    return selectiveCentipawns(sum, weights.outputBias[bucket]);
}

}  // namespace quillorn
