// A colonist on its way: its walking figure on the map, its saved source and its arrival, where
// a roll decides whether the province gains settlers (and, without owner, becomes a colony of
// the country) or whether its natives may rise.
#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/trademanagement.h"
#include "game/map/mapgeometry.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"
#include "game/rules/culture.h"
#include "game/rules/terrain.h"
#include "game/rules/tradegoods.h"
#include "game/script/effectoperations.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvidler.h"

namespace
{
// Passed with both rolls made in OnFinish: the one for arrival and the one for a native uprising.
constexpr EDebugRandom RANDOM_COLONIST = EDebugRandom(9);

CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// Turns an id into a province, or null when there is no game state or the id lies outside 0 to the
// number of provinces. Ids from saves, paths and templates can therefore be passed in unchecked,
// as long as the result is tested.
CProvince* ProvinceOf(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

// The same guard for countries: a tag that is no country, or whose index is past the last country,
// gives null.
CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag)
                                                                                                   : nullptr;
}

// Calls visit for each adjacency that resolves to a province and skips the rest. A province
// without a template has no neighbours here, so nothing is visited.
template <class Visit>
void ForEachNeighbour(CProvince const& province, Visit visit)
{
  CProvinceTemplate const* shape = province.GetTemplate();
  if (shape == nullptr)
    return;
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    if (CProvince* neighbour = ProvinceOf(shape->GetNeighbour(i)))
      visit(*neighbour);
}

// The unit position relative to the reference point: where figures stand in a province.
CPixel OffsetOf(CProvince const* province)
{
  CProvinceTemplate const* shape = province != nullptr ? province->GetTemplate() : nullptr;
  if (shape == nullptr)
    return CPixel(0, 0);
  return CPixel(shape->GetUnitPoint().x - shape->GetCenter().x, shape->GetUnitPoint().y - shape->GetCenter().y);
}

// Turns a share into whole percent text: 0.35 becomes "35%".
CString Percent(CFixedPoint chance)
{
  return CString(chance * CFixedPoint(100), 0) + "%";
}

// The city growth step: a city takes in its natives (native size x 100), who become 0 without
// a history entry. Any other province is left alone.
void AtCityGrowth(CProvince& province)
{
  if (!province.IsCity() || province.GetNativeSize() <= CFixedPoint())
    return;
  province.AddCitySize(province.GetNativeSize() * CFixedPoint(100));
  province.SetNativeSize(CFixedPoint(), false);
}

// The trade management attaches a new colony to the centre of trade that suits it best.
void AssignProvinceToCenter(CProvince& province)
{
  State().GetTradeManagement().AssignProvinceToCenter(&province);
}
} // namespace

// Finds the path segment and the fraction of it walked for a given percentage of the journey. With
// 5 entries a step is 20 percent: at 47 percent, coming from segment 1, the step is 2, so the
// walker enters segment 2, and the fraction is 47 % 20 = 7 out of 20, or 0.35.
SColonistWalk WalkAt(int percent, int entries, int currentSegment, float currentFraction)
{
  // One entry or none leaves no pair of provinces to walk between.
  if (entries < 2)
    return {0, 0.0f};
  int const size = 100 / entries;
  // A path longer than 100 provinces has no whole step: the walker stands at its end.
  if (size == 0)
    return {entries - 1, 1.0f};
  SColonistWalk walk{currentSegment, currentFraction};
  int const step = percent / size;
  // The segment only moves forward and stays below the number of entries. With 5 entries, 100
  // percent gives step 5, which is refused, so the walker stays in its current segment. Entering a
  // new segment resets the fraction, or the std::max below would carry over the old one.
  if (step > walk.segment && step < entries)
  {
    walk.segment = step;
    walk.fraction = 0.0f;
  }
  // The return for a zero step leaves at most 100 entries here, so the share is at least 1 and the
  // remainder below never divides by zero.
  int const share = static_cast<int>(100.0f / static_cast<float>(entries) + 0.5f);
  // Within a segment the fraction never falls. At 100 percent with 5 entries the remainder is 0,
  // and std::max keeps the fraction reached before instead of throwing the figure back to the
  // segment's start.
  walk.fraction = std::max(walk.fraction, static_cast<float>(percent % share) / static_cast<float>(share));
  return walk;
}

