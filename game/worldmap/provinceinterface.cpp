// A province's objects on the drawn map: which are made, where they stand and when they show.
#include "game/worldmap/provinceinterface.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/animatedmaptext.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/particleobject.h"
#include "engine/graphics/smallavatar.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/centeroftrade.h"
#include "game/map/graphicalculture.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatant.h"
#include "game/military/siegecombat.h"
#include "game/military/unit.h"
#include "game/rules/building.h"
#include "game/rules/gamelog.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "game/worldmap/flagobject.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/unitavatars.h"

// While this is set, each Update that gets as far as the refresh step renews the city, port and
// trade goods figures instead of waiting for the period to pass.
bool bNudgeNudge = false;
// Counts the living instances; the constructor uses it to spread their refreshes over different
// frames.
int CProvinceInterface::_nNumInstances = 0;

namespace
{
// Counted in calls of Update that reach the refresh step, not in seconds.
constexpr int REFRESH_PERIOD = 150;
// A province's rising texts climb this far (in their type's steps); their letters grow with it,
// half of it while they are whole, so at 4 they are a little bigger than the province names.
constexpr float TEXT_RISE = 4.0f;
constexpr float PI = 3.14159265f;
// Stands in when the graphics have no type under the name built by CityModel.
constexpr char const* FALLBACK_CITY = "latingfx_city_1_1";
constexpr float PORT_HEIGHT = 0.3f;

// Missing city models are told once per name.
std::set<std::string>& LoggedCityModels()
{
  static std::set<std::string> names;
  return names;
}
} // namespace

namespace ProvinceLooks
{
// The bounds are exclusive: a size of exactly 5000 is still class 1, and exactly 20000 is still
// class 2.
int CitySizeClass(CFixedPoint size)
{
  if (size > CFixedPoint(20000))
    return 3;
  if (size > CFixedPoint(5000))
    return 2;
  return 1;
}

// Levels up to 2 give class 1, levels 3 and 4 give class 2, and 5 or more give class 3.
int FortClass(int fortLevel)
{
  if (fortLevel >= 5)
    return 3;
  if (fortLevel >= 3)
    return 2;
  return 1;
}

// The result has to match the name of a graphics type. A culture key "latingfx" with size class 3
// and fort class 2 gives "latingfx_city_3_2"; a colony has one model, whatever its size and fort.
CString CityModel(CString const& culture, int sizeClass, int fortClass, bool colony)
{
  if (colony)
    return culture + "_colony_1";
  return culture + "_city_" + CString(sizeClass) + "_" + CString(fortClass);
}

float SiegeFireShare(int result)
{
  // Each step of the siege result adds a tenth to a base of 0.2: a result of 3 shows half of the
  // fire, and from 8 on it burns in full.
  float const share = 0.1f * static_cast<float>(result) + 0.2f;
  return share > 1.0f ? 1.0f : share;
}

bool IsNobody(CCountryTag const& tag)
{
  return tag.GetIndex() == 0 || tag.GetString() == "XXX";
}

// The "_ships" ending is left off under fog of war, so the model shown there is the same with and
// without ships in port.
CString PortModel(bool shipyard, bool shipsInPort, bool fogOfWar)
{
  CString model(shipyard ? "harbour_shipyard" : "harbour");
  if (shipsInPort && !fogOfWar)
    model += "_ships";
  return model;
}

// Decides for one unit and claims a figure slot on success. The caller passes the same slot array
// for all units of a province, so the order of the calls settles which unit is seen. The early
// tests come before the claim, so a unit they turn away leaves its slot free for the next one.
bool ShowsFigure(SUnitLook const& unit, bool fogOfWar, bool zoomedOut, bool (&slotsTaken)[SLOT_COUNT])
{
  if (unit.army && unit.atSea && !unit.moving)
    return false;
  if (fogOfWar)
    return false;
  // A fleet lying in a land province shows when zoomed out, provided it has ships. It takes no
  // slot, so it doesn't compete with the armies there.
  if (!unit.army && !unit.atSea)
    return zoomedOut && unit.hasShips;
  // Combat takes precedence over movement: a moving unit that is in combat claims the attacker or
  // defender slot, not the moving one.
  EUnitSlot const slot = unit.inCombat ? (unit.attacking ? SLOT_ATTACKER : SLOT_DEFENDER)
                                       : (unit.moving ? SLOT_MOVING : SLOT_STANDING);
  if (slotsTaken[slot])
    return false;
  slotsTaken[slot] = true;
  return true;
}

// Shows the figure of the first military construction and hides those of the later ones; civil
// constructions are left as they are. With the list civil, military, military, the second entry is
// shown and the third hidden.
void ShowFirstRecruitment(std::vector<std::pair<bool, IConstructionFigure*>> const& constructions)
{
  bool recruiting = false;
  for (auto const& [military, figure] : constructions)
  {
    if (!military)
      continue;
    // Before the first military entry recruiting is false, so a hidden figure gets shown; after it
    // the same test picks out shown figures to hide. Figures already in the right state aren't
    // touched.
    if (figure != nullptr && figure->IsShown() == recruiting)
      figure->Show(!recruiting);
    // Set even when the figure is null, so a first recruitment without a figure still keeps the
    // later ones hidden.
    recruiting = true;
  }
}
} // namespace ProvinceLooks

