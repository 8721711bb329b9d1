// Choice 11 of page 200: a letter with a file.
//
//   Name of the file?                    the file's name on OV Mail (1 to 12 letters, digits,
//                                        ".", "-" or "_"), also the letter's subject
//   Kind of file (1 text, 2 binary)?     a text file loses the Ctrl-Z fill of its last block,
//                                        a binary file is kept as it arrives
//   ... READY FOR INPUT                  twice, then the XMODEM upload (128- or 1024-byte
//                                        blocks, at most 1 MB)
//   Subject (Enter keeps NAME)?          an empty answer keeps the file's name
//   To:, CC:                             as for a new letter (core/mail_compose.h)
//   >                                    the text in the line editor, "*S" sends it
//
// A bad name, a failed upload or a bad address ends it without a letter.
#pragma once

#include <string>

#include "core/dialogue.h"

namespace quillon::orviad {

class FileLetter : public Dialogue {
 public:
  explicit FileLetter(std::string sender) : sender_(std::move(sender)) {}

  void Start(Call& call) override;
  void Resume(Call& call) override;
  void Line(Call& call, const std::string& line) override;

 private:
  enum class Step { kName, kKind, kUpload, kSubject };

  std::string sender_;
  Step step_ = Step::kName;
  std::string name_;
  bool text_ = false;
  bool uploaded_ = false;
  std::string file_;
};

}  // namespace quillon::orviad
