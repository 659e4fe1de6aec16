#pragma once
// The game's log categories (the engine's end below 65536). Rule databases report every entry
// they read under "Setup"; data errors (an unknown name, an unknown key) go to "Error" with the
// file named. The objects register their names during static initialisation.

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"

constexpr int LOG_SETUP = LogCategory::SETUP;
constexpr int LOG_AI = LogCategory::AI;
constexpr int LOG_GAME = LogCategory::GAME;
constexpr int LOG_ERROR = LogCategory::GAME_ERROR;
constexpr int LOG_MEMORY = LogCategory::MEMORY;
constexpr int LOG_TIMING = LogCategory::TIMING;
constexpr int LOG_UNITS = LogCategory::UNITS;

extern CLogCategory GameSetup;   // 65536 "Setup"
extern CLogCategory GameAI;      // 65537 "AI"
extern CLogCategory GameGame;    // 65538 "Game"
extern CLogCategory GameError;   // 65539 "Error"
extern CLogCategory GameMemory;  // 65540 "Memory"
extern CLogCategory GameTiming;  // 65541 "Timing"
extern CLogCategory GameUnits;   // 65542 "Units"
