// What the platform tests share: the path this program was started by.
#ifndef CLIP_PLATFORM_TEST_SUPPORT_H
#define CLIP_PLATFORM_TEST_SUPPORT_H

#include <string>

namespace platformtest {
extern std::string programPath;
}  // namespace platformtest

#endif
