// A fake platform with the screen layer and the menu screens initialised on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::ui {

// A row of a box drawn in columns left..right: the side, the inside padded, the side.
inline std::string BoxRow(const std::string& inside, int width) {
  std::string row = "\xB3" + inside;
  row.resize(static_cast<size_t>(width - 1), ' ');
  return row + "\xB3";
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrent(&fake);
    InitialiseScreen();
    Initialise();
  }
  void TearDown() override { platform::SetCurrent(nullptr); }
  // 1-based screen positions, as the system uses them.
  const platform::Cell& Cell(int column, int row) { return fake.Video().At(column - 1, row - 1); }
  std::string Row(int row) { return fake.ScreenRow(row - 1); }
  std::string Text(int row, int column, int count) { return Row(row).substr(column - 1, count); }
  std::vector<platform::Cell> Snapshot() {
    std::vector<platform::Cell> cells;
    for (int row = 0; row < fake.Video().Rows(); ++row) {
      for (int column = 0; column < 80; ++column) cells.push_back(fake.Video().At(column, row));
    }
    return cells;
  }

  platform::FakePlatform fake;
};

}  // namespace quillon::ui
