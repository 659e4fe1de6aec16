#pragma once
// The window of one battle: its name and phase and, for each side, the commander, the flag, a
// morale bar, the strength per unit type and the modifiers in force; in a land battle the front
// and back rows as 30 markers each in the regiments' colours, in a sea battle both sides' ships.
// A background loops and battle noises sound while it is open; the noises come from the
// window's own generator, never the synchronised one. Deleting the view closes the window; its
// close button only records the close, which the idler carries out.

#include "engine/foundation/random.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/state/tooltip.h"

class CCombat;
class CCombatant;
class CFixedWindow;
class CGuiObject;
class CQRVIdler;
class CSubUnit;

// A ship of a sea battle's lists: its name, strength and type, set once.
class CNavyOption : public CStandardlistboxItem
{
public:
  CNavyOption(CSubUnit* ship, CGui& gui, CGraphicsSet& set);
  // Whether the widget is the row's "ship_name" or "navy_icon".
  bool HasGuiObject(CGuiObject* widget) const;
  // Empty once the ship is gone.
  CToolTip GetToolTip() const;

private:
  CRef<CSubUnit> m_Ship;
};

class CCombatView
{
public:
  CCombatView(CCombat* combat, CQRVIdler* idler);
  // Fades the background loops out; kills the window.
  ~CCombatView();
  CCombatView(CCombatView const&) = delete;
  CCombatView& operator=(CCombatView const&) = delete;

  bool IsShown() const;
  void Show();
  void Hide();
  CCombat* GetCombat() const { return m_pCombat; }
  CFixedWindow* GetWindow() const { return m_pWindow; }
  // False once the player closed it (the idler then lets it go and clears the selection).
  bool Update();
  bool WasClosed() const { return m_bClosed; }
  void Close() { m_bClosed = true; }
  CToolTip GetTooltip(CGuiObject* widget) const;
  // The morale both bars measure against: 1, or the best land (naval) morale of the sides.
  float GetMaxMorale() const;
  // The morale bar's frame for a side's average against the shared best (raised to the average
  // when the side passes it): a hundredth a frame.
  static int MoraleFrame(float average, float best);
  void SeedNoises(unsigned int seed) { m_Random.Seed(seed); }
  // The noise for a draw c of 0 .. 49 ("" from 5 on).
  static CString Noise(int c, bool naval, bool shock);

private:
  bool IsNaval() const;
  CFixedWindow* Side(bool attacker) const;
  void UpdateValues();
  void UpdateCombatSide(CCombatant& side, CFixedWindow* window);
  void AddRegimentMarkers(CFixedWindow* window, bool attacker);
  void PopulateNaval();

  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed by the destructor
  CCombat* m_pCombat;                 // the combat manager's
  int m_nAttackerShips = 0;
  int m_nDefenderShips = 0;
  CSimpleRandom m_Random;
  int m_nEventSound = -1;
  CButtonObserverGlue<CCombatView> m_CloseGlue;
  bool m_bClosed = false;
  CQRVIdler* m_pIdler;
};
