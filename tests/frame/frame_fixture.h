// The program frame started on a fake platform.
#pragma once

#include <string>

#include "frame/startup.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/ui_fixture.h"

namespace quillon::frame {

// Keys as the scripts type them.
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";

class FrameTest : public ui::UiTest {
 protected:
  // The program starts in a directory of its own, where it writes QUILLON.CFG.
  void SetUp() override {
    ui::UiTest::SetUp();
    InitialiseProgram();
  }
  quillon::testing::TempDrive drive{fake, "quillon-frame"};
  const std::string directory = drive.Root();
};

}  // namespace quillon::frame
