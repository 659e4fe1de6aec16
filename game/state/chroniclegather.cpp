// Gathering the chronicle: the reigns of the player's country, the wars it fought, the events of
// the provinces' and of its own history, each filed into the reign it happened in.
//
// A history's top level holds undated changes (dated 1.1.1), dated blocks whose children are the
// changes of one day, and changes standing alone on their date in place of a block of one. The
// chronicle reads the dated changes only, the last kind as a block of one; of the undated ones
// only a province's owner, which says who held the province from the start.
#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/warhistory.h"
#include "game/map/province.h"
#include "game/map/provincehistory.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/building.h"
#include "game/state/chronicle.h"
#include "game/state/gamestate.h"

namespace
{
// A war of one history date lasts this many days.
constexpr long long SINGLE_DATE_WAR_DAYS = 36500;

// Tag index 0 stands for no player, and the result is then null; the callers take that as nothing
// to tell.
CCountry* PlayerCountry()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const& player = state.GetPlayer();
  return player.GetIndex() != 0 ? state.GetCountry(player) : nullptr;
}

int PlayerIndex()
{
  return CCurrentGameState::AccessInstance().GetPlayer().GetIndex();
}

// The test against 0 matters when there is no player: PlayerIndex is then 0 too, and a tag that
// names no country would otherwise count as the player's.
bool IsPlayer(CCountryTag const& tag)
{
  return tag.GetIndex() != 0 && tag.GetIndex() == PlayerIndex();
}

// Calls visit(date, change) for every dated change of the top level, in history order.
template <class Visit>
void ForEachDatedChange(CHistoryEntry const& top, Visit&& visit)
{
  // A block hands its own date to every change in it, while a change alone on its date passes that
  // date itself. Undated changes reach neither branch, so the visitors never see them.
  for (CHistoryEntry* element : top.GetEntries())
  {
    if (element == nullptr)
      continue;
    if (element->HasEntries())
    {
      for (CHistoryEntry* change : element->GetEntries())
        if (change != nullptr)
          visit(element->GetDate(), *change);
    }
    else if (top.IsAloneOnItsDate(*element))
      visit(element->GetDate(), *element);
  }
}

bool IsTopLevelChange(CHistoryEntry const& top, CHistoryEntry const& element)
{
  // Picks out the undated changes: no children and not alone on a date. The last test keeps an
  // empty node of the top's own kind from passing as a change.
  return !element.HasEntries() && !top.IsAloneOnItsDate(element) && element.GetToken() != top.GetToken();
}

CString NameOf(CReligion const* religion)
{
  return religion != nullptr ? religion->GetName() : CString();
}

CString NameOf(CGovernment const* government)
{
  return government != nullptr ? government->GetName() : CString();
}

CString NameOf(CCulture const* culture)
{
  return culture != nullptr ? culture->GetName() : CString();
}

