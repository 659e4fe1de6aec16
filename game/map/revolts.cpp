/*
 * Raises rebel armies in the provinces a country controls and settles what becomes of the
 * provinces that rebels hold. Each monthly run first draws for new revolts, then goes through the
 * rebel-held provinces the country owns: a landless country with a core there can rise from them,
 * and a province held long enough can defect to a neighbour. Last, a country at peace with fewer
 * controlled cities than revolts is broken up. The steps share the global game state and the rebel
 * country, tag REB, and walk copied id lists because provinces change hands on the way.
 */
#include "game/map/revolts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/landoffer.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/military/combatcalls.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

// Armies and regiments draw from this one counter. It must stay above the numbers already given
// out, or two units would share an id.
int CRevoltManager::_nRebelIDIndex = 1;
std::unique_ptr<CRevoltManager> CRevoltManager::_pInstance;

namespace
{
constexpr EDebugRandom RANDOM_REVOLT = EDebugRandom(27);
// The revolt check's modulus: a computer's country revolts a third as often.
constexpr int COMPUTER_MODULUS = 3000;
constexpr int PLAYER_MODULUS = 1000;

CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

CQRVDate Today()
{
  return State().GetDate();
}

CCountryTag RebelTag()
{
  return CCountryDataBase::AccessInstance()->GetTag("REB");
}

// Compares letters and not indices, so it needs no lookup in the country database.
bool IsRebel(CCountryTag const& tag)
{
  return std::strncmp(tag.GetTag(), "REB", 3) == 0;
}

bool IsPlayer(CCountryTag const& tag)
{
  return tag.IsCountry() && State().GetPlayer() == tag;
}

CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? State().GetCountry(tag) : nullptr;
}

// The first day on which the rebels' hold on the province counts as long enough.
CQRVDate RebelDeadline(CProvince const& province)
{
  CQRVDate date = province.FindLastControllerChange(&province.GetHistory(), RebelTag());
  // The date advances in seconds, so the days are widened to 64 bits before the multiplication to
  // keep a long period from overflowing.
  date += static_cast<long long>(CRevoltManager::REBEL_PERIOD_DAYS) * CQRVDate::nMySecondsInDay;
  return date;
}

// Every rebel unit in the province passes to the tag's country.
void HandRebelUnits(CProvince& province, CCountryTag const& tag)
{
  CCountry* rebels = RebelTag().GetCountry();
  CCountry* receiver = CountryOf(tag);
  if (rebels == nullptr || receiver == nullptr)
    return;
  // The units are gathered first, so the province's own unit list is not being walked while they
  // change country and are placed again.
  std::vector<CUnit*> units;
  for (CUnit* unit : province.GetUnits())
    if (IsRebel(unit->GetCountry()))
      units.push_back(unit);
  for (CUnit* unit : units)
  {
    // The unit leaves the rebels' list while it still bears their tag and joins the receiver's
    // once it bears the new one.
    rebels->RemoveUnit(unit);
    unit->SetCountry(tag);
    receiver->AddUnit(unit);
    unit->InitialiseAvatar();
    unit->SetLocation(unit->GetLocation());
  }
}

CProvince* ProvinceAt(CGameState const& state, int id)
{
  // Province ids start at 1. Zero, negative or too large ids give null, which the callers test
  // for.
  return id > 0 && id < state.GetMaxNumberOfProvinces() ? state.GetProvince(id) : nullptr;
}

CProvince* ProvinceAt(int id)
{
  return ProvinceAt(State(), id);
}

std::vector<int> Snapshot(CList<int> const& list)
{
  std::vector<int> ids;
  ids.reserve(static_cast<size_t>(list.GetSize()));
  for (int id : list)
    ids.push_back(id);
  return ids;
}

// A missing relation counts as peace.
bool AtWarWith(CCountry const& country, CCountryTag const& other)
{
  CDiplomacyStatus const* relation = country.GetRelation(other);
  return relation != nullptr && relation->GetWar() != nullptr;
}
} // namespace