using namespace ProvinceLooks;

// The starting counter is taken from the instance count before it is raised. The first province
// begins at 0 and waits 150 steps, while the 150th begins at 149 and refreshes on its first one,
// so the work isn't done for all provinces in one frame.
CProvinceInterface::CProvinceInterface(CProvinceTemplate* provinceTemplate, CProvinceCollisionObject* object)
    : _pTemplate(provinceTemplate), _pProvinceObject(object), _nRefreshCounter(_nNumInstances % REFRESH_PERIOD)
{
  ++_nNumInstances;
}

CProvinceInterface::~CProvinceInterface()
{
  --_nNumInstances;
  // The siege camp owns figures in its own set: it goes before the sets are emptied, or the
  // set would delete them a second time.
  if (_pSiege != nullptr && CQRVGraphics::_pQRVGraphics != nullptr && _pSiege->GetGraphicsSet() != nullptr)
    CQRVGraphics::_pQRVGraphics->Delete3dObject(_pSiege, *_pSiege->GetGraphicsSet());
  _pSiege = nullptr;
}

// Creates a figure from a position in map pixels and attaches it to the province. Returns null
// when the graphics, the template, the type or the object is lacking, and callers keep that null
// as "no figure". The object goes into the map's object set and has to be deleted from that same
// set.
CGraphicalObject* CProvinceInterface::Place(CString const& model, float x, float y, float nudge,
                                            CQRVGraphicalMap& map)
{
  CQRVGraphics* graphics = CQRVGraphics::_pQRVGraphics;
  if (graphics == nullptr || _pTemplate == nullptr || graphics->GetType(model) == nullptr)
    return nullptr;
  CGraphicalObject* object = graphics->CreateVisible3dObj(model, map.GetObjectSet());
  if (object == nullptr)
    return nullptr;
  object->Activate();
  CPixel const& centre = _pTemplate->GetMeanPixel();
  CMatrix4<float> world = object->GetRelativeMatrix();
  // Figures stand relative to the province's mean pixel: with the centre at x = 100, a position of
  // 110 becomes 10.
  world.m[3][0] = x - static_cast<float>(centre.x);
  world.m[3][1] = 0.0f;
  world.m[3][2] = y - static_cast<float>(centre.y);
  object->SetWorldMatrix(world);
  map.AttachToProvince(this, object, true);
  // The matrix is read again after attaching, so the nudge is added to the height the object has
  // by then. Adding it to the earlier copy would undo any change made while attaching.
  world = object->GetRelativeMatrix();
  world.m[3][1] += nudge;
  object->SetWorldMatrix(world);
  return object;
}

