/*
 * Keeps the world's centres of trade and attaches owned provinces to the centre with the highest
 * score: the seat's importance plus bonuses, divided by distance. The monthly pass removes
 * stagnated centres, founds at most one, attaches the provinces again, then processes income and
 * stagnation. A membership is held twice, in the province's pointer and in the centre's member
 * list, and both must change together. Attach does the choosing for a single province as well as
 * for the whole world; the whole-world pass lends it kept distances and facts per owner, which
 * save work without changing the winner.
 */
#include "game/country/trademanagement.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/messagehandler.h"
#include "game/map/provincehistoryrecorder.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/religion.h"
#include "game/rules/ruledatabases.h"
#include "game/state/gamestate.h"

namespace
{
CCurrentGameState* State()
{
  return CCurrentGameState::GetInstance();
}

// Null without a game state, so the scoring has to cope with an owner that has no country record.
CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState* state = State();
  return state != nullptr ? state->GetCountry(tag) : nullptr;
}

// The local player's country when it has discovered the province; else null.
CCountry* PlayerWhoKnows(CProvince const* province)
{
  CCurrentGameState* state = State();
  if (state == nullptr || !state->GetPlayer().IsCountry() || !province->IsDiscoveredBy(state->GetPlayer()))
    return nullptr;
  return state->GetCountry(state->GetPlayer());
}

// Points the province at the centre (or at none) and keeps its seat flag with the link.
void Link(CProvince* province, CCenterOfTrade* center)
{
  // The member lists are not touched here; whoever calls this keeps them in step.
  province->SetCenterOfTrade(center);
  province->SetCenterOfTradeLocation(center != nullptr && center->GetLocation() == province);
}

// The bits of a status's row cell that the attachment reads, taken from the status itself.
uint16_t HoldingsOf(CDiplomacyStatus const& status)
{
  uint16_t holdings = 0;
  // The bitwise or is computed as int, hence the cast back to 16 bits.
  auto const mark = [&holdings](bool holds, uint16_t holding) {
    if (holds)
      holdings = static_cast<uint16_t>(holdings | holding);
  };
  mark(status.GetWar() != nullptr, SRelationCell::WAR);
  mark(status.HasCasusBelli(), SRelationCell::CASUS_BELLI);
  mark(status.HasDependency(), SRelationCell::DEPENDENCY);
  mark(status.HasRoyalMarriage(), SRelationCell::ROYAL_MARRIAGE);
  mark(status.IsEmbargoing(), SRelationCell::EMBARGO);
  return holdings;
}

#ifndef NDEBUG
// A kept distance that differs from a fresh one would move provinces between centres in
// silence.
void CheckKeptDistance(CFixedPoint kept, CFixedPoint fresh, CProvince const* province,
                       CTradeManagement::SSeat const& seat)
{
  // Both values come from the same formula on the same pixels, so they must match to the last bit.
  if (kept == fresh)
    return;
  Log(__FILE__, __LINE__, LOG_ERROR) << "the kept distance from province " << province->GetID() << " to seat "
                                     << seat.seat->GetID() << " differs from a fresh one" << std::endl;
  std::abort();
}

// A followed seat table that differs from one measured whole would score the seats in another
// order, and the early stop would leave a nearer seat unscored.
void CheckSeatTable(CTradeSeatTable const& kept, std::span<CTradeManagement::SMeanPixel const> places,
                    std::span<CTradeManagement::SMeanPixel const* const> seats, int mapWidth)
{
  CTradeSeatTable fresh;
  fresh.Measure(places, seats, mapWidth);
  // Two rows match when both are absent or when their entries agree for every seat.
  auto const same = [&seats](auto const* a, auto const* b) {
    return (a == nullptr) == (b == nullptr) && (a == nullptr || std::equal(a, a + seats.size(), b));
  };
  bool equal = true;
  for (std::size_t place = 0; equal && place < places.size(); ++place)
    equal = same(kept.GetDistanceRow(place), fresh.GetDistanceRow(place)) &&
            same(kept.GetOrderRow(place), fresh.GetOrderRow(place));
  if (equal)
    return;
  Log(__FILE__, __LINE__, LOG_ERROR) << "the followed seat table differs from a fresh one" << std::endl;
  std::abort();
}
#endif

// Takes the province out of the member list of the centre it points at.
void Unlink(CProvince* province)
{
  // Finds the list through the province's present pointer, so it has to run before Link overwrites
  // that pointer. The pointer itself stays as it was.
  CCenterOfTrade* current = province->GetCenterOfTrade();
  if (IsRealCenter(current))
    current->GetProvinces().Remove(province);
}
} // namespace

