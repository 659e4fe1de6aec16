#pragma once
// The entry hooks through which the shell and the game call each other. The game defines
// them; the shell's process entry (`ShellMain`) calls them on its one thread: the system
// initialisation once, the entry point once, then one tick per pass of the main loop while no
// desktop event is pending, and the shut-down after the game asked to stop.
#include "platform/win32/types.h"

// True to go on starting; called once before anything else of the game.
bool gameSystemInits();
// The game's start-up (WinMain); its result is ignored.
int gameMainEntryPoint();
// One pass of the game's main loop; false once the game has stopped.
bool gameMainTick();
// The game's shut-down, after its last tick.
void gameMainShutdown();
// Called while the view redraws and the game is not rendering; does nothing in the game.
void gameSuspendedRender();
// Vertex-program slots the Direct3D layer reserves for each new render surface.
int getMaxVertexPrograms();