CRevoltManager* CRevoltManager::AccessInstance()
{
  if (!_pInstance)
    _pInstance = std::make_unique<CRevoltManager>();
  return _pInstance.get();
}

CID CRevoltManager::GetUniqueID()
{
  return CID(REBEL_ID_TYPE, static_cast<uint32_t>(_nRebelIDIndex++));
}

void CRevoltManager::MonthlyUpdate(CCountry* country)
{
  if (country == nullptr || !country->GetTag().IsReal())
    return;
  // The order matters: a country rising in the second step may declare war on this one, and the
  // war test below then spares it from breaking up in the same month.
  DoRevoltCheck(country, 0);
  CreateCountriesFromRevolts(country, false);
  if (country->IsAtWar())
    return;
  // Strictly fewer: three controlled cities against four revolts break the country, four against
  // four do not.
  if (country->GetNumOfControlledCities() < country->GetNumOfRevolts() && country->GetNumOfCities() > 0)
  {
    country->BreakCountry();
    country->RefreshKnowledge();
  }
}

void CRevoltManager::DoRevoltCheck(CCountry* country, int extra)
{
  // Owned provinces are tested although controlled ones are walked: a country that merely occupies
  // land and owns none sees no revolts.
  if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
    return;
  CCurrentGameState const& state = State();
  int const modulus = state.IsControllerAI(country->GetTag()) ? COMPUTER_MODULUS : PLAYER_MODULUS;
  // A revolt may hand a province to the rebels at once: the walk goes over the list as it stood.
  std::vector<int> const controlled = Snapshot(country->GetControlledProvinces());
  for (int id : controlled)
  {
    CProvince* province = ProvinceAt(state, id);
    if (province == nullptr)
      continue;
    // Drawn before the risk is looked at, so the quantity of random numbers used depends on the
    // provinces and not on their risk.
    int const draw = CRandom::GetInteger(RANDOM_REVOLT);
    // A risk of 4.7 truncates to 4; with an extra of 1, remainders 0 to 4 start a revolt. That is
    // 5 in 1000 for a player's country and 5 in 3000 for a computer's.
    if (draw % modulus >= province->GetRevoltRisk().GetTruncated() + extra)
      continue;
    // One regiment per whole point of tax and manpower, each truncated first: 5.6 and 3.7 give 8.
    // A poor province still raises one.
    int const size = province->GetBaseTax().GetTruncated() + province->GetManpower().GetTruncated();
    CreateRevolt(province, size > 0 ? size : 1);
  }
}