CTradeManagement::~CTradeManagement()
{
  // The provinces may be gone by now: only the centres are deleted.
  for (CCenterOfTrade* center : m_Centers)
    delete center;
}

// Only provinces owned by a country take part in trade: they are attached, counted for the number
// of centres and considered as seats.
bool CTradeManagement::IsValidProvince(CProvince const* province)
{
  return province != nullptr && province->GetOwner().IsCountry();
}

// Compares seats by identity. At most one centre can match, because AddCenter and ReadMember both
// refuse a second one in the same seat.
CCenterOfTrade* CTradeManagement::FindCenter(CProvince const* seat) const
{
  for (CCenterOfTrade* center : m_Centers)
    if (center->GetLocation() == seat)
      return center;
  return nullptr;
}

// Unlike the destructor this touches the provinces, so they must still exist. The colours read
// from the file are kept.
void CTradeManagement::Clear()
{
  for (CCenterOfTrade* center : m_Centers)
  {
    // Provinces never point at a deleted centre.
    for (CProvince* member : center->GetProvinces())
      if (member->GetCenterOfTrade() == center)
        Link(member, nullptr);
    if (CProvince* seat = center->GetLocation(); seat != nullptr && seat->GetCenterOfTrade() == center)
      Link(seat, nullptr);
    delete center;
  }
  m_Centers.RemoveAll();
  m_Candidates.RemoveAll();
  m_Stagnated.RemoveAll();
  // Empty places make the next ReadPlaces measure the map again; the seat table was built from
  // them and goes too.
  m_Places.clear();
  ForgetSeatDistances();
}

// ---- colours

void CTradeManagement::ReadCoTColors()
{
  m_Colors.RemoveAll();
  CString const path = GetRuleFilePath("cot_colors.txt");
  // The colours are optional: without the file the list stays empty and AssignColors changes
  // nothing.
  if (CSystem::AccessInstance() == nullptr || !CSystem::AccessInstance()->FileExists(path))
    return;
  try
  {
    CReader reader(new CTextLexer(path), "UNNAMED_SESSION");
    ReadCoTColors(reader);
  }
  catch (CFileException& error)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "No centre of trade colours: " << path << " " << error.GetDescription()
                                       << std::endl;
  }
}

void CTradeManagement::ReadCoTColors(CReader& reader)
{
  while (!reader.IsAtListEnd())
  {
    reader.ReadSimpleStatement();
    // Anything that is not a colour block is passed over, and reading goes on with the next
    // statement.
    if (reader.GetKey().GetKind() != KW_color || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      continue;
    }
    CColor color;
    color.Read(reader);
    m_Colors.Append(color);
  }
}

// Colours go by position in both lists, so removing a centre shifts the colours of those behind
// it. With 10 colours and 12 centres the last two keep the colour they had.
void CTradeManagement::AssignColors()
{
  auto colour = m_Colors.GetHead();
  for (CCenterOfTrade* center : m_Centers)
  {
    if (!colour.IsValid())
      return;
    center->SetMapColor(*colour);
    ++colour;
  }
}

// ---- founding and removal

void CTradeManagement::PostMessage(char const* type, CProvince* province) const
{
  CCountry* player = PlayerWhoKnows(province);
  if (player == nullptr)
    return;
  CList<CMessageValue> values = player->GetStandardMessageList();
  values.Append(CMessageValue("PROV", province->GetName()));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_GOV")));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CMessage const message(handler->GetMessageType(type), values, province->GetOwner(), province, CCountryTag());
  handler->DoMessage(message, handler, &CMessageHandler::ZoomToProvince);
}

// The province becomes the first member of its own centre. Other provinces are not moved here;
// they may join at the next AssignAll.
void CTradeManagement::AddCenter(CProvince* province, bool record)
{
  // A second centre in one seat would leave the first without its seat.
  if (province == nullptr || FindCenter(province) != nullptr)
    return;
  CCenterOfTrade* center = new CCenterOfTrade(province);
  m_Centers.Append(center);
  // The order matters: Unlink needs the pointer to the old centre, which Link replaces.
  Unlink(province);
  Link(province, center);
  center->GetProvinces().Append(province);
  if (record)
    province->AccessHistory().RecordCenterOfTrade(true, State() != nullptr ? State()->GetDate() : CQRVDate());
  PostMessage("COTGAIN", province);
}