// Makes a particle effect that hangs on the capital figure, so it returns null until
// UpdateCitySprite has placed one. The caller chooses the set and must delete the effect from that
// set later.
CParticleObject* CProvinceInterface::Smoke(char const* type, CGraphicsSet& set, int count, int effect,
                                           CQRVGraphicalMap&)
{
  CQRVGraphics* graphics = CQRVGraphics::_pQRVGraphics;
  if (graphics == nullptr || _pCapital == nullptr)
    return nullptr;
  auto* smoke = dynamic_cast<CParticleObject*>(graphics->CreateParticle(CString(type), set));
  if (smoke == nullptr)
    return nullptr;
  smoke->SetRenderMask(2);
  smoke->CreateParticles(static_cast<CParticleObject::EEffectType>(effect), count, CMatrix4<float>());
  // The effect is taken off its present parent before it is hung on the capital.
  smoke->Detach();
  smoke->AttachTo(_pCapital);
  return smoke;
}

namespace
{
// Clears the caller's pointer whether or not there was something to delete, so calling it again on
// the same member does nothing. The set must be the one that holds the object.
void DeleteObject(CGraphicalObject*& object, CGraphicsSet& set)
{
  if (object != nullptr && CQRVGraphics::_pQRVGraphics != nullptr)
  {
    object->Deactivate();
    CQRVGraphics::_pQRVGraphics->Delete3dObject(object, set);
  }
  object = nullptr;
}

template <class T>
void DeleteTyped(T*& object, CGraphicsSet& set)
{
  // A reference to a pointer of a derived type can't bind to a CGraphicalObject*&, so the deletion
  // goes through a plain copy and the typed pointer is cleared separately.
  CGraphicalObject* plain = object;
  DeleteObject(plain, set);
  object = nullptr;
}
} // namespace

// Moves the rising texts. Of the queue, just the front text climbs; once its position reaches 1 it
// joins the active ones and the next may start, which keeps queued texts from covering each other.
// Active texts rise side by side until they are finished.
void CProvinceInterface::UpdateTexts(CGraphicsSet& set, CGraphics& graphics)
{
  // One is added so that the texts still move when the game speed is 0.
  float const speed = static_cast<float>(CCurrentGameState::AccessInstance().GetGamespeed()) + 1.0f;
  if (!_QueuedTexts.empty())
  {
    CAnimatedMapText* first = _QueuedTexts.front();
    first->Activate();
    first->AdvanceTime(speed);
    if (first->GetCurrentPos() >= 1.0f)
    {
      _QueuedTexts.pop_front();
      _ActiveTexts.push_back(first);
    }
  }
  for (auto it = _ActiveTexts.begin(); it != _ActiveTexts.end();)
  {
    (*it)->AdvanceTime(speed);
    if (!(*it)->IsTextFinished())
    {
      ++it;
      continue;
    }
    // The text is deleted through the graphics before its list entry goes, and erase supplies the
    // next iterator, since the old one is no longer valid.
    graphics.Delete3dObject(*it, set);
    it = _ActiveTexts.erase(it);
  }
}

// Uses _pTemplate without a test: Update calls it with a province it found through the template,
// so the template is known to exist.
void CProvinceInterface::UpdateFigures(CProvince const& province, bool zoomedOut)
{
  if (!province.GetConstructions().IsEmpty())
  {
    std::vector<std::pair<bool, IConstructionFigure*>> works;
    for (CConstruction* construction : province.GetConstructions())
      if (construction != nullptr)
        works.emplace_back(construction->IsMilitary(), construction->GetFigure());
    ShowFirstRecruitment(works);
  }
  bool const fog = _pTemplate->GetVisibility() == VISIBILITY_FOG_OF_WAR;
  // Starts empty on each call and is shared by all units in the loop below, which limits each slot
  // to one figure per province.
  bool slots[SLOT_COUNT] = {};
  for (CUnit* unit : province.GetVisibleUnits())
  {
    if (unit == nullptr)
      continue;
    // The avatar is fetched after this call, so the pointer below is the one the unit has after
    // its update.
    unit->UpdateAvatar(0.1f, zoomedOut);
    CGraphicalObject* avatar = unit->GetAvatar();
    SUnitLook look;
    look.army = unit->IsArmy();
    look.atSea = !province.IsLand();
    look.moving = unit->IsMoving();
    look.inCombat = unit->InCombat();
    look.hasShips = unit->GetNumSubUnits() > 0;
    // When there is no combat object or no attacker, attacking keeps its default and isn't set
    // here.
    if (look.inCombat)
      if (std::shared_ptr<CCombat> combat = unit->GetCombat(); combat != nullptr && combat->GetAttacker() != nullptr)
        look.attacking = combat->GetAttacker()->HasParticipant(unit->GetCountry());
    // Asked before the avatar is tested for null, so a unit without an avatar can still claim its
    // slot.
    bool const shows = ShowsFigure(look, fog, zoomedOut, slots);
    if (avatar == nullptr)
      continue;
    // Activate and Deactivate are called on a change, not on each frame.
    if (shows && !avatar->IsActive())
      avatar->Activate();
    else if (!shows && avatar->IsActive())
      avatar->Deactivate();
  }
}

