// How a release appends its answer to the tests' Windows stand-in program:
// the marker, the line it prints for "--version", a newline, its exit code.
#ifndef CLIP_TEST_STAND_IN_ANSWER_H
#define CLIP_TEST_STAND_IN_ANSWER_H

inline constexpr const char* kStandInMarker = "\n--clip-stand-in-answer--\n";

#endif
