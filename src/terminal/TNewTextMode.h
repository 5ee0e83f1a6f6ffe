#pragma once
// When an input editor releases typed text: line by line, word by word, or every key at once.

#include <cstdint>

enum TNewTextMode : std::uint8_t { ntmCrOnly = 0, ntmCrAndSpace = 1, ntmAllKeys = 2 };