// The camp's own active state serves as the memory of the last call: the branches run when it
// differs from the province's siege state. Until UpdateCitySprite has made a camp there is nothing
// to do.
void CProvinceInterface::UpdateSiege(CProvince const& province, CQRVGraphicalMap& map)
{
  if (_pSiege == nullptr)
    return;
  bool const siege = province.HasSiege();
  if (_pSiege->IsActive() && !siege)
  {
    // Smoke and fire are switched off but kept, so a later siege uses them again instead of making
    // new ones.
    _pSiege->Deactivate();
    if (_pSiegeSmoke != nullptr)
      _pSiegeSmoke->Deactivate();
    if (_pSiegeFire != nullptr)
      _pSiegeFire->Deactivate();
  }
  else if (!_pSiege->IsActive() && siege)
  {
    _pSiege->Activate();
    // The smoke is made but kept out of sight, as the fire tells the siege's state.
    if (_pSiegeSmoke == nullptr)
      _pSiegeSmoke = Smoke("siege_smoke", map.GetParticleSet(), 24, CParticleObject::EFFECT_RISING_SMOKE, map);
    if (_pSiegeSmoke != nullptr)
    {
      _pSiegeSmoke->Activate();
      _pSiegeSmoke->Deactivate();
    }
    if (_pSiegeFire == nullptr)
    {
      _pSiegeFire = Smoke("siege_fire", map.GetParticleSet(), 24, CParticleObject::EFFECT_FIRE, map);
      if (_pSiegeFire != nullptr)
      {
        _pSiegeFire->Activate();
        // A starting share; the last step of this method replaces it in the same call if the siege
        // has a CSiegeCombat.
        _pSiegeFire->SetPercentageToShow(0.1f);
      }
    }
    else
      _pSiegeFire->Activate();
  }
  // Runs on each call during a siege, not just at its start, so the fire follows the siege result
  // as it changes.
  if (_pSiegeFire != nullptr && _pSiegeFire->IsActive() && siege)
    if (auto const* combat = dynamic_cast<CSiegeCombat const*>(province.GetSiege().get()))
      _pSiegeFire->SetPercentageToShow(SiegeFireShare(combat->GetSiegeResult()));
}

// Removes what belongs to the owner once a province has no owner or no controller. The trade goods
// figure is left in place, as it doesn't depend on the owner.
void CProvinceInterface::DeleteOwnersObjects(CQRVGraphicalMap& map)
{
  CGraphicsSet& set = map.GetObjectSet();
  DeleteTyped(_pFlag, set);
  DeleteObject(_pPort, set);
  DeleteObject(_pCity, set);
  DeleteObject(_pBlockade, set);
  DeleteObject(_pSiege, set);
  // Each effect goes back to the set it was made in: loot smoke to the front particle set, siege
  // smoke and fire to the ordinary one. They are deleted before the capital, because they hang on
  // it.
  DeleteTyped(_pLootSmoke, map.GetFrontParticleSet());
  DeleteTyped(_pSiegeSmoke, map.GetParticleSet());
  DeleteTyped(_pSiegeFire, map.GetParticleSet());
  DeleteObject(_pCenterOfTrade, set);
  DeleteObject(_pCapital, set);
  DeleteObject(_pManufactory, set);
  _OwnerTag = CCountryTag();
  _CityModel = CString();
  _PortModel = CString();
  _ManufactoryModel = CString();
  // No size or fort class is -1, so the next UpdateCitySprite sees a difference and builds the
  // city again. For the manufactory -1 means that there is no building to show.
  _nCitySize = _nFortLevel = _nCulture = _nManufactory = -1;
}

