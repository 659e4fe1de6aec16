// The constructions' figures and progress bars on the drawn map, and the walking colonists.
#include "game/worldmap/constructionfigures.h"

#include "engine/graphics/graphicsset.h"
#include "engine/graphics/smallavatar.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/unitavatars.h"

namespace
{
constexpr unsigned int MAP_OBJECT_MASK = 2;
constexpr float COLONIST_SCALE = 0.7f;

// A place given from the province's reference pixel, as an offset from its mean pixel (where
// the province's object stands).
CVector3<float> FromMean(CProvinceTemplate const& shape, CVector3<float> const& fromReference)
{
  // Adding centre minus mean changes the origin and leaves the height alone. With the centre at x
  // 100 and the mean at 97, an offset of 2 becomes 5: both mean x 102 on the map.
  return CVector3<float>(fromReference.x + static_cast<float>(shape.GetCenter().x - shape.GetMeanPixel().x),
                         fromReference.y,
                         fromReference.z + static_cast<float>(shape.GetCenter().y - shape.GetMeanPixel().y));
}

// The pointer comes in by reference and is cleared, so taking an object off a second time does
// nothing and no caller keeps the address of a deleted object.
void TakeOff(CQRVGraphicalMap& map, CGraphicalObject*& object)
{
  if (object == nullptr)
    return;
  object->Deactivate();
  map.GetGraphics().Delete3dObject(object, map.GetObjectSet());
  object = nullptr;
}
} // namespace

// ---- one figure and its bar

CMapConstructionFigure::CMapConstructionFigure(CMapConstructionFigures& owner, CGraphicalObject* avatar,
                                               CGraphicalObject* bar)
    : m_pOwner(&owner), m_pAvatar(avatar), m_pBar(bar)
{
}

// A figure that still has its owner removes its objects and leaves the owner's set. After
// DeleteAll the owner is null and neither the map nor the set is touched, so a construction may
// drop its figure after the map has gone.
CMapConstructionFigure::~CMapConstructionFigure()
{
  if (m_pOwner != nullptr)
  {
    TakeDown();
    m_pOwner->Forget(this);
  }
}

void CMapConstructionFigure::TakeDown()
{
  if (m_pOwner == nullptr)
    return;
  TakeOff(m_pOwner->GetMap(), m_pBar);
  TakeOff(m_pOwner->GetMap(), m_pAvatar);
}

void CMapConstructionFigure::SetProgress(uint16_t progress)
{
  if (m_pBar != nullptr)
    m_pBar->SetState(progress);
}

// Only objects whose state differs are switched, so repeated calls with the same value don't
// activate anything again. After TakeDown both pointers are null and the call does nothing.
void CMapConstructionFigure::Show(bool shown)
{
  for (CGraphicalObject* object : {m_pAvatar, m_pBar})
    if (object != nullptr && object->IsActive() != shown)
      shown ? object->Activate() : object->Deactivate();
}

bool CMapConstructionFigure::IsShown() const
{
  return m_pAvatar != nullptr && m_pAvatar->IsActive();
}

// ---- a walking colonist

CMapColonistFigure::CMapColonistFigure(CMapConstructionFigures& owner, CGraphicalObject* avatar, int province)
    : m_pOwner(&owner), m_pAvatar(avatar), m_nProvince(province)
{
}

CMapColonistFigure::~CMapColonistFigure()
{
  if (m_pOwner != nullptr)
  {
    TakeDown();
    m_pOwner->Forget(this);
  }
}

void CMapColonistFigure::TakeDown()
{
  if (m_pOwner == nullptr || m_pAvatar == nullptr)
    return;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // The province lists the avatar by plain pointer, so it must drop it before TakeOff deletes the
  // object. The cast holds because CreateWalker makes the avatar as a CQRVMovingSmallAvatar.
  if (CProvince* listing = state != nullptr ? state->GetProvince(m_nProvince) : nullptr)
    listing->RemoveMovingAvatar(static_cast<CQRVMovingSmallAvatar*>(m_pAvatar));
  TakeOff(m_pOwner->GetMap(), m_pAvatar);
}

// start and target are offsets from the province's reference pixel. The fraction is applied
// unclamped: between x 10 and 20, 0.25 gives 12.5, and values outside 0 to 1 would run past the
// ends.
void CMapColonistFigure::Place(int province, CPixel const&, CPixel const& start, CPixel const& target, float fraction,
                               bool walking)
{
  if (m_pOwner == nullptr || m_pAvatar == nullptr)
    return;
  CQRVGraphicalMap& map = m_pOwner->GetMap();
  CProvinceInterface* shown = map.GetProvince(province);
  if (shown == nullptr || shown->GetTemplate() == nullptr)
    return;
  auto* avatar = static_cast<CQRVMovingSmallAvatar*>(m_pAvatar);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // m_nProvince has to follow the listing, because TakeDown uses it to find the province that must
  // forget the avatar. Without a game state neither changes.
  if (province != m_nProvince && state != nullptr)
  {
    // The figure is listed by the province it stands in, for the map's picking.
    if (CProvince* left = state->GetProvince(m_nProvince))
      left->RemoveMovingAvatar(avatar);
    if (CProvince* entered = state->GetProvince(province))
      entered->AddMovingAvatar(avatar);
    m_nProvince = province;
  }
  CVector3<float> const from(static_cast<float>(start.x), 0.0f, static_cast<float>(start.y));
  CVector3<float> const to(static_cast<float>(target.x), 0.0f, static_cast<float>(target.y));
  avatar->SetTranslation(FromMean(*shown->GetTemplate(), from + (to - from) * fraction));
  avatar->SetAnimation(CString(walking ? "walk" : "idle"), false);
  map.AttachToProvince(shown, avatar, true);
}

