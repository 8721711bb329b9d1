// Choice 12 of page 200: the member's file queue, the files of the letters sent to the member.
//
//   Queue# Item#   From         Date      Bytes Subject             File
//        1 0000042 A.WHITCOMBE  911208     1234 Black Krim seeds    SEEDS.TXT
//   Download a file by its Queue#, or Q to quit.
//   Queue# to download (Q to quit)?
//
// Each file's line has its queue number first, the letter's item number in columns 8 to 14
// and the file's name from column 65 on; at most 99 files are listed. A queue number is
// answered with "<n> XMODEM Blocks of 128 bytes, <size> bytes in all." and "File is ready.",
// and the file follows by XMODEM in 128-byte blocks; a file that went through leaves the
// queue. "Transfer complete." (or "Transfer aborted.") and "Press Enter to go on?" follow the
// transfer; then, as after "Q", "Download another file (Y/N)?": "Y" lists the queue again,
// "N" goes back to page 200.
#pragma once

#include <string>
#include <vector>

#include "core/dialogue.h"
#include "core/mail_store.h"

namespace quillon::orviad {

class FileQueueDownload : public Dialogue {
 public:
  explicit FileQueueDownload(std::string address) : address_(std::move(address)) {}

  void Start(Call& call) override;
  void Resume(Call& call) override;
  void Line(Call& call, const std::string& line) override;

 private:
  enum class Step { kPick, kPause, kAnother };
  void List(Call& call);
  void Pick(Call& call, const std::string& answer);

  std::string address_;
  std::vector<QueuedFile> files_;
  Step step_ = Step::kPick;
};

}  // namespace quillon::orviad
