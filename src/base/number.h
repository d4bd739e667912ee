// number.h — the one numeric type of the calculator.
//
// A double serves. The program's numbers run from about 2.9e-39 to about
// 1.7e38 in magnitude: smaller results become 0, and no infinite or NaN
// value ever leaves the engine (such a result is the error "Überlauf").
#pragma once

namespace vorlix {

using Number = double;

// Magnitudes below this become 0.
inline constexpr Number SmallestNumber = 2.9387358770557188e-39;

}  // namespace vorlix
