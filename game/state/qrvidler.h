#pragma once
// The game model reaches the screen and the session only through the current game idler:
// the running game, the front end or a headless driver. The game state holds it as its
// graphics owner (not owned) and asks it for the session to post orders to, tells it of a
// month's and a year's turn and lets it recompute the fog of war after every day; the
// idler shows what the model reports (the out-of-step notice). An idler without a window
// implements all of this without drawing anything.

#include "engine/foundation/string.h"
#include "engine/frame/idler.h"

class CSession;

class CQRVIdler : public CIdler
{
public:
  // The session orders are posted to; null when there is none.
  virtual CSession* GetSession() = 0;
  // The fog of war after the day's moves.
  virtual void DetermineFogOfWar() {}
  virtual void OnMonthlyUpdate() {}
  virtual void OnYearlyUpdate() {}
  // Shows a notice from a dialog layout until the player closes it.
  virtual void ShowInfoDialog(CString const& layout, CString const& title, CString const& description) = 0;
};
