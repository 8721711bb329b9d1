// The outgoing items on a fake platform: the reader's fixture with the reply, forward and
// address-list hooks filled, and the items of a file read back.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "mail/outgoing_file.h"
#include "mail/outgoing_item.h"
#include "mail/outgoing_items.h"
#include "mail/reader_fixture.h"

namespace quillon::mail {

// A letter as the service lists it: its addressees one a line, each list ended by an empty
// line.
inline const std::vector<BaseLine> kLetterBase = {
    {"P 200?REA"},
    {"Item 0001021", true},  // 2
    {"Date: 910303 08:02"},
    {"From: KPL20417 Ada Whitcombe"},
    {"Sub: Lenses for the club"},
    {"To: J.DOE"},
    {"    BXT11111"},
    {""},
    {"cc: ZZZ00001"},
    {"    KPL20417"},
    {""},
    {"The lenses came today."},
    {"=END="},  // 13
};

class OutgoingTest : public OfflineReaderTest {
 protected:
  void SetUp() override {
    OfflineReaderTest::SetUp();
    editor::InitialiseEditor();
  }

  // The whole items of a file, with their texts.
  struct Stored {
    OutgoingItem record;
    std::string text;
  };
  std::vector<Stored> Items(const std::string& name = "PCPROG.REP") {
    const std::string bytes = FileText(name);
    std::vector<Stored> items;
    for (const ChainItem& item : ReadOutgoingChain(bytes).items) {
      items.push_back(
          {item.record, bytes.substr(static_cast<size_t>(item.TextStart()),
                                     static_cast<size_t>(item.textEnd - item.TextStart()))});
    }
    return items;
  }
  void Ctrl(char letter) { Key(std::string(1, static_cast<char>(letter - 'A' + 1))); }
};

}  // namespace quillon::mail