// The country events of the country's history by day, equal days in the order found.
std::multimap<long long, SHistoryBlob> CreateCountryHistory(CCountry& country)
{
  std::multimap<long long, SHistoryBlob> events;
  // Each change fills one blob: its token picks the case, and the cast confirms the type before
  // anything is read. When the cast fails no flag is raised, and the blob is dropped at the end.
  ForEachDatedChange(*country.GetHistory(), [&events](CQRVDate const& date, CHistoryEntry const& change) {
    SHistoryBlob blob;
    blob.m_Date = date;
    switch (change.GetToken())
    {
    case KW_religion:
      if (auto const* religion = dynamic_cast<CCountryReligionChange const*>(&change))
        blob.SetReligon(NameOf(religion->GetReligion()), NameOf(religion->GetPreviousReligion()), date);
      break;
    case KW_government:
      if (auto const* government = dynamic_cast<CGovernmentChange const*>(&change))
        blob.SetGovernment(NameOf(government->GetGovernment()), NameOf(government->GetPreviousGovernment()));
      break;
    case KW_add_accepted_culture:
    case KW_remove_accepted_culture:
      // Both tokens share one class, so IsRemoval and not the token decides which flag is raised.
      if (auto const* culture = dynamic_cast<CCountryAddCultureChange const*>(&change))
      {
        (culture->IsRemoval() ? blob.m_bCultureRemoved : blob.m_bCultureAdded) = true;
        blob.m_Culture = NameOf(culture->GetCulture());
      }
      break;
    case KW_capital:
      if (auto const* capital = dynamic_cast<CCountryCapitalChange const*>(&change))
      {
        blob.m_bCapital = true;
        blob.m_nNewCapital = capital->GetProvince();
        blob.m_nOldCapital = capital->GetPreviousProvince();
      }
      break;
    case KW_elector:
      if (auto const* elector = dynamic_cast<CElectorChange const*>(&change))
      {
        blob.m_bElector = true;
        blob.m_bDignity = elector->IsElector();
      }
      break;
    case KW_emperor:
      if (dynamic_cast<CEmperorChange const*>(&change) != nullptr)
      {
        blob.m_bEmperor = true;
        blob.m_bDignity = true;
      }
      break;
    case KW_policy:
      if (auto const* policy = dynamic_cast<CPolicyChange const*>(&change))
      {
        // A move from position -2 to 1 is kept as 3, and one from 1 to -2 as -3; MergeData later
        // adds up a reign's moves for each policy.
        blob.m_bPolicy = true;
        blob.m_nPolicy = policy->GetPolicy()->GetIndex();
        // How far the slider moved.
        blob.m_nPolicyValue = policy->GetPosition() - policy->GetPreviousPosition();
      }
      break;
    case KW_idea:
      if (auto const* idea = dynamic_cast<CIdeaChange const*>(&change))
      {
        blob.m_bIdea = true;
        blob.m_Idea = idea->GetIdea() != nullptr ? idea->GetIdea()->GetName() : CString();
      }
      break;
    default:
      return;
    }
    // Only a blob with a flag is kept. The multimap puts equal days in order of insertion, which
    // here is the order of the history.
    if (blob.m_bReligion || blob.m_bGovernment || blob.m_bCultureAdded || blob.m_bCultureRemoved || blob.m_bCapital ||
        blob.m_bElector || blob.m_bEmperor || blob.m_bPolicy || blob.m_bIdea)
      events.emplace(date.GetCount(), blob);
  });
  return events;
}

void FileCountryEvent(CBackEndData& record, SHistoryBlob const& blob)
{
  if (blob.m_bReligion)
    record.AddReligionChange(blob.m_NewReligion, blob.m_OldReligion, blob.m_Date);
  if (blob.m_bGovernment)
    record.AddGovernmentChange(blob.m_NewGovernment, blob.m_OldGovernment);
  if (blob.m_bCultureAdded)
    record.AddCulture(blob.m_Culture);
  if (blob.m_bCultureRemoved)
    record.RemoveCulture(blob.m_Culture);
  if (blob.m_bCapital)
    record.MoveCapital(blob.m_nNewCapital, blob.m_nOldCapital);
  if (blob.m_bElector)
    record.SetIsElector(blob.m_bDignity, blob.m_Date);
  if (blob.m_bEmperor)
    record.SetIsEmperor(true, blob.m_Date);
  if (blob.m_bPolicy)
    record.SetPolicy(blob.m_nPolicy, blob.m_nPolicyValue);
  if (blob.m_bIdea)
    record.AddIdea(blob.m_Idea);
}

