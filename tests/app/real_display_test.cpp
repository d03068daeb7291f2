#include <gtest/gtest.h>

#include "render3d/gx_d3d.h"
#include "tests/support/game_folder.h"
#include "timed_game.h"

namespace {

// The shell with the real display: when the display cannot start, its own messages come first,
// then the shell's, and nothing after the display is started.
TEST(RealDisplay, FailureToStartEndsTheRunBeforeAnythingElseStarts) {
    testing_support::GameFolder folder;
    std::ostringstream boxes;
    platform::HeadlessBackend backend(std::make_unique<platform::VirtualClock>(), {}, boxes);
    backend.refuse(platform::HeadlessRefusal::kRenderer);
    testing_support::Journal journal;
    testing_support::TimedGame* game = nullptr;
    app::Subsystems subsystems = testing_support::timedSubsystems(journal, backend, game);
    subsystems.makeDisplay = [&backend] { return std::make_unique<render3d::GX_D3D>(backend); };
    testing_support::WatchedMain main(backend, subsystems);
    main.tickLimit = 1;
    EXPECT_EQ(main.run(), 0u);
    EXPECT_EQ(boxes.str(),
              "message box: ウィンドウエラー: DirectDrawオブジェクトの\\n生成に失敗しました。\n"
              "message box: DirectDrawの生成ミス: 生成に失敗しました。\n"
              "message box: エラー: DirectDrawの初期化に失敗しました。\n");
    EXPECT_TRUE(journal.empty()) << journal.front() << " ran after the display failed";
    EXPECT_EQ(backend.lastPresented(), nullptr);
}

}  // namespace