void CRevoltManager::CreateRevolt(CProvince* province, int size)
{
  if (province == nullptr)
    return;
  CLandOffer offer;
  province->GetBuildableUnits(offer);
  if (offer.empty())
    return;
  if (size < 1)
    size = 1;
  CSubUnitDefinition const* infantry = nullptr;
  CSubUnitDefinition const* cavalry = nullptr;
  // The first definition of each type in the offer is used; later ones are ignored.
  for (CSubUnitDefinition const* definition : offer)
  {
    if (infantry == nullptr && definition->GetType() == SUBUNIT_INFANTRY)
      infantry = definition;
    if (cavalry == nullptr && definition->GetType() == SUBUNIT_CAVALRY)
      cavalry = definition;
  }
  // Where the province offers cavalry alone, it fills the infantry places as well.
  if (infantry == nullptr)
    infantry = cavalry;
  CCountryTag const rebelTag = RebelTag();
  CCountry* rebels = rebelTag.GetIndex() != 0 ? rebelTag.GetCountry() : nullptr;
  // The last early exit. It stands before the first allocation, so a revolt that cannot take place
  // leaves no army behind.
  if (infantry == nullptr || rebels == nullptr)
    return;

  CArmy* army = new CArmy();
  army->Create(GetUniqueID(), CString());
  army->SetName(rebels->GenerateName(infantry, province, true));
  rebels->AddUnit(army);
  army->SetLocation(province);
  army->InitialiseAvatar();
  army->SetLocation(province);

  // Cavalry takes the first places in the share its cost leaves: x = size x c0 / (c0 + c1).
  CCountry* controller = CountryOf(province->GetController());
  // Without a controlling country the costs count as equal, which makes half of the regiments
  // cavalry, rounded up.
  int infantryCost = 1, bothCost = 2;
  if (controller != nullptr)
  {
    CFixedPoint const one(1);
    // A cost below 1 is raised to 1. With an infantry cost of 0 the test below would never choose
    // cavalry.
    CFixedPoint const foot = std::max(one, controller->GetBuildCost(SUBUNIT_INFANTRY, false));
    CFixedPoint const horse = std::max(one, controller->GetBuildCost(SUBUNIT_CAVALRY, false));
    infantryCost = foot.GetTruncated();
    bothCost = (foot + horse).GetTruncated();
  }
  for (int i = 0; i < size; ++i)
  {
    // The share is compared by multiplication, in 64 bits against overflow. With size 8 and costs
    // 10 and 30, 80 > i x 40 holds for i = 0 and 1, so two are mounted. Fractions round up: size 5
    // also gives two, for a share of 1.25.
    bool const mounted = cavalry != nullptr && static_cast<long long>(size) * infantryCost > static_cast<long long>(i) * bothCost;
    CSubUnitDefinition const* definition = mounted ? cavalry : infantry;
    CRegiment* regiment = new CRegiment();
    regiment->Create(GetUniqueID(), CString());
    regiment->SetSubUnitType(definition);
    regiment->SetName(rebels->GenerateName(definition, province, true));
    regiment->SetHome(province);
    regiment->SetMorale(rebels->GetLandMorale());
    army->AddSubUnit(regiment);
  }

  if (CRandom::IsLogging())
  {
    CCountry const* owner = CountryOf(province->GetOwner());
    Log(__FILE__, __LINE__, LogCategory::RANDOM)
        << "Revolt in " << province->GetName() << ", " << (owner != nullptr ? owner->GetName() : CString()) << " "
        << army->GetID().GetNumber() << " " << army->GetID().GetType() << " size: " << army->GetNumSubUnits()
        << std::endl;
  }
  // Comes after the regiments have been added, so the army meets whatever is in the province at
  // full strength.
  CombatNewUnitArrived(army, province);

  // The controlling tag is read afresh after the arrival, while the country was looked up before
  // it. If the province has left the player's control in between, no message is shown.
  if (IsPlayer(province->GetController()) && controller != nullptr)
  {
    CList<CMessageValue> values = controller->GetStandardMessageList();
    values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle(CString("MESSAGE_HEAD_MARS"))));
    values.Append(CMessageValue("PROV", province->GetName()));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    handler->DoMessage(CMessage(handler->GetMessageType("REVOLT"), values, rebelTag, province, rebelTag), handler,
                       &CMessageHandler::ZoomToProvince);
    // The sound needs the graphics owner and is left out when there is none.
    if (CQRVIdler* idler = State().GetGraphicsOwner())
      idler->PlaySoundOnce(CString("revolt"));
  }
}

