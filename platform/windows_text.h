// UTF-8 and Windows' UTF-16, for the platform layer's Windows side.
#ifndef PLATFORM_WINDOWS_TEXT_H
#define PLATFORM_WINDOWS_TEXT_H

#include <string>

namespace platform {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide);

}  // namespace platform

#endif
