#pragma once
// The window of one siege: both flags, the walls, the garrison, both sides' morale, the
// besiegers' regiments by type and their attrition, the breach, the assault, the status and the
// town's state, and the assault button of the leading besieger. During an assault the battle
// background loops and battle noises sound; outside one an occasional cannon shot. The noises
// come from the window's own generator, never the synchronised one. Deleting the view closes
// the window; its close button only records the close, which the idler carries out.

#include "engine/foundation/random.h"
#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"

class CFixedWindow;
class CProvince;
class CQRVIdler;
class CSiegeCombat;

class CSiegeView
{
public:
  CSiegeView(CSiegeCombat* siege, CQRVIdler* idler);
  // Fades the battle background out when it plays; kills the window.
  ~CSiegeView();
  CSiegeView(CSiegeView const&) = delete;
  CSiegeView& operator=(CSiegeView const&) = delete;

  bool IsShown() const;
  void Show();
  void Hide();
  CSiegeCombat* GetSiege() const { return m_pSiege; }
  CFixedWindow* GetWindow() const { return m_pWindow; }
  // False when the view must go: the siege ended or moved, its besiegers are gone, or the
  // player closed it (WasClosed; the idler then clears the selection).
  bool Update();
  bool WasClosed() const { return m_bClosed; }
  void UpdateValues();
  // Posts the storm of the walls for the besiegers' first unit.
  void Assault();
  void Close() { m_bClosed = true; }
  // The morale the bars measure against: the defender's land morale, or a besieger's higher.
  float GetMaxMorale() const;
  // Seeds the noise generator (the constructor seeds it from the clock).
  void SeedNoises(unsigned int seed) { m_Random.Seed(seed); }

  // The noise for a draw r of 1 .. 50 during an assault ("" for none), and outside one.
  static CString AssaultNoise(int r);
  static CString CannonNoise(int r);

private:
  int Draw();
  void PlayNoises(bool assault);

  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed by the destructor
  CSiegeCombat* m_pSiege;             // not owned
  CProvince* m_pLocation = nullptr;   // the map's
  bool m_bClosed = false;
  CButtonObserverGlue<CSiegeView> m_AssaultGlue;
  CButtonObserverGlue<CSiegeView> m_CloseGlue;
  int m_nEventSound = -1;
  CSimpleRandom m_Random;
  CQRVIdler* m_pIdler;
};
