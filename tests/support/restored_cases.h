// Stored progress texts and the status their task comes back with after a
// restart: the rule's own test and the main window's restore share them.
#ifndef CLIP_TEST_RESTORED_CASES_H
#define CLIP_TEST_RESTORED_CASES_H

namespace testsupport {

struct RestoredCase {
  const char* process;
  const char* status;
};

inline constexpr RestoredCase kRestoredCases[] = {{"", "Pause"},
                                                  {"no colon", "Pause"},
                                                  {"100:Finished", "Finished"},
                                                  {"100:Finished!", "Pause"},
                                                  {"42:1.2MB / 3.0MB", "Pause"},
                                                  {"7:Finished", "Finished"},
                                                  {":Finished", "Finished"}};

}  // namespace testsupport

#endif
