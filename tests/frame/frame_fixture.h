// The program frame started on a fake platform.
#pragma once

#include "frame/frame_state.h"
#include "frame/startup.h"
#include "ui/ui_fixture.h"

namespace quillon::frame {

class FrameTest : public ui::UiTest {
 protected:
  void SetUp() override {
    ui::UiTest::SetUp();
    InitialiseProgram();
  }
};

}  // namespace quillon::frame
