#pragma once
// A digest of the game state for comparing machines and runs: the date, the synchronised
// generator's seed and draw count, the game-play options, the controllers and the save blocks
// of every country and province, folded with FNV-1a over their text form. Equal states give
// equal digests on every machine.

#include <cstdint>

class CGameState;

uint32_t GameStateDigest(CGameState& state);
