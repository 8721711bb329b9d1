/*
 * Formats the marking screen's rows from file records and tests raw records against a search.
 * Fields are shown at full width, with zero bytes as blanks. FileMatcher upper-cases its keyword
 * and uploader once, then reads the 90-byte records by fixed offsets, so those offsets must follow
 * the field widths in record order.
 */
#include "library/file_entry.h"

#include <algorithm>

#include "comm/service_file_name.h"
#include "library/file_mark_files.h"
#include "settings/config_record.h"
#include "ui/dates.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

constexpr size_t kUploaderSearchWidth = 12;
// Where the fields a search looks at stand in a record (after the deletion flag).
constexpr size_t kNameOffset = 1 + kNumberWidth;
// Each offset adds the widths of the fields before it in kFileFields order, so changing one width
// moves every later offset.
constexpr size_t kUploaderOffset = kNameOffset + kNameWidth + kTypeWidth;
constexpr size_t kUlDateOffset = kUploaderOffset + kUploaderWidth;
constexpr size_t kDescOffset =
    kUlDateOffset + kUploadDateWidth + kSizeWidth + kDownloadsWidth + kLibraryWidth;
constexpr double kSecondsPerHour = 3600.0;

// A stored field as the screen shows it: zero bytes as blanks.
std::string Shown(const std::string& field) {
  std::string text = field;
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

// A field of its full width, zero bytes and missing bytes as blanks.
std::string ShownField(const std::string& field, size_t width) {
  std::string text = Shown(field.substr(0, width));
  text.resize(width, ' ');
  return text;
}

std::string RightAligned(const std::string& field, size_t fieldWidth, int columns) {
  return ui::PadLeft(ShownField(field, fieldWidth), columns);
}

}  // namespace

double DownloadCost(const FileRecord& record) {
  int32_t size = 0;
  const settings::ConfigRecord& config = settings::Config;
  std::string text = ui::Trim(record.SIZE.substr(0, kSizeWidth));
  if (config.StatsBytes == 0 || !ui::DecimalNumber(text, size)) return 0;
  // Seconds for this size at the timed speed, times the hourly rate over 3600. Example: 36000
  // bytes with 3600 bytes timed in 10 seconds gives 100 seconds, which at 36 per hour costs 1.00.
  return static_cast<double>(size) * config.StatsSeconds / config.StatsBytes * config.NonPrimeRate /
         kSecondsPerHour;
}

std::string FileEntryRow(const FileRecord& record, double cost) {
  std::string row =
      ShownField(record.NUMBER, kNumberWidth) + " " + ShownField(record.NAME, kNameWidth) + " " +
      RightAligned(record.TYPE, kTypeWidth, 2) + "   " +
      ShownField(record.UPLOADER, kUploaderWidth) + " " +
      ShownField(record.ULDATE, kUploadDateWidth) + " " + ShownField(record.SIZE, kSizeWidth) +
      RightAligned(record.DOWNLOADS, kDownloadsWidth, 6) + "  " +
      RightAligned(record.LIBRARY, kLibraryWidth, 4);
  if (cost != 0) {
    std::string text = ui::RealText(cost, 2);
    // Pads the cost on the left to 7 columns; a longer text is appended as it is.
    row += std::string(text.size() < 7 ? 7 - text.size() : 0, ' ') + text;
  }
  return row;
}

std::string MarkColumn(const std::string& markText) {
  std::string rest = markText;
  // NextWord works on a copy, so the caller's mark text stays whole; only its first word is shown.
  return ui::PadLeft(ui::NextWord(rest), 8) + "  ";
}

std::string DescriptionColumn(const FileRecord& record) {
  return "Desc: " + ShownField(record.DESC, kDescriptionWidth);
}

FileMatcher::FileMatcher(const FileSearch& search, int32_t today)
    : key_(ui::UpperCaseCopy(search.Keyword)),
      who_(ui::UpperCaseCopy(search.Uploader)),
      since_(today - search.DaysBack) {}

bool FileMatcher::Matches(std::string_view record) const {
  if (record.size() < kFileRecordSize) return false;
  // The name is searched as stored. Only the description is upper-cased, covering ASCII letters
  // only, into a buffer of its width.
  if (!key_.empty() && record.substr(kNameOffset, kNameWidth).find(key_) == std::string::npos) {
    char desc[kDescriptionWidth];
    std::string_view stored = record.substr(kDescOffset, kDescriptionWidth);
    std::transform(stored.begin(), stored.end(), desc, [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    if (std::string_view(desc, kDescriptionWidth).find(key_) == std::string::npos) return false;
  }
  if (!who_.empty() &&
      record.substr(kUploaderOffset, kUploaderSearchWidth).find(who_) == std::string::npos) {
    return false;
  }
  // Dates compare as days, so that a file of 2001 is newer than one of 1999.
  int32_t uploaded = 0;
  return ui::ServiceDateToDay(record.substr(kUlDateOffset, kUploadDateWidth), uploaded) &&
         uploaded >= since_;
}

std::string ProposedDownloadPath(const std::string& markText, const FileRecord& record,
                                 const std::string& libraryPath) {
  // A mark beginning with D is taken as a DOWNLOAD mark: its first word is dropped and the rest,
  // the path, is proposed again.
  if (markText.starts_with("D")) {
    std::string path = markText;
    ui::NextWord(path);
    return path;
  }
  std::string path = comm::ServiceFileName(libraryPath, FieldText(record.NAME));
  // When ServiceFileName gives nothing, the library directory itself is proposed.
  return path.empty() ? libraryPath : path;
}

}  // namespace quillon::library
