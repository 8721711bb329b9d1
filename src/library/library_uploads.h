// The uploads waiting in the outgoing items: each file goes to its library's upload page (page
// p + 2, choice n) with its name on the service, its short and long descriptions and keywords,
// by XMODEM. An upload counts as done only when the file went whole and the service's prompt
// came back after the answer "Y"; a refused name, a failed transfer or a broken call keeps the
// item waiting for the next visit.
#pragma once

namespace quillon::library {

// One step of the visit; see DownloadMarkedFiles for `continueVisit`.
void SendUploads(bool& continueVisit);

}  // namespace quillon::library
