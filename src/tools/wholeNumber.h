// wholeNumber: the one reader of whole numbers typed by the user (show
// times, steps, seeds, frame rates).
//
//   uint32_t ms;
//   if (!parseWhole("250", 1, 10000, ms)) refuse;
#pragma once

#include <cstdint>
#include <string>

// Parses a whole number within [lo, hi]: digits only, no sign, no blanks,
// at most ten digits; `value` is left alone on failure.
bool parseWhole(const std::string& text, uint32_t lo, uint32_t hi, uint32_t& value);
