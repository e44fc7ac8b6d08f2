#pragma once

#include "host/position.h"

#include <cstdio>
#include <string>

namespace rs {

// Floats as a default-formatted stream writes them (six significant digits, "%g"), without
// pulling the stream and locale machinery into the plug-in.
inline std::string floatText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// "x,y,z" in the same format.
inline std::string positionText(const Position& p) {
    return floatText(p.x) + ',' + floatText(p.y) + ',' + floatText(p.z);
}

} // namespace rs
