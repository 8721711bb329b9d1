// The launcher's title picture: 80 x 25 cells, shown while the main program loads.
#pragma once

#include <vector>

#include "platform/video_buffer.h"

namespace quillon::launcher {

inline constexpr int kPictureColumns = 80;
inline constexpr int kPictureRows = 25;
inline constexpr uint8_t kTitleColour = 0x4E;  // yellow on red

// The picture, row by row.
std::vector<platform::Cell> TitlePicture();

}  // namespace quillon::launcher
