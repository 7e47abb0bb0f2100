// Renders a report page in headless Chromium and checks that the picture
// shows the page: text, the board the page's script draws and the charts'
// coloured lines, not a blank sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/chromium.h"
#include "support/png_image.h"

namespace {

using quillorn::test::findChromium;

// Runs in two steps, each a shell command that must exit with 0: the analyser writes the page,
// then Chromium saves a screenshot, whose pixels are counted by colour.
TEST(AnalyseRender, ChromiumShowsTextAndCharts) {
    const std::string chromium = findChromium();
    if (chromium.empty()) {
        GTEST_SKIP() << "chromium is not installed (Debian: apt-get install chromium); the "
                        "report page was not rendered";
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "quillorn_analyse_render";
    // Clearing the directory first keeps a screenshot from an earlier run from passing for this
    // one, and gives Chromium an empty profile.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path page = dir / "report.html";
    const std::filesystem::path shot = dir / "shot.png";
    const std::string analyse = std::string(QUILLORN_TOOL_quillorn_analyse) +
                                " --pgn " QUILLORN_TEST_DATA
                                "/pgn/analyse_fixture.pgn --depth 3 "
                                "--out " +
                                page.string() + " 2> " + (dir / "analyse.txt").string();
    ASSERT_EQ(std::system(analyse.c_str()), 0);

    // The window size fixes the picture's size, which the width and height checks below repeat.
    const std::string command =
        quillorn::test::headlessChromium(chromium, dir / "profile") +
        " --hide-scrollbars --window-size=1000,900 --screenshot=" + shot.string() + " file://" +
        page.string() + " > " + (dir / "chromium.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "chromium.txt");

    const auto image = quillorn::test::readPng(shot.string());
    ASSERT_TRUE(image) << "no readable screenshot at " << shot;
    EXPECT_EQ(image->width, 1000);
    EXPECT_EQ(image->height, 900);
    std::size_t dark = 0;
    std::size_t blue = 0;   // the evaluation line
    std::size_t brown = 0;  // the board's dark squares
    std::size_t pixels = image->rgb.size() / 3;
    for (std::size_t p = 0; p < image->rgb.size(); p += 3) {
        const int r = image->rgb[p];
        const int g = image->rgb[p + 1];
        const int b = image->rgb[p + 2];
        // Each comparison adds 0 or 1. The board's brown sums to 181 + 138 + 99 = 418, so its
        // plain squares do not count as dark.
        dark += r + g + b < 300;
        // Greys have equal channels and fail both margins.
        blue += b > r + 80 && b > g + 30;
        brown += std::abs(r - 0xb5) < 8 && std::abs(g - 0x8a) < 8 && std::abs(b - 0x63) < 8;
    }
    // For 1000 by 900 pixels the bound is 4500.
    EXPECT_GT(dark, pixels / 200) << "hardly any text";
    EXPECT_GT(blue, 200u) << "no evaluation chart";
    // Spread over 32 dark squares, this is 625 pixels each, or 25 by 25.
    EXPECT_GT(brown, 20000u) << "no board";
}

}  // namespace
