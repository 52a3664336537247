// The boundary between the program and the module that holds libcurl: one GET and one POST behind
// a table of plain C functions, so that the module needs nothing of the program and the program nothing of
// libcurl until its first request (loading libcurl and the 26 libraries it pulls in would
// otherwise add about a tenth to a window's start-up).
#pragma once

#include <cstddef>

namespace kelo::http {

// The request bounds in the units libcurl takes.
struct CurlBounds {
  long connectMs;
  long receiveMs;
  long wholeMs;
  long redirects;
};

// Takes the next bytes of the body; returns 0 to stop the transfer there.
using CurlBodySink = int (*)(void* user, const char* data, size_t size);

enum CurlOutcome : int {
  kCurlReplied = 0,       // the sink has every byte that came, whatever ended the transfer
  kCurlTooManyRedirects,  // what the sink took is no reply
  // Only a POST tells these apart; a GET says kCurlReplied for each.
  kCurlUnreachable,  // refused, or the host not found
  kCurlTimedOut,     // a bound ended the transfer
  kCurlSinkStopped,  // the sink returned 0
  kCurlBroken,       // anything else that ended the transfer before the reply was whole
};

struct CurlTransfer {
  int version;            // kCurlTransferVersion of the build that made the table
  int (*openGlobal)();    // libcurl's global state: 1 when ready
  void (*closeGlobal)();  // once for each openGlobal that gave 1
  // One GET of `address`, an http:// address with an explicit port and nothing libcurl would
  // change, sending the program's agent and "Accept: */*".
  CurlOutcome (*get)(const char* address, const CurlBounds* bounds, CurlBodySink sink, void* user);
  // One POST of `size` bytes of JSON at `body` to `address` (as for get), over HTTP/1.1 with the
  // agent, "Content-Type: application/json" and no redirect followed; `*status` is the reply's
  // HTTP status when it is kCurlReplied.
  CurlOutcome (*post)(const char* address, const char* body, size_t size, const CurlBounds* bounds,
                      CurlBodySink sink, void* user, long* status);
};

// Raised whenever the table or the meaning of a member changes: a program never calls a module
// of another build.
inline constexpr int kCurlTransferVersion = 2;

// The module's file name, found through the program's library path, and its one entry.
inline constexpr char kCurlModuleFile[] = "kelo-curl.so";
inline constexpr char kCurlModuleEntry[] = "kelo_curl_transfer";
using CurlModuleEntry = const CurlTransfer* (*)();

}  // namespace kelo::http
