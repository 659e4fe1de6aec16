#pragma once
// What the game setup does with a saved game that travels to the joined machines, without its
// widgets: the host compresses the chosen save once and sends it to every joined machine, waits
// until each reports the game loaded, then loads the very bytes it sent; a joined machine loads
// what it received, checked, and only then keeps a copy in its save folder. The setup screen
// runs these steps each frame and tells the player the outcome.

#include "engine/foundation/blob.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

class CSaveGameTransfer;

enum class ESaveStep
{
  WAITING,      // not everything is in yet: run again next frame
  LOADED,       // the game state holds the save
  LOADED_LOCAL, // joined machine: it loaded its own identical copy
  FAILED,       // nothing loaded as it should ("LOAD_GAME_FAILED"); nothing reported done
};

// Host: the save compressed once and sent under its name to every machine; false, nothing
// sent, when it does not compress.
bool SendSave(CSaveGameTransfer& transfer, CString const& name, CBlob const& save, CList<int> const& machines);
// Host: WAITING until every machine has reported done, then the save (the bytes that were sent)
// is loaded.
ESaveStep HostSaveStep(CSaveGameTransfer const& transfer, CList<int> const& machines, CBlob const& save);
// Joined machine: WAITING until the announced file is in; then it is loaded from memory, or the
// identical local copy is. A received game is stored under its plain name in the transfer's
// save folder once it loaded, the
// done report goes out, and the transfer is forgotten. A file that fails its checks or its load
// leaves the local file as it was and reports nothing.
ESaveStep JoinedSaveStep(CSaveGameTransfer& transfer);
// A machine's progress as its player row shows it: the "SAVE_PROG" text with VALUE the percent
// acknowledged, yellow while it runs, green once the machine reported done, then white again.
CString SaveProgressText(CSaveGameTransfer const& transfer, int machine);
