// The colours and attributes a real terminal is sent for every screen attribute, read back from
// the bytes written as a terminal reads them: 16 foreground and 8 background colours with blink
// on a 256-colour terminal, bright foregrounds as bold where only 8 colours exist, and the
// monochrome adapter's attributes.
#include "platform/host/terminal_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/video_buffer.h"

namespace quillon::platform {
namespace {

// The screen's colours 0..7 (blue is 1, red 4) as a terminal numbers them (red is 1, blue 4).
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What the terminal draws a character with; the default colours are grey on black.
struct Shown {
  int fg = 7, bg = 0;
  bool bold = false, underline = false, blink = false, reverse = false, invisible = false;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "fg " << s.fg << " bg " << s.bg << (s.bold ? " bold" : "")
             << (s.underline ? " underline" : "") << (s.blink ? " blink" : "")
             << (s.reverse ? " reverse" : "") << (s.invisible ? " invisible" : "");
}

void ApplySgr(const std::string& text, Shown& now) {
  std::vector<int> params;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(';', start);
    std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    params.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    int p = params[i];
    if (p == 0) now = Shown{};
    if (p == 1) now.bold = true;
    if (p == 4) now.underline = true;
    if (p == 5) now.blink = true;
    if (p == 7) now.reverse = true;
    if (p == 8) now.invisible = true;
    if (p >= 30 && p <= 37) now.fg = p - 30;
    if (p == 39) now.fg = 7;
    if (p >= 40 && p <= 47) now.bg = p - 40;
    if (p == 49) now.bg = 0;
    if (p >= 90 && p <= 97) now.fg = p - 90 + 8;
    if (p >= 100 && p <= 107) now.bg = p - 100 + 8;
    if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
      (p == 38 ? now.fg : now.bg) = params[i + 2];
      i += 2;
    }
  }
}

// Reads the bytes as a terminal does and returns the state each "A" was drawn with.
std::vector<Shown> Interpret(const std::string& bytes) {
  std::vector<Shown> drawn;
  Shown now;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 'A') drawn.push_back(now);
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) continue;
    const char kind = bytes[++i];
    if (kind == '(' || kind == ')') ++i;  // a character set chosen
    if (kind != '[') continue;
    size_t end = i + 1;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
    if (end >= bytes.size()) break;
    if (bytes[end] == 'm') ApplySgr(bytes.substr(i + 1, end - i - 1), now);
    i = end;
  }
  return drawn;
}

// Every attribute 0..255 on an "A" of its own, 64 to a row, presented once on the terminal.
std::vector<Shown> Present(const char* term, bool monochrome) {
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  VideoBuffer video;
  for (int attr = 0; attr < 256; ++attr) {
    Cell& cell = video.At(attr % 64, attr / 64);
    cell.ch = 'A';
    cell.attr = static_cast<uint8_t>(attr);
  }
  FILE* in = std::fopen("/dev/null", "r");
  FILE* out = std::tmpfile();
  {
    TerminalRenderer renderer(out, in, term);
    EXPECT_TRUE(renderer.Ok()) << term;
    renderer.Present(video, monochrome);
  }
  std::string bytes(static_cast<size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), out));
  std::fclose(out);
  std::fclose(in);
  return Interpret(bytes);
}

TEST(TerminalRenderer, EveryAttributeIsDrawnInItsColours) {
  struct Mode {
    const char* term;
    bool monochrome;
  };
  for (const Mode& mode :
       {Mode{"xterm-256color", false}, Mode{"xterm", false}, Mode{"xterm-256color", true}}) {
    SCOPED_TRACE(std::string(mode.term) + (mode.monochrome ? " monochrome" : ""));
    const std::vector<Shown> drawn = Present(mode.term, mode.monochrome);
    ASSERT_EQ(drawn.size(), 256u);
    for (int attr = 0; attr < 256; ++attr) {
      const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
      Shown want;
      want.blink = (attr & 0x80) != 0;
      if (mode.monochrome) {
        // Normal, bright, underline, reverse and invisible; no colours.
        want.reverse = bg == 7 && (fg & 7) == 0;
        want.underline = (fg & 7) == 1 && bg == 0;
        want.bold = (fg & 8) != 0;
        want.invisible = (fg & 7) == 0 && bg == 0;
      } else if (std::string(mode.term) == "xterm") {
        // Eight colours: a bright foreground is the colour in bold.
        want.fg = kTerminalColour[fg & 7];
        want.bg = kTerminalColour[bg];
        want.bold = (fg & 8) != 0;
      } else {
        want.fg = kTerminalColour[fg & 7] + (fg & 8);
        want.bg = kTerminalColour[bg];
      }
      EXPECT_EQ(drawn[static_cast<size_t>(attr)], want) << "attribute " << attr;
    }
  }
}

}  // namespace
}  // namespace quillon::platform
