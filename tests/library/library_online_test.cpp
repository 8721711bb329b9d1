// The library's pending steps against the service in the same process, on virtual time: marked
// files downloaded by XMODEM (1K and 128) and as text byte for byte, a browse captured for the
// off-line reader, a file the service does not know, a transfer cut off in the middle (mark
// kept, no file), searches with results and with none, and uploads.
#include <filesystem>
#include <string>
#include <vector>

#include "board/pending_operations.h"
#include "core/library_store.h"
#include "library/file_database.h"
#include "library/file_mark_files.h"
#include "library/library_call_fixture.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "mail/offline_reader.h"
#include "mail/outgoing_file.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "ui/text_utils.h"
#include "ui/transcript.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// A mark to set up: a free-form file given by name (or number) and its mark text ("" = KEEP).
struct Mark {
  std::string id;
  std::string text;
};

class LibraryOnlineTest : public LibraryCallTest {
 protected:
  // Keys for a screen after the call: late enough that no on-line wait takes them.
  static constexpr double kAfterTheCall = 600;

  // Writes the three mark files: free-form entries -1, -2, ... in the order given, with the
  // sizes the listing gave for them (none where `sizes` has none).
  void WriteMarks(const std::vector<Mark>& marks, const std::vector<std::string>& sizes = {}) {
    std::string fmk, fms, ffm;
    for (size_t i = 0; i < marks.size(); ++i) {
      FileRecord record;
      bool number = !marks[i].id.empty() && marks[i].id[0] >= '0' && marks[i].id[0] <= '9';
      (number ? record.NUMBER : record.NAME) = marks[i].id;
      if (i < sizes.size()) record.SIZE = sizes[i];
      ffm += EncodeFileRecord(record);
      int32_t markRef = kKeepMark;
      if (!marks[i].text.empty()) {
        markRef = static_cast<int32_t>(fms.size());
        fms += EncodeMarkText(marks[i].text);
      }
      fmk += EncodeFileMark({static_cast<int16_t>(-static_cast<int>(i + 1)), markRef});
    }
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.FMK", fmk), dos::kOk);
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.FMS", fms), dos::kOk);
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.FFM", ffm), dos::kOk);
    Entry().FileMarkOrigin = kFreeFormOrigin;
    Entry().ActivityFlags[settings::kFilesMarkedFlag] = true;
  }
  // The markRef of each record of the mark list.
  std::vector<int32_t> MarkRefs() {
    std::string bytes = FileText("PCPROG.FMK");
    std::vector<int32_t> refs;
    for (size_t at = 0; at + kFileMarkRecordSize <= bytes.size(); at += kFileMarkRecordSize) {
      refs.push_back(DecodeFileMark(std::string_view(bytes).substr(at, 6)).markRef);
    }
    return refs;
  }
  // A table of these files of the service's library (NUMBER and NAME), its header counting
  // `counted` records, with `after` written behind them; the index names them in this order.
  void WriteTable(const std::vector<std::string>& names, uint32_t counted,
                  const std::string& after = "") {
    DatabaseHeader header;
    header.RecordCount = counted;
    std::string bytes = EncodeDatabaseHeader(header);
    std::vector<uint16_t> index;
    for (const std::string& name : names) {
      orviad::LibraryFile file;
      ASSERT_TRUE(orviad::FindLibraryFile(service->db(), "615", name, file)) << name;
      FileRecord record;
      record.deleted = kActiveRecord;
      record.NUMBER = ui::PadLeft(std::to_string(file.listed.number), kNumberWidth);
      record.NAME = ui::PadRight(name, kNameWidth);
      bytes += EncodeFileRecord(record);
      index.push_back(static_cast<uint16_t>(index.size() + 1));
    }
    while (index.size() < counted) index.push_back(static_cast<uint16_t>(index.size() + 1));
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", bytes + after), dos::kOk);
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.IDX", EncodeLibraryIndex(index)), dos::kOk);
  }
  // A list of database entries as the check makes it, with "DOWNLOAD" marks.
  void WriteDatabaseMarks(const std::vector<Mark>& marks) {
    std::string fmk, fms;
    for (const Mark& mark : marks) {
      fmk += EncodeFileMark(
          {static_cast<int16_t>(std::stoi(mark.id)), static_cast<int32_t>(fms.size())});
      fms += EncodeMarkText(mark.text);
    }
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.FMK", fmk), dos::kOk);
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.FMS", fms), dos::kOk);
    Entry().FileMarkOrigin = kCheckOrigin;
    Entry().ActivityFlags[settings::kFilesMarkedFlag] = true;
  }
  // What the on-line window showed, line by line.
  std::string shown;
  void Show() {
    ui::SetTranscript([this](const std::string& text) { shown += text + "\n"; });
  }
  void TearDown() override {
    ui::SetTranscript(nullptr);
    LibraryCallTest::TearDown();
  }
  std::string Content(const std::string& id) {
    orviad::LibraryFile file;
    EXPECT_TRUE(orviad::FindLibraryFile(service->db(), "615", id, file)) << id;
    return file.content;
  }
  void RunSteps(const orviad::CallOptions& options = {}) {
    orviad::CallOptions call = options;
    Answer(call);
    board::PendingOperationsCommand();
  }
  void AddSearch(const std::string& keywords, const std::string& uploader,
                 const std::string& days) {
    mail::OutgoingItem item;
    item.isLibrary = true;
    item.topic = 1;
    item.toAddress = keywords;
    item.firstTo = uploader;
    item.ccList = days;
    int64_t position = 0;
    ASSERT_EQ(mail::AppendItem(item, "", "PCPROG.REP", position), mail::AppendResult::Appended);
  }
  void AddUpload(const std::string& name, const std::string& text) {
    mail::OutgoingItem item;
    item.isLibrary = true;
    item.topic = 0;
    item.category = 2;
    item.subject = name;
    item.fileName = "ULTEST.ZIP";
    item.ccList = "A ring buffer for serial ports";
    item.toAddress = "RING";
    item.firstTo = "SERIAL";
    int64_t position = 0;
    ASSERT_EQ(mail::AppendItem(item, text, "PCPROG.REP", position), mail::AppendResult::Appended);
  }
};

