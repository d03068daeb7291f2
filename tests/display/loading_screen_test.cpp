#include <gtest/gtest.h>

#include "display/text_drawing.h"
#include "tests/support/golden_image.h"

namespace display::test {
namespace {

// The loading screen as the application draws it, compared with the picture kept beside this
// test. PLAYHOST_UPDATE_GOLDEN=1 rewrites that picture after a deliberate change.
TEST(LoadingScreenTest, MatchesTheGoldenImage) {
    const char* kGolden = "golden/loading_screen.png";
    platform::FontLibrary library([](const std::string&) {});
    platform::TextRenderer renderer(library);
    platform::Surface backBuffer(640, 480);
    const std::string banner = "DADI-ZAZADUV 1.00 07/06/12 Update";
    ASSERT_TRUE(setFont(renderer, 20, 0, 400));
    putText(renderer, backBuffer, {0, 0, 640, 480}, "-Now Loading-", 0x00FFFFFF);
    ASSERT_TRUE(setFont(renderer, 14, 0, 400));
    putText(renderer, backBuffer, {640 - 7 * static_cast<int>(banner.size()), 460, 640, 480}, banner, 0x00FFFFFF);
    // A script's text entry: size 24 at width 12, in its colour ("ゲームスタート\r\n二行目").
    ASSERT_TRUE(setFont(renderer, 24, 12, 400));
    putText(renderer, backBuffer, {100, 200, 740, 680},
            "\x83\x51\x81\x5b\x83\x80\x83\x58\x83\x5e\x81\x5b\x83\x67\r\n\x93\xf1\x8d\x73\x96\xda", 0x0040C0FF);
    const platform::Image actual = platform::imageFromSurface(backBuffer);

    testing_support::expectMatchesGolden(actual, kGolden, 40);
}

}  // namespace
}  // namespace display::test
