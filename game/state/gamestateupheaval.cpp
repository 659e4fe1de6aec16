// The game state's hostile forces that no player raises: pirate ships off rich overseas ports
// (decided on the calendar machine, built by an order), native uprisings in settled land (on
// every machine, from synchronised draws) and the march of idle rebel armies (decided on the
// calendar machine, sent as move orders).
#include <cstdlib>

#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/map/natives.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/revolts.h"
#include "game/messages/messagehandler.h"
#include "game/military/combatmanager.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
constexpr EDebugRandom RANDOM_NATIVES = EDebugRandom(19);
// A sea zone stays barred until ten later raids have pushed it off the head of
// m_RecentPirateTargets.
constexpr int RECENT_PIRATE_TARGETS = 10;

// The pirates' own generator, never synchronised: the clock seeds it on first use unless a
// seed was given.
struct SUnsynchronised
{
  CSimpleRandom random;
  bool seeded = false;
};

// The flag makes the clock seed the generator once for the whole run. All callers share this one
// sequence, so an added draw anywhere shifts what the pirates and the rebels draw afterwards.
SUnsynchronised& Unsynchronised()
{
  static SUnsynchronised generator;
  if (!generator.seeded)
  {
    generator.random.Seed();
    generator.seeded = true;
  }
  return generator;
}

// Draws are forbidden while it lives; the flag's earlier value comes back after.
class CNoSynchronisedDraws
{
public:
  // The old value is kept because these guards nest: MaintainPiracy holds one while CreatePirate
  // makes another, and the inner one must leave draws forbidden when it ends.
  CNoSynchronisedDraws() : m_bWas(CRandom::IsForbidden()) { CRandom::SetForBidden(true); }
  ~CNoSynchronisedDraws() { CRandom::SetForBidden(m_bWas); }
  CNoSynchronisedDraws(CNoSynchronisedDraws const&) = delete;
  CNoSynchronisedDraws& operator=(CNoSynchronisedDraws const&) = delete;

private:
  bool m_bWas;
};

// The pseudo country of the letters, or null when the database lacks it.
CCountry* PseudoCountry(char const* letters)
{
  // Index 0 and the tag XXX both count as no country. The index is also held against the state's
  // number of countries before the lookup.
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(letters);
  if (tag.GetIndex() == 0 || tag.GetString() == "XXX")
    return nullptr;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag) : nullptr;
}

bool IsRealOwner(CCountryTag const& tag)
{
  return tag.GetIndex() != 0 && tag.GetString() != "XXX";
}
} // namespace

void CGameState::SeedUnsynchronised(unsigned int seed)
{
  // Fetching the generator through Unsynchronised() marks it as seeded, so a later first use
  // cannot replace this seed with the clock's.
  SUnsynchronised& generator = Unsynchronised();
  generator.random.Seed(seed);
  std::srand(seed);
}

// --- pirates

CFixedPoint CGameState::GetPirateLimit() const
{
  int ports = 0;
  // A country without provinces is passed over before its ports are asked for.
  for (CCountry* country : m_Countries)
    if (country != nullptr && !country->GetOwnedProvinces().IsEmpty())
      ports += country->GetNumOfPorts();
  return PirateLimitFor(ports);
}

// One ship for every hundred ports, but never less than one. With 250 ports the limit is 2.5, so
// MaintainPiracy still adds a ship at two and stops at three; with 40 ports it is 1, and a single
// ship is enough to stop it.
CFixedPoint CGameState::PirateLimitFor(int ports)
{
  CFixedPoint const limit = CFixedPoint(ports) / CFixedPoint(100);
  return limit < CFixedPoint(1) ? CFixedPoint(1) : limit;
}

