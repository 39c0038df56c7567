#pragma once
#include <cstdint>

// Division that rounds towards minus infinity, so that times before an origin fall into the
// step that contains them (C++ division rounds towards zero). `b` must not be 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The remainder that goes with FloorDiv: it has the sign of `b`.
constexpr int64_t FloorMod(int64_t a, int64_t b) {
    return a - FloorDiv(a, b) * b;
}