CColonyConstruction::CColonyConstruction()
    : m_pFrom(nullptr), m_nLastPercent(0), m_nCurrentStep(0), m_StepOrigin(0, 0), m_StepStart(0, 0),
      m_StepTarget(0, 0), m_fStepFraction(0.0f), m_bAutoWin(false), m_bReplace(false)
{
}

// OnCreation hands the owner a plain pointer to this object, so the pointer has to leave the
// owner's list before the object is gone.
CColonyConstruction::~CColonyConstruction()
{
  m_pWalker.reset();
  if (CCountry* country = GetOwnerCountry())
    country->RemoveColonistConstruction(this);
}

// Looks the country up from the order's tag on each call instead of keeping a pointer, so after
// HandTo it gives the new owner. It is null when the tag names no country in the game.
CCountry* CColonyConstruction::GetOwnerCountry() const
{
  return CountryOf(GetCountry());
}

// ---- persistence

void CColonyConstruction::WriteMembers(CWriter& writer)
{
  CConstruction::WriteMembers(writer);
  if (m_pFrom != nullptr)
    writer.Write(KW_from, m_pFrom->GetID());
}

void CColonyConstruction::ReadMember(CReader& reader, int token)
{
  if (token != KW_from)
  {
    CConstruction::ReadMember(reader, token);
    return;
  }
  int id = -1;
  reader.Read(id);
  // An id that names no province leaves the source null; OnCreation then takes the destination as
  // the source.
  m_pFrom = ProvinceOf(id);
}

void CColonyConstruction::InitPostRead()
{
  CConstruction::InitPostRead();
  // Lets the next Update that has a path set the figure even if the percentage equals the last one
  // handled. Update clears the flag once it gets past that check.
  m_bReplace = true;
}

int CColonyConstruction::GetToken() const
{
  return KW_colony_construction;
}

// Moves the order from one country's colonist list to the other's. The old owner must be looked up
// and its list read before the base class changes the tag, since GetOwnerCountry follows the tag.
// An order that was not listed, such as one with m_bAutoWin set, stays unlisted under the new
// owner.
void CColonyConstruction::HandTo(CCountryTag const& tag)
{
  CCountry* previous = GetOwnerCountry();
  bool const listed = previous != nullptr && previous->GetCurrentColonists().Contains(this);
  if (previous != nullptr)
    previous->RemoveColonistConstruction(this);
  CConstruction::HandTo(tag);
  if (CCountry* next = GetOwnerCountry(); next != nullptr && listed)
    next->AddColonistConstruction(this);
}

// ---- the walking figure

bool CColonyConstruction::OnCreation()
{
  if (m_pFrom == nullptr)
    m_pFrom = GetLocation();
  // An order that is sure to succeed is neither listed with the country nor given an animation or
  // a walking figure.
  if (m_bAutoWin)
    return true;
  if (CCountry* country = GetOwnerCountry())
    country->AddColonistConstruction(this);
  SetAnimation("build_colony");
  IConstructionFigures* figures = GetFigures();
  // The test for an existing walker keeps a second call from creating another figure. Without
  // figures, a source or a destination the order simply goes on unseen.
  if (m_pWalker || figures == nullptr || m_pFrom == nullptr || GetLocation() == nullptr)
    return true;
  m_pWalker = figures->CreateWalker("colonist", m_pFrom->GetID());
  if (!m_pWalker)
    return true;
  m_StepOrigin = m_pFrom->GetTemplate() != nullptr ? m_pFrom->GetTemplate()->GetUnitPoint() : CPixel(0, 0);
  // With start and target equal, the figure stands still whatever the fraction is, until
  // StartSegment sets a real target.
  m_StepStart = m_StepTarget = OffsetOf(m_pFrom);
  m_fStepFraction = 0.0f;
  // The path holds the source first: the figure stands there until the first segment begins.
  m_Path.RemoveAll();
  CPath route;
  CPathFind finder;
  // If no route is found, the path stays empty and Update returns early each time, so the figure
  // remains at its source until arrival.
  if (finder.Find(GetCountry(), m_pFrom, GetLocation(), &route) && !route.IsEmpty())
  {
    m_Path.Append(m_pFrom->GetID());
    for (int id : route)
      m_Path.Append(id);
  }
  // For an order started today, Update finds 0 percent equal to m_nLastPercent and returns without
  // placing anything. The separate PlaceFigure call is what makes the figure appear at once.
  Update(State().GetDate());
  PlaceFigure();
  return true;
}

