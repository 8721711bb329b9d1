/*
 * Runs an export. An Exporter wraps one MailFolder: it opens the folder, passes each found message
 * through FormatMessage into it, and closes it, turning DOS error codes into sentences for the
 * user. Its error_ is shared by all the sources of one export, so after the first failed add the
 * remaining messages are passed over, and Close reports that error.
 */
#include "search/message_export.h"

#include <strings.h>

#include "platform/dos_files.h"
#include "platform/platform.h"
#include "ui/text_utils.h"

namespace quillon::search {
namespace {

namespace dos = platform::dos;

// The date of the file, for a message that names none.
Moment FileMoment(const Source& source) {
  platform::DosDateTime stamp;
  // When the time stamp cannot be read, the message gets Moment's defaults: 1 January 1980 at
  // midnight.
  if (dos::FileTimeStamp(source.Name, stamp) != dos::kOk) return Moment{};
  return Moment{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second};
}

std::string Plural(int64_t n, const char* word) {
  // Gives "1 message" and "3 messages".
  return ui::IntToText(n) + " " + word + (n == 1 ? "" : "s");
}

class Exporter {
 public:
  Exporter(MailFormat format, const std::string& hostPath, ExportCounts& counts)
      : folder_(format, hostPath), path_(hostPath), counts_(counts) {}

  bool Open(std::string& problem) {
    if (int error = folder_.Open(); error != dos::kOk) {
      problem =
          path_ + " cannot be opened for the export (DOS error " + std::to_string(error) + ").";
      return false;
    }
    return true;
  }

  MessageVisitor Visitor(const Source& source) {
    const Moment fallback = FileMoment(source);
    // The visitor holds the source by reference, so it must be used only while that source lives,
    // as both callers do.
    return [this, &source, fallback](const FoundMessage& found) {
      if (error_ != dos::kOk) return;
      bool added = false;
      error_ = folder_.Add(FormatMessage(source, found, fallback), added);
      // Only successful adds are counted: new ones as Added, those already there as Present.
      if (error_ == dos::kOk) ++(added ? counts_.Added : counts_.Present);
    };
  }

  bool Close(std::string& problem) {
    int closed = folder_.Close();
    // An error from closing is reported only when no add failed before it.
    if (error_ == dos::kOk) error_ = closed;
    if (error_ == dos::kOk) return true;
    problem = "The export into " + path_ + " failed (DOS error " + std::to_string(error_) + ")" +
              (error_ == dos::kDiskFull ? ": the disk is full." : ".");
    return false;
  }

  int error_ = dos::kOk;

 private:
  MailFolder folder_;
  std::string path_;
  ExportCounts& counts_;
};

}  // namespace

bool ExportSources(const std::vector<Source>& sources, MailFormat format,
                   const std::string& hostPath, ExportCounts& counts, std::string& problem) {
  // The counts start from zero for each export.
  counts = ExportCounts{};
  Exporter exporter(format, hostPath, counts);
  if (!exporter.Open(problem)) return false;
  for (const Source& source : sources) {
    int error = ReadSource(source, exporter.Visitor(source));
    if (error != dos::kOk) {
      // The folder is closed first, and the read error then replaces any problem Close reported.
      exporter.Close(problem);
      problem = source.Name + " could not be read (DOS error " + std::to_string(error) + ").";
      return false;
    }
    dos::DosFile file;
    // Bytes adds the size of each source read without error, which is opened again just to measure
    // it.
    if (file.Open(source.Name, dos::DosFile::Access::Read) == dos::kOk) counts.Bytes += file.Size();
    // After a failed add, the remaining sources are not read.
    if (exporter.error_ != dos::kOk) break;
  }
  return exporter.Close(problem);
}

bool ExportOpenBase(const Source& source, int32_t first, int32_t end, MailFormat format,
                    const std::string& hostPath, ExportCounts& counts, std::string& problem) {
  counts = ExportCounts{};
  Exporter exporter(format, hostPath, counts);
  if (!exporter.Open(problem)) return false;
  int error = ReadOpenBase(source.Kind(), first, end, exporter.Visitor(source));
  // Here a close failure is reported ahead of a read error.
  if (!exporter.Close(problem)) return false;
  if (error != dos::kOk) {
    problem = source.Name + " could not be read (DOS error " + std::to_string(error) + ").";
    return false;
  }
  return true;
}

bool MailFormatNamed(const std::string& word, MailFormat& format) {
  // The match ignores case, so "MBOX" and "mbox" both match.
  if (strcasecmp(word.c_str(), "mbox") == 0) {
    format = MailFormat::Mbox;
  } else if (strcasecmp(word.c_str(), "maildir") == 0) {
    format = MailFormat::Maildir;
  } else {
    return false;
  }
  return true;
}

std::string ExportSummary(const ExportCounts& counts) {
  // Only the exported count takes a plural: "1 message exported, 0 already there."
  return Plural(counts.Added, "message") + " exported, " + ui::IntToText(counts.Present) +
         " already there.";
}

}  // namespace quillon::search