TEST_F(LibraryOnlineTest, BinaryFilesArriveByteForByteInEitherBlockSize) {
  for (bool oneK : {true, false}) {
    SCOPED_TRACE(oneK ? "1K" : "128");
    dos::DeleteFile("XMTEST.ZIP");
    settings::Config.UseXmodem1K = oneK;
    WriteMarks({{"XMTEST.ZIP", "DOWNLOAD XMTEST.ZIP"}});
    line->Received.clear();
    RunSteps();
    EXPECT_EQ(FileText("XMTEST.ZIP"), Content("XMTEST.ZIP"));
    EXPECT_NE(SentAfter("XMTEST.ZIP\r").find(oneK ? "D\r2\r" : "D\r1\r"), std::string::npos);
    EXPECT_EQ(MarkRefs(), std::vector<int32_t>{kKeepMark});
    EXPECT_FALSE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
    EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
    EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);
  }
}

TEST_F(LibraryOnlineTest, TextFilesAreCapturedByteForByteAndUnknownFilesSpendTheirMark) {
  // A number the library does not have comes first: "Try another file" leads on to the next.
  WriteMarks({{"9999", "DOWNLOAD NOSUCH.TXT"}, {"", ""}, {"SERIAL.PAS", "DOWNLOAD SERIAL.PAS"}});
  RunSteps();
  std::string expected = Content("SERIAL.PAS");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(FileText("SERIAL.PAS"), expected);
  EXPECT_FALSE(dos::FileExists("NOSUCH.TXT"));
  EXPECT_EQ(MarkRefs(), (std::vector<int32_t>{kKeepMark, kKeepMark, kKeepMark}));
  EXPECT_FALSE(dos::FileExists("_LIBTEXT.$$$"));
}