// ---- the map's figures

CMapConstructionFigures::~CMapConstructionFigures()
{
  DeleteAll();
}

// Gives null when the province has no drawn counterpart or no template. The caller owns the
// returned figure; m_Figures only holds its address, which the figure's destructor takes out
// again.
std::unique_ptr<IConstructionFigure> CMapConstructionFigures::Create(CString const& name, int province,
                                                                     CVector3<float> const& figure,
                                                                     CVector3<float> const& bar)
{
  CProvinceInterface* shown = m_Map.GetProvince(province);
  if (shown == nullptr || shown->GetTemplate() == nullptr)
    return nullptr;
  CQRVGraphics& graphics = m_Map.GetGraphics();
  CSmallAvatar* avatar = graphics.CreateSmallAvatar(name, m_Map.GetObjectSet(), m_Map.GetFarObjectSet());
  m_Map.GetObjectSet().Add3dObject(avatar);
  avatar->SetRenderMask(MAP_OBJECT_MASK);
  avatar->SetAnimation(CString("idle"), false);
  avatar->Activate();
  avatar->SetTranslation(FromMean(*shown->GetTemplate(), figure));
  m_Map.AttachToProvince(shown, avatar, true);
  // The bar stands beside the figure, its offset above the figure's ground.
  CGraphicalObject* barObject = graphics.CreateVisible3dObj(CString("construction_bar"), m_Map.GetObjectSet());
  // Without a bar object the figure is still made with a null bar, which SetProgress and Show pass
  // over.
  if (auto* placed = dynamic_cast<C3dObject*>(barObject))
  {
    placed->SetRenderMask(MAP_OBJECT_MASK);
    placed->Activate();
    // Starting from the avatar's matrix spares the bar the change of origin, since figure and bar
    // are given from the same reference and only their difference matters. A figure at (1, 0, 2)
    // and a bar at (2, 0.5, 2) put the bar (1, 0.5, 0) from the avatar.
    CMatrix4<float> world = avatar->GetRelativeMatrix();
    world.SetTranslation(world.GetTranslation() + (bar - figure));
    placed->SetWorldMatrix(world);
    m_Map.AttachToProvince(shown, placed, false);
  }
  auto made = std::make_unique<CMapConstructionFigure>(*this, avatar, barObject);
  m_Figures.insert(made.get());
  return made;
}

// Unlike Create, this also needs the province of the game state, because the walker is listed
// there from the start.
std::unique_ptr<IColonistFigure> CMapConstructionFigures::CreateWalker(CString const& name, int province)
{
  CProvinceInterface* shown = m_Map.GetProvince(province);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CProvince* standing = state != nullptr ? state->GetProvince(province) : nullptr;
  if (shown == nullptr || shown->GetTemplate() == nullptr || standing == nullptr)
    return nullptr;
  CQRVMovingSmallAvatar* avatar =
      m_Map.GetGraphics().CreateQRVMovingSmallAvatar(nullptr, name, m_Map.GetObjectSet(), m_Map.GetFarObjectSet());
  avatar->SetScale(COLONIST_SCALE);
  avatar->SetRenderMask(MAP_OBJECT_MASK);
  avatar->SetAnimation(CString("idle"), false);
  avatar->Activate();
  avatar->SetAnimation(CString("walk"), false);
  avatar->Activate();
  CProvinceTemplate const& shape = *shown->GetTemplate();
  // FromMean expects an offset from the reference pixel, so the unit point is first made one. With
  // the unit point at x 105, the centre at 100 and the mean at 97, 5 plus 3 gives 8, which is 105
  // - 97.
  CVector3<float> const unit(static_cast<float>(shape.GetUnitPoint().x - shape.GetCenter().x), 0.0f,
                             static_cast<float>(shape.GetUnitPoint().y - shape.GetCenter().y));
  avatar->SetTranslation(FromMean(shape, unit));
  m_Map.AttachToProvince(shown, avatar, true);
  standing->AddMovingAvatar(avatar);
  auto made = std::make_unique<CMapColonistFigure>(*this, avatar, province);
  m_Walkers.insert(made.get());
  return made;
}

// The figures themselves belong to the constructions and live on; only their map objects go.
// Swapping the sets out first leaves the members empty, so a second call finds nothing to do.
void CMapConstructionFigures::DeleteAll()
{
  std::set<CMapConstructionFigure*> figures;
  figures.swap(m_Figures);
  for (CMapConstructionFigure* figure : figures)
  {
    // TakeDown reaches the map through the owner and returns early without one, so the owner may
    // only be forgotten afterwards.
    figure->TakeDown();
    figure->ForgetOwner();
  }
  std::set<CMapColonistFigure*> walkers;
  walkers.swap(m_Walkers);
  for (CMapColonistFigure* walker : walkers)
  {
    walker->TakeDown();
    walker->ForgetOwner();
  }
}
