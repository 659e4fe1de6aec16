#pragma once
// The overview of one of the player's wars, opened from the war's shield above the menu bar:
// the war score as a marker on a bar and a percentage, a row per country of each side (war
// capacity, exhaustion, stability, blockade, each red, yellow or green), the war's name and
// start, its land battles with outcome and strengths, and both sides' land and naval totals.
// It is a picture of the moment it opened: nothing is refreshed while it stays open, and each
// opening builds a new window (Close kills it).

#include <array>

#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/ingame/updateable.h"

class CBattleResult;
class CCountry;
class CFixedWindow;
class CGraphicsSet;
class CGui;
class CGuiObject;
class CUnitList;
class CWar;

// §R and the text below the red threshold, else §G above the green one, else §Y: higher is
// better (war capacity, stability).
CString MakeColorCoded(CString const& text, float red, float green, float value);
// §R above the red threshold, else §G below the green one, else §Y: lower is better (war
// exhaustion, blockade).
CString MakeColorCodedLow(CString const& text, float red, float green, float value);

// Where the score marker sits on the bar, 0 (-100) to 450 (+100), cut to a whole pixel.
int WarScoreMarkerX(int score);

// What one side of a war fields: infantry, cavalry and artillery in men (a full regiment is
// 1000), light ships, big ships, galleys and transports by count. Each country's totals are
// added cut to whole numbers.
struct SWarSideTotals
{
  enum EColumn
  {
    INFANTRY,
    CAVALRY,
    ARTILLERY,
    LIGHT_SHIPS,
    BIG_SHIPS,
    GALLEYS,
    TRANSPORTS,
    COLUMNS
  };
  std::array<int, COLUMNS> values{};

  void Add(CUnitList const& units);
};

// The player's side of one war, and the score from it (a defender reads the negated score of the first attacker against it).
struct SWarView
{
  bool playerAttacks = false;
  int score = 0;
};
SWarView WarViewOf(CWar const& war, CCountryTag const& player);
// Whether a battle of the war went the player's way: the war's attackers' win when the player
// attacks, their loss when it defends.
bool BattleWon(CBattleResult const& battle, bool playerAttacks);
// The men of infantry, cavalry and artillery a side of a battle brought.
int BattleStrength(CBattleResult const& battle, bool attackerSide);

class CWarOverview : public CUpdateable
{
public:
  // No window until the first Show.
  CWarOverview(CGui& gui, CGraphicsSet& set);
  ~CWarOverview() override;
  CWarOverview(CWarOverview const&) = delete;
  CWarOverview& operator=(CWarOverview const&) = delete;

  // Nothing to refresh: the overview is the moment it opened.
  bool Update() override { return true; }

  // The war between the player and the country of that index; nothing without one.
  void Show(int country);
  void Hide() { Close(); }
  // Kills the window; the next Show makes a new one.
  void Close();
  bool IsShown() const;
  CFixedWindow* GetWindow() const { return m_pWindow; }
  // A row's shield: the country's capital selected (unless it is already) and the map centred
  // on it; nothing for an index below 1 or a country without a capital.
  void OpenDiplomacy(CGuiObject* shield);

private:
  void AddCountryRow(char const* list, CCountry& country, SWarSideTotals& totals);
  void AddBattleRows(CWar const& war, bool playerAttacks);
  void WriteTotals(char const* prefix, SWarSideTotals const& totals);
  void SetText(char const* name, CString const& text) const;

  CButtonObserverGlue<CWarOverview> m_CloseGlue;
  CGui& m_Gui;
  CGraphicsSet& m_Set;
  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed by Close
  CButtonObserverGlue<CWarOverview> m_ShieldGlue;
};
