#include "account/product_fetch.h"

#include "account/account_state.h"
#include "account/product_list.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "platform/dos_files.h"
#include "settings/program_state.h"
#include "ui/menu_screen.h"

namespace quillon::account {

namespace dos = platform::dos;

namespace {

constexpr const char* kPreviousList = "_TEMP_.$$$";

// At page 15: asks for the list and captures the lines after its "----" rule up to the prompt.
bool CaptureProductList() {
  comm::session.ListCaptureOn = false;
  if (comm::captures.ListCapture.Create(kProductIndexFile) != dos::kOk) return false;
  comm::SendLine("1");
  bool ok = false;
  if (comm::WaitFor("----") && comm::WaitFor("\n")) {
    comm::session.ListCaptureOn = true;
    ok = comm::WaitForPrompt();
    comm::session.ListCaptureOn = false;
  }
  ok = comm::captures.ListCapture.Close() == dos::kOk && ok;
  state.ProductListChanged = true;
  return ok;
}

}  // namespace

bool FetchProductIndex() {
  comm::session.Aborted = false;
  comm::BeginOnlineScreen();
  ui::ShowStatus("Product index");
  bool ok = comm::GoToPage("15") && CaptureProductList();
  ui::ShowStatus("");
  if (!comm::session.Aborted) comm::session.Aborted = !comm::LogOff();
  comm::EndOnlineScreen();
  if (comm::session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
  return ok && !comm::session.Aborted;
}

bool UpdateProductList() {
  // A temporary file left behind by an earlier run would keep the list from being saved.
  if (dos::FileExists(kProductIndexFile)) dos::DeleteFile(kPreviousList);
  const bool saved = dos::RenameFile(kProductIndexFile, kPreviousList) == dos::kOk;
  const bool fetched = FetchProductIndex();
  if (!saved) return fetched;
  if (fetched) {
    MarkNewProducts(kProductIndexFile, kPreviousList);
    dos::DeleteFile(kPreviousList);
  } else {
    // What arrived of the new list is dropped before the previous list takes its name again.
    dos::DeleteFile(kProductIndexFile);
    dos::RenameFile(kPreviousList, kProductIndexFile);
  }
  return fetched;
}

}  // namespace quillon::account
