// A parameter field's text: how it reads as an integer, which typed keys it takes, how the
// spin arrows step it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trimbol {

// Reads a field text as a 32-bit integer: leading spaces, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". A
// decimal value outside the 32-bit range, a ninth significant hexadecimal digit, an empty
// text or any other character makes the whole text read as 0. Hexadecimal has no range
// test, so "$FFFFFFFF" is -1.
std::int32_t ReadFieldInteger(std::string_view text);
// The integer a field text stands for, or nothing where the rule above reads it as 0 without
// its naming a 0 (an empty text, another character, a value out of range).
std::optional<std::int32_t> FieldIntegerOf(std::string_view text);

// A short text that reads as the given one does whatever follows it: text + s and
// CompactFieldText(text) + s read as the same integer for every s. At most
// kMaxCompactFieldText bytes, so that a text of any length can be read in pieces.
std::string CompactFieldText(std::string_view text);
inline constexpr std::size_t kMaxCompactFieldText = 16;

// Whether a parameter field takes the text of one typed key: digits, "+" and "-", or the
// decimal separator (which the field shows but reads as 0). Enter and other keys are refused.
bool AcceptsTypedText(std::string_view typed, std::string_view separator);

// The field's value after `steps` steps of the spin arrows or Up/Down: the field holds a
// 32-bit integer, and a step past either end wraps around.
std::int32_t SteppedFieldValue(std::string_view text, std::int32_t steps);

}  // namespace trimbol
