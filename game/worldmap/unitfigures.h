#pragma once
// The units' figures on the drawn map: the graphical map installs one CMapUnitGraphics as the
// units' graphics while it exists. It makes each unit's figure from its owner's look, hangs
// the guns' fire and smoke on the figure's locators, stands the figure on its province and
// switches it to its shield when the map is zoomed out. It knows every figure it made, so the
// map takes them all down (and the units forget them) before its sets are emptied.

#include <map>

#include "game/military/unitgraphics.h"

class CQRVGraphicalMap;
class CQRVSmallAvatar;

class CMapUnitGraphics : public TUnitGraphics
{
public:
  explicit CMapUnitGraphics(CQRVGraphicalMap& map) : m_Map(map) {}
  ~CMapUnitGraphics() override;
  CMapUnitGraphics(CMapUnitGraphics const&) = delete;
  CMapUnitGraphics& operator=(CMapUnitGraphics const&) = delete;

  CGraphicalObject* CreateFigure(CUnit& unit) override;
  void DeleteFigure(CUnit& unit, CGraphicalObject* figure) override;
  void SetAnimation(CGraphicalObject* figure, CString const& animation) override;
  void SetYRotate(CGraphicalObject* figure, float angle) override;
  void Show(CGraphicalObject* figure, bool shown) override;
  void Place(CGraphicalObject* figure, CProvince const& province, CVector3<float> const& position) override;
  void Update(CUnit& unit, bool zoomedOut) override;
  float GetHeading(CVector3<float> const& from, CVector3<float> const& to) const override;

  // Arrows of the "moveArrow" type in the map's arrow set.
  CMultipartArrow* CreateArrow(CUnit& unit, SArrowLegs const& legs) override;
  void DeleteArrow(CUnit& unit, CMultipartArrow* arrow) override;
  void AdvanceArrow(CMultipartArrow* arrow, int steps) override;
  void ShowArrow(CMultipartArrow* arrow) override;
  int GetArrowState(CMultipartArrow const* arrow) const override;
  void TakeDownArrowPart(CMultipartArrow* arrow) override;
  // Projections in the map's arrow set, cast on the province's object.
  CGraphicalObject* CreateProjection(CUnit* owner, CProvince const& province, CString const& type,
                                     CVector3<float> const& position) override;
  void PlaceMarker(CGraphicalObject* marker, CProvince const& province, CVector3<float> const& position) override;
  void DeleteMarker(CUnit& unit, CGraphicalObject* marker) override;

  // Deletes every figure, arrow and marker and lets its unit forget it.
  void DeleteAll();
  std::size_t GetNumberOfFigures() const { return m_Figures.size(); }
  std::size_t GetNumberOfArrows() const { return m_Arrows.size(); }
  std::size_t GetNumberOfMarkers() const { return m_Markers.size(); }

private:
  CQRVSmallAvatar* Find(CGraphicalObject* figure) const;
  void AddGunEffects(CQRVSmallAvatar& avatar, bool navy);

  CQRVGraphicalMap& m_Map;
  std::map<CUnit*, CQRVSmallAvatar*> m_Figures;
  std::map<CUnit*, CMultipartArrow*> m_Arrows;    // owned
  std::map<CUnit*, CGraphicalObject*> m_Markers;  // in the arrow set
  bool m_bNoArrowTypeLogged = false;
};

// Every unit of the game takes its figure anew and stands where it stands: what the running
// game does once its map is drawn.
void InitialiseUnitFigures();
