#pragma once
// The command registry of the game: InitOrders files one prototype of every command class
// (the game's orders, then the session's chat and transfer commands) in the command
// factory's table, so that a command arriving as a keyword can be made again on any machine.
// Start-up calls it once, after the loggers and the object registry exist; DeInitOrders (of
// the session) deletes the prototypes at shut-down.

void InitOrders();
