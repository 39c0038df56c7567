/*
 * Rounds a mask to 32 bits, testing the range first because an out-of-range cast is undefined.
 */
#include "core/schedule/schedule_value.h"

#include <cmath>
#include <limits>

int32_t MaskBits(double mask) {
    if (!std::isfinite(mask)) return 0;
    const double r = std::nearbyint(mask);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(r);
}
