// How deeply JSON text nests, found without parsing it. Outside input may nest without end,
// and copying, converting or printing a parsed value recurses once per level: readers refuse
// text nested deeper than kMaxJsonNesting before they parse it.
#pragma once

#include <string_view>

inline constexpr int kMaxJsonNesting = 64;

// True when arrays and objects in the text open more than `limit` levels deep. Brackets inside
// strings do not count; the text need not be valid JSON.
bool nestsDeeperThan(std::string_view json, int limit = kMaxJsonNesting);
