// The local name of a file attached to a letter: the service names it, so the name must stay
// a plain file in the current directory, and an existing file is never overwritten.
#include "mail/mail_file_name.h"

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

class AttachedFileNameTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetCurrent(&fake); }
  void TearDown() override { platform::SetCurrent(nullptr); }
  void Create(const std::string& name) { ASSERT_EQ(dos::WriteWholeFile(name, "mine"), dos::kOk); }
  std::string Name(const std::string& serviceName, uint32_t start = 0) {
    problem.clear();
    return AttachedFileLocalName(serviceName, start, problem);
  }

  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-attached"};
  std::string problem;
};

TEST_F(AttachedFileNameTest, TheServicesNameBecomesAPlainNameHere) {
  const struct {
    const char* service;
    const char* local;
  } cases[] = {
      {"report.txt", "REPORT.TXT"},
      {"README", "README."},
      {"C:X", "X."},
      {"C:\\DOS\\COMMAND.COM", "COMMAND.COM"},
      {"..\\..\\AUTOEXEC.BAT", "AUTOEXEC.BAT"},
      {"/etc/passwd", "PASSWD."},
      {"  LONGFILENAME.TEXT ", "LONGFLNM.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Name(c.service), c.local) << c.service;
    EXPECT_EQ(problem, "") << c.service;
  }
  for (const char* unusable : {"CON", "prn.txt", "C:\\NUL", "..", "", "dir\\"}) {
    EXPECT_EQ(Name(unusable), "") << unusable;
    EXPECT_EQ(problem, "Unusable file name") << unusable;
  }
}

TEST_F(AttachedFileNameTest, AnExistingFileGivesItsNameToAVariantAndTheVariantsRunOut) {
  Create("REPORT.TXT");
  EXPECT_EQ(Name("REPORT.TXT"), "REPORT02.TXT");
  Create("REPORT02.TXT");
  EXPECT_EQ(Name("REPORT.TXT", 10), "REPORT0K.TXT");
  Create("README.");
  EXPECT_EQ(Name("README"), "README02.");
  Create("UARTNOTE.TXT");
  EXPECT_EQ(Name("UARTNOTE.TXT"), "UARTNOT2.TXT");

  // Every letter taken: the name is given up with a message, the loop ends.
  for (char c = 'A'; c <= 'Z'; ++c) Create(std::string("REPORT0") + c + ".TXT");
  EXPECT_EQ(Name("REPORT.TXT", 3), "");
  EXPECT_EQ(problem, "No free file name");
}

}  // namespace
}  // namespace quillon::mail
