#pragma once
// The daily step of history during play: on each day, the day's historical rulers and leaders
// of every country and advisors of every province arrive, when the game-play options make them
// historical. The game state's daily pass calls it after the countries' own updates.

class CGameState;

void ExecuteHistoryOfTheDay(CGameState& state);
