#pragma once
// The version a machine of the game shows the others of a network game: the game's name and the
// byte sum of the data it plays, with the constant of every build that plays with this one. The
// game program and the headless game give the same one over the same data, so that either can
// host a game the other joins, and neither one a game over other data.

#include <cstdint>

class CVersion;

inline constexpr char GAME_VERSION_NAME[] = "QRV v2.2";
inline constexpr int32_t GAME_CHECKSUM_CONSTANT = 0x51525632;

// Adds the data folders' sum and the constant to the version's data value.
void AddGameDataChecksum(CVersion& version);
