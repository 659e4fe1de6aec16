#pragma once
// The view of a province's town in 3D beside its panel. It draws nothing yet: the graphics
// object makes it with the running game, loads its views once and keeps it hidden until a
// province's panel shows it. Until the drawn town comes it keeps what the panel feeds it (the
// culture, the light, the buildings switched by name, the ocean, the activity, the fort) so
// that what a town would show can be read back.

#include <map>
#include <string>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

class CGraphics;
class CInputEvent;
class CLight;
class CMouse;

// What the town view calls back on the panel that shows it.
class CCityViewHost
{
public:
  virtual ~CCityViewHost() = default;
  // Whether a scene object of that name (cut before its last "_") is a building.
  virtual bool IsClickale(CString const& name) const = 0;
  virtual void SetMouseOver(CString const& building) = 0;
  virtual void ResetMouseOver() = 0;
  virtual void BuildingClicked(CString const& building) = 0;
  virtual void ResetCityView() = 0;
};

class CCityView
{
public:
  explicit CCityView(CGraphics* graphics);
  virtual ~CCityView();
  CCityView(CCityView const&) = delete;
  CCityView& operator=(CCityView const&) = delete;

  // Reads what the view draws from the interface files.
  void LoadViews();
  void Show() { m_bShown = true; }
  void Hide() { m_bShown = false; }
  bool IsShown() const { return m_bShown; }
  CGraphics* GetGraphics() const { return m_pGraphics; }

  // The screen corner the town is drawn at.
  void MoveTo(CVector2<short> position) { m_Position = position; }
  CVector2<short> GetPosition() const { return m_Position; }
  void SetProvinceView(CCityViewHost* host) { m_pHost = host; }
  CCityViewHost* GetProvinceView() const { return m_pHost; }
  // The graphical culture whose town is shown, by its index.
  void SetCurrentCulture(int culture) { m_nCulture = culture; }
  int GetCurrentCulture() const { return m_nCulture; }
  // Whether a town scene exists for the culture: only the player's own culture has one.
  bool HasCulture(int culture) const;
  // The light is the panel's; the view only draws with it.
  void SetLight(CLight* light) { m_pLight = light; }
  CLight* GetLight() const { return m_pLight; }
  void ActivateBuilding(CString const& name) { m_Buildings[name.GetStdString()] = true; }
  void DeacivateBuilding(CString const& name) { m_Buildings[name.GetStdString()] = false; }
  // -1 for a building never switched, else 1 when active and 0 when not.
  int IsBuildingActive(CString const& name) const;
  int GetSwitchedBuildings() const { return static_cast<int>(m_Buildings.size()); }
  void ActivateOcean() { m_bOcean = true; }
  void DeactivateOcean() { m_bOcean = false; }
  bool IsOceanActive() const { return m_bOcean; }
  // How busy the streets are, 0 to 1, and the seed of their bustle.
  void SetActivityLevel(float level, int seed)
  {
    m_fActivity = level;
    m_nActivitySeed = seed;
  }
  float GetActivityLevel() const { return m_fActivity; }
  int GetActivitySeed() const { return m_nActivitySeed; }
  void SetFortSize(int size) { m_nFortSize = size; }
  int GetFortSize() const { return m_nFortSize; }
  void Update(float) {}
  void Render() {}
  void ProcessInput(CInputEvent&, CMouse*) {}
  void ResetCamera() { ++m_nCameraResets; }
  int GetCameraResets() const { return m_nCameraResets; }

private:
  CGraphics* m_pGraphics;
  bool m_bShown = true;
  CVector2<short> m_Position{0, 0};
  CCityViewHost* m_pHost = nullptr;
  int m_nCulture = -1;
  CLight* m_pLight = nullptr;
  std::map<std::string, bool> m_Buildings;
  bool m_bOcean = false;
  float m_fActivity = 0.0f;
  int m_nActivitySeed = 0;
  int m_nFortSize = 0;
  int m_nCameraResets = 0;
};