// Segments count from 1: segment n runs from path entry n - 1 to entry n, counting entries from 0.
// For segment 2 the loop advances once, so the walk goes from entry 1 to entry 2. Update keeps the
// number between 1 and entries - 1.
void CColonyConstruction::StartSegment(int segment)
{
  auto it = m_Path.GetHead();
  for (int i = 1; i < segment && it.IsValid(); ++i)
    ++it;
  CProvince const* first = it.IsValid() ? ProvinceOf(*it) : nullptr;
  if (it.IsValid())
    ++it;
  CProvince const* second = it.IsValid() ? ProvinceOf(*it) : nullptr;
  // If either end cannot be resolved, the previous step stays as it was, and the figure keeps its
  // old start and target.
  if (first == nullptr || second == nullptr || first->GetTemplate() == nullptr || second->GetTemplate() == nullptr)
    return;
  m_StepOrigin = first->GetTemplate()->GetUnitPoint();
  m_StepStart = OffsetOf(first);
  CPixel const offset = OffsetOf(second);
  CPixel const& from = first->GetTemplate()->GetCenter();
  CPixel const& to = second->GetTemplate()->GetCenter();
  // The target is the second province's unit point measured from the first province's centre, the
  // same reference m_StepStart uses. With centres at x 100 and 140 and the second unit point at
  // 145, the offset is 5 and the target x is 45.
  m_StepTarget = CPixel(to.x - from.x + offset.x, to.y - from.y + offset.y);
  // The shorter way round the east-west seam.
  if (TMapGeometry const* map = TMapGeometry::AccessInstance())
  {
    int const dx = m_StepStart.x - m_StepTarget.x;
    if (map->GetWidth() < dx)
      m_StepTarget.x += map->GetWidth();
    else if (dx < -map->GetWidth())
      m_StepTarget.x -= map->GetWidth();
  }
  // Set last, so a nonzero value means that a segment has really begun; Update and PlaceFigure
  // both rely on 0 meaning none has.
  m_nFigureProvince = first->GetID();
}

// Moves the figure along the straight line from step start to step target by the current fraction,
// and tells the walker whether it is over land. It changes no state of the order, so it can be
// called again at any time.
void CColonyConstruction::PlaceFigure()
{
  if (!m_pWalker)
    return;
  float const x = static_cast<float>(m_StepStart.x) + static_cast<float>(m_StepTarget.x - m_StepStart.x) * m_fStepFraction;
  float const z = static_cast<float>(m_StepStart.y) + static_cast<float>(m_StepTarget.y - m_StepStart.y) * m_fStepFraction;
  // Land is assumed until a water terrain is found, so a missing map, a missing terrain or a row
  // off the map leaves the figure walking.
  bool walking = true;
  if (TMapGeometry const* map = TMapGeometry::AccessInstance(); map != nullptr && map->GetWidth() > 0)
  {
    int px = static_cast<int>(static_cast<float>(m_StepOrigin.x) + x + 0.5f) % map->GetWidth();
    // The remainder of a negative number is negative or zero in C++. On a map 1000 wide, -30 stays
    // -30 after the remainder and becomes column 970 here.
    if (px < 0)
      px += map->GetWidth();
    int const py = static_cast<int>(static_cast<float>(m_StepOrigin.y) + z + 0.5f);
    if (py >= 0 && py < map->GetHeight())
      if (CTerrain const* terrain = map->GetTerrain(CPixel(px, py)))
        walking = !terrain->IsWater();
  }
  // Before the first segment the figure belongs to the source province.
  int const province = m_nFigureProvince != 0 ? m_nFigureProvince : (m_pFrom != nullptr ? m_pFrom->GetID() : 0);
  m_pWalker->Place(province, m_StepOrigin, m_StepStart, m_StepTarget, m_fStepFraction, walking);
}

