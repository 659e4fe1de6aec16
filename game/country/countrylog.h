#pragma once
// The game's log categories the country code writes to.

constexpr int LOG_COUNTRY_SETUP = 65536;  // "Setup"
constexpr int LOG_COUNTRY_ERROR = 65539;  // "Error"