void FileProvinceEvent(CBackEndData& record, SProvinceHistory const& event, CQRVDate const& date)
{
  if (!event.m_Buildings.empty())
    record.AddBuilding(event.m_Buildings.front(), event.m_nProvince);
  // Index 0 is a religion like the others; -1 marks an event without a religion change.
  if (event.m_nReligion >= 0)
    record.AddProvinceReligionChange(event.m_nReligion, event.m_nProvince, date);
  // The two owner tests are independent: a change with the player on both sides goes into both
  // lists, and MergeData later strikes such a province from each.
  if (IsPlayer(event.m_NewOwner))
    record.m_ProvincesGained.Append(event.m_nProvince);
  if (IsPlayer(event.m_PreviousOwner))
    record.m_ProvincesLost.Append(event.m_nProvince);
}

// Whether the player's country attacks in the war: among the attackers now, or, once it has
// left both sides (every finished war), the side its history first added it to.
bool IsPlayerAttacking(CWar& war)
{
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  if (war.IsAttacker(player))
    return true;
  if (war.IsDefender(player))
    return false;
  // 0 stands for no side found yet. The first dated addition of the player fixes the side and
  // later ones are passed over, so a country added first as a defender and later as an attacker
  // counts as defending. Without an addition the answer is false too.
  int side = 0;
  ForEachDatedChange(war.GetHistory(), [&side](CQRVDate const&, CHistoryEntry const& change) {
    auto const* member = dynamic_cast<CWarCountryChange const*>(&change);
    if (side == 0 && member != nullptr && IsPlayer(member->GetCountry()) &&
        (change.GetToken() == KW_add_attacker || change.GetToken() == KW_add_defender))
      side = change.GetToken();
  });
  return side == KW_add_attacker;
}
} // namespace

std::vector<SReign> GetChronicleReigns()
{
  std::vector<SReign> reigns;
  CCountry* country = PlayerCountry();
  if (country == nullptr)
    return reigns;
  for (CMonarch* monarch : country->GetAllMonarchs())
  {
    SReign reign;
    reign.m_pMonarch = monarch;
    reign.m_Start = country->FindInauguration(monarch, country->GetHistory());
    reigns.push_back(reign);
  }
  // An end needs the next start, hence a second pass once all starts are known. Neighbouring
  // reigns share their boundary day: with inaugurations in 1500 and 1520 and today in 1530, they
  // run from 1500 to 1520 and from 1520 to 1530. Each caller settles whose the shared day is.
  for (std::size_t i = 0; i < reigns.size(); ++i)
    reigns[i].m_End = i + 1 < reigns.size() ? reigns[i + 1].m_Start : CCurrentGameState::AccessInstance().GetDate();
  return reigns;
}

std::vector<std::pair<CMonarch*, EWARTYPES>> FindMonarch(CQRVDate const& warStart, CQRVDate const& warEnd, bool attacker)
{
  long long const w1 = warStart.GetCount();
  long long w2 = warEnd.GetCount();
  // The added days are turned into the units of GetCount. Without them a war dated only 1500, in a
  // reign of 1495 to 1510, would pass the last test below and count as WAR_WITHIN; stretched to
  // about 1600 it outlasts the reign and counts as begun in it.
  if (w2 == w1)
    w2 += SINGLE_DATE_WAR_DAYS * CGregorianDate::nMySecondsInDay;
  std::vector<std::pair<CMonarch*, EWARTYPES>> found;
  for (SReign const& reign : GetChronicleReigns())
  {
    long long const s = reign.m_Start.GetCount();
    long long const e = reign.m_End.GetCount();
    // For a war of 1500 to 1510, a reign of 1495 to 1505 meets the first test alone, and one of
    // 1505 to 1515 the second alone. A reign of 1502 to 1508 meets the second and then the third,
    // so it becomes WAR_THROUGHOUT, and one of 1490 to 1520 meets only the last. A reign with
    // exactly the war's dates meets the first, third and last and ends as WAR_WITHIN, so the order
    // of the tests must stay.
    bool held = false;
    EWARTYPES role = WAR_WITHIN;
    // Each test that holds overrides the ones before.
    if (s <= w1 && w1 <= e && e <= w2)
    {
      held = true;
      role = attacker ? WAR_BEGUN_ATTACKING : WAR_BEGUN_DEFENDING;
    }
    if (w1 < s && s <= w2)
    {
      held = true;
      role = WAR_INHERITED;
    }
    if (w1 <= s && w1 < e && e <= w2)
    {
      held = true;
      role = WAR_THROUGHOUT;
    }
    if (s <= w1 && w2 <= e)
    {
      held = true;
      role = WAR_WITHIN;
    }
    if (held)
      found.emplace_back(reign.m_pMonarch, role);
  }
  return found;
}