// With waive set, a country can rise without the waiting period, and it does so without war
// against the former owner.
int CRevoltManager::CreateCountriesFromRevolts(CCountry* country, bool waive)
{
  if (country == nullptr)
    return 0;
  // Most months no owned province is held by the rebels: then the pass below would pass over
  // every one, and this look, which changes nothing, saves it the copy of the list.
  CCurrentGameState const& state = State();
  bool rebelHeld = false;
  for (int id : country->GetOwnedProvinces())
    if (CProvince const* province = ProvinceAt(state, id); province != nullptr && IsRebel(province->GetController()))
    {
      rebelHeld = true;
      break;
    }
  if (!rebelHeld)
    return 0;
  // Provinces change owner during the pass: it visits the list as it stood.
  std::vector<int> const owned = Snapshot(country->GetOwnedProvinces());
  CQRVDate const today = Today();
  for (int id : owned)
  {
    CProvince* province = ProvinceAt(id);
    // The capital is passed over, so rebels holding it neither free a country from this pass nor
    // make it defect.
    if (province == nullptr || !IsRebel(province->GetController()) || country->GetCapital() == id)
      continue;
    CQRVDate const deadline = RebelDeadline(*province);
    // A copy: a conquest below may change the province's cores.
    CCountryList const cores = province->GetCores();
    for (CCountryTag const& core : cores)
    {
      CCountry* coreCountry = CountryOf(core);
      // Only a country without land can rise. Once it has gained provinces, later provinces with
      // the same core do not create it again.
      if (coreCountry == nullptr || !core.IsReal() || !coreCountry->GetOwnedProvinces().IsEmpty())
        continue;
      // The deadline must have passed by today; DefectProvince, by contrast, already acts on the
      // deadline day itself.
      if (!waive && !(deadline < today))
        continue;
      CList<CProvince*> cities;
      // The whole map is searched, so the new country also takes rebel-held core cities of other
      // owners, however briefly the rebels have held them. The waiting period was checked for the
      // current province alone.
      for (int other = 1; other < State().GetMaxNumberOfProvinces(); ++other)
      {
        CProvince* candidate = State().GetProvince(other);
        if (candidate != nullptr && candidate->IsCity() && IsRebel(candidate->GetController()) && candidate->IsCore(core))
          cities.Append(candidate);
      }
      // Possible when the province that led here is itself no city.
      if (cities.IsEmpty())
        continue;
      // Provinces first, then units: the rebels in them join a country that has already been given
      // the land.
      CreateCountry(core, cities);
      for (CProvince* city : cities)
        HandRebelUnits(*city, core);
      if (!waive)
      {
        country->AddCasusBelli(core);
        CDeclareWarAction declaration(core, country->GetTag(), false, today);
        declaration.Execute();
        // Relation and war are both looked up after the declaration and tested, so naming is
        // skipped if no war is found.
        if (CDiplomacyStatus* relation = coreCountry->GetRelation(country->GetTag()))
          if (CWar* war = relation->GetWar())
            war->GenerateName(false, true, false);
      }
    }
    // Also reached after a country has risen. DefectProvince checks the controller itself, so a
    // province no longer in rebel hands is left alone.
    DefectProvince(province);
  }
  return 0;
}

void CRevoltManager::CreateCountry(CCountryTag const& tag, CList<CProvince*>& provinces)
{
  CCountryTag oppressor;
  CQRVDate const today = Today();
  for (CProvince* province : provinces)
  {
    // Read before the conquest replaces the owner. With provinces from several owners, the last
    // one is named in the message.
    oppressor = province->GetOwner();
    province->Conquer(tag, today, true);
  }
  CCountry* country = CountryOf(tag);
  if (country == nullptr)
    return;
  CProvince const* capital = ProvinceAt(country->GetCapital());
  // The message is shown if the player has discovered the new country's capital; the monarch below
  // does not depend on it.
  if (capital != nullptr && capital->IsDiscovered(State().GetPlayer()))
  {
    CList<CMessageValue> values;
    values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle(CString("MESSAGE_HEAD_CHAN"))));
    values.Append(CMessageValue("ACTOR", tag.GetName()));
    values.Append(CMessageValue("OPRESSOR", oppressor.GetName()));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    handler->DoMessage(CMessage(handler->GetMessageType("INDEPENDANCE"), values, tag, capital, tag), country,
                       &CCountry::MessageZoomToCapital);
  }
  if (State().GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) == 0)
    country->CreateNewMonarch(nullptr);
}