void CTradeManagement::RemoveCenter(CProvince* province, bool record)
{
  if (province == nullptr)
    return;
  if (record)
    province->AccessHistory().RecordCenterOfTrade(false, State() != nullptr ? State()->GetDate() : CQRVDate());
  CCenterOfTrade* center = FindCenter(province);
  if (center == nullptr)
    return;
  // Taken out of the list before the members look for a new centre, or GatherSeats would offer
  // them the one being removed.
  m_Centers.Remove(center);
  Link(province, nullptr);
  // Walks a copy, since the centre's own list is emptied before the members are attached
  // elsewhere. The former seat is normally among them and finds a new centre like the rest.
  CList<CProvince*> const members = center->GetProvinces();
  center->GetProvinces().RemoveAll();
  for (CProvince* member : members)
  {
    // The pointer is cleared first, so Attach neither takes the old centre for the current one nor
    // tries to leave its list.
    Link(member, nullptr);
    AssignProvinceToCenter(member);
  }
  PostMessage("COTREMOVE", province);
  // Deleted last, once the members and the seat no longer point at it.
  delete center;
}

// ---- attachment

void CTradeManagement::ReadPlaces() const
{
  // The places are kept for as long as the province count and the map object stay the same;
  // otherwise they are all read again.
  CCurrentGameState* state = State();
  if (state == nullptr ||
      (m_Places.size() == static_cast<size_t>(state->GetMaxNumberOfProvinces()) && m_pPlacesMap == CMap::_pMap))
    return;
  // As the map measures: a province without a shape lies at distance 0 from every other.
  m_Places.assign(static_cast<size_t>(state->GetMaxNumberOfProvinces()), SMeanPixel());
  // Refilling the places can move them in memory and change their pixels, so distances measured
  // from the old ones are dropped.
  ForgetSeatDistances();
  m_pPlacesMap = CMap::_pMap;
  m_nMapWidth = CMap::_pMap != nullptr ? CMap::_pMap->GetWidth() : 0;
  m_bAnyPlaceOnMap = false;
  for (int id = 0; id < state->GetMaxNumberOfProvinces(); ++id)
    if (CProvinceTemplate const* shape = CMap::_pMap != nullptr ? CMap::_pMap->GetProvinceTemplate(id) : nullptr)
    {
      m_Places[static_cast<size_t>(id)] = {shape->GetMeanPixel(), true};
      m_bAnyPlaceOnMap = true;
    }
}

void CTradeManagement::ForgetSeatDistances() const
{
  m_SeatTable.Clear();
}

// Brings the table of distances between places and seats up to date and lends it out. An empty
// result is no error: Attach then measures each distance itself and scores the seats in list
// order.
CTradeManagement::SKeptRows CTradeManagement::KeptRows(std::vector<SSeat> const& seats)
{
  // Without a shape on the map every distance is 0: no seat is nearer than another, and a
  // table of them would grow with the seats for nothing (a world without a map).
  if (seats.empty() || !m_bAnyPlaceOnMap)
  {
    ForgetSeatDistances();
    return {};
  }
  m_SeatPlaces.clear();
  for (SSeat const& seat : seats)
  {
    // A seat without a kept place cannot be a column of the table, so no table is used this time.
    if (seat.place == nullptr)
      return {};
    m_SeatPlaces.push_back(seat.place);
  }
#ifndef NDEBUG
  // Asked before Follow, which makes the table fit the new seats; the costly check then runs only
  // after a real change.
  bool const changed = !m_SeatTable.IsFor(m_Places.size(), m_SeatPlaces, m_nMapWidth);
#endif
  m_SeatTable.Follow(m_Places, m_SeatPlaces, m_nMapWidth);
#ifndef NDEBUG
  if (changed)
    CheckSeatTable(m_SeatTable, m_Places, m_SeatPlaces, m_nMapWidth);
#endif
  return {&m_SeatTable};
}

// A negative id turns into a huge unsigned number and so also gives null. The pointer is good
// until ReadPlaces refills the places.
CTradeManagement::SMeanPixel const* CTradeManagement::PlaceOf(CProvince const* province) const
{
  size_t const id = static_cast<size_t>(province->GetID());
  return id < m_Places.size() ? &m_Places[id] : nullptr;
}

CFixedPoint CTradeManagement::SeatDistance(CProvince const* province, CProvince const* seat) const
{
  ReadPlaces();
  // A stand-alone seat record without centre, importance or owner is enough, because Distance
  // reads just the seat, its place and the map width.
  SSeat const facts{nullptr, seat, CFixedPoint(), nullptr, PlaceOf(seat), m_nMapWidth, false};
  return Distance(province, PlaceOf(province), facts);
}