void CColonyConstruction::Update(CQRVDate const& today)
{
  CConstruction::Update(today);
  // The share of the duration that has passed, in percent: 15 days of 60 give 25. A duration of
  // zero or less counts as complete, which also avoids dividing by zero.
  float const share = GetDuration() > 0 ? static_cast<float>(today.GetTotalDays() - GetStartDate().GetTotalDays()) /
                                              static_cast<float>(GetDuration()) * 100.0f
                                        : 100.0f;
  int const percent = static_cast<int>(share + 0.5f);
  // The figure moves only when the whole percentage changes, so days that do not change it cost no
  // further work.
  if (m_Path.IsEmpty() || (percent == m_nLastPercent && !m_bReplace))
    return;
  m_bReplace = false;
  int const entries = m_Path.GetSize();
  SColonistWalk const walk = WalkAt(percent, entries, m_nCurrentStep, m_fStepFraction);
  // The second test starts the first segment while the step is still 0: with 5 entries at 10
  // percent, WalkAt returns segment 0, equal to m_nCurrentStep. If StartSegment could not resolve
  // its provinces, it is tried again at the next change.
  if (walk.segment != m_nCurrentStep || m_nFigureProvince == 0)
  {
    m_nCurrentStep = walk.segment;
    StartSegment(std::min(std::max(m_nCurrentStep, 1), entries - 1));
  }
  m_fStepFraction = walk.fraction;
  PlaceFigure();
  m_nLastPercent = std::max(m_nLastPercent, percent);
}

// ---- arrival

bool CColonyConstruction::OnFinish()
{
  // The figure and the list entry go first, so they are gone whatever the outcome, including the
  // early return for a missing country or destination.
  m_pWalker.reset();
  CCountry* country = GetOwnerCountry();
  if (country != nullptr)
    country->RemoveColonistConstruction(this);
  CProvince* location = GetLocation();
  if (country == nullptr || location == nullptr)
    return true;
  CList<CMessageValue> values = country->GetStandardMessageList();
  values.Append(CMessageValue("PROV", location->GetName()));
  // The chance becomes whole percent, rounded down, and the roll is reduced to two digits: at
  // 0.45, remainders 0 to 44 succeed. At 100 the colonist always succeeds and at 0 only through
  // m_bAutoWin. The roll is drawn even when m_bAutoWin makes it irrelevant.
  int const chance = (country->GetColonistChance(location) * CFixedPoint(100)).GetTruncated();
  int const roll = CRandom::GetInteger(RANDOM_COLONIST);
  if (roll % 100 < chance || m_bAutoWin)
  {
    Settle(*country, values);
    return true;
  }
  bool const computer = State().IsControllerAI(country->GetTag());
  // The wider span makes uprisings ten times rarer for computer-controlled countries. With a
  // hostileness of 5, a failed attempt provokes one in 5 of 20 cases for a human, but in 5 of 200
  // for the computer.
  int const span = computer ? 200 : 20;
  // Natives rise only where some are left and the province holds units or has an owner. The second
  // roll is drawn only in that case. An uprising ends the method, so the failure message below is
  // not sent as well.
  if ((!location->GetUnits().IsEmpty() || location->GetOwner().IsCountry()) && location->GetNativeSize() > CFixedPoint())
  {
    int const rise = CRandom::GetInteger(RANDOM_COLONIST);
    if (rise % span < location->GetNativeHostileness())
    {
      CEffectOperations::Access().CreateNativeUprising(*location, 1);
      return true;
    }
  }
  // Only the message depends on the local player; the rolls and their results above do not.
  if (country->IsLocalPlayer())
  {
    BuildInfo(values);
    values.Append(CMessageValue("SUCCEDED", GetLocalisedText("COLONISATION_FAILED")));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    CMessageType const* type = handler->GetMessageType("COLFAIL");
    const_cast<CMessageType*>(type)->m_ePopupType = POPUP_NEW_COLONY;
    handler->DoMessage(CMessage(type, values, country->GetTag(), location, CCountryTag()), handler,
                       &CMessageHandler::ZoomToProvince);
  }
  return true;
}