void CGameState::MaintainPiracy()
{
  if (!IsCalendarMachine())
    return;
  CNoSynchronisedDraws noDraws;
  CCountry* pirates = PseudoCountry("PIR");
  // Remainders 0 to 5 of the hundred go on, so most calls end here, before the units and provinces
  // are walked.
  if (pirates == nullptr || Unsynchronised().random.GetInteger() % 100 >= 6)
    return;
  // Ships are counted, not fleets: a navy of three sub-units weighs three against the limit.
  int ships = 0;
  for (CUnit const* unit : *pirates->GetUnits())
    if (unit->IsNavy())
      ships += unit->GetNumSubUnits();
  if (!(CFixedPoint(ships) < GetPirateLimit()))
    return;
  CProvince* target = GetBestPirateTarget();
  if (target == nullptr)
    return;
  CreatePirate(target);
  // The target is the sea zone, not the port, and GetBestPirateTarget compares sea zone ids with
  // this list. Both must keep to the same kind of id or the bar on recent targets has no effect.
  m_RecentPirateTargets.Append(target->GetID());
  while (m_RecentPirateTargets.GetSize() > RECENT_PIRATE_TARGETS)
    m_RecentPirateTargets.RemoveHead();
}

// Returns the sea zone off the best port, or null when no port passes the tests. The score is base
// tax plus a draw of 0 to 9, divided by the units in port and then by the fort level. Base tax 6
// and a draw of 4 give 10; two units make it 5, and a level 2 fort 2.5.
CProvince* CGameState::GetBestPirateTarget()
{
  CFixedPoint best(-100000);
  CProvince* result = nullptr;
  CSimpleRandom& random = Unsynchronised().random;
  for (CProvince* province : m_Provinces)
  {
    if (province == nullptr || !province->HasPort() || province->GetTemplate() == nullptr)
      continue;
    CFixedPoint score = province->GetBaseTax();
    CProvince* sea = GetProvince(province->GetTemplate()->GetSeaZoneForPort());
    // A sea zone holding any unit, the pirates' own included, is no target.
    if (sea == nullptr || !sea->GetUnits().IsEmpty())
      continue;
    // Only ports away from the owner's home region: not on its capital's continent, nor in its
    // capital's owner area.
    CCountry const* owner = GetCountry(province->GetOwner());
    // A port with no owner, or whose owner has no capital, has no home region and skips both tests
    // below.
    CProvince const* capital = owner != nullptr ? owner->GetCapitalLocation() : nullptr;
    if (capital != nullptr)
    {
      // The null test comes first so that two provinces without a continent do not count as
      // sharing one. The owner area below is handled alike.
      if (capital->GetContinent() != nullptr && capital->GetContinent() == province->GetContinent())
        continue;
      if (capital->GetOwnerArea() != nullptr && capital->GetOwnerArea() == province->GetOwnerArea())
        continue;
    }
    if (m_RecentPirateTargets.Contains(sea->GetID()))
      continue;
    if (province->IsColony() && province->GetColonyLevel() <= 4)
      continue;
    // Drawn only for ports that passed every test above, so moving a test below this line changes
    // the sequence for all later draws.
    score += CFixedPoint(random.GetInteger() % 10);
    // Every unit in the port guards it, armies as well as ships.
    if (int const guards = province->GetUnits().GetSize(); guards > 0)
      score = score / CFixedPoint(guards);
    // Level 0 must not reach the division. A level 1 fort, like a single guard, leaves the score
    // as it is.
    if (int const fort = province->GetFortLevel(); fort > 0)
      score = score / CFixedPoint(fort);
    // On equal scores the port met first in m_Provinces stays the winner.
    if (score > best)
    {
      best = score;
      result = sea;
    }
  }
  return result;
}

