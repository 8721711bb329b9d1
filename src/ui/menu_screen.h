// The building blocks of every menu screen: the banner, positioned writes, boxes, the menu
// frame with its title and "Command [ ]" prompt, headings, key/label option lines, activity
// marks, form labels and the status text. While ExitRequested is set, ClearScreenWithBanner,
// WriteAt (and so everything that draws through it) and ShowOptionMark draw nothing, so that
// the menus unwind to the main menu without drawing.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::ui {

inline constexpr uint8_t kEsc = 27;

// Option keys as the user sees them.
inline constexpr const char* kEnterKey = "\x11\xC4\xD9";    // ◄─┘
inline constexpr const char* kUpDownKeys = "\x18/\x19";     // ↑/↓
inline constexpr const char* kLeftRightKeys = "\x1B/\x1A";  // ←/→
inline constexpr const char* kCommandPrompt = "Command [ ]";
inline constexpr uint8_t kOptionMark = 0xAF;       // »
inline constexpr uint8_t kMarkedSubOption = 0x04;  // ♦

void DrawBanner();
void ClearScreenWithBanner();

void WriteAt(int row, int column, uint8_t attribute, const std::string& text);
void WriteHere(uint8_t attribute, const std::string& text);
void WriteAtAndPlaceCursor(int row, int column, uint8_t attribute, const std::string& text);
void PaintAttribute(int count, int row, int column, uint8_t attribute);
uint8_t ReadScreenChar(int row, int column);

void DrawBox(int top, int left, int bottom, int right);
void BeginMenuScreen(const std::string& title, bool withPrompt, int top, int left, int bottom,
                     int right);
void MenuHeading(const std::string& text);
void MenuOption(const std::string& key, const std::string& label);
void MenuOptionMarked(int flag, const std::string& key, const std::string& label);
void ShowOptionMark(int flag);
void NextLine();
// Up one row, so that the next heading follows the lines above it without a blank row.
void CursorUpOneRow();
void PlaceCommandCursor();

void FormLabel(const std::string& label, const std::string& value);
void ShowStatus(const std::string& text);

}  // namespace quillon::ui
