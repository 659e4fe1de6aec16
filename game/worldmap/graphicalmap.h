#pragma once
// CQRVGraphicalMap is the drawn world map as the rest of the game sees it: it owns the province
// manager (the terrain and its passes), the graphics sets the map's objects live in and the
// highlighted province. The idlers call Update, PreRender and Render every frame, in that
// order. Construction builds the whole world on the loading screen and installs the map's
// template graphics (the provinces read the ground under their units from the drawn map and
// put their units' shields into the map's flag set); destruction takes them out again.
#include <deque>

#include "engine/graphics/graphicsset.h"
#include "game/map/templategraphics.h"
#include "game/worldmap/constructionfigures.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/unitfigures.h"

class CDisplayWindow;
class CGraphicalObject;
class CProvinceInterface;
class CLight;
class CQRVCamera;
class CQRVGraphics;
class CQRVMapCache;
class CSelectable;
class CSelectionList;

class CQRVGraphicalMap
{
public:
  // Below this camera height the map is near: objects, flags and particles are drawn.
  static constexpr float CUTOFF_HEIGHT = 100.0f;
  static constexpr unsigned int OPTION_SHADOWS = 1u << 2, OPTION_OBJECTS = 1u << 5, OPTION_PARTICLES = 1u << 10;

  // Builds the world of the map from the given data cache (null: the manager makes its own).
  CQRVGraphicalMap(CQRVGraphics& graphics, CMap& map, CQRVMapCache* cache = nullptr);
  ~CQRVGraphicalMap();
  CQRVGraphicalMap(CQRVGraphicalMap const&) = delete;
  CQRVGraphicalMap& operator=(CQRVGraphicalMap const&) = delete;

  void SetDisplayWindow(CDisplayWindow* window) { _pDisplayWindow = window; }
  CDisplayWindow* GetDisplayWindow() const { return _pDisplayWindow; }
  CQRVCamera* GetQRVCamera() const { return _pCamera; }
  void SetQRVCamera(CQRVCamera* camera)
  {
    _pCamera = camera;
    _ProvinceManager.SetCamera(camera);
  }
  CProvinceInterface* GetProvince(int id) const { return _ProvinceManager.GetProvince(id); }
  int GetWidth() const { return _nWidth; }
  int GetHeight() const { return _nHeight; }
  CProvinceManager& GetProvinceManager() { return _ProvinceManager; }
  CProvinceManager const& GetProvinceManager() const { return _ProvinceManager; }

  void ClearVisibleLists();
  // The frame's visibility of the quads and the map's objects (the object pass forced after
  // an attachment or a map mode that moves objects).
  void Update(CQRVCamera const& camera, CDisplayWindow* window);
  // The shadow texture of the near map, before the scene begins.
  void PreRender(CQRVCamera const& camera, CDisplayWindow* window);
  // The terrain passes, the highlight, the overlay, then the near sets (with their shadows on
  // the ground) or the far one. The look and options are the player's map rendering options;
  // seconds moves the water.
  void Render(CQRVCamera const& camera, CDisplayWindow* window, double seconds);

  // Map modes: the province colours of the mode (none for the terrain look) with the city and
  // trade-goods models shown or hidden; callers then call UpdateColorTexture.
  void SetTerrainColors();
  void SetCountryColors();
  void SetFrontendColors();
  void SetEmpireColors();
  void SetEconomicalMapMode();
  void SetReligionColors();
  void SetAllyColors();
  void UpdateColorTexture() { _ProvinceManager.UpdateColorTexture(); }
  void UpdateMap(unsigned int flags, std::deque<int> const& provinces) { _ProvinceManager.UpdateMap(flags, provinces); }
  void PrepareWholeMapUpdate(unsigned int flags) { _ProvinceManager.PrepareWholeMapUpdate(flags); }
  // Dresses every province; the manager is left without a camera until SetQRVCamera.
  void InitialiseFlags() { _ProvinceManager.InitialiseFlags(*this); }

  // The province under a window point: the last one found while its mesh is still hit, else
  // the manager's answer (null outside the map; offMap set over a pixel left off the map).
  CProvinceInterface* MouseOverProvince(CVector2<float> const& point, CDisplayWindow* window, bool& offMap);
  // The thing to select or act on under the point of the map's window: a unit standing there
  // (with one own unit selected, the next of its owner's units in the stack), the centre of
  // trade under its marker, the harbour's port, a construction under its figure, else the
  // province itself when the player knows it or the game has not started.
  CSelectable* GetSelectable(CVector2<float> const& point, CSelectionList const& selection, bool& offMap);
  CSelectable* GetActualSelectableInsideProvince(CProvinceInterface* province, CVector2<float> const& point,
                                                 CSelectionList const& selection);