// Brings a province's objects up to date. Texts, units, siege and smoke are handled on each call
// while the province is in view; city, port and trade goods wait for the refresh period. The
// refresh also makes the capital and the camp on which smoke and siege depend, so those two appear
// after it at the earliest.
void CProvinceInterface::Update(CGraphics& graphics, CGraphicsSet& set, CQRVGraphicalMap& map, bool zoomedOut)
{
  // Out of view, waiting and rising texts are dropped instead of being kept for later. The refresh
  // counter stands still meanwhile, as the rest of the method is skipped.
  if (_pProvinceObject != nullptr && !_pProvinceObject->GetInFrustum())
  {
    // The lists hold plain pointers, so each text is deleted through the graphics before the list
    // is cleared.
    for (std::list<CAnimatedMapText*>* texts : {&_ActiveTexts, &_QueuedTexts})
    {
      for (CAnimatedMapText* text : *texts)
        graphics.Delete3dObject(text, set);
      texts->clear();
    }
    return;
  }
  UpdateTexts(set, graphics);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Stays null without a game state or a template; the texts and the flag's animation carry on
  // regardless.
  CProvince const* province =
      state != nullptr && _pTemplate != nullptr ? state->GetProvince(_pTemplate->GetID()) : nullptr;
  if (province != nullptr)
    UpdateFigures(*province, zoomedOut);
  if (_pFlag != nullptr)
    _pFlag->AdvanceTime(0.1f);
  if (province == nullptr)
    return;
  if (_pCapital != nullptr)
  {
    if (province->IsLooted())
    {
      // The smoke is made on the first looting and afterwards just switched on and off.
      if (_pLootSmoke == nullptr)
        _pLootSmoke =
            Smoke("siege_smoke", map.GetFrontParticleSet(), 48, CParticleObject::EFFECT_RISING_SMOKE, map);
      if (_pLootSmoke != nullptr)
        _pLootSmoke->Activate();
    }
    else if (_pLootSmoke != nullptr)
      _pLootSmoke->Deactivate();
  }
  UpdateSiege(*province, map);
  CCountryTag const& owner = province->GetOwner();
  // Ends the update here, so no flag or city is made for an unowned province and the refresh
  // counter isn't advanced.
  if (IsNobody(owner) || IsNobody(province->GetController()))
  {
    DeleteOwnersObjects(map);
    return;
  }
  // A new owner's flag is set at once and doesn't wait for the refresh period.
  if (_pTemplate->NeedsSpriteUpdate() || owner.GetIndex() != _OwnerTag.GetIndex())
    SetFlag(owner, map);
  if (++_nRefreshCounter % REFRESH_PERIOD == 0 || bNudgeNudge)
  {
    UpdateCitySprite(province, map);
    UpdatePortSprite(province, map);
    UpdateTradeGoodsSprite(province, map);
    _nRefreshCounter = 0;
  }
  _pTemplate->SetSpriteUpdate(false);
}

