// Text between the model's UTF-8 and Windows's UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace trimbol::win32 {

inline std::wstring Wide(std::string_view utf8) {
  // MultiByteToWideChar rejects a zero length as an error, so empty text returns before the call.
  if (utf8.empty()) return {};
  // This first call only measures. The explicit length means the view needs no terminator and n
  // counts none: the 10 bytes of "Выход" give 5.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

inline std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  // Counts bytes, not characters, so n can exceed text.size(): 5 Cyrillic letters need 10.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace trimbol::win32
