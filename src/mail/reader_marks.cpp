// The library mode's marks: each browsed description has a KEEP or DOWNLOAD mark in the
// GuildHouse's file mark list, whose free-form records name the described files.
#include "comm/service_file_name.h"
#include "library/file_mark_files.h"
#include "mail/message_base_reader.h"
#include "mail/reader_run.h"
#include "settings/guildhouse_table.h"
#include "ui/ask_file_name.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
using library::FileMarkRecord;

int16_t BrowseRef(int32_t j) {
  return static_cast<int16_t>(-j);
}

// The free-form record of a description from its header line "Number: 1234 Name: FILE.ZIP":
// the number right-aligned in NUMBER, the rest after the third word in NAME.
library::FileRecord RecordFromHeader(const std::string& header) {
  library::FileRecord record;
  std::string rest = header;
  ui::NextWord(rest);
  record.NUMBER = ui::PadLeft(ui::NextWord(rest), library::kNumberWidth);
  ui::NextWord(rest);
  record.NAME = rest.substr(0, library::kNameWidth);
  return record;
}

void SetMark(ReaderRun& run, int32_t markRef) {
  library::WriteFileMark(run.Marks.Marks, run.c, FileMarkRecord{BrowseRef(run.c), markRef});
  DrawReaderScreen(run);
}

}  // namespace

bool OpenLibraryMarks(ReaderRun& run) {
  LibraryMarks& marks = run.Marks;
  const std::string markList = settings::CurrentWorkFile(".FMK"),
                    records = settings::CurrentWorkFile(".FFM");
  marks.Fresh = marks.Marks.Open(markList, dos::DosFile::Access::ReadWrite) != dos::kOk ||
                marks.Records.Open(records, dos::DosFile::Access::ReadWrite) != dos::kOk ||
                marks.Marks.Size() <= 0;
  if (marks.Fresh &&
      (marks.Marks.Create(markList) != dos::kOk || marks.Records.Create(records) != dos::kOk))
    return false;
  const std::string texts = settings::CurrentWorkFile(".FMS");
  return marks.Texts.Open(texts, dos::DosFile::Access::ReadWrite) == dos::kOk ||
         marks.Texts.Create(texts) == dos::kOk;
}

void CreateBrowseMarks(ReaderRun& run) {
  std::string markBytes, recordBytes;
  for (int32_t j = 1; j <= run.m(); ++j) {
    markBytes += library::EncodeFileMark({BrowseRef(j), library::kKeepMark});
    const int32_t header = run.Layout.Headers[static_cast<size_t>(j - 1)];
    recordBytes += library::EncodeFileRecord(RecordFromHeader(MessageLine(header)));
  }
  run.Marks.Marks.Write(markBytes.data(), markBytes.size());
  run.Marks.Records.Write(recordBytes.data(), recordBytes.size());
}

std::string CurrentOption(ReaderRun& run) {
  FileMarkRecord record;
  if (!library::ReadFileMark(run.Marks.Marks, run.c, record)) return library::kKeepText;
  return library::ReadMarkText(run.Marks.Texts, record.markRef);
}

void MarkKeep(ReaderRun& run) {
  SetMark(run, library::kKeepMark);
}

void MarkDownload(ReaderRun& run) {
  std::string name = CurrentOption(run);
  if (name.starts_with("D")) {
    ui::NextWord(name);
  } else {
    library::FileRecord record;
    library::ReadFreeFormRecord(run.Marks.Records, run.c, record);
    // The name came from the service: it is cut to a plain file name in the library's
    // directory, whatever drive or directories it named.
    const std::string& directory = settings::GuildHouses.Entry(run.Entry).LibraryPath;
    name = comm::ServiceFileName(directory, library::FieldText(record.NAME));
    if (name.empty()) name = directory;
  }
  // Only the name is asked for: the download creates the file when it succeeds.
  if (!ui::AskFileName(name, false, false, false)) return;
  int32_t offset = 0;
  if (library::AppendMarkText(run.Marks.Texts, std::string(library::kDownloadText) + " " + name,
                              offset) != dos::kOk)
    return;
  SetMark(run, offset);
}

bool CloseLibraryMarks(ReaderRun& run) {
  LibraryMarks& marks = run.Marks;
  bool marked = false;
  const int32_t count = library::RecordCount(marks.Marks, library::kFileMarkRecordSize);
  for (int32_t n = 1; n <= count && !marked; ++n) {
    FileMarkRecord record;
    marked = library::ReadFileMark(marks.Marks, n, record) && record.markRef != library::kKeepMark;
  }
  marks.Marks.Close();
  marks.Records.Close();
  marks.Texts.Close();
  if (!marked) dos::DeleteFile(settings::CurrentWorkFile(".FMS"));
  return marked;
}

}  // namespace quillon::mail