// Makes or renews the city, centre of trade, capital, camp and manufactory. The looks of the last
// call are kept in members, and the city is rebuilt when one of them differs or the template asks
// for it, which spares the cost of making the same model again.
void CProvinceInterface::UpdateCitySprite(CProvince const* province, CQRVGraphicalMap& map)
{
  if (province == nullptr || _pTemplate == nullptr || CQRVGraphics::_pQRVGraphics == nullptr)
    return;
  CQRVGraphics& graphics = *CQRVGraphics::_pQRVGraphics;
  CGraphicsSet& set = map.GetObjectSet();
  bool const update = _pTemplate->NeedsSpriteUpdate();
  CCountry const* owner = province->GetOwner().GetCountry();
  CGraphicalCultureType const* culture = owner != nullptr ? owner->GetGraphicalCulture() : nullptr;
  int const size = CitySizeClass(province->GetCitySize());
  int const fort = FortClass(province->GetFortLevel());
  int const cultureIndex = culture != nullptr ? culture->GetIndex() : 0;
  CMapPoint const city = _pTemplate->GetCityPosition();
  float const cityNudge = _pTemplate->GetCityNudge();
  if (update || size != _nCitySize || fort != _nFortLevel || cultureIndex != _nCulture)
  {
    _nCitySize = size, _nFortLevel = fort, _nCulture = cultureIndex;
    CString model = CityModel(culture != nullptr ? culture->GetKey() : CString(), size, fort, province->IsColony());
    DeleteObject(_pCity, set);
    // The old city is already gone at this point, so an unknown model name is swapped for the
    // fallback to keep the province from standing empty.
    if (graphics.GetType(model) == nullptr)
      model = CString(FALLBACK_CITY);
    _CityModel = model;
    _pCity = Place(model, city.x, city.y, cityNudge, map);
    // A city that was placed gets a turn taken from the province ID, so neighbours differ while
    // each keeps its turn over rebuilds: ID 125 gives 25 * 0.02 * PI, half of PI.
    if (_pCity == nullptr)
    {
      if (LoggedCityModels().insert(model.GetStdString()).second)
        Log(__FILE__, __LINE__, LOG_ERROR) << "No city model \"" << model << "\": province " << _pTemplate->GetID()
                                           << " shows no city" << std::endl;
    }
    else
      _pCity->SetYRotate(static_cast<float>(_pTemplate->GetID() % 100) * 0.02f * PI);
  }
  if (update)
    DeleteObject(_pCenterOfTrade, set);
  // Made for a province whether or not it holds a centre of trade; further down it is switched on
  // or off as needed.
  if (_pCenterOfTrade == nullptr)
  {
    CMapPoint const trade = _pTemplate->GetTradePosition();
    _pCenterOfTrade = Place(CString("cot"), trade.x, trade.y, _pTemplate->GetTradeNudge(), map);
  }
  // Made for provinces that aren't capitals too, because Smoke needs it as a place to hang loot
  // smoke and siege effects on.
  if (_pCapital == nullptr)
    _pCapital = Place(CString("capital"), city.x, city.y, cityNudge, map);
  // Without any figure of the camp (nor the fallback figure) there is no camp to show.
  if (_pSiege == nullptr && (graphics.GetType(CString("seige_fire")) != nullptr ||
                             graphics.GetType(CString("latingfx_1_walk")) != nullptr))
  {
    CQRVSmallAvatar* camp = graphics.CreateQRVSmallAvatar(CString("seige"), set, set);
    if (CGraphicalObject* smoke = graphics.CreateParticle(CString("gun_smoke"), map.GetParticleSet()))
    {
      smoke->Activate();
      if (auto* visible = dynamic_cast<C3dVisibleObject*>(smoke))
        camp->AddExtraObjectToLocator(CString("mvl_cannon_locator_1"), visible, CString("fire"),
                                      EXTRA_EFFECT_GUN_SMOKE);
    }
    camp->SetRenderMask(2);
    camp->SetAnimation(CString("fire"), false);
    CPixel const& centre = _pTemplate->GetMeanPixel();
    // The same shift to the province's mean pixel as in Place, which can't be used here because
    // the camp is an avatar made by another call.
    camp->SetTranslation(CVector3<float>(city.x - static_cast<float>(centre.x), 0.0f,
                                         city.y - static_cast<float>(centre.y)));
    map.AttachToProvince(this, camp, true);
    _pSiege = camp;
  }
  if (_pCapital != nullptr)
  {
    bool const capital = owner != nullptr && owner->GetCapital() == _pTemplate->GetID();
    if (capital != _pCapital->IsActive())
      capital ? _pCapital->Activate() : _pCapital->Deactivate();
  }
  if (_pCenterOfTrade != nullptr)
  {
    CCenterOfTrade const* centre = province->GetCenterOfTrade();
    // The location is compared as well, because the centre a province reports may stand in another
    // province.
    bool const here = centre != nullptr && centre->GetLocation() == province;
    if (_pCenterOfTrade->IsActive() && !here)
      _pCenterOfTrade->Deactivate();
    else if (!_pCenterOfTrade->IsActive() && here)
      _pCenterOfTrade->Activate();
  }
  int building = -1;
  if (CBuildingDataBase::HasInstance())
  {
    CBuildingDataBase const* buildings = CBuildingDataBase::AccessInstance();
    // Stops at the first building that is marked for the map and present here, so the database
    // order decides which one is shown when there are several.
    for (int i = 0; i < buildings->GetSize() && building < 0; ++i)
      if (CBuilding const* b = buildings->GetBuilding(i); b != nullptr && b->ShowOnMap() && province->HasBuilding(b))
        building = i;
  }
  bool const changed = building != _nManufactory;
  if (update || changed)
    DeleteObject(_pManufactory, set);
  // Stored after the comparison. When a building disappears, the index goes from, say, 3 to -1:
  // the old figure is deleted above and no new one is made below.
  _nManufactory = building;
  if (building >= 0 && (update || changed))
  {
    _ManufactoryModel = CString("manufactory_") + CBuildingDataBase::AccessInstance()->GetBuilding(building)->GetKey();
    CMapPoint const at = _pTemplate->GetManufactoryPosition();
    _pManufactory = Place(_ManufactoryModel, at.x, at.y, _pTemplate->GetManufactoryNudge(), map);
  }
}

