#pragma once
// The town of a province in 3D inside the province panel: the scene of the player's graphical
// culture read from its positions file, drawn through a 480 x 320 viewport with a camera of its
// own. The panel feeds each own province into it (buildings, ocean, houses, fort, light); the
// mouse over a building highlights it, a click flies the camera there and back again.
//
// The graphics object makes it with the running game, loads the player's culture and keeps it
// hidden until a province's panel shows it. What the panel fed it is kept besides so that it
// can be read back.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/observer.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/graphicsset.h"

class CCityViewObject;
class CDisplayWindow;
class CGraphicalObject;
class CGraphics;
class CInputEvent;
class CLight;
class CMouse;

namespace Windows {
struct IDirectXFileData;
}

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
  // A line of the program's trace ("cityview ..."), and one of its printed positions.
  virtual void TraceCity(std::string const&) {}
  virtual void PrintCityPosition(std::string const&) {}
};

// Told of every click on a building; nothing attaches one.
class CCityViewObserver
{
public:
  virtual ~CCityViewObserver() = default;
  virtual void OnHouseClicked(CString const& name) = 0;
};

// Exists as a name only: the class-wide observable is never created.
class CCityViewClassObservable;

class CCityViewObservable : public CObservable<CCityViewObserver, CCityViewClassObservable>
{
public:
  void NotifyHouseClicked(CString const& name)
  {
    NotifyObservers([&name](CCityViewObserver* o) { o->OnHouseClicked(name); });
  }
};

class CCityView : public CCityViewObservable
{
public:
  // One scene object of a culture: the object (the culture set's) and its frame name in lower case.
  struct SObjectContainer
  {
    CGraphicalObject* object;
    std::string name;
  };

  explicit CCityView(CGraphics* graphics);
  ~CCityView() override;
  CCityView(CCityView const&) = delete;
  CCityView& operator=(CCityView const&) = delete;

  // Reads the scene of the player's graphical culture.
  void LoadViews();
  // Loads one culture's scene from the folder ("gfx\cityview\"): locators, mesh types, objects.
  void CreateScene(CString const& folder, CString const& culture, int index);
  // Reads a positions file into the culture's locators and the scene object names; false when
  // it cannot be read or holds no data object.
  bool CreateLocatorTrieFromX(CString const& path, int index);

  void Show();
  void Hide();
  bool IsShown() const { return m_bShown; }
  CGraphics* GetGraphics() const { return m_pGraphics; }

  // The viewport's top-left corner on the screen.
  void MoveTo(CVector2<short> position);
  CVector2<short> GetPosition() const { return m_Position; }
  void SetProvinceView(CCityViewHost* host) { m_pHost = host; }
  CCityViewHost* GetProvinceView() const { return m_pHost; }
  // The graphical culture whose town is shown, by its index.
  void SetCurrentCulture(int culture) { m_nCulture = culture; }
  int GetCurrentCulture() const { return m_nCulture; }
  // Whether the culture has a scene set (every culture has one until its scene fails to load).
  bool HasCulture(int culture) const;
  // The culture set's lights become this one; the water keeps the city light.
  void SetLight(CLight* light);
  CLight* GetLight() const { return m_pLight; }
  void ActivateBuilding(CString const& name);
  void DeacivateBuilding(CString const& name);
  // -1 for a building never switched, else 1 when active and 0 when not.
  int IsBuildingActive(CString const& name) const;
  int GetSwitchedBuildings() const { return static_cast<int>(m_Buildings.size()); }
  // Shows the land over the harbour's water ("antiwater_0"); Deactivate opens the water.
  void ActivateOcean();
  void DeactivateOcean();
  bool IsOceanActive() const { return m_bOcean; }
  // The share of the ordinary houses shown, 0 to 1; the seed picks the same houses each time.
  void SetActivityLevel(float level, int seed);
  float GetActivityLevel() const { return m_fActivity; }
  int GetActivitySeed() const { return m_nActivitySeed; }
  // The fort's parts stretch upwards with the level; 0 or less hides them.
  void SetFortSize(int level);
  int GetFortSize() const { return m_nFortSize; }
  // time: the idler's clock in seconds (the water); the flight reads the system's clock.
  void Update(float time);
  void Render();
  void ProcessInput(CInputEvent& event, CMouse* mouse);
  // Flies in one second to the building's camera, or to "main"; nothing during a flight.
  void ChangeToCamera(CString const& name);
  // The overview camera at once.
  void ResetCamera();
  int GetCameraResets() const { return m_nCameraResets; }

