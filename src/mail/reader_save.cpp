// Saving the message in view: S appends it to the GuildHouse's input archive, Ctrl-S to a file
// the user names, P prints it on "PRN". A GuildHouse's message is headed by the GuildHouse's
// name; every message ends with a line of ten "-".
#include "mail/file_copy.h"
#include "mail/message_base_reader.h"
#include "mail/reader_run.h"
#include "settings/guildhouse_table.h"
#include "ui/ask_file_name.h"

namespace quillon::mail {
namespace {

constexpr size_t kWriteBlock = 65536;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kSaveEndLine = "----------";

bool WriteMessage(const ReaderRun& run, AppendingFile& file) {
  std::string block;
  auto flush = [&] {
    bool written = file.Write(block.data(), block.size());
    block.clear();
    return written;
  };
  if (run.Mode != ReaderMode::Mail) block += settings::GuildHouses.Entry(run.Entry).Name + kLineEnd;
  for (int32_t k = run.Bounds.f; k < run.Bounds.e; ++k) {
    block += MessageLine(k) + kLineEnd;
    if (block.size() >= kWriteBlock && !flush()) return false;
  }
  block += std::string(kSaveEndLine) + kLineEnd;
  return flush();
}

}  // namespace

void SaveMessage(ReaderRun& run, const std::string& name) {
  if (name.empty()) return;
  AppendingFile file(name);
  bool saved = file.IsOpen();
  if (saved && !WriteMessage(run, file)) {
    file.Undo();
    saved = false;
  }
  if (saved) saved = file.Finish();
  ShowSaveResult(saved);
}

void SaveMessageSpecial(ReaderRun& run) {
  std::string name = run.SpecialName;
  if (!ui::AskFileName(name, false, true)) return;
  run.SpecialName = name;
  SaveMessage(run, name);
}

}  // namespace quillon::mail
