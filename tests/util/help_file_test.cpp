/*
 * Tests the help file reader and the help compiler. Files are built byte by byte with Long and
 * Node, or compiled from source, then given to HelpFile through Assign. FindHelpNode,
 * ReadHelpPage, HelpChildPosition and HelpDisplayLine are checked on these files. Damaged, cyclic
 * and very deep files must give errors and never loop. A compiled file must read back unchanged,
 * and HelpFile::Open must search the current directory, then beside the program, then the
 * installation, on the fake platform.
 */
#include "util/help_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "help_compiler.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "platform/shipped_files.h"
#include "support/temp_drive.h"

namespace quillon::util {
namespace {

// Packs the value as four bytes, lowest first, which is how the help file stores its longs;
// Long(0x01020304) gives the bytes 04 03 02 01.
std::string Long(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// A node: the text offset, the child count and the child positions.
std::string Node(uint32_t offset, std::initializer_list<uint32_t> children) {
  // The child count is a single byte, so a node takes 5 + 4 × children bytes; the root below, with
  // two children, is 13 bytes.
  std::string bytes = Long(offset) + static_cast<char>(children.size());
  for (uint32_t child : children) bytes += Long(child);
  return bytes;
}

// A help file written by hand in the file's layout:
//   root "Contents" (4) -> "alpha" (17), "Beta" (22) -> "Gamma" (31)
struct HandMadeFile {
  // These node positions follow from those sizes, counted after the leading long: the root is at
  // 4, alpha at 4 + 13 = 17, Beta at 17 + 5 = 22 and Gamma at 22 + 9 = 31. Changing any node's
  // children means changing them.
  static constexpr uint32_t kRoot = 4, kAlpha = 17, kBeta = 22, kGamma = 31;
  std::string text =
      "Contents\r\nWelcome to help.\r\nSee _Alpha_ here\r\nand _Beta page\r\nend^\r\n";
  // Text offsets count from the start of the text part, so the root's text is at 0 and each later
  // page starts where the one before it ends.
  uint32_t alpha = static_cast<uint32_t>(text.size());
  std::string alphaText = "alpha\r\nAlpha body^\r\n";
  uint32_t beta = alpha + static_cast<uint32_t>(alphaText.size());
  std::string betaText = "Beta\r\nBeta line one\r\nsee _Gamma_^\r\n";
  uint32_t gamma = beta + static_cast<uint32_t>(betaText.size());

  std::string Bytes() const {
    std::string nodes =
        Node(0, {kAlpha, kBeta}) + Node(alpha, {}) + Node(beta, {kGamma}) + Node(gamma, {});
    // The leading long is the file position of the text part: 4 + 32 bytes of nodes = 36.
    return Long(4 + static_cast<uint32_t>(nodes.size())) + nodes + text + alphaText + betaText +
           "Gamma\r\nGamma text^\r\n";
  }
};

// Assign takes the bytes directly, so no file or platform is needed.
HelpFile FileOf(std::string bytes) {
  HelpFile file;
  file.Assign(std::move(bytes));
  return file;
}

TEST(HelpFileTest, FindsPagesOfAHandMadeFileByNameAndItem) {
  HelpFile file = FileOf(HandMadeFile().Bytes());
  // Items count children from 1, and item 0 asks for the named page itself. Names are given in
  // upper case, yet "alpha" is still found, so stored case does not matter.
  struct Case {
    const char* name;
    int item;
    HelpSearch result;
    uint32_t position;
  } cases[] = {
      {"CONTENTS", 0, HelpSearch::Found, HandMadeFile::kRoot},
      {"ALPHA", 0, HelpSearch::Found, HandMadeFile::kAlpha},  // stored in lower case
      {"GAMMA", 0, HelpSearch::Found, HandMadeFile::kGamma},
      {"CONTENTS", 2, HelpSearch::Found, HandMadeFile::kBeta},  // the item-th child directly
      {"BETA", 1, HelpSearch::Found, HandMadeFile::kGamma},
      {"BETA", 2, HelpSearch::Found, HandMadeFile::kBeta},  // no such child: the page itself
      {"DELTA", 0, HelpSearch::NotFound, 0},
  };
  for (const Case& c : cases) {
    uint32_t position = 0;
    // Every search starts at kHelpRootNode, and position is only checked when the search succeeds.
    EXPECT_EQ(FindHelpNode(file, c.name, c.item, kHelpRootNode, position), c.result)
        << c.name << c.item;
    if (c.result == HelpSearch::Found) {
      EXPECT_EQ(position, c.position) << c.name << c.item;
    }
  }
}

TEST(HelpFileTest, DecodesAPageWithItsReferences) {
  HelpFile file = FileOf(HandMadeFile().Bytes());
  HelpPage page;
  ASSERT_TRUE(ReadHelpPage(file, HandMadeFile::kRoot, page));
  EXPECT_EQ(page.title, "Contents");
  EXPECT_EQ(page.lines, (std::vector<std::string>{"Welcome to help.", "See _Alpha_ here",
                                                  "and _Beta page", "end^"}));
  // The width is the longest body line: "Welcome to help." and "See _Alpha_ here" are both 16
  // characters.
  EXPECT_EQ(page.width, 16);
  EXPECT_EQ(page.childCount, 2);
  ASSERT_EQ(page.references.size(), 2u);
  EXPECT_EQ(page.references[0].line, 2);
  EXPECT_EQ(page.references[0].column, 5);
  EXPECT_EQ(page.references[0].length, 6);  // closing minus opening underscore
  EXPECT_EQ(page.references[1].line, 3);
  EXPECT_EQ(page.references[1].column, 5);
  EXPECT_EQ(page.references[1].length, 9);  // no closing underscore: to the end of the line
  uint32_t child = 0;
  // Child 2 of the root is the second child position stored in its node, which is Beta's.
  ASSERT_TRUE(HelpChildPosition(file, HandMadeFile::kRoot, 2, child));
  EXPECT_EQ(child, HandMadeFile::kBeta);
  // Underscores and the end mark '^' are shown as blanks, so the line keeps its columns and the
  // reference positions still match it.
  EXPECT_EQ(HelpDisplayLine("See _Alpha_ here^"), "See  Alpha  here ");
}

TEST(HelpFileTest, DamagedFilesGiveErrorsAndNeverLoop) {
  const std::string text = "Page\r\nbody^\r\n";
  // Each file is both searched and read as a page. A search for a missing name must visit every
  // node, so any unreadable node or cycle shows up. In the fourth case, base plus offset exceeds
  // 32 bits, and the page must still be refused. A bad child count or child position spoils the
  // search but not the root page, whose own text is intact.
  struct Case {
    const char* what;
    std::string bytes;
    HelpSearch result;
    bool pageReadable;
  } cases[] = {
      {"empty file", "", HelpSearch::FileError, false},
      {"no root node", Long(4), HelpSearch::FileError, false},
      {"text offset past the end", Long(9) + Node(5000, {}) + text, HelpSearch::NotFound, false},
      {"text base and offset at their maximum", Long(0xFFFFFFFF) + Node(0xFFFFFFFF, {}),
       HelpSearch::NotFound, false},
      {"child count past the end", Long(9) + Node(0, {}).replace(4, 1, "\xFF") + text,
       HelpSearch::FileError, true},
      {"child position past the end", Long(13) + Node(0, {9000}) + text, HelpSearch::FileError,
       true},
      {"a node that is its own child", Long(13) + Node(0, {4}) + text, HelpSearch::NotFound, true},
      {"two nodes pointing at each other", Long(22) + Node(0, {13}) + Node(0, {4}) + text,
       HelpSearch::NotFound, true},
  };
  for (const Case& c : cases) {
    HelpFile file = FileOf(c.bytes);
    uint32_t position = 0;
    EXPECT_EQ(FindHelpNode(file, "MISSING", 0, kHelpRootNode, position), c.result) << c.what;
    HelpPage page;
    EXPECT_EQ(ReadHelpPage(file, kHelpRootNode, page), c.pageReadable) << c.what;
  }
}

// Every node has one child, the next node, so the tree is a chain 200000 deep; a recursive search
// would need one stack frame per level.
TEST(HelpFileTest, AVeryDeepTreeIsSearchedWithoutRecursion) {
  constexpr uint32_t kNodes = 200000;
  std::string nodes;
  for (uint32_t i = 0; i < kNodes; ++i) {
    uint32_t next = 4 + (i + 1) * 9;
    // The last node has no children, and four zero bytes keep it nine bytes long, so the text part
    // still starts at 4 + kNodes × 9. All nodes share text offset 0, so every page is titled
    // "Page".
    nodes += i + 1 < kNodes ? Node(0, {next}) : Node(0, {}) + std::string(4, '\0');
  }
  HelpFile file = FileOf(Long(4 + kNodes * 9) + nodes + "Page\r\nbody^\r\n");
  uint32_t position = 0;
  EXPECT_EQ(FindHelpNode(file, "MISSING", 0, kHelpRootNode, position), HelpSearch::NotFound);
}

// With no '^', the page runs to the end of the file: 25 body lines, each with a reference, of
// which only kMaxHelpReferences are kept.
TEST(HelpFileTest, PagesEndWithTheFileAndKeepAtMostTwentyReferences) {
  std::string text = "Long\r\n";
  for (int i = 0; i < 25; ++i) text += "line _" + std::to_string(i) + "_\r\n";
  HelpFile file = FileOf(Long(9) + Node(0, {}) + text);  // no '^' anywhere
  HelpPage page;
  ASSERT_TRUE(ReadHelpPage(file, kHelpRootNode, page));
  EXPECT_EQ(page.lines.size(), 25u);
  EXPECT_EQ(page.references.size(), static_cast<size_t>(kMaxHelpReferences));
}

// Index is the first page, so it lands on the root node. Its stored lines lose CR LF, the "|Edit
// form" part and the trailing blank line, and '^' is appended to the last one.
TEST(HelpCompilerTest, OutputReadsBackThroughTheReader) {
  const std::string source =
      "# a comment\n"
      "@page Index\n"
      "Start here.\n"
      "  _Editing|Edit form_ and\r\n"
      "  _Index_ again\n"
      "\n"
      "@page Edit form\n"
      "Fields:\n"
      "\n";
  std::string bytes;
  std::string error;
  ASSERT_TRUE(tools::CompileHelp(source, bytes, error)) << error;
  HelpFile file = FileOf(bytes);
  uint32_t index = 0;
  uint32_t form = 0;
  ASSERT_EQ(FindHelpNode(file, "INDEX", 0, kHelpRootNode, index), HelpSearch::Found);
  EXPECT_EQ(index, kHelpRootNode);
  ASSERT_EQ(FindHelpNode(file, "EDIT FORM", 0, kHelpRootNode, form), HelpSearch::Found);
  HelpPage page;
  ASSERT_TRUE(ReadHelpPage(file, index, page));
  EXPECT_EQ(page.title, "Index");
  EXPECT_EQ(page.lines,
            (std::vector<std::string>{"Start here.", "  _Editing_ and", "  _Index_ again^"}));
  EXPECT_EQ(page.childCount, 2);
  uint32_t child = 0;
  // Index refers first to Edit form and then to itself, so child 2 points back to the root node.
  ASSERT_TRUE(HelpChildPosition(file, index, 1, child));
  EXPECT_EQ(child, form);
  ASSERT_TRUE(HelpChildPosition(file, index, 2, child));
  EXPECT_EQ(child, index);
  ASSERT_TRUE(ReadHelpPage(file, form, page));
  EXPECT_EQ(page.lines, std::vector<std::string>{"Fields:^"});
}

// Each error names the source line of the problem, or the @page line for errors about a whole
// page.
TEST(HelpCompilerTest, RejectsSourceThatWouldMakeABadFile) {
  const std::string longLine(tools::kMaxHelpWidth + 1, 'x');
  std::string tooMany = "@page A\n";
  for (int i = 0; i <= tools::kMaxHelpLines; ++i) tooMany += "line\n";
  struct Case {
    std::string source;
    const char* error;
  } cases[] = {
      {"", "line 1: the source holds no page"},
      {"stray\n@page A\nx\n", "line 1: text before the first @page"},
      {"@page A\n_B_\n", "line 2: no page titled \"B\""},
      {"@page A\n_A_ and _A_\n", "line 2: a line holds one cross-reference"},
      {"@page A\n_A\n", "line 2: a line holds one cross-reference"},
      {"@page A\n_|A_\n", "line 2: a cross-reference needs a text and a title"},
      {"@page A\nend^\n", "line 2: a line may not end in '^'"},
      {"@page A\n\n", "line 1: the page has no text"},
      {"@page A\nx\n@page a\ny\n", "line 3: a second page titled \"a\""},
      {"@page A\nx\n@page B\ny\n", "line 3: no cross-reference leads to \"B\""},
      {"@page A\n" + longLine + "\n", "line 2: the line is longer than 76 characters"},
      {tooMany, "line 1: the page has more than 20 lines"},
      {"@page A\ncaf\xC3\xA9\n", "line 2: only printable ASCII"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    std::string error;
    EXPECT_FALSE(tools::CompileHelp(c.source, bytes, error)) << c.source;
    // rfind from position 0 is a prefix test, so only the start of each message is compared.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

class HelpFileOpenTest : public ::testing::Test {
 protected:
  // Installs the fake as the current platform so that the file calls made here go to it; TearDown
  // removes it again.
  void SetUp() override { platform::SetCurrent(&fake_); }
  void TearDown() override { platform::SetCurrent(nullptr); }
  platform::FakePlatform fake_;
  // drive_ is built from fake_, and root_ from drive_, which relies on the members being declared
  // in this order.
  quillon::testing::TempDrive drive_{fake_, "quillon-help"};
  const std::string root_ = drive_.Root();
};

TEST_F(HelpFileOpenTest, TheCurrentDirectoryComesFirstThenBesideTheProgramThenTheInstallation) {
  // An installation: the program in usr/bin, the files it ships with in usr/share/quillon.
  namespace fs = std::filesystem;
  fs::create_directories(root_ + "/usr/bin");
  fs::create_directories(root_ + "/usr/share/quillon");
  fs::copy_file(std::string(QUILLON_BINARY_DIR) + "/QUILLON.HLP",
                root_ + "/usr/share/quillon/QUILLON.HLP");
  fake_.SetProgramDirectory(root_ + "/usr/bin");
  // The list is read after the program directory is set, and each Open below is given it.
  const std::vector<std::string> shipped = platform::ShippedFileDirectories();
  // Which file was read: the built one has the main menu's page, the hand-made one "Gamma",
  // the compiled one "Own".
  auto finds = [](const HelpFile& file, const std::string& name) {
    uint32_t position = 0;
    return FindHelpNode(file, name, 0, kHelpRootNode, position) == HelpSearch::Found;
  };
  HelpFile file;
  ASSERT_EQ(file.Open("QUILLON.HLP", shipped), platform::dos::kOk);
  EXPECT_TRUE(finds(file, "MAIN MENU"));

  // A copy beside the program now takes the place of the installed one.
  std::ofstream(root_ + "/usr/bin/QUILLON.HLP", std::ios::binary) << HandMadeFile().Bytes();
  ASSERT_EQ(file.Open("QUILLON.HLP", shipped), platform::dos::kOk);
  EXPECT_TRUE(finds(file, "GAMMA"));

  std::string own;
  std::string error;
  ASSERT_TRUE(tools::CompileHelp("@page Own\nThis directory's help.\n", own, error)) << error;
  // A plain name writes to the current directory, whose copy then comes before both others.
  ASSERT_EQ(platform::dos::WriteWholeFile("QUILLON.HLP", own), platform::dos::kOk);
  ASSERT_EQ(file.Open("QUILLON.HLP", shipped), platform::dos::kOk);
  EXPECT_TRUE(finds(file, "OWN"));
  EXPECT_FALSE(finds(file, "GAMMA"));

  // A name found nowhere gives kFileNotFound, with or without the shipped directories.
  EXPECT_EQ(file.Open("NOHELP.HLP", shipped), platform::dos::kFileNotFound);
  EXPECT_EQ(file.Open("NOHELP.HLP", {}), platform::dos::kFileNotFound);
}

}  // namespace
}  // namespace quillon::util