  // A locator of the culture with three elements negated (the files' handedness); false and
  // out unchanged for an unknown name.
  bool GetLocator(CString const& name, CMatrix4<float>& out, int culture);

  // Read back by the tests and the trace.
  CDisplayWindow* GetDisplayWindow() const { return m_pWindow; }
  CGraphicsSet* GetCultureSet(int culture) const;
  std::vector<SObjectContainer> const* GetObjects(int culture) const;
  CGraphicalObject* FindObject(int culture, std::string const& name) const;
  CGraphicsSet const& GetWaterSet() const { return m_WaterSet; }
  CGraphicalObject* GetWaterPlane(int i) const { return m_pWater[i]; }
  CLight* GetCityLight() const { return m_pCityLight; }
  std::vector<CGraphicalObject*> const& GetHouses() const { return m_Houses; }
  std::vector<CGraphicalObject*> const& GetFortParts() const { return m_FortParts; }
  CArray<CString> const& GetRegisteredTypes() const { return m_RegisteredTypes; }
  std::vector<std::string> const& GetSceneObjectNames() const { return m_SceneNames; }
  CString const& GetCameraBuilding() const { return m_CameraBuilding; }
  bool IsMoving() const { return m_bMoving; }
  CCityViewObject* GetHovered() const { return m_pHovered; }
  bool IsClickLatched() const { return m_bClickLatch; }
  // The fog range the last Render gave the graphics.
  static void FogRange(bool atBuilding, double t, float& start, float& end);
  // The water planes' sway at that time.
  static CVector3<float> WaterOffset(int plane, float time);
  // The name of the effect every mesh of the town is drawn with.
  static CString HighlightEffectPath();
  // The point of an object on the screen, by the city's camera.
  CPoint<int> ScreenPointOf(CGraphicalObject const& object);

private:
  struct SCulture
  {
    CGraphicsSet* set = nullptr;  // owned; null when the scene failed to load
    std::vector<SObjectContainer> objects;
    CTernary<CMatrix4<float>*> locators;
    std::deque<CMatrix4<float>> matrices;  // the locators' storage
  };

  // Hover and click at a point of the screen.
  void Pick(CPoint<int> const& at, bool press);
  void ReadChilderen(Windows::IDirectXFileData* data, std::string& pendingName, int index);
  SCulture* Current() const;
  CGraphicsSet* CurrentSet() const;
  void SetBuilding(CString const& name, bool active);
  void StartWater();
  void Report(char const* format, ...) const;
  void PrintPositions();

  CGraphics* m_pGraphics;
  CDisplayWindow* m_pWindow = nullptr;  // the graphics' window list holds it
  std::vector<std::unique_ptr<SCulture>> m_Cultures;
  std::vector<std::string> m_SceneNames;
  std::vector<std::string> m_SharedMeshes;
  CLight* m_pCityLight = nullptr;
  int m_nCulture = 0;
  CCityViewHost* m_pHost = nullptr;
  CCityViewObject* m_pHovered = nullptr;
  bool m_bClickLatch = false;
  CMouse* m_pLastMouse = nullptr;
  CPoint<int> m_LastPick{-1, -1};
  CString m_CameraBuilding;
  CGraphicalObject* m_pWater[2] = {nullptr, nullptr};
  CMatrix4<float> m_WaterRest[2];
  CGraphicsSet m_WaterSet;
  bool m_bMoving = false;
  double m_fStartTime = 0.0;
  CVector3<float> m_StartPosition, m_StartTarget, m_EndPosition, m_EndTarget;
  bool m_bShown = false;
  std::vector<CGraphicalObject*> m_Houses;
  std::vector<CGraphicalObject*> m_FortParts;
  std::vector<std::string> m_FortNames;
  CArray<CString> m_RegisteredTypes;
  bool m_bPositionsDue = false;

  // What the panel fed, for reading back.
  CVector2<short> m_Position{10, 10};
  CLight* m_pLight = nullptr;
  std::map<std::string, bool> m_Buildings;
  bool m_bOcean = false;
  float m_fActivity = 0.0f;
  int m_nActivitySeed = 0;
  int m_nFortSize = 0;
  int m_nCameraResets = 0;
};
