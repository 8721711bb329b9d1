#include "script/script_file.h"

#include <filesystem>

#include "script/script_fixture.h"
#include "settings/config_record.h"

namespace quillon::script {
namespace {

using ScriptFileTest = ScriptTest;

TEST_F(ScriptFileTest, NamesComeFromTheHeaders) {
  WriteScriptFile(Lines({"remark", "Script 3 Log on to Orvia", "EndScript", "script 04", "SCRIPT 5",
                         "Script 6 " + std::string(40, 'n'), "Script 7 first", "Script 7 second",
                         "Script 10 ten", "Script x y", "  scripT   8   named  "}));
  LoadScriptNames();
  EXPECT_EQ(state.ScriptNames[3], "Log on to Orvia");
  EXPECT_EQ(state.ScriptNames[4], "untitled");  // 04 reads as 4 for the lists
  EXPECT_EQ(state.ScriptNames[5], "untitled");
  EXPECT_EQ(state.ScriptNames[6], std::string(30, 'n'));
  EXPECT_EQ(state.ScriptNames[7], "second");
  EXPECT_EQ(state.ScriptNames[8], "named  ");
  EXPECT_EQ(state.ScriptNames[9], "");

  ASSERT_EQ(platform::dos::DeleteFile("SCRIPT.TXT"), platform::dos::kOk);
  LoadScriptNames();
  for (const std::string& name : state.ScriptNames) EXPECT_EQ(name, "");
}

TEST_F(ScriptFileTest, DeleteKeepsEveryOtherLine) {
  std::string longRemark(300, 'r');
  std::string before =
      Lines({"; remarks", "Script 3 A", "NOTE 'a'", "EndScript", longRemark, "Script 4 B",
             "NOTE 'b'", "Script 5 C", "NOTE 'c'", "endscript now", "after", "Script 3 again", "x",
             "EndScript", "Script 03", "EndScript"});
  WriteScriptFile(before);
  ASSERT_TRUE(DeleteScript('3'));
  // Both sections of 3 are gone; 03 is not the digit 3; the long line is kept whole.
  EXPECT_EQ(FileText("SCRIPT.TXT"),
            Lines({"; remarks", longRemark, "Script 4 B", "NOTE 'b'", "Script 5 C", "NOTE 'c'",
                   "endscript now", "after", "Script 03", "EndScript"}));
  // A section without an end line takes the lines up to the next end line with it.
  ASSERT_TRUE(DeleteScript('4'));
  EXPECT_EQ(FileText("SCRIPT.TXT"),
            Lines({"; remarks", longRemark, "after", "Script 03", "EndScript"}));
  // Nothing of that number: the file is written unchanged.
  ASSERT_TRUE(DeleteScript('9'));
  EXPECT_EQ(FileText("SCRIPT.TXT"),
            Lines({"; remarks", longRemark, "after", "Script 03", "EndScript"}));
}

TEST_F(ScriptFileTest, AddAndReplaceAppendAtTheEnd) {
  ASSERT_TRUE(AppendNewScript('3'));
  EXPECT_EQ(FileText("SCRIPT.TXT"), "Script 3\r\n\r\nEndScript\r\n");

  // A last line without its line end is not joined to the new header.
  WriteScriptFile("Script 3 A\r\nEndScript");
  ASSERT_TRUE(AppendNewScript('4'));
  EXPECT_EQ(FileText("SCRIPT.TXT"), "Script 3 A\r\nEndScript\r\nScript 4\r\n\r\nEndScript\r\n");

  std::vector<std::string> section;
  ASSERT_TRUE(ReadScriptSection('3', section));
  EXPECT_EQ(section, (std::vector<std::string>{"Script 3 A", "EndScript"}));
  ASSERT_TRUE(ReplaceScript('3', {"Script 3 Edited", "NOTE 'x'", "EndScript"}));
  EXPECT_EQ(FileText("SCRIPT.TXT"),
            "Script 4\r\n\r\nEndScript\r\nScript 3 Edited\r\nNOTE 'x'\r\n"
            "EndScript\r\n");
  EXPECT_FALSE(ReadScriptSection('5', section));
  EXPECT_FALSE(platform::dos::FileExists("_TEMP_.$$$"));
}

TEST_F(ScriptFileTest, AFailedRewriteKeepsTheOldFile) {
  const std::string before = Lines({"Script 3 A", "EndScript"});
  WriteScriptFile(before);
  // A directory in the place of the temporary file: it cannot be written.
  std::filesystem::create_directory(root + "/_TEMP_.$$$");
  EXPECT_FALSE(DeleteScript('3'));
  EXPECT_FALSE(AppendNewScript('4'));
  EXPECT_FALSE(ReplaceScript('3', {"Script 3 B"}));
  EXPECT_EQ(FileText("SCRIPT.TXT"), before);

  // The temporary file is made beside the script file, in its own directory.
  std::filesystem::create_directory(root + "/SUB");
  settings::Config.ScriptFile = "SUB\\S.TXT";
  ASSERT_TRUE(AppendNewScript('5'));
  EXPECT_EQ(FileText("SUB\\S.TXT"), "Script 5\r\n\r\nEndScript\r\n");
  EXPECT_FALSE(platform::dos::FileExists("SUB\\_TEMP_.$$$"));
}

TEST_F(ScriptFileTest, RunningLinesAreCut) {
  WriteScriptFile("Script 3\r\n" + std::string(300, 'x') + "\nEndScript\r");
  auto lines = LoadScriptFile();
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[1], std::string(255, 'x'));
  EXPECT_EQ((*lines)[2], "EndScript");
}

}  // namespace
}  // namespace quillon::script
