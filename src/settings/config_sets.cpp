// The ring of configuration sets. Sets[CurrentSet] always holds the live values of the set
// settings once they have been stored, so that moving to another set loses no change.
#include "settings/config_record.h"

namespace quillon::settings {

void ConfigRecord::StoreLiveIntoSet() {
  ConfigSet& set = Sets[static_cast<size_t>(CurrentSet)];
  set.PhoneNumber = PhoneNumber;
  set.Speed = Speed;
  set.PrimeRate = PrimeRate;
  set.NonPrimeRate = NonPrimeRate;
  set.MailAddress = MailAddress;
  set.UserId = UserId;
  set.Password = Password;
}

void ConfigRecord::LoadLiveFromSet() {
  const ConfigSet& set = Sets[static_cast<size_t>(CurrentSet)];
  PhoneNumber = set.PhoneNumber.substr(0, kPhoneNumberLength);
  Speed = set.Speed;
  PrimeRate = set.PrimeRate;
  NonPrimeRate = set.NonPrimeRate;
  MailAddress = set.MailAddress.substr(0, kMailAddressLength);
  UserId = set.UserId.substr(0, kUserIdLength);
  Password = set.Password.substr(0, kPasswordLength);
}

void ConfigRecord::NextSet() {
  StoreLiveIntoSet();
  CurrentSet = (CurrentSet + 1) % SetCount();
  LoadLiveFromSet();
}

void ConfigRecord::PreviousSet() {
  StoreLiveIntoSet();
  CurrentSet = (CurrentSet + SetCount() - 1) % SetCount();
  LoadLiveFromSet();
}

bool ConfigRecord::CreateSet() {
  if (SetCount() >= kMaxSetCount) return false;
  StoreLiveIntoSet();
  // Inserted at the current place, the copy stands in front of the old current set.
  Sets.insert(Sets.begin() + CurrentSet, Sets[static_cast<size_t>(CurrentSet)]);
  return true;
}

bool ConfigRecord::DeleteSet() {
  if (SetCount() <= 1) return false;
  Sets.erase(Sets.begin() + CurrentSet);
  CurrentSet %= SetCount();
  LoadLiveFromSet();
  return true;
}

}  // namespace quillon::settings