// Keeps the harbour model and the blockade figure in step with the province. Provinces without a
// port leave at once.
void CProvinceInterface::UpdatePortSprite(CProvince const* province, CQRVGraphicalMap& map)
{
  if (province == nullptr || _pTemplate == nullptr || !_pTemplate->HasPort() || CQRVGraphics::_pQRVGraphics == nullptr)
    return;
  CQRVGraphics& graphics = *CQRVGraphics::_pQRVGraphics;
  CGraphicsSet& set = map.GetObjectSet();
  CBuilding const* shipyard =
      CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance()->GetBuilding(CString("shipyard")) : nullptr;
  CString const model = PortModel(shipyard != nullptr && province->HasBuilding(shipyard), province->HasShipsInPort(),
                                  _pTemplate->GetVisibility() == VISIBILITY_FOG_OF_WAR);
  // Handled before the early return below, because a blockade can begin or end while the harbour
  // model stays the same.
  if (_pBlockade != nullptr)
  {
    if (!_pBlockade->IsActive() && province->IsBlockaded())
      _pBlockade->Activate();
    else if (_pBlockade->IsActive() && !province->IsBlockaded())
      _pBlockade->Deactivate();
  }
  if (!_pTemplate->NeedsSpriteUpdate() && model == _PortModel)
    return;
  _PortModel = model;
  DeleteObject(_pPort, set);
  CMapPoint const port = _pTemplate->GetPortPosition();
  CPixel const& centre = _pTemplate->GetMeanPixel();
  // Ports stand at a fixed height: the y value comes from PORT_HEIGHT, and no nudge is added as
  // for the city.
  CVector3<float> const offset(port.x - static_cast<float>(centre.x), PORT_HEIGHT, port.y - static_cast<float>(centre.y));
  float const turn = _pTemplate->GetPortRotation();
  auto make = [&](CString const& name) -> CGraphicalObject* {
    if (graphics.GetType(name) == nullptr)
      return nullptr;
    CGraphicalObject* object = graphics.CreateVisible3dObj(name, set);
    if (object == nullptr)
      return nullptr;
    // The turn is set first and the matrix read afterwards, so writing the three position values
    // leaves the rotation in place.
    object->SetYRotate(turn);
    CMatrix4<float> world = object->GetRelativeMatrix();
    world.m[3][0] = offset.x, world.m[3][1] = offset.y, world.m[3][2] = offset.z;
    object->SetWorldMatrix(world);
    map.AttachToProvince(this, object, false);
    return object;
  };
  _pPort = make(model);
  if (_pPort != nullptr)
    _pPort->Activate();
  // Made once and kept when the harbour model changes. It isn't activated here; the next call
  // compares it with the province's blockade.
  if (_pBlockade == nullptr)
    _pBlockade = make(CString("harbour_blockade"));
}

