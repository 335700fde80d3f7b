// What the native messaging host does with a browser's messages:
//   {"type":"hello"}                    -> {"ok":true,"version":"…"}
//   {"type":"open","url":U}             -> New Task with U analysed
//   {"type":"add","url":U,"quality":Q}  -> added as --add does (Q optional)
// and {"ok":false,"error":"one sentence"} for whatever it refuses. It
// trusts nothing it reads: a message is checked by the command line's
// rules before anything reaches the program, and names neither a file nor
// a folder. Window-free.
#ifndef BROWSER_HOST_SESSION_H
#define BROWSER_HOST_SESSION_H

#include <cstdio>
#include <string>
#include <vector>

#include "intake/intake_request.h"

namespace nativehost {

// Where the host hands what it was asked: the program's instance channel,
// or a test's recorder.
class ProgramDoor {
 public:
  virtual ~ProgramDoor() = default;
  // A checked request; "" when the program took it, else why not.
  virtual std::string Deliver(const IntakeRequest& request) = 0;
};

struct Answer {
  std::string reply;  // JSON
  bool ok = false;
};

Answer AnswerMessage(const std::string& text, ProgramDoor& door);

// Whether the host's arguments name an extension it serves: Chromium
// passes the caller's origin first, Firefox the host manifest's path and
// then the extension's ID.
bool IsKnownCaller(const std::vector<std::string>& arguments);

// Answers the messages on in, one by one, on out, until the input ends or
// something is refused; the exit code: 0 when everything asked was done.
int RunSession(std::FILE* in, std::FILE* out,
               const std::vector<std::string>& arguments, ProgramDoor& door);

}  // namespace nativehost

#endif