  // The province and each of its neighbours drawn once more under the caller's states (the
  // projections on the ground draw so).
  void RenderOneProvince(int id);
  // The map while one exists (the projections on the ground draw through it).
  static inline CQRVGraphicalMap* _pQRVGraphicalMap = nullptr;

  // 0 clears the highlight.
  void SetSelectedProvince(int id) { _nSelectedProvince = id; }
  int GetSelectedProvince() const { return _nSelectedProvince; }
  bool IsUpdateForced() const { return _bForceUpdate; }
  // The next Update redoes the object pass (a tool moved anchors).
  void ForceUpdate() { _bForceUpdate = true; }

  // Hangs the object under the province's object: its world matrix holds its offset in map
  // pixels from that object's origin (a land province's mean pixel, a sea's centre); with
  // placeOnGround its height becomes the ground's there. The next Update redoes the object
  // pass. Nothing for a province without an object.
  void AttachToProvince(CProvinceInterface* province, CGraphicalObject* object, bool placeOnGround);
  void AttachToProvince(int id, CGraphicalObject* object, bool placeOnGround);
  // The map place (x, z in map pixels) as an offset from the province object's origin, at
  // height 0; the place itself for a province without an object.
  static CVector3<float> OffsetInProvince(CProvinceInterface const& province, CVector3<float> const& place);

  // The mean height of the 3 x 3 pixels around (x, y); the exact height of the nearest pixel.
  float GetTopology(float x, float y) const;
  float GetExactTopology(float x, float y) const;

  CQRVGraphics& GetGraphics() { return _Graphics; }
  CMapUnitGraphics& GetUnitGraphics() { return _UnitGraphics; }
  CMapConstructionFigures& GetConstructionFigures() { return _ConstructionFigures; }
  CGraphicsSet& GetObjectSet() { return _ObjectSet; }
  CGraphicsSet& GetFarObjectSet() { return _FarObjectSet; }
  CGraphicsSet& GetArrowSet() { return _ArrowSet; }
  CGraphicsSet& GetOverlaySet() { return _OverlaySet; }
  CGraphicsSet& GetFlagSet() { return _FlagSet; }
  CGraphicsSet& GetParticleSet() { return _ParticleSet; }
  CGraphicsSet& GetFrontParticleSet() { return _FrontParticleSet; }
  CGraphicsSet& GetProvinceMeshSet() { return _ProvinceMeshSet; }
  // What the last Render drew: the sets drawn (bit 0 objects, 1 flags, 2 particles, 3 far
  // objects, 4 front particles).
  unsigned int GetSetsDrawn() const { return _nSetsDrawn; }

private:
  // The provinces' view of the drawn map.
  class CMapTemplateGraphics : public CHeadlessTemplateGraphics
  {
  public:
    explicit CMapTemplateGraphics(CQRVGraphicalMap& map) : _Map(map) {}
    float GetExactTopology(float x, float y) const override { return _Map.GetExactTopology(x, y); }
    // A unit-stack shield of the unit's country in the flag set (render mask 2), attached to
    // the province.
    TStackShield* CreateShield(CProvinceTemplate& province, TStackUnit& unit) override;
    void DeleteShield(TStackShield* shield) override;

  private:
    CQRVGraphicalMap& _Map;
  };

  CQRVGraphics& _Graphics;
  CQRVCamera* _pCamera = nullptr;
  int _nSelectedProvince = 0;
  CGraphicsSet _ObjectSet, _FarObjectSet, _ArrowSet, _OverlaySet, _FlagSet, _ParticleSet, _FrontParticleSet,
      _ProvinceMeshSet;
  CDisplayWindow* _pDisplayWindow = nullptr;
  CProvinceInterface* _pMouseOverProvince = nullptr;
  CMap& _Map;
  CProvinceManager _ProvinceManager;
  int _nWidth = 0, _nHeight = 0;
  bool _bForceUpdate = false;
  unsigned int _nSetsDrawn = 0;
  CMapTemplateGraphics _TemplateGraphics{*this};
  CMapUnitGraphics _UnitGraphics{*this};
  CMapConstructionFigures _ConstructionFigures{*this};
};