// Takes a snapshot of the facts about each centre, in the order of the centre list. That order
// settles ties in Attach. The snapshot must be gathered again once a centre is added or removed or
// a seat changes hands.
std::vector<CTradeManagement::SSeat> CTradeManagement::GatherSeats() const
{
  ReadPlaces();
  std::vector<SSeat> seats;
  seats.reserve(static_cast<size_t>(m_Centers.GetSize()));
  for (CCenterOfTrade* center : m_Centers)
  {
    // The centre remembers its position in this vector, which lets Attach find a province's
    // current centre without a search.
    center->SetSeatHint(static_cast<int>(seats.size()));
    seats.push_back(SeatOf(center));
  }
  return seats;
}

CTradeManagement::SSeat CTradeManagement::SeatOf(CCenterOfTrade* center) const
{
  CProvince const* seat = center->GetLocation();
  CCountry const* owner = seat->GetOwner().IsCountry() ? CountryOf(seat->GetOwner()) : nullptr;
  CFixedPoint const importance = seat->GetTradeImportance();
  return {center, seat, importance, owner, PlaceOf(seat), m_nMapWidth, FarFromWrapping(importance)};
}

// The full score of one province and one centre, by the same formula Attach uses but without its
// shortcuts.
CFixedPoint CTradeManagement::GetAttraction(CProvince const* province, CCenterOfTrade* center) const
{
  ReadPlaces();
  SSeat const seat = SeatOf(center);
  return Score(province, CountryOf(province->GetOwner()), Distance(province, PlaceOf(province), seat), seat);
}

CFixedPoint CTradeManagement::Score(CProvince const* province, CCountry const* provinceOwner, CFixedPoint distance,
                                    SSeat const& seat)
{
  // What counts is whether the province's owner has discovered the seat. An undiscovered seat gets
  // no relation or local bonus.
  bool const known = seat.seat->IsDiscoveredBy(province->GetOwner());
  return Divided(known ? KnownSeatWeight(province, provinceOwner, seat) : UnknownSeatWeight(province, seat), distance);
}

CFixedPoint CTradeManagement::Distance(CProvince const* province, SMeanPixel const* place, SSeat const& seat)
{
  // Without a kept place on either side the province measures the distance itself.
  if (place == nullptr || seat.place == nullptr)
    return province->GetDistance(seat.seat);
  return CTradeSeatTable::Distance(*place, *seat.place, seat.mapWidth);
}

CFixedPoint CTradeManagement::KnownSeatWeight(CProvince const* province, CCountry const* provinceOwner,
                                              SSeat const& facts)
{
  // The sum is split by what it depends on: the relation part is the same for all provinces of one
  // owner and can be kept, the local part differs from province to province.
  return facts.importance + RelationBonus(province->GetOwner(), provinceOwner, facts) + LocalBonus(province, facts);
}

CFixedPoint CTradeManagement::RelationBonus(CCountryTag const& owner, CCountry const* provinceOwner, SSeat const& facts)
{
  CCountryTag const& seatOwner = facts.seat->GetOwner();
  // The status's holding bits as the owner's row keeps them, read without opening the status.
  SRelationCell const* cell = provinceOwner != nullptr ? provinceOwner->GetRelationCell(seatOwner) : nullptr;
  // The status is opened only when the row has no cell for the seat's owner; HoldingsOf then
  // yields bits in the same form.
  CDiplomacyStatus const* relation =
      cell == nullptr && provinceOwner != nullptr ? provinceOwner->GetRelation(seatOwner) : nullptr;
  // Without any relation, war and casus belli count as absent, which gives 5 + 2 = 7, or 32 when
  // the seat is the owner's own. A royal marriage together with an embargo, at peace and without
  // casus belli, gives 5 + 2 + 2 - 50 = -41. The result always lies between -50 and 39.
  bool const related = cell != nullptr || relation != nullptr;
  uint16_t const holdings = cell != nullptr ? cell->holdings : relation != nullptr ? HoldingsOf(*relation) : 0;
  auto const holds = [holdings](uint16_t holding) { return (holdings & holding) != 0; };
  CFixedPoint bonus;
  if (seatOwner.GetIndex() == owner.GetIndex())
    bonus += CFixedPoint(25);
  if (!related || !holds(SRelationCell::WAR))
    bonus += CFixedPoint(5);
  if (!related || !holds(SRelationCell::CASUS_BELLI | SRelationCell::PERMANENT_CASUS_BELLI))
    bonus += CFixedPoint(2);
  if (related && holds(SRelationCell::DEPENDENCY))
    bonus += CFixedPoint(5);
  if (related && holds(SRelationCell::ROYAL_MARRIAGE))
    bonus += CFixedPoint(2);
  if (related && holds(SRelationCell::EMBARGO))
    bonus -= CFixedPoint(50);
  return bonus;
}