// Applies a successful arrival. The destination must exist, as it is dereferenced unchecked;
// OnFinish tests it before calling. Ownership comes first, then settlers, discovery, culture and
// relations, and the modifiers are recalculated once those changes are in place.
void CColonyConstruction::Settle(CCountry& country, CList<CMessageValue>& values)
{
  CProvince& location = *GetLocation();
  CCountryTag const tag = country.GetTag();
  if (COpponentStats::IsComputer(tag))
    ++COpponentStats::Access().coloniesGrown;
  CQRVDate const today = State().GetDate();
  // Only an unowned province changes hands, gives prestige and gets a centre of trade. Settlers
  // reaching a province that has an owner just add to its population.
  if (!location.GetOwner().IsCountry())
  {
    location.SetOwner(tag, today, true);
    country.AddPrestige(location.GetBaseTax() * CFixedPoint::FromRaw(10));
    AssignProvinceToCenter(location);
    ForEachNeighbour(location, [](CProvince& neighbour) { neighbour.CalculateModifier(); });
  }
  int const size = State().GetGamePlaySettings().GetValue(CGamePlaySettings::SIZEOFCOLONIST);
  // A setting of 0 still brings 100 settlers, and a setting of 2 brings 300.
  location.AddCitySize(CFixedPoint(100 * (size + 1)));
  AtCityGrowth(location);
  if (location.IsCity())
  {
    location.AddCitySize(location.GetNativeSize() * CFixedPoint(100));
    // Unlike the call in AtCityGrowth, this one passes true and so leaves a history entry. A
    // city's positive native size was already taken in there, so the sum added just before is
    // zero.
    location.SetNativeSize(CFixedPoint(), true);
  }
  // A province with a port reveals its sea zone to the country, unless the country knows it
  // already.
  if (location.GetTemplate() != nullptr && location.HasPort())
    if (CProvince* sea = ProvinceOf(location.GetTemplate()->GetSeaZoneForPort()); sea != nullptr && !sea->IsDiscoveredBy(tag))
      sea->Discover(tag, today, true, country.IsLocalPlayer());
  // A computer-controlled country also discovers the adjoining land provinces that have no port;
  // one without a template counts as having none.
  if (State().IsControllerAI(tag))
    ForEachNeighbour(location, [&](CProvince& neighbour) {
      if (neighbour.IsLand() && (neighbour.GetTemplate() == nullptr || !neighbour.GetTemplate()->HasPort()) &&
          !neighbour.IsDiscoveredBy(tag))
        neighbour.Discover(tag, today, true, false);
    });
  // Culture and religion are set only where they differ, so further settlers do not set them again
  // in a colony that already shares them.
  if (location.IsColony())
  {
    if (location.GetCulture() != country.GetPrimaryCulture())
      location.SetCulture(const_cast<CCulture*>(country.GetPrimaryCulture()), true);
    if (location.GetReligion() != country.GetReligion())
      location.SetReligion(country.GetReligion(), true);
  }
  // The loss is counted per neighbouring province, not per country: an owner of two adjacent
  // provinces is charged -1 twice. It applies to later settlers too, not just to the founding of
  // the colony.
  ForEachNeighbour(location, [&](CProvince& neighbour) {
    CCountryTag const& owner = neighbour.GetOwner();
    if (owner.IsCountry() && owner != tag)
      country.ChangeRelation(owner, CFixedPoint(-1));
  });
  location.CalculateModifier();
  country.CalculateModifier();
  State().RefreshKnowledge();
  // Everything above holds for every country; the rest is the local player's sound and message,
  // which m_bAutoWin suppresses.
  if (!country.IsLocalPlayer() || m_bAutoWin)
    return;
  BuildInfo(values);
  values.Append(CMessageValue("FAILED", GetLocalisedText("SUCCEEDED")));
  if (CQRVIdler* idler = State().GetGraphicsOwner())
    idler->PlaySoundOnce("colonisationsuccess");
  values.Append(CMessageValue("SUCCEDED", GetLocalisedText("COLONISATION_SUCCEDED")));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CMessageType const* type = handler->GetMessageType("COLSUCCESS");
  const_cast<CMessageType*>(type)->m_ePopupType = POPUP_NEW_COLONY;
  handler->DoMessage(CMessage(type, values, tag, &location, CCountryTag()), handler, &CMessageHandler::ZoomToProvince);
}