void CGameState::CreatePirate(CProvince* sea)
{
  if (sea == nullptr || sea->GetTemplate() == nullptr || !IsCalendarMachine())
    return;
  CNoSynchronisedDraws noDraws;
  CCountry* pirates = PseudoCountry("PIR");
  if (pirates == nullptr)
    return;
  // A big ship unless the draw falls below 50 and the pirates' own preferred big ship is not
  // valid. The draw stands first in the condition, so it is used up whichever type results.
  SubUnitType type = SUBUNIT_BIG_SHIP;
  if (Unsynchronised().random.GetInteger() % 100 < 50 && !pirates->GetSubunitTypePreferred(SUBUNIT_BIG_SHIP)->IsValid())
    type = SUBUNIT_LIGHT_SHIP;
  // The ships are of a neighbouring country's make.
  CSubUnitDefinition const* definition = nullptr;
  CProvinceTemplate const* map = sea->GetTemplate();
  // Neighbours are tried in adjacency order up to the first valid definition. One that is found
  // but not valid is kept for the tests below, which treat it differently from none at all.
  for (int i = 0; i < map->GetNumberOfAdjacencies() && (definition == nullptr || !definition->IsValid()); ++i)
  {
    CProvince const* neighbour = GetProvince(map->GetNeighbour(i));
    CCountry const* owner = neighbour != nullptr && IsRealOwner(neighbour->GetOwner()) ? GetCountry(neighbour->GetOwner())
                                                                                       : nullptr;
    if (owner != nullptr)
      definition = owner->GetSubunitTypePreferred(type);
  }
  // Null means that no neighbour has a real owner, and no ship is raised. A definition that is
  // merely not valid falls back on the pirates' own.
  if (definition == nullptr)
    return;
  if (!definition->IsValid())
    definition = pirates->GetSubunitTypePreferred(type);
  if (!definition->IsValid())
    return;
  // The ids of the unit and its ship are fixed here and travel inside the order.
  CID const unit = CReferenceObject::GetUniqueID();
  CID const ship = CReferenceObject::GetUniqueID();
  if (CSession* session = GetSession())
    CQRVAI::PostGameOrder(session, new CConstructUnitCommand(pirates->GetTag(), definition, unit, ship, sea->GetID(), 1));
}

// --- natives

int CGameState::NativeUprisingChance(int hostileness, int ferocity)
{
  // Hostility above 4 counts half, rounded down, while below 4 it lowers the result in full.
  // Hostileness 9 and ferocity 3 give 5 / 2 = 2, then 2 + 3 = 5, squared to 25.
  int h = hostileness - 4;
  if (h > 0)
    h /= 2;
  int const v = h + ferocity;
  // Only positive sums are squared; squaring a negative one would turn peaceful natives into
  // dangerous ones.
  return v >= 1 ? v * v : v;
}

void CGameState::MaintainNatives()
{
  for (CProvince* province : m_Provinces)
  {
    // These tests decide how many synchronised draws are made, so they must come out the same on
    // every machine.
    if (province == nullptr || !(province->GetNativeSize() > CFixedPoint()) || !IsRealOwner(province->GetOwner()))
      continue;
    int const chance = NativeUprisingChance(province->GetNativeHostileness(), province->GetNativeFerocity());
    // Natives under an AI owner rise a fifth as often: a chance of 25 is 25 in 10000 there and 25
    // in 2000 elsewhere.
    int const divisor = IsControllerAI(province->GetOwner()) ? 10000 : 2000;
    // The draw is made even when the chance is zero or less, so the number of draws does not
    // depend on it. The comparison is strict, so a chance of 0 loses to a remainder of 0.
    if (chance > CRandom::GetInteger(RANDOM_NATIVES) % divisor)
      CreateNativeUprising(province, true, 1);
  }
}