CFixedPoint CTradeManagement::LocalBonus(CProvince const* province, SSeat const& facts)
{
  // Ranges from -10 to 30. Accepted culture gives 25 and the same religion 5; a religion of
  // another group costs 10, while another religion of the same group changes nothing. A seat
  // without an owner's country record gives 0.
  CFixedPoint bonus;
  if (CCountry const* seatCountry = facts.owner)
  {
    if (seatCountry->IsAcceptedCulture(province->GetCulture()))
      bonus += CFixedPoint(25);
    CReligion const* religion = seatCountry->GetReligion();
    CReligion const* local = province->GetReligion();
    if (religion != nullptr && local != nullptr && religion->GetGroup() != local->GetGroup())
      bonus -= CFixedPoint(10);
    if (religion != nullptr && religion == local)
      bonus += CFixedPoint(5);
  }
  return bonus;
}

CFixedPoint CTradeManagement::UnknownSeatWeight(CProvince const* province, SSeat const& facts)
{
  CProvince const* seat = facts.seat;
  // Contact in the other direction is enough to avoid the penalty: the seat's owner knows the
  // province.
  if (province->IsDiscoveredBy(seat->GetOwner()))
    return facts.importance;
  // The penalty is 999.9 on the same continent and 9999.901 on another, which normally makes the
  // score negative. Division then draws it towards zero: importance 10 on the same continent at
  // distance 30 gives -989.9 / 30, about -33.
  return facts.importance -
         (province->GetContinent() == seat->GetContinent() ? CFixedPoint::FromRaw(999900) : CFixedPoint::FromRaw(9999901));
}

CFixedPoint CTradeManagement::Divided(CFixedPoint weight, CFixedPoint distance)
{
  // Distances up to 1 count as 1, which rules out a division by zero and keeps a near seat from
  // gaining by a fraction. Weight 40 stays 40 at distance 0.5 and becomes 5 at distance 8.
  return distance > CFixedPoint(1) ? weight / distance : weight;
}

bool CTradeManagement::FarFromWrapping(CFixedPoint importance)
{
  // Far from the ends of the range no sum of the bonuses on the way can wrap around.
  int const limit = 1000000000;
  return importance.GetRaw() >= -limit && importance.GetRaw() <= limit;
}

// Reads discovery and relation bonus for every seat once per owner and keeps them as one block in
// the shared vector. All calls with the same store must pass the same seats. The returned span
// points into that vector, so it must not be used after a call that adds another owner's block.
std::span<CTradeManagement::SOwnerSeat const> CTradeManagement::OwnerSeatsOf(CProvince const* province,
                                                                            CCountry const* provinceOwner,
                                                                            std::vector<SSeat> const& seats,
                                                                            SOwnerSeats& owners,
                                                                            CFixedPoint& highest)
{
  CCountryTag const& owner = province->GetOwner();
  auto const index = static_cast<std::size_t>(owner.GetIndex());
  CFixedPoint const none = CFixedPoint::FromRaw(-1);
  if (index >= owners.first.size())
  {
    owners.first.resize(index + 1, -1);
    owners.highest.resize(index + 1, none);
  }
  // A start of -1 means that this owner has not been read yet.
  if (owners.first[index] < 0)
  {
    owners.first[index] = static_cast<int>(owners.seats.size());
    bool bounded = !seats.empty();
    CFixedPoint most = none;
    for (SSeat const& seat : seats)
    {
      bool const known = seat.seat->IsDiscoveredBy(owner);
      CFixedPoint const bonus = known ? RelationBonus(owner, provinceOwner, seat) : CFixedPoint();
      // Bonuses are whole numbers from -50 to 39, so the raw thousandths divide evenly and the
      // result fits into 8 bits.
      SOwnerSeat const read{static_cast<int8_t>(bonus.GetRaw() / 1000), known};
      assert(read.GetBonus() == bonus);
      owners.seats.push_back(read);
      // An unknown seat weighs its importance at most, a known one adds the relation bonus and
      // the local bonuses (30 at most); far from wrapping, nothing on the way wraps.
      bounded = bounded && seat.farFromWrapping;
      // An upper bound for any province of this owner. A known seat of importance 20 with relation
      // bonus 32 counts as 20 + 32 + 30 = 82; beside an unknown seat of importance 90 the highest
      // is 90.
      CFixedPoint const weight = known ? seat.importance + bonus + CFixedPoint(25 + 5) : seat.importance;
      if (weight > most)
        most = weight;
    }
    // The value -1 tells Attach not to stop early: the bound holds only if no sum can wrap, and it
    // falls with distance only if it is not negative.
    owners.highest[index] = bounded && most >= CFixedPoint() ? most : none;
  }
  highest = owners.highest[index];
  return std::span<SOwnerSeat const>(owners.seats).subspan(static_cast<std::size_t>(owners.first[index]), seats.size());
}

