/*
 * Parses digit-only text of one to ten characters and accepts its value only within [lo, hi].
 */
#include "tools/wholeNumber.h"

#include <cstdlib>

bool parseWhole(const std::string& text, uint32_t lo, uint32_t hi, uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // Ten digits always fit unsigned long long, so even 9999999999 converts exactly and is refused
    // by the range check.
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    value = uint32_t(v);
    return true;
}
