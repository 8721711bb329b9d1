// The program frame started on a fake platform.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "frame/frame_state.h"
#include "frame/startup.h"
#include "ui/ui_fixture.h"

namespace quillon::frame {

class FrameTest : public ui::UiTest {
 protected:
  // The program starts in a directory of its own, where it writes QUILLON.CFG.
  void SetUp() override {
    ui::UiTest::SetUp();
    char pattern[] = "/tmp/quillon-frame-XXXXXX";
    directory = mkdtemp(pattern);
    fake.SetEnv("QUILLON_DRIVE_C", directory);
    InitialiseProgram();
  }
  void TearDown() override {
    std::filesystem::remove_all(directory);
    ui::UiTest::TearDown();
  }
  std::string directory;
};

}  // namespace quillon::frame