// A text that does not arrive whole (fewer or more bytes than the listing gave, a disk that
// takes none of it) is no download: no file, the mark kept, the step counted as failed, and the
// call goes on to its log-off.
TEST_F(LibraryOnlineTest, ATextThatDoesNotArriveWholeKeepsItsMarkAndLeavesNoFile) {
  const std::string content = Content("SERIAL.PAS");
  const size_t size = content.size();
  struct Case {
    const char* name;
    size_t listed;
    bool diskFull;
    bool arrives;
  };
  const Case cases[] = {{"the size given", size, false, true},
                        {"short", size + 1, false, false},
                        {"long", size - 1, false, false},
                        {"disk full", size, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dos::DeleteFile("SERIAL.PAS");
    if (c.diskFull) std::filesystem::create_symlink("/dev/full", root + "/_LIBTEXT.$$$");
    WriteMarks({{"SERIAL.PAS", "DOWNLOAD SERIAL.PAS"}}, {std::to_string(c.listed)});
    const int failedBefore = comm::session.FailedSteps;
    line->Received.clear();
    RunSteps();
    EXPECT_EQ(dos::FileExists("SERIAL.PAS"), c.arrives);
    if (c.arrives) {
      EXPECT_EQ(FileText("SERIAL.PAS"), content);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root + "/_LIBTEXT.$$$")));
    ASSERT_EQ(MarkRefs().size(), 1u);
    EXPECT_EQ(MarkRefs()[0] == kKeepMark, c.arrives);
    EXPECT_EQ(Entry().ActivityFlags[settings::kFilesMarkedFlag], !c.arrives);
    EXPECT_EQ(comm::session.FailedSteps - failedBefore, c.arrives ? 0 : 1);
    EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);
  }
}

// A transfer whose file cannot be written (a full disk, a name that cannot be created) is
// cancelled; the service's question after it is answered, so the next file still comes and
// the call ends at its log-off, without waiting for a prompt the cancel threw away.
TEST_F(LibraryOnlineTest, ATransferThatCannotBeWrittenLetsTheNextFileCome) {
  settings::Config.UseXmodem1K = true;
  const std::string receiving = root + "/_XMODEM_.$$$";
  for (bool diskFull : {true, false}) {
    SCOPED_TRACE(diskFull ? "disk full" : "cannot be created");
    if (diskFull) {
      std::filesystem::create_symlink("/dev/full", receiving);
    } else {
      std::filesystem::create_directory(receiving);
    }
    dos::DeleteFile("SERIAL.PAS");
    WriteMarks({{"XMTEST.ZIP", "DOWNLOAD XMTEST.ZIP"}, {"SERIAL.PAS", "DOWNLOAD SERIAL.PAS"}});
    const int failedBefore = comm::session.FailedSteps;
    line->Received.clear();
    const double start = fake.Now();
    RunSteps();
    EXPECT_LT(fake.Now() - start, settings::Config.TimeoutSeconds);
    EXPECT_FALSE(dos::FileExists("XMTEST.ZIP"));
    EXPECT_EQ(FileText("SERIAL.PAS"), Content("SERIAL.PAS"));
    std::vector<int32_t> refs = MarkRefs();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_NE(refs[0], kKeepMark);
    EXPECT_EQ(refs[1], kKeepMark);
    EXPECT_EQ(comm::session.FailedSteps - failedBefore, 1);
    EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
    EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);
    std::filesystem::remove_all(receiving);
  }
}

TEST_F(LibraryOnlineTest, ACutOffTransferKeepsItsMarkAndLeavesNoFile) {
  settings::Config.UseXmodem1K = false;
  WriteMarks({{"XMTEST.ZIP", "DOWNLOAD XMTEST.ZIP"}});
  orviad::CallOptions options;
  options.dropAt = "download";
  RunSteps(options);
  EXPECT_FALSE(dos::FileExists("XMTEST.ZIP"));
  EXPECT_FALSE(dos::FileExists("_XMODEM_.$$$"));
  ASSERT_EQ(MarkRefs().size(), 1u);
  EXPECT_NE(MarkRefs()[0], kKeepMark);
  EXPECT_TRUE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
}

