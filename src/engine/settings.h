// settings.h — the four numeric settings and the angle mode.
//
// They steer the numerical methods and the trigonometric built-ins, so they
// live in the engine; the shell assigns them (\h=, \e=, \n=, \i=, R, D, G)
// and lists them.
#pragma once

#include <cstdint>

#include "base/number.h"

namespace vorlix {

inline constexpr Number DefaultStep = 0.001;           // \h
inline constexpr Number DefaultTolerance = 0.0001;     // \e
inline constexpr std::uint16_t DefaultScanSteps = 10;  // \n
inline constexpr std::uint16_t DefaultIntervals = 20;  // \i

struct SettingsRecord {
    Number step = DefaultStep;                   // \h: step of the derivatives, > 0
    Number tolerance = DefaultTolerance;         // \e: tolerance of the root search, > 0
    std::uint16_t scanSteps = DefaultScanSteps;  // \n: scan steps of the root search, may be 0
    std::uint16_t intervals = DefaultIntervals;  // \i: Simpson intervals, even, >= 2
};
extern SettingsRecord Settings;

enum : std::uint8_t { Radians = 0, Degrees = 1, Gon = 2 };
// 0 radians, 1 degrees, 2 gon; shown as "r", "d", "g".
extern std::uint8_t AngleMode;

// AngleMode := degrees; every setting to its default.
void DefaultSettings();

}  // namespace vorlix
