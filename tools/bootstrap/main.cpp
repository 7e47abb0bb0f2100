// Writes the bootstrap weight blocks: quillorn_bootstrap <directory>
// produces <directory>/model.bin and <directory>/predictor.bin.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "eval/weight_layout.h"
#include "tools/bootstrap/model_bootstrap.h"
#include "tools/bootstrap/predictor_bootstrap.h"

namespace {

bool writeBlock(const std::filesystem::path& path, const std::vector<float>& floats) {
    std::vector<char> bytes;
    bytes.reserve(floats.size() * 4);
    for (const float f : floats) {
        const auto bits = std::bit_cast<std::uint32_t>(f);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(bits >> shift));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillorn_bootstrap <output directory>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const auto model = quillorn::bootstrap::bootstrapModel();
    const auto predictor = quillorn::bootstrap::bootstrapPredictor();
    if (model.size() != quillorn::ModelFloats || predictor.size() != quillorn::PredictorFloats ||
        !writeBlock(dir / "model.bin", model) || !writeBlock(dir / "predictor.bin", predictor)) {
        std::fprintf(stderr, "quillorn_bootstrap: cannot write the blocks to %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s and %s\n", (dir / "model.bin").c_str(), (dir / "predictor.bin").c_str());
    return 0;
}
