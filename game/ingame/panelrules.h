#pragma once
// The rules the running game's side views and top bar follow, apart from the widgets they
// drive: which battle and siege the selected units show, when a province shows its siege, and
// the top bar's texts, colours and speed frame.

#include <vector>

#include "engine/foundation/string.h"

class CCombat;
class CCountryTag;
class CProvince;

// The battle and the siege one selected unit takes part in (null: none).
struct SEngagement
{
  CCombat* combat = nullptr;
  CCombat* siege = nullptr;
};

// The combat and siege views to show (null: none).
struct SCombatViews
{
  CCombat* combat = nullptr;
  CCombat* siege = nullptr;
};

// A shown view stays while a selected unit is still in its battle or siege; otherwise the first
// other battle, then the first other siege, in selection order, takes its place. A battle always
// wins: with a combat view there is no siege view.
SCombatViews ChooseCombatViews(SCombatViews const& shown, std::vector<SEngagement> const& units);

// A province shows its siege rather than the province view when the siege holds, the player
// controls the province and it is not another country's capital.
bool WantsSiegeView(CProvince const& province, CCountryTag const& player);

// The stability as the top bar writes it: "+" before 0 and above.
CString StabilityText(int stability);
// The colour letter before an envoy count: white from 1 to 4, "G" at 5, and otherwise "G" for
// colonists and "g" for the other kinds.
char EnvoyColour(int type, int count);
// The top bar's text of an envoy count: its colour, the count, then white again.
CString EnvoyText(int type, int count);
// The speed indicator's frame: 1 while paused, else the speed + 2.
int SpeedIndicatorFrame(bool paused, int speed);

// The localised text of a key in the settings' text format.
CString PanelText(char const* key);

// The statistics ledger's hold on the game speed: a single-player game that runs when the
// ledger opens is paused for it and resumed when it closes, unless it is no longer paused then.
struct SLedgerPause
{
  // True when opening must pause the game.
  bool Open(bool multiplayer, bool paused);
  // True when closing must resume it.
  bool Close(bool paused) const { return !pausedAtOpen && paused; }

  bool pausedAtOpen = false;
};
