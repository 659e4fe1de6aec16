/*
 * Defines the log category objects, pairing each game category number with the name it registers.
 */
#include "game/rules/gamelog.h"

CLogCategory GameSetup(LOG_SETUP, "Setup");
CLogCategory GameAI(LOG_AI, "AI");
CLogCategory GameGame(LOG_GAME, "Game");
CLogCategory GameError(LOG_ERROR, "Error");
CLogCategory GameMemory(LOG_MEMORY, "Memory");
CLogCategory GameTiming(LOG_TIMING, "Timing");
CLogCategory GameUnits(LOG_UNITS, "Units");