bool IsThisMyWar(CWar* war)
{
  if (war == nullptr)
    return false;
  bool mine = false;
  // The walk cannot be stopped early, so a match once found is carried through the remaining
  // changes. Undated additions are not seen by the walk and do not count.
  ForEachDatedChange(war->GetHistory(), [&mine](CQRVDate const&, CHistoryEntry const& change) {
    int const token = change.GetToken();
    if (token != KW_add_attacker && token != KW_add_defender)
      return;
    if (auto const* member = dynamic_cast<CWarCountryChange const*>(&change))
      mine = mine || IsPlayer(member->GetCountry());
  });
  return mine;
}

std::vector<CQRVDate> LeavingTheWarEarly(CWar* war)
{
  std::vector<CQRVDate> dates;
  if (war == nullptr)
    return dates;
  ForEachDatedChange(war->GetHistory(), [&dates](CQRVDate const& date, CHistoryEntry const& change) {
    int const token = change.GetToken();
    if (token != KW_rem_attacker && token != KW_rem_defender)
      return;
    if (auto const* member = dynamic_cast<CWarCountryChange const*>(&change); member != nullptr && IsPlayer(member->GetCountry()))
      dates.push_back(date);
  });
  return dates;
}

CProvinceEvents CreateProvinceHistory()
{
  CProvinceEvents events;
  if (PlayerIndex() == 0)
    return events;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    TProvinceHistoryNode const& history = province->GetHistory();
    // The owner the top of the history names; every event's previous owner.
    CCountryTag base;
    // Entries are read in list order, so an undated owner counts for the entries behind it; it
    // sets base and makes no event itself.
    for (CHistoryEntry* element : history.GetEntries())
    {
      if (element == nullptr)
        continue;
      if (IsTopLevelChange(history, *element))
      {
        if (element->GetToken() == KW_owner)
          if (auto const* owner = dynamic_cast<TProvinceHistoryNode const*>(element))
            base = owner->GetCountry();
        continue;
      }
      CQRVDate const date = element->GetDate();
      auto file = [&](CHistoryEntry const& change) {
        auto const* node = dynamic_cast<TProvinceHistoryNode const*>(&change);
        if (node == nullptr)
          return;
        if (change.GetToken() == KW_owner)
        {
          CCountryTag const owner = node->GetCountry();
          // With the player as base every dated owner change is kept, otherwise only one that
          // hands the province to the player. A change between two other countries thus leaves no
          // event.
          if (IsPlayer(base) || (IsPlayer(owner) && !(owner == base)))
            events.emplace(date.GetCount(), SProvinceHistory(base, owner, id));
          return;
        }
        if (!IsPlayer(base))
          return;
        if (change.GetToken() == KW_building)
        {
          CBuilding const* building = node->GetBuilding();
          // The explicit vector selects the constructor for buildings; a bare index would pick the
          // one for a religion change.
          events.emplace(date.GetCount(), SProvinceHistory(std::vector<int>{building != nullptr ? building->GetIndex() : 0}, id));
        }
        else if (change.GetToken() == KW_religion)
        {
          CReligion const* religion = node->GetReligion();
          events.emplace(date.GetCount(), SProvinceHistory(religion != nullptr ? religion->GetIndex() : 0, id));
        }
      };
      if (element->HasEntries())
      {
        for (CHistoryEntry* change : element->GetEntries())
          if (change != nullptr)
            file(*change);
      }
      else
        file(*element);
    }
  }
  return events;
}

