#pragma once
// Saved games on disc. A save is the game state's members as the top-level list of a text file
// (CGameState::WriteMembers); CCurrentGameState::Load reads one back. This file holds what lies
// around that: where saves live and how one reaches the disc.
//
// A save name comes from a player, or for a joining machine from the host: it is one plain
// file name inside the save folder, never a path. A save is first written whole to a temporary
// file beside the old one, flushed to the disc, and only then renamed over it, so that a crash
// or a full disc while writing leaves the old save as it was.

#include "engine/foundation/blob.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

class CGameState;

class CSaveGame
{
public:
  static constexpr char const* EXTENSION = ".qrv";

  // "save games" (or the active mod's "mod\<name>\save games").
  static CString GetSaveFolder();
  // A plain file name: not empty, no separator, no "..", no drive, no control character.
  static bool IsConfinedName(CString const& name);
  // The folder, a separator and the name, with ".qrv" added when the name lacks it; empty when
  // the name is not confined.
  static CString GetSavePath(CString const& name);
  // The name with ".qrv" appended unless it ends in ".qrv" after its first character (letter
  // case counts): "game" and "game.qrv" give game.qrv, "game.QRV" game.QRV.qrv, ".qrv" .qrv.qrv.
  static CString WithExtension(CString const& name);

  // The save file's bytes.
  static void WriteToBlob(CGameState& state, CBlob& blob);
  // Writes the bytes to the path through a temporary file in the same folder: false (with a log
  // line) when any step fails, the file at the path then untouched.
  static bool WriteFileSafely(CString const& path, CBlob const& blob);
  // The bytes WriteToBlob gives, written to the path as WriteFileSafely does, but streamed to
  // the temporary file rather than gathered in memory first.
  static bool Save(CGameState& state, CString const& path);

  // The saves of the save folder: files (no folders) whose names end in "qrv", ordered by name
  // with letter case ignored. Every list of saves shows them in this order.
  static CList<CString> ListNames();
  // Loads the file or the bytes over the current game state. The synchronised generator may
  // draw only while the save is read and is forbidden again whatever happens; any exception is
  // a failed load (logged "Error loading savegame: "), never the caller's.
  static bool LoadFile(CString const& path);
  static bool LoadBytes(CBlob const& bytes);
};