void CRevoltManager::DefectProvince(CProvince* province)
{
  // Repeats the caller's conditions and adds the siege: while one is under way the province stays
  // as it is.
  if (province == nullptr || !IsRebel(province->GetController()) || Today() < RebelDeadline(*province) ||
      province->HasSiege())
    return;
  CCountry* owner = CountryOf(province->GetOwner());
  if (owner != nullptr && owner->GetCapital() == province->GetID())
    return;
  CProvinceTemplate const* shape = province->GetTemplate();
  if (shape == nullptr)
    return;
  CReligion const* religion = province->GetReligion();
  CCountry* best = nullptr;
  int bestScore = 0;
  // Border types are not looked at, so an owner across an impassable border is a candidate too.
  for (int index = 0; index < shape->GetNumberOfAdjacencies(); ++index)
  {
    CProvince const* neighbour = ProvinceAt(shape->GetNeighbour(index));
    if (neighbour == nullptr)
      continue;
    CCountryTag const candidateTag = neighbour->GetOwner();
    CCountry* candidate = CountryOf(candidateTag);
    // Ruled out are the present owner, countries to which the province is undiscovered, and
    // countries at war with the owner.
    if (candidate == nullptr || candidateTag == province->GetOwner() || !province->IsDiscovered(candidateTag) ||
        (owner != nullptr && AtWarWith(*candidate, owner->GetTag())))
      continue;
    // Accepted culture 35, same religion 20, same religious group 10, tolerance 2 and a core 20
    // add up to 87. The same religion normally earns both religious bonuses.
    int score = candidate->IsAcceptedCulture(province->GetCulture()) ? 35 : 10;
    CReligion const* state = candidate->GetReligion();
    if (state != nullptr && state == religion)
      score += 20;
    if (state != nullptr && religion != nullptr && state->GetGroup() != nullptr && state->GetGroup() == religion->GetGroup())
      score += 10;
    score += candidate->GetTolerance(religion).GetTruncated();
    if (province->IsCore(candidateTag))
      score += 20;
    // This and the next test overwrite the score and must follow the additions: -1 can never beat
    // the starting best of 0.
    if (IsRebel(neighbour->GetController()))
      score = -1;
    CCountry const* neighbourController = CountryOf(neighbour->GetController());
    if (religion != nullptr && !religion->CanBeAnnexed() && neighbourController != nullptr &&
        neighbourController->GetReligion() != nullptr && neighbourController->GetReligion()->CanBeAnnexed())
      score = -1;
    // Strictly greater, so the first neighbour wins a tie, and a score pushed to 0 or below by
    // poor tolerance wins nothing.
    if (score > bestScore)
    {
      best = candidate;
      bestScore = score;
    }
  }
  if (best != nullptr)
    PerformDefectionOfProvince(best, province);
}

void CRevoltManager::PerformDefectionOfProvince(CCountry* receiver, CProvince* province)
{
  // A receiver without land is refused: a province can join an existing realm this way but not
  // found one.
  if (receiver == nullptr || province == nullptr || !receiver->GetTag().IsCountry() ||
      receiver->GetOwnedProvinces().IsEmpty())
    return;
  CQRVDate const today = Today();
  // Kept before the owner changes below; the casus belli and the choice of message both need the
  // former owner.
  CCountryTag const former = province->GetOwner();
  CCountryTag const tag = receiver->GetTag();
  if (CCountry* formerCountry = CountryOf(former))
    formerCountry->AddCasusBelli(tag);
  province->SetOwner(tag, today, true, false);
  province->SetController(tag, today, true);
  // Follows the change of owner and controller, so the rebels pass to a country that already holds
  // the province.
  HandRebelUnits(*province, tag);
  CCountryTag const player = State().GetPlayer();
  char const* type = nullptr;
  // Worded from the player's side: as receiver, as former owner, or as onlooker. An onlooker who
  // has not discovered the province hears nothing.
  if (player == tag)
    type = "THEYDEFECT";
  else if (player.IsCountry() && player == former)
    type = "WEDEFECT";
  else if (province->IsDiscovered(player))
    type = "OTHERDEFECT";
  if (type == nullptr)
    return;
  CList<CMessageValue> values;
  values.Append(CMessageValue("COUNTRY", receiver->GetName()));
  values.Append(CMessageValue("PROV", province->GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, former, province, tag), handler,
                     &CMessageHandler::ZoomToProvince);
}
