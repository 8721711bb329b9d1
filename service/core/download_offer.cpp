/*
 * Asks which XMODEM block size to send a file with, announces how many blocks that makes, and then
 * puts an XmodemSend dialogue carrying the content in the question's place.
 */
#include "core/download_offer.h"

#include "core/call.h"
#include "core/text.h"
#include "core/xmodem.h"

namespace quillon::orviad {
namespace {

class ProtocolQuestion : public Dialogue {
 public:
  explicit ProtocolQuestion(std::string content) : content_(std::move(content)) {}

  void Start(Call& call) override {
    call.Say("1  XMODEM (128-byte blocks)\n2  XMODEM-1K (1024-byte blocks)\n");
    Resume(call);
  }

  void Resume(Call& call) override { call.Say("Protocol (Q to quit)?"); }

  void Line(Call& call, const std::string& line) override {
    std::string answer = Upper(Trim(line));
    if (answer == "Q") {
      call.Finish(this);
      return;
    }
    if (answer != "1" && answer != "2") {
      call.Say("Enter 1 or 2.\n");
      Resume(call);
      return;
    }
    std::size_t blockSize = answer == "2" ? 1024 : 128;
    // Blocks round up: 1500 bytes in 128-byte blocks is 12 blocks, 11 full and one partly filled.
    std::size_t blocks = (content_.size() + blockSize - 1) / blockSize;
    call.Say(std::to_string(blocks) + " XMODEM Blocks of " + std::to_string(blockSize) +
             " bytes, " + std::to_string(content_.size()) + " bytes in all.\nFile is ready.\n");
    // The transfer takes this question's place on the stack, so the dialogue below gets the line
    // back when the transfer ends.
    call.Finish(this);
    call.Push(std::make_unique<XmodemSend>(std::move(content_), blockSize, [](Call& c, bool ok) {
      c.Say(ok ? "\nTransfer complete.\n" : "\nTransfer aborted.\n");
    }));
  }

 private:
  std::string content_;
};

}  // namespace

std::unique_ptr<Dialogue> MakeProtocolQuestion(std::string content) {
  return std::make_unique<ProtocolQuestion>(std::move(content));
}

}  // namespace quillon::orviad