// Attaches one province outside the monthly pass. It gathers everything anew and measures its own
// distances, so it costs more per province than AssignAll.
void CTradeManagement::AssignProvinceToCenter(CProvince* province)
{
  SOwnerSeats owners;
  Attach(province, GatherSeats(), owners, SKeptRows{});
}

void CTradeManagement::Attach(CProvince* province, std::vector<SSeat> const& seats, SOwnerSeats& owners,
                              SKeptRows const& kept)
{
  // A province without an owning country keeps whatever link it has.
  if (!IsValidProvince(province))
    return;
  CCenterOfTrade* current = province->GetCenterOfTrade();
  // A seat belongs to its own centre and is never drawn to another, however high the score.
  if (IsRealCenter(current) && current->GetLocation() == province)
    return;
  CCountry const* owner = CountryOf(province->GetOwner());
  // The place's offset in the vector is the province id, which is also its row in the table.
  SMeanPixel const* const place = PlaceOf(province);
  // The kept row of a province whose place is kept.
  auto const rowIndex = place != nullptr ? static_cast<std::size_t>(place - m_Places.data()) : 0;
  CFixedPoint const* const row =
      kept.table != nullptr && place != nullptr ? kept.table->GetDistanceRow(rowIndex) : nullptr;
  std::uint16_t const* const order = row != nullptr ? kept.table->GetOrderRow(rowIndex) : nullptr;
  // The first seat of the highest score above the floor: the highest score, and among equals
  // the earliest seat (the floor counts as before every seat). The current centre is mostly
  // the winner again, so it is scored first, and a seat whose highest possible score cannot
  // beat the best so far is not scored at all: a division never raises a lower weight above
  // a higher one.
  // The sums in any order give the same bits: fixed-point addition wraps around.
  CFixedPoint highest;
  std::span<SOwnerSeat const> const ownerSeats = OwnerSeatsOf(province, owner, seats, owners, highest);
  // Doubles as a floor: a seat must score above minus one million to be chosen at all.
  CFixedPoint best(-1000000);
  std::ptrdiff_t bestIndex = -1;
  auto const consider = [&](std::ptrdiff_t index) {
    SSeat const& seat = seats[static_cast<std::size_t>(index)];
    SOwnerSeat const& ownerSeat = ownerSeats[static_cast<std::size_t>(index)];
    // On equal scores the earlier seat wins, so the order of scoring does not affect the result.
    // At the start the index is -1, which no seat undercuts, so a score equal to the floor is not
    // enough.
    auto const beats = [&](CFixedPoint weight) { return weight > best || (weight == best && index < bestIndex); };
    CFixedPoint const distance = row != nullptr ? row[index] : Distance(province, place, seat);
#ifndef NDEBUG
    if (row != nullptr)
      CheckKeptDistance(distance, Distance(province, place, seat), province, seat);
#endif
    if (!ownerSeat.known)
    {
      if (CFixedPoint const weight = Divided(UnknownSeatWeight(province, seat), distance); beats(weight))
      {
        best = weight;
        bestIndex = index;
      }
      return;
    }
    // The local bonuses add up to 30 at most.
    CFixedPoint const related = seat.importance + ownerSeat.GetBonus();
    // Skips the culture and religion lookups when even the full 30 would not win. Importance 20,
    // relation bonus 7 and distance 10 allow at most 57 / 10 = 5.7, which is no use against a best
    // of 6.
    if (seat.farFromWrapping && !beats(Divided(related + CFixedPoint(25 + 5), distance)))
      return;
    if (CFixedPoint const weight = Divided(related + LocalBonus(province, seat), distance); beats(weight))
    {
      best = weight;
      bestIndex = index;
    }
  };
  auto const count = static_cast<std::ptrdiff_t>(seats.size());
  std::ptrdiff_t first = count;
  if (IsRealCenter(current))
  {
    // The hint only picks the seat scored first: any seat would leave the same winner.
    std::ptrdiff_t const hint = current->GetSeatHint();
    if (hint >= 0 && hint < count && seats[static_cast<std::size_t>(hint)].center == current)
      first = hint;
    // With no usable hint the current centre is searched for; if it is not among the seats,
    // nothing is scored ahead of the rest.
    for (std::ptrdiff_t index = 0; index < count && first == count; ++index)
      if (seats[static_cast<std::size_t>(index)].center == current)
        first = index;
  }
  if (first < count)
    consider(first);
  if (order != nullptr && highest >= CFixedPoint())
  {
    // By rising distance the highest weight over the distance does not rise (it is not
    // negative): once it falls below the best, no seat further away can beat the best.
    for (std::ptrdiff_t rank = 0; rank < count; ++rank)
    {
      std::ptrdiff_t const index = order[rank];
      // With a highest weight of 82 and a best score of 4, a seat at distance 21 could reach 3.9
      // at most, and so could none behind it. The test is strictly below, because an equal score
      // can still win through an earlier index.
      if (Divided(highest, row[index]) < best)
        break;
      if (index != first)
        consider(index);
    }
  }
  else
    for (std::ptrdiff_t index = 0; index < count; ++index)
      if (index != first)
        consider(index);
  // Null when there are no seats or none scored above the floor; the province is then left without
  // a centre.
  CCenterOfTrade* const chosen = bestIndex >= 0 ? seats[static_cast<std::size_t>(bestIndex)].center : nullptr;
  // Runs even if the winner is the current centre: the province leaves the list and is appended
  // again, so it appears there once.
  Unlink(province);
  Link(province, chosen);
  if (chosen != nullptr)
    chosen->GetProvinces().Append(province);
}