CUnit* CGameState::CreateNativeUprising(CProvince* province, bool notify, int multiplier)
{
  CCountry* natives = PseudoCountry("NAT");
  if (natives == nullptr || province == nullptr || province->GetTemplate() == nullptr)
    return nullptr;
  // Size is counted in regiments, a tenth of the native size times the multiplier. Natives of 25
  // give 2.5: two full regiments and one at half strength. DeleteUnit goes the other way, adding
  // ten to the native size for each point of strength.
  CFixedPoint size = province->GetNativeSize() * CFixedPoint(100) * CFixedPoint(multiplier) / CFixedPoint(1000);
  CFixedPoint const tenth = CFixedPoint::FromRaw(100);
  // The floor of a tenth gives the loop below at least one regiment to make, even from a native
  // size of zero.
  if (size < tenth)
    size = tenth;
  CNativeType const* type = province->GetTemplate()->GetNativeType();
  CSubUnitDefinition const* definition = type != nullptr ? type->GetUnit() : nullptr;
  // Everything that can fail is tested before the first allocation, so a null return leaves the
  // province and its natives untouched.
  if (definition == nullptr || !definition->IsValid())
    return nullptr;

  CArmy* army = new CArmy();
  army->Create(CRevoltManager::GetUniqueID(), CString());
  army->SetName(GetLocalisedText("NATIVE_UPRISING"));
  natives->AddUnit(army);
  army->SetLocation(province);
  army->InitialiseAvatar();
  army->SetLocation(province);
  CFixedPoint const full(1);
  CString const name = province->GetName() + " " + GetLocalisedText("NATIVE_REG_NAME");
  // Each pass takes one full regiment off the size, and the last regiment gets whatever remains.
  while (size > CFixedPoint())
  {
    CRegiment* regiment = new CRegiment();
    regiment->Create(CRevoltManager::GetUniqueID(), CString());
    regiment->SetStrength(size < full ? size : full);
    regiment->SetName(name);
    regiment->SetSubUnitType(definition);
    regiment->SetHome(province);
    army->AddSubUnit(regiment);
    size = size - full;
  }
  // The natives are now in the army. At zero the province is passed over by MaintainNatives until
  // its native size grows again.
  province->SetNativeSize(CFixedPoint(), false);
  m_pCombatManager->NewUnitArrived(army, province);

  // The controller is told, who need not be the owner. The army is complete by now, so the message
  // has no part in raising it.
  if (notify && m_Player.IsCountry() && province->GetController() == m_Player)
  {
    CCountry* owner = GetCountry(province->GetOwner());
    CList<CMessageValue> values;
    if (owner != nullptr)
      values = owner->GetStandardMessageList();
    values.Append(CMessageValue("PROVINCE", province->GetName()));
    values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    handler->DoMessage(
        CMessage(handler->GetMessageType("NATIVERISING"), values, province->GetOwner(), province, CCountryTag()),
        handler, &CMessageHandler::ZoomToProvince);
  }
  return army;
}

// --- rebels

void CGameState::MoveRebels()
{
  if (!IsCalendarMachine())
    return;
  CNoSynchronisedDraws noDraws;
  CCountry* rebels = PseudoCountry("REB");
  if (rebels == nullptr)
    return;
  CCountryTag const rebelTag = rebels->GetTag();
  CSimpleRandom& random = Unsynchronised().random;
  for (CUnit* unit : *rebels->GetUnits())
  {
    CProvince* location = unit->GetLocation();
    // Only an idle army in a province the rebels already control marches on; one still besieging
    // stays until the province is theirs.
    if (location == nullptr || location->GetTemplate() == nullptr || unit->InSiege() || unit->InCombat() ||
        unit->IsMoving() || !(location->GetController() == rebelTag))
      continue;
    CProvince const* winner = nullptr;
    CFixedPoint best;
    CProvinceTemplate const* map = location->GetTemplate();
    for (int i = 0; i < map->GetNumberOfAdjacencies(); ++i)
    {
      CProvince const* neighbour = GetProvince(map->GetNeighbour(i));
      // Provinces under rebel control are left out, so each march heads for land still to be
      // taken.
      if (neighbour == nullptr || !neighbour->IsLand() || !IsRealOwner(neighbour->GetOwner()) ||
          neighbour->GetController() == rebelTag)
        continue;
      // The calendar machine's own generator, as the pirates': the process-wide rand() is
      // drawn by a window's sounds and particles too, so a window game would march otherwise
      // than a replay of its seed.
      CFixedPoint score = CFixedPoint(1) + CFixedPoint(random.GetInteger() % 4);
      // Each core of a country without provinces adds 5, and each core shared with the army's
      // present province adds 10. One core that is both, with a draw of 2, scores 3 + 15 = 18. The
      // base is at most 4, so any such core outweighs the draw.
      for (CCountryTag const& core : neighbour->GetCores())
      {
        CCountry* country = GetCountry(core);
        if (country != nullptr && country->GetOwnedProvinces().IsEmpty())
          score += CFixedPoint(5);
        if (location->IsCore(core))
          score += CFixedPoint(10);
      }
      if (score > best)
      {
        best = score;
        winner = neighbour;
      }
    }
    if (winner != nullptr)
      PostMoveOrder(GetSession(), unit, winner->GetID(), true);
  }
}
