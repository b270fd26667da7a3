#pragma once

#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The contrast ratio of two opaque colours as the web's accessibility guidelines reckon it, from
// 1 (the same) to 21 (black on white).
inline double contrastRatio(const Color& a, const Color& b) {
    const auto luminance = [](const Color& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast a text keeps with what it is drawn on (the guidelines' AA level).
inline constexpr double MinimumTextContrast = 4.5;

} // namespace platform
