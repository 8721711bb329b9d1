// A call against the in-process orviad with PC Programmers (PCPROG, page 615) configured and
// current, the library's state fresh at the start and cleared at the end.
#pragma once

#include "comm/online_fixture.h"
#include "library/library_state.h"

namespace quillon::library {

class LibraryCallTest : public comm::PcProgrammersCallTest {
 protected:
  void SetUp() override {
    PcProgrammersCallTest::SetUp();
    InitialiseLibrary();
  }
  void TearDown() override {
    InitialiseLibrary();
    PcProgrammersCallTest::TearDown();
  }
};

}  // namespace quillon::library
