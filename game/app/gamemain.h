#pragma once
// The game's program: its main returns GameMain(argc, argv). The program takes the data
// folder as its one argument (the folder built in when none is given) and hands the process to
// the desktop shell, which calls the game's hooks (platform/shell/gamehooks.h): the start-up
// (WinMain) once, then one main-loop pass per tick, then the shut-down.
//
// WinMain brings the services up in order: maths tables, the platform system, the eleven log
// files, the object registries, the command prototypes, the settings (through the start-up
// dialog when the user's defaults or the Option key ask for it), the data folders and the
// remembered mod, the localisation tables; then it creates the application, checks the
// graphics hardware, runs the application's loading sequence and PreRun. A failure that stops
// the start shows its message box and ends the process with status 1; cancelling the dialog
// ends it with 0.
//
//   grandstrategy [--new-game Y.M.D TAG] [--speed S] [--frames N] [--screenshot FILE]
//                 [--positions] [data folder]
//
// Without --new-game the game starts on the first bookmark with its first country.

int GameMain(int argc, char** argv);
