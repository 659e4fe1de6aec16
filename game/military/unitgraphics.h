#pragma once
// The drawn side of a unit, behind an interface so that the simulation runs with no window: its
// figure on the map. The unit decides what the figure shows and where it stands; the installed
// TUnitGraphics makes, moves and deletes it. The drawn map installs its own while it exists;
// until then the headless graphics stand in and make no figure, so no unit owns one.

#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

class CGraphicalObject;
class CMultipartArrow;
class CProvince;
class CUnit;

// A movement arrow as the unit computes it: one leg per step of the route, each leg's points in
// map space (x, height, y) from the province the leg starts in.
struct SArrowLegs
{
  CList<CList<CVector3<float>>> legs;
  // The first point of each leg; a straight boarding arrow lists its four points.
  CList<CVector3<float>> starts;
  // The province each leg starts in, in the legs' order.
  std::vector<CProvince const*> provinces;
  // A straight arrow to or from a fleet: its one part keeps its whole length.
  bool amphibious = false;
};

class TUnitGraphics
{
public:
  virtual ~TUnitGraphics() = default;

  // The unit's figure, made for its owner and kind, active and idling; null when none can be made.
  // Owned by the unit, given back to DeleteFigure.
  virtual CGraphicalObject* CreateFigure(CUnit& unit) = 0;
  // Takes the unit's figure off the map and deletes it.
  virtual void DeleteFigure(CUnit& unit, CGraphicalObject* figure) = 0;
  // "idle", "walk" or "fire".
  virtual void SetAnimation(CGraphicalObject* figure, CString const& animation) = 0;
  virtual void SetYRotate(CGraphicalObject* figure, float angle) = 0;
  virtual void Show(CGraphicalObject* figure, bool shown) = 0;
  // Stands the figure on the province at the map position (x, height, y); the ground gives the height.
  virtual void Place(CGraphicalObject* figure, CProvince const& province, CVector3<float> const& position) = 0;
  // Each frame: the figure or its shield by the zoom, and a ship's rocking.
  virtual void Update(CUnit& unit, bool zoomedOut) = 0;
  // The figure's turn to face from one map position (x, height, y) towards another; the
  // trigonometry stays out of the simulation, which only keeps the figure's turn.
  virtual float GetHeading(CVector3<float> const& from, CVector3<float> const& to) const = 0;

  // The unit's movement arrow, made inactive at state 0 with each part hung on its leg's
  // province; null when none can be made. Owned by the unit, given back to DeleteArrow.
  virtual CMultipartArrow* CreateArrow(CUnit&, SArrowLegs const&) { return nullptr; }
  virtual void DeleteArrow(CUnit&, CMultipartArrow*) {}
  virtual void AdvanceArrow(CMultipartArrow*, int) {}
  virtual void ShowArrow(CMultipartArrow*) {}
  virtual int GetArrowState(CMultipartArrow const*) const { return 0; }
  // The part of the leg just walked comes down.
  virtual void TakeDownArrowPart(CMultipartArrow*) {}

  // An image of the projection type laid on the province's ground at the map position
  // (x, height, y), active. With an owner it is that unit's selection marker, owned by the
  // unit and given back to DeleteMarker; without one it ends by itself. Null when none.
  virtual CGraphicalObject* CreateProjection(CUnit*, CProvince const&, CString const&, CVector3<float> const&)
  {
    return nullptr;
  }
  // The marker moves onto the province's ground at the map position.
  virtual void PlaceMarker(CGraphicalObject*, CProvince const&, CVector3<float> const&) {}
  virtual void DeleteMarker(CUnit&, CGraphicalObject*) {}

  // The installed graphics, the headless ones when none is installed; never null.
  static TUnitGraphics* AccessInstance();
  // Installs the graphics (not owned); null returns to the headless ones.
  static void SetInstance(TUnitGraphics* graphics) { _pInstance = graphics; }

private:
  static TUnitGraphics* _pInstance;
};

// Graphics that make no figure.
class CHeadlessUnitGraphics : public TUnitGraphics
{
public:
  CGraphicalObject* CreateFigure(CUnit&) override { return nullptr; }
  void DeleteFigure(CUnit&, CGraphicalObject*) override {}
  void SetAnimation(CGraphicalObject*, CString const&) override {}
  void SetYRotate(CGraphicalObject*, float) override {}
  void Show(CGraphicalObject*, bool) override {}
  void Place(CGraphicalObject*, CProvince const&, CVector3<float> const&) override {}
  void Update(CUnit&, bool) override {}
  float GetHeading(CVector3<float> const&, CVector3<float> const&) const override { return 0.0f; }
};