TEST_F(LibraryOnlineTest, ABrowseCapturesTheDescriptionAndStartsAListOfItsOwn) {
  WriteMarks({{"MESSIER.TXT", "BROWSE"}});
  Entry().Page = "310";
  RunSteps();
  std::string browse = FileText("PCPROG.BRO");
  EXPECT_NE(browse.find("Number: "), std::string::npos) << browse;
  EXPECT_NE(browse.find(" Name: MESSIER.TXT"), std::string::npos);
  EXPECT_NE(browse.find("Desc: The Messier catalogue"), std::string::npos);
  EXPECT_TRUE(dos::FileExists("PCPROG.BKY"));
  EXPECT_EQ(Entry().FileMarkOrigin, kBrowseOrigin);
  EXPECT_TRUE(Entry().ActivityFlags[settings::kNewFilesFlag]);
  for (const char* name : {"PCPROG.FMK", "PCPROG.FMS", "PCPROG.FFM"}) {
    EXPECT_FALSE(dos::FileExists(name)) << name;
  }
  EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);

  // The reader in library mode shows the description with its mark and marks it for download.
  fake.Then(
      [&] {
        EXPECT_TRUE(fake.ScreenContains("(message 1 of 1)"));
        EXPECT_TRUE(fake.ScreenContains(" Name: MESSIER.TXT"));
        EXPECT_TRUE(fake.ScreenContains("Option: KEEP"));
      },
      kAfterTheCall);
  fake.TypeText("D\r\x1b", kAfterTheCall);
  mail::ReadMessagesOffline(true);
  EXPECT_EQ(MarkRefs().size(), 1u);
  EXPECT_NE(MarkRefs()[0], kKeepMark);
  EXPECT_TRUE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
}

TEST_F(LibraryOnlineTest, ABrowseBesideAFailedDownloadKeepsTheMarksThatAreLeft) {
  WriteMarks({{"MESSIER.TXT", "BROWSE"}, {"MOONCALC.ZIP", "DOWNLOAD MOONCALC.ZIP"}});
  Entry().Page = "310";
  orviad::CallOptions options;
  options.dropAt = "download";
  RunSteps(options);
  EXPECT_EQ(Entry().FileMarkOrigin, kBrowseOrigin);
  ASSERT_TRUE(dos::FileExists("PCPROG.FMK"));
  std::vector<int32_t> refs = MarkRefs();
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0], kKeepMark);
  EXPECT_NE(refs[1], kKeepMark);
}

TEST_F(LibraryOnlineTest, ASearchReplacesTheMarkListWithItsResults) {
  WriteMarks({{"XMTEST.ZIP", ""}});
  AddSearch("SERIAL", "", "");
  orviad::CallOptions options;
  options.today = "911215";
  RunSteps(options);
  std::string records = FileText("PCPROG.FFM");
  ASSERT_GE(records.size(), kFileRecordSize);
  EXPECT_EQ(records.size() % kFileRecordSize, 0u);
  EXPECT_NE(records.find("SERIAL.PAS"), std::string::npos);
  EXPECT_EQ(MarkRefs().size(), records.size() / kFileRecordSize);
  EXPECT_EQ(MarkRefs()[0], kKeepMark);
  EXPECT_EQ(Entry().FileMarkOrigin, kSearchOrigin);
  EXPECT_TRUE(Entry().ActivityFlags[settings::kNewFilesFlag]);
  // The item is done: the outgoing-items file held nothing else and is gone.
  EXPECT_FALSE(dos::FileExists("PCPROG.REP"));
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
}

TEST_F(LibraryOnlineTest, ASearchWithoutResultsLeavesAnEmptyListAndEndsAtTheFirstPrompt) {
  AddSearch("NOTHINGLIKEIT", "", "30");
  orviad::CallOptions options;
  options.today = "911215";
  const double start = fake.Now();
  RunSteps(options);
  // The results end at the page prompt: no wait for a second one, which would last the
  // time-out.
  EXPECT_LT(fake.Now() - start, settings::Config.TimeoutSeconds);
  EXPECT_EQ(FileText("PCPROG.FFM"), "");
  EXPECT_EQ(FileText("PCPROG.FMK"), "");
  EXPECT_FALSE(dos::FileExists("PCPROG.REP"));
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);
}

