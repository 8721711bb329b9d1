// The launcher's title picture: 80 x 25 cells, shown while the main program loads.
#pragma once

#include <vector>

#include "platform/video_buffer.h"

namespace quillon::launcher {

inline constexpr int kPictureColumns = 80;
inline constexpr int kPictureRows = 25;
inline constexpr uint8_t kTitleColour = 0x4E;    // yellow on red
inline constexpr uint8_t kWaitingColour = 0x2E;  // yellow on green
// The waiting box's two lines.
inline constexpr int kWaitingTop = 16, kWaitingBottom = 17;
inline constexpr int kWaitingLeft = 46, kWaitingRight = 66;

// The picture, row by row.
std::vector<platform::Cell> TitlePicture();

}  // namespace quillon::launcher