// Appends the province's figures to the caller's list, or leaves the list untouched without a
// destination or owner. After a success it runs behind all of Settle's changes, so the numbers
// describe the province as the settlers left it.
void CColonyConstruction::BuildInfo(CList<CMessageValue>& values) const
{
  CProvince const* location = GetLocation();
  CCountry const* country = GetOwnerCountry();
  if (location == nullptr || country == nullptr)
    return;
  // Chance, cost and time have a meaning only while the province is a colony; otherwise each shows
  // a dash.
  bool const colony = location->IsColony();
  values.Append(CMessageValue("CHANCE", colony ? Percent(country->GetColonistChance(location)) : CString("-")));
  values.Append(CMessageValue("COST", colony ? CString(country->GetColonistCost(location), 1) : CString("-")));
  values.Append(CMessageValue("TIME", colony ? CString(country->GetColonistTime(location)) : CString("-")));
  values.Append(CMessageValue("PROVINCE_ID", CString(location->GetID())));
  values.Append(CMessageValue("PROVINCETEXT_NATIVES", CString(location->GetNativeSize() * CFixedPoint(100), 0)));
  values.Append(CMessageValue("PROVINCETEXT_AGGRESSIVENESS", CString(location->GetNativeHostileness())));
  values.Append(CMessageValue("PROVINCETEXT_FEROCITY", CString(location->GetNativeFerocity())));
  values.Append(CMessageValue("PROVINCETEXT_GROWTH", CString(location->GetCitySize(), 0)));
  values.Append(CMessageValue("PROVINCETEXT_SUPPLYLIMIT_VALUE", CString(location->GetSupplyLimit(State().GetPlayer()), 1)));
  values.Append(CMessageValue("PROVINCETEXT_MAXATTRITION_VALUE", CString(CFixedPoint(location->GetMaxAttrition()), 1)));
  values.Append(CMessageValue("PROVINCETEXT_CULTURE_VALUE",
                              location->GetCulture() != nullptr ? location->GetCulture()->GetName() : CString()));
  values.Append(CMessageValue("PROVINCETEXT_TAX_VALUE", CString(location->GetBaseTax(), 2)));
  // Manufactory income is shown as part of production and counted once in the total. With tax 3,
  // production 2 and manufactory 1, this line shows 3.00 and the total 6.00.
  values.Append(CMessageValue("PROVINCETEXT_PRODUCTION_VALUE",
                              CString(location->GetProductionIncome() + location->GetManufactoryIncome(), 2)));
  values.Append(CMessageValue("PROVINCETEXT_TOTALINCOME_LABEL",
                              CString(location->GetCurrentTaxIncome() + location->GetManufactoryIncome() +
                                          location->GetProductionIncome(),
                                      2)));
  // A province may have no trade goods; price and icon index then fall back to 0.
  CTradeGoods const* goods = location->GetTradeGoods();
  values.Append(CMessageValue("PROVINCETEXT_RESOURCE_PRICE_VALUE",
                              CString(goods != nullptr ? goods->GetCurrentPrice() : CFixedPoint(), 1)));
  values.Append(CMessageValue("PROVINCETEXT_RESOURCE_TRADE_VALUE", CString(location->GetTradeValue(), 1)));
  values.Append(CMessageValue("RESOURCE_ICON", CString(goods != nullptr ? goods->GetIndex() : 0)));
  values.Append(CMessageValue("TITLE", location->GetName()));
}

// At the destination the tip gives the chance of success and the date. For another province, or
// when the owner cannot be found, it names the destination instead of the chance. The line with
// the country of origin follows in both cases.
CToolTip CColonyConstruction::GetTooltip(CProvince* province)
{
  CToolTip tip;
  CCountry const* country = GetOwnerCountry();
  CProvince* location = GetLocation();
  if (province == location && country != nullptr)
  {
    CText text = CCreateText(__FILE__, __LINE__)("COL_CONST_TIP");
    text.Set("CHANCE", CString(country->GetColonistChance(location) * CFixedPoint(100), 2));
    text.Set("DATE", GetFinishedDate().GetLongQRVString());
    tip.m_Instant = FinishText(text);
  }
  else
  {
    CText text = CCreateText(__FILE__, __LINE__)("COL_CONST_TIP_FROM_SHIP");
    text.Set("DATE", GetFinishedDate().GetLongQRVString());
    text.Set("LOCATION", location != nullptr ? location->GetName() : CString());
    tip.m_Instant = FinishText(text);
  }
  CText origin = CCreateText(__FILE__, __LINE__)("COL_ORIG");
  origin.Set("COUNTRY", GetCountry().GetName());
  tip.m_Instant = tip.m_Instant + "\n" + FinishText(origin);
  return tip;
}
