// Carries libcurl's progress calls to the caller's ProgressCallback and
// acts on its answer: go on, abort, pause or resume receiving.
#ifndef CLIPCORE_PROGRESS_BRIDGE_H
#define CLIPCORE_PROGRESS_BRIDGE_H

#include "engine.h"

namespace clipcore {

// What libcurl's progress function returns after the caller answered.
inline int ActOnProgressResult(CURL* handle, int result) {
  switch (result) {
    case PROGRESS_ABORT:
      return -1;
    case PROGRESS_PAUSE:
      curl_easy_pause(handle, CURLPAUSE_RECV);
      return 0;
    case PROGRESS_RESUME:
      curl_easy_pause(handle, CURLPAUSE_CONT);
      return 0;
    default:
      return 0;
  }
}

}  // namespace clipcore

#endif