// Attaches the seats first, then every other owned province in id order. One set of seats, owner
// facts and distances serves the whole walk, so nothing in it may change a centre, an owner or a
// relation.
void CTradeManagement::AssignAll()
{
  CCurrentGameState* state = State();
  if (state == nullptr)
    return;
  // A seat belongs to its own centre; after a load no province points at one yet.
  for (CCenterOfTrade* center : m_Centers)
    if (CProvince* seat = center->GetLocation(); seat != nullptr && seat->GetCenterOfTrade() != center)
    {
      Unlink(seat);
      Link(seat, center);
      center->GetProvinces().Append(seat);
    }
  std::vector<SSeat> const seats = GatherSeats();
  SOwnerSeats& owners = m_OwnerSeats;
  // Facts from the last pass may be out of date, as discoveries and relations change. Clearing
  // keeps the vectors' memory for reuse.
  owners.first.clear();
  owners.seats.clear();
  owners.highest.clear();
  // Comes after GatherSeats, which reads the places that the seats and the table point into.
  SKeptRows const kept = KeptRows(seats);
  for (int id = 1; id < state->GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state->GetProvince(id))
      Attach(province, seats, owners, kept);
}

// ---- founding by the monthly pass

int CTradeManagement::GetCentersNeeded() const
{
  CCurrentGameState* state = State();
  if (state == nullptr)
    return 0;
  int valid = 0;
  for (int id = 0; id < state->GetMaxNumberOfProvinces(); ++id)
    if (IsValidProvince(state->GetProvince(id)))
      ++valid;
  // The setting is cut to a whole number and held to at least 1, so the division is always
  // possible. With 130 owned provinces and a setting of 50, two centres are needed.
  int const perCenter = std::max(1, CDefines::AccessInstance()->GetValue(ECONOMY_PROVINCES_PER_COT).GetTruncated());
  return valid / perCenter;
}

bool CTradeManagement::IsCandidate(CProvince const* province) const
{
  // A new seat must be owned, a core of its owner and no colony, and must not be among the
  // recently stagnated seats.
  if (!IsValidProvince(province) || m_Stagnated.Contains(const_cast<CProvince*>(province)) || province->IsColony() ||
      !province->IsCore(province->GetOwner()))
    return false;
  CCenterOfTrade const* center = province->GetCenterOfTrade();
  return !(IsRealCenter(center) && center->GetLocation() == province);
}

CProvince* CTradeManagement::GetBestCandidate() const
{
  CCurrentGameState* state = State();
  if (state == nullptr)
    return nullptr;
  // The head of the sorted list: the first in id order of the highest weight.
  CProvince* best = nullptr;
  CFixedPoint bestWeight;
  for (int id = 0; id < state->GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state->GetProvince(id); IsCandidate(province))
      if (CFixedPoint const weight = province->GetTradeImportance(); best == nullptr || weight > bestWeight)
      {
        best = province;
        bestWeight = weight;
      }
  return best;
}

// Draws up the queue that GetNextCandidate empties from the head. Weights and eligibility are
// those of this moment and are not tested again when a province is taken.
void CTradeManagement::CreateSortedProvinceList()
{
  m_Candidates.RemoveAll();
  CCurrentGameState* state = State();
  if (state == nullptr)
    return;
  std::vector<SWeightedProvince> candidates;
  for (int id = 0; id < state->GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state->GetProvince(id); IsCandidate(province))
      candidates.push_back({province, province->GetTradeImportance()});
  // Highest weight first; equal weights keep id order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](SWeightedProvince const& a, SWeightedProvince const& b) { return a.weight > b.weight; });
  for (SWeightedProvince const& candidate : candidates)
    m_Candidates.Append(candidate);
}

