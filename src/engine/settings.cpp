// settings.cpp — the settings and the angle mode.
#include "engine/settings.h"

namespace vorlix {

constinit SettingsRecord Settings = {};
constinit std::uint8_t AngleMode = Degrees;

void DefaultSettings() {
    AngleMode = Degrees;
    Settings = SettingsRecord{};
}

}  // namespace vorlix
