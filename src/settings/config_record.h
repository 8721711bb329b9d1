// The live settings of the program and the configuration sets, kept in QUILLON.CFG.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/colours.h"

namespace quillon::settings {

// Field lengths of the stored strings.
inline constexpr size_t kResetCommandLength = 255;
inline constexpr size_t kDialCommandLength = 255;
inline constexpr size_t kCommandTerminatorLength = 20;
inline constexpr size_t kPhoneNumberLength = 255;
inline constexpr size_t kUserIdLength = 8;
inline constexpr size_t kPasswordLength = 8;
inline constexpr size_t kConnectMessageLength = 255;
inline constexpr size_t kNoConnectMessageLength = 255;
inline constexpr size_t kMailAddressLength = 12;
inline constexpr size_t kScriptFileLength = 50;
inline constexpr size_t kAddressFileLength = 255;
inline constexpr size_t kBillingFileLength = 50;

inline constexpr int kMaxSetCount = 7;
// Every wait for the service times out after TimeoutSeconds; a shorter time runs out before the
// service can answer, and dialling would never stop.
inline constexpr double kShortestTimeout = 1.0;
using ui::ColourTable;

// The values that differ from one access number or account to another.
struct ConfigSet {
  std::string PhoneNumber = "5551212";
  uint16_t Speed = 1200;
  double PrimeRate = 35.0;
  double NonPrimeRate = 5.0;
  std::string MailAddress = "J.DOE";
  std::string UserId = "HRQ93861";
  std::string Password = "MOSSFERN";
};

struct ConfigRecord {
  int16_t ComPort = 1;
  uint16_t Speed = 1200;
  std::string ResetCommand = "ATZ";
  std::string DialCommand = "ATDT";
  std::string CommandTerminator = "^M";
  std::string PhoneNumber = "5551212";
  std::string UserId = "HRQ93861";
  std::string Password = "MOSSFERN";
  std::string ConnectMessage = "CONNECT";
  std::string NoConnectMessage = "NO CARRIER";
  char PromptChar = '?';
  char BreakChar = '\x03';
  double TimeoutSeconds = 60;
  std::string MailAddress = "J.DOE";
  double PrimeRate = 35.0;
  double NonPrimeRate = 5.0;
  std::string ScriptFile = "SCRIPT.TXT";
  std::string AddressFile = "ADDRESS.TXT";
  std::string BillingFile = "BILLING.TXT";
  bool AutoXmodem = true;
  bool LongScreenEga = false;
  bool UseUsualMarks = false;
  bool DefaultInsert = true;
  bool UseXmodem1K = true;
  uint16_t StatsSpeed = 1200;
  int32_t StatsBytes = 0;
  int32_t StatsSeconds = 0;
  ColourTable MonoColours = ui::kMonochromeDefaults;
  ColourTable ColourColours = ui::kColourDefaults;

  // The ring of configuration sets, in ring order: the successor of Sets[i] is
  // Sets[(i + 1) % size]. Sets[CurrentSet] holds the live values of the seven set settings
  // (see StoreLiveIntoSet).
  std::vector<ConfigSet> Sets{ConfigSet{}};
  int CurrentSet = 0;

  int SetCount() const { return static_cast<int>(Sets.size()); }

  // Copy the seven set values from the live settings into the current set, or back (cut to
  // the live fields' lengths).
  void StoreLiveIntoSet();
  void LoadLiveFromSet();
  // Store the live values, move one step along the ring, load the new current set.
  void NextSet();
  void PreviousSet();
  // With fewer than seven sets: a copy of the current set becomes current, in front of it.
  bool CreateSet();
  // With more than one set: the current set is dropped and its successor becomes current.
  bool DeleteSet();
};

// The live configuration of the program.
extern ConfigRecord Config;

}  // namespace quillon::settings