TEST_F(LibraryOnlineTest, AnUploadIsListedWithItsDescriptionAndARefusedNameStaysWaiting) {
  const std::string data(1000, 'u');
  ASSERT_EQ(dos::WriteWholeFile("ULTEST.ZIP", data), dos::kOk);
  AddUpload("SERIAL.PAS", "Refused.\r\n");  // the library has a file of that name
  AddUpload("RINGBUF.ZIP", "Written for Turbo Pascal.\r\nWith source.\r\n");
  RunSteps();
  orviad::LibraryFile file;
  ASSERT_TRUE(orviad::FindLibraryFile(service->db(), "615", "RINGBUF.ZIP", file));
  EXPECT_EQ(file.listed.description, "A ring buffer for serial ports");
  EXPECT_EQ(file.listed.library, 2);
  EXPECT_EQ(file.keywords, "RING,SERIAL");
  EXPECT_EQ(file.longText, "Written for Turbo Pascal.\nWith source.\n");
  EXPECT_EQ(file.content.substr(0, data.size()), data);
  // The refused upload waits for the next visit; the other one is done.
  mail::OutgoingChain chain;
  ASSERT_EQ(mail::LoadOutgoingChain("PCPROG.REP", chain), dos::kOk);
  ASSERT_EQ(chain.items.size(), 2u);
  EXPECT_TRUE(chain.items[0].record.active);
  EXPECT_FALSE(chain.items[1].record.active);
  EXPECT_TRUE(Entry().ActivityFlags[settings::kOutgoingFlag]);
  EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);
}

TEST_F(LibraryOnlineTest, AnUploadCutOffInTheTransferStaysWaiting) {
  ASSERT_EQ(dos::WriteWholeFile("ULTEST.ZIP", std::string(3000, 'u')), dos::kOk);
  AddUpload("RINGBUF.ZIP", "Long.\r\n");
  orviad::CallOptions options;
  options.dropAt = "upload";
  RunSteps(options);
  orviad::LibraryFile file;
  EXPECT_FALSE(orviad::FindLibraryFile(service->db(), "615", "RINGBUF.ZIP", file));
  mail::OutgoingChain chain;
  ASSERT_EQ(mail::LoadOutgoingChain("PCPROG.REP", chain), dos::kOk);
  ASSERT_EQ(chain.items.size(), 1u);
  EXPECT_TRUE(chain.items[0].record.active);
}

// Bytes written over the end of the table after the check that made the marks: a record with
// letters in its size and a name of its own, which would sort first in a rebuilt index and take
// the marked file's place.
TEST_F(LibraryOnlineTest, RecordsThatFailTheChecksAreNeverSentForAMarkedFile) {
  FileRecord garbage;
  garbage.deleted = kActiveRecord;
  garbage.NAME = "GARBAGE.BIN";
  garbage.SIZE =
      "\x01\x02"
      "ab";
  WriteTable({"XMTEST.ZIP"}, 1, EncodeFileRecord(garbage) + std::string(30, '\xA5'));
  WriteDatabaseMarks({{"1", "DOWNLOAD XMTEST.ZIP"}});
  Show();
  RunSteps();
  EXPECT_EQ(FileText("XMTEST.ZIP"), Content("XMTEST.ZIP"));
  EXPECT_EQ(line->Received.find("GARBAGE"), std::string::npos);
  EXPECT_EQ(MarkRefs(), std::vector<int32_t>{kKeepMark});
  EXPECT_NE(shown.find("[PCPROG.DBF is damaged: it ends in 30 stray bytes; 1 record fails the "
                       "checks and is not used.]"),
            std::string::npos)
      << shown;
}

// The table lost its last record after the check: its mark names nothing any more.
TEST_F(LibraryOnlineTest, MarksOfRecordsCutOffTheTableAreReportedAndDropped) {
  WriteTable({"XMTEST.ZIP"}, 2);
  WriteDatabaseMarks({{"1", "DOWNLOAD XMTEST.ZIP"}, {"2", "DOWNLOAD LOST.ZIP"}});
  Show();
  RunSteps();
  EXPECT_EQ(FileText("XMTEST.ZIP"), Content("XMTEST.ZIP"));
  EXPECT_FALSE(dos::FileExists("LOST.ZIP"));
  EXPECT_EQ(FileText("PCPROG.FMK"), EncodeFileMark({1, kKeepMark}));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
  EXPECT_NE(shown.find("[PCPROG.FMK is damaged: 1 mark names no file and was dropped.]"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("[PCPROG.DBF is damaged: it is cut short"), std::string::npos);
}

}  // namespace
}  // namespace quillon::library