// Makes the trade goods figure once; while it exists, the method returns at the first test.
void CProvinceInterface::UpdateTradeGoodsSprite(CProvince const* province, CQRVGraphicalMap& map)
{
  if (province == nullptr || _pTemplate == nullptr || _pTradeGoods != nullptr || CQRVGraphics::_pQRVGraphics == nullptr)
    return;
  CTradeGoods const* goods = province->GetTradeGoods();
  if (goods == nullptr)
    return;
  CString const name = goods->GetKey();
  if (CQRVGraphics::_pQRVGraphics->GetType(name) == nullptr || name == _TradeGoodsModel)
    return;
  // Remembered before the figure is placed, so a failed attempt isn't repeated at each refresh
  // until the goods change.
  _TradeGoodsModel = name;
  CMapPoint const city = _pTemplate->GetCityPosition();
  _pTradeGoods = Place(name, city.x, city.y, _pTemplate->GetCityNudge(), map);
  // The map modes show it.
  if (_pTradeGoods != nullptr)
    _pTradeGoods->Deactivate();
}

// Replaces the flag. The old one is deleted first in any case, so when no new flag can be made the
// province is left without one and not with the former owner's.
void CProvinceInterface::SetFlag(CCountryTag const& tag, CQRVGraphicalMap& map)
{
  CGraphicsSet& set = map.GetObjectSet();
  auto* graphics = CQRVGraphics::_pQRVGraphics;
  if (_pFlag != nullptr && graphics != nullptr)
    graphics->Delete3dObject(_pFlag, set);
  _pFlag = nullptr;
  _OwnerTag = CCountryTag();
  if (graphics == nullptr || _pTemplate == nullptr)
    return;
  _pFlag = graphics->CreateOnMapFlag(tag, set, map.GetDisplayWindow(), CString(CQRVGraphics::_StandardFlagType));
  if (_pFlag == nullptr)
    return;
  _pFlag->Activate();
  // Recorded once the flag exists, so that a failed attempt isn't taken for a finished one when
  // Update compares owners.
  _OwnerTag = tag;
  CMapPoint const& city = _pTemplate->GetCityPosition();
  CPixel const& centre = _pTemplate->GetMeanPixel();
  _pFlag->SetTranslation(CVector3<float>(city.x - static_cast<float>(centre.x), 0.0f,
                                         city.y - static_cast<float>(centre.y)));
  map.AttachToProvince(this, _pFlag, true);
  // As in Place, the nudge is added to the matrix read back after attaching.
  CMatrix4<float> world = _pFlag->GetRelativeMatrix();
  world.m[3][1] += _pTemplate->GetCityNudge();
  _pFlag->SetWorldMatrix(world);
}

// Creates a rising text and adds it to the map's object set. The lists here just refer to it;
// UpdateTexts deletes it when it is finished, and Update does so when the province leaves the
// view, so a caller shouldn't keep the returned pointer for long. Returns null without graphics or
// type.
CAnimatedMapText* CProvinceInterface::AddText(CAnimatedMapTextType* type, CQRVGraphicalMap& map, bool queued,
                                              CTextBlock const& block)
{
  CQRVGraphics* graphics = CQRVGraphics::_pQRVGraphics;
  if (graphics == nullptr || type == nullptr)
    return nullptr;
  auto* text = new CAnimatedMapText(*graphics, map.GetObjectSet(), block, type, map.GetDisplayWindow(), 0.0f, TEXT_RISE);
  text->SetRenderMask(2);
  text->Deactivate();
  map.GetObjectSet().Add3dObject(text);
  map.AttachToProvince(this, text, true);
  // A queued text stays inactive until UpdateTexts finds it at the front of the queue; any other
  // is shown at once and rises beside those already active.
  if (queued)
    _QueuedTexts.push_back(text);
  else
  {
    text->Activate();
    _ActiveTexts.push_back(text);
  }
  return text;
}
