// Stored progress texts and the status their task comes back with after a
// restart: the rule's own test and the main window's restore share them.
#ifndef CLIP_TEST_RESTORED_CASES_H
#define CLIP_TEST_RESTORED_CASES_H

namespace testsupport {

// A task that does not come back finished comes back paused.
struct RestoredCase {
  const char* process;
  bool finished;
};

inline constexpr RestoredCase kRestoredCases[] = {{"", false},
                                                  {"no colon", false},
                                                  {"100:Finished", true},
                                                  {"100:Finished!", false},
                                                  {"42:1.2MB / 3.0MB", false},
                                                  {"7:Finished", true},
                                                  {":Finished", true}};

}  // namespace testsupport

#endif
