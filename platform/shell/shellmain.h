#pragma once
// The process entry of a program with a game window: its main() returns ShellMain(argc, argv).
// The shell calls the game's hooks of platform/shell/gamehooks.h by name.
int ShellMain(int argc, char** argv);