// Each call uses up one entry. An empty queue gives null, which FoundCenterAt ignores.
CProvince* CTradeManagement::GetNextCandidate()
{
  if (m_Candidates.IsEmpty())
    return nullptr;
  CProvince* province = m_Candidates.GetHeadData().province;
  m_Candidates.RemoveHead();
  return province;
}

void CTradeManagement::AddNewCenter()
{
  FoundCenterAt(GetNextCandidate());
}

void CTradeManagement::FoundCenterAt(CProvince* province)
{
  if (province == nullptr)
    return;
  AddCenter(province, true);
  // The owner of the new seat starts with a merchant of level 1 there, if the centre grants it
  // one.
  if (CCenterOfTrade* center = FindCenter(province))
    if (CCoTMerchant* owner = center->AccessMerchant(province->GetOwner()))
      owner->SetLevel(1);
}

// ---- daily and monthly passes

void CTradeManagement::DailyUpdate()
{
  for (CCenterOfTrade* center : m_Centers)
    center->DailyUpdate();
}

void CTradeManagement::MonthlyUpdate()
{
  CFixedPoint const stagnated(100);
  // The seats are collected first, because RemoveCenter takes entries out of the list this loop
  // walks.
  std::vector<CProvince*> seats;
  for (CCenterOfTrade* center : m_Centers)
    if (center->GetStagnation() >= stagnated)
      seats.push_back(center->GetLocation());
  for (CProvince* seat : seats)
  {
    RemoveCenter(seat, true);
    // Remembered before the founding step below, so the centre just lost cannot be founded again
    // in the same place at once.
    m_Stagnated.Append(seat);
  }
  // Only the best candidate is founded: the sorted list is not drawn up.
  if (GetCentersNeeded() > m_Centers.GetSize())
    FoundCenterAt(GetBestCandidate());
  // Settles the members after all founding and removal, before the centres process their income.
  AssignAll();
  CFixedPoint const half = CFixedPoint::FromRaw(500);
  for (CCenterOfTrade* center : m_Centers)
  {
    int const payments = center->ProcessMonthlyIncome();
    int const level = center->GetTotalLevel();
    // The level tests add up: level 16 loses 1, level 20 loses 1.5, levels 8 to 12 change nothing.
    // A centre without monopoly at level 5 with no payments scores 1 + 2 = 3. One with a monopoly
    // at level 20 and 6 payments scores 1 - 1.5 - 0.5 = -1.
    CFixedPoint score;
    if (center->HasAMonopoly())
      score += CFixedPoint(1);
    if (level > 19)
      score -= half;
    if (level > 15)
      score -= half;
    if (level > 12)
      score -= half;
    if (level <= 7)
      score += CFixedPoint(1);
    if (payments >= 6)
      score -= half;
    else if (payments >= 2)
      score += CFixedPoint::FromRaw(1150);
    else
      score += CFixedPoint(2);
    center->SetStagnation(score / CFixedPoint(12));
  }
  // Once more than five seats are remembered the oldest is dropped, one per pass, and may become a
  // candidate again.
  if (m_Stagnated.GetSize() > 5)
    m_Stagnated.RemoveHead();
  // Last, since centres may have come or gone and colours follow the list order.
  AssignColors();
}

// ---- saved form

void CTradeManagement::WriteMembers(CWriter& writer)
{
  for (CCenterOfTrade* center : m_Centers)
    writer.Write(KW_cot, *center);
  // Written oldest first, so after a load the same seat is the next to be dropped.
  for (CProvince* province : m_Stagnated)
    writer.Write(KW_stagnated, province->GetID());
}

// Adds centres and stagnated seats one statement at a time. Provinces are not linked here;
// AssignAll does that for the seats and then the rest.
void CTradeManagement::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_cot:
  {
    if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      return;
    }
    CCenterOfTrade* center = new CCenterOfTrade();
    reader.Read(*center);
    // Without a seat on the map (logged while reading) or in a seat taken already: dropped.
    if (center->GetLocation() == nullptr || FindCenter(center->GetLocation()) != nullptr)
    {
      delete center;
      return;
    }
    m_Centers.Append(center);
    return;
  }
  case KW_stagnated:
  {
    int id = 0;
    reader.Read(id);
    CCurrentGameState* state = State();
    // The id comes from the save and is checked before it is used as an index; an id without a
    // province is logged and dropped, and reading goes on.
    CProvince* province = state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    if (province == nullptr)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Stagnated centre of trade at province " << id << " outside the map in "
                                         << reader.GetFileName() << " dropped" << std::endl;
      return;
    }
    m_Stagnated.Append(province);
    return;
  }
  default: CPersistent::ReadMember(reader, token); return;
  }
}