CChronicle BuildChronicle()
{
  CChronicle chronicle;
  CCountry* country = PlayerCountry();
  if (country == nullptr)
    return chronicle;
  std::vector<SReign> const reigns = GetChronicleReigns();
  // The subscript creates the record, so a monarch without a single event still has an entry in
  // the chronicle.
  for (SReign const& reign : reigns)
    chronicle[reign.m_pMonarch->GetID().GetNumber()];

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CProvinceEvents const provinceEvents = CreateProvinceHistory();
  std::vector<CWar*> wars;
  for (CWar* war : state.GetPreviousWars())
    wars.push_back(war);
  for (CWar* war : state.GetCurrentWars())
    wars.push_back(war);
  for (CWar* war : wars)
  {
    if (!IsThisMyWar(war))
      continue;
    bool const attacker = IsPlayerAttacking(*war);
    std::vector<CQRVDate> const leaving = LeavingTheWarEarly(war);
    for (auto const& [monarch, role] : FindMonarch(war->GetStartDate(), war->GetEndDate(), attacker))
    {
      std::vector<int> gained;
      std::vector<int> lost;
      // Only province events on the very days the player left the war are tied to it. These lists
      // do not depend on the reign, so each monarch the war touched gets the same provinces.
      for (CQRVDate const& day : leaving)
      {
        auto const [first, last] = provinceEvents.equal_range(day.GetCount());
        for (auto it = first; it != last; ++it)
        {
          if (IsPlayer(it->second.m_NewOwner))
            gained.push_back(it->second.m_nProvince);
          else if (IsPlayer(it->second.m_PreviousOwner))
            lost.push_back(it->second.m_nProvince);
        }
      }
      // Lost goes before gained; both are vectors of int, so the compiler would not notice a swap.
      chronicle[monarch->GetID().GetNumber()].AddWar(war->GetName(), war->GetStartDate(), war->GetEndDate(), lost,
                                                     gained, role);
    }
  }

  // Province events: one on an inauguration day is the new monarch's. An event before the reign
  // under the cursor holds the cursor there.
  if (!provinceEvents.empty())
  {
    // The events are sorted by day and the cursor only moves forward, so each event is filed at
    // most once.
    auto cursor = provinceEvents.begin();
    for (SReign const& reign : reigns)
    {
      long long const s = reign.m_Start.GetCount();
      long long const e = reign.m_End.GetCount();
      if (cursor == provinceEvents.end() || cursor->first < s || cursor->first >= e)
        continue;
      CBackEndData& record = chronicle[reign.m_pMonarch->GetID().GetNumber()];
      do
      {
        // The province event holds no date of its own, so the date is rebuilt from the map's key.
        FileProvinceEvent(record, cursor->second, CQRVDate(cursor->first));
        ++cursor;
      } while (cursor != provinceEvents.end() && cursor->first < e);
    }
  }

  // Country events: one on an inauguration day is the monarch's before.
  std::multimap<long long, SHistoryBlob> const countryEvents = CreateCountryHistory(*country);
  if (!countryEvents.empty())
  {
    auto cursor = countryEvents.begin();
    for (SReign const& reign : reigns)
    {
      long long const s = reign.m_Start.GetCount();
      long long const e = reign.m_End.GetCount();
      if (cursor == countryEvents.end() || cursor->first < s || cursor->first > e)
        continue;
      CBackEndData& record = chronicle[reign.m_pMonarch->GetID().GetNumber()];
      // The end is included here: with reigns of 1500 to 1520 and 1520 to 1540, a country event on
      // the inauguration day in 1520 goes to the first, and the cursor is past it when the second
      // is reached. The province loop stops short of the end and leaves that day to the second.
      while (cursor != countryEvents.end() && cursor->first <= e)
      {
        FileCountryEvent(record, cursor->second);
        ++cursor;
      }
    }
  }
  return chronicle;
}
