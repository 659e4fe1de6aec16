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

// The version over the data folder FOLDER as the game's programs announce it, for the programs
// that run elsewhere (the lobby host, its probe): the working folder is entered for the sum and
// left again. False, and the version without a data sum, when the folder cannot be entered.
bool MakeGameVersionOver(char const* folder, CVersion& version);
