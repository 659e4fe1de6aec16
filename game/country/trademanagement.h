#pragma once
// Every centre of trade of a game. It attaches each province to the centre that attracts it
// most, founds a centre at the best candidate when the world has outgrown its centres (at most
// one a month), removes centres that stagnate, runs the centres' daily arrivals and monthly
// income, colours the trade areas and saves the centres.
//
// The game state holds one for the length of a game. The palette of area colours is read once
// when the game state is initialised and outlives Clear.

#include "engine/foundation/color.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "game/country/tradeseattable.h"
#include "game/map/pixel.h"

#include <cstdint>
#include <span>
#include <vector>

class CCenterOfTrade;
class CCountry;
class CCountryTag;
class CMap;
class CProvince;

class CTradeManagement : public CPersistent
{
public:
  struct SWeightedProvince
  {
    CProvince* province;
    CFixedPoint weight;
  };

  CTradeManagement() = default;
  ~CTradeManagement() override;
  CTradeManagement(CTradeManagement const&) = delete;
  CTradeManagement& operator=(CTradeManagement const&) = delete;

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void InitPostRead() override { AssignColors(); }

  // The common folder's "cot_colors.txt" (a mod's copy where the mod has one): its `color`
  // statements in file order. A missing file leaves the palette empty.
  void ReadCoTColors();
  // The palette from a reader (file order); other statements are ignored.
  void ReadCoTColors(CReader& reader);
  CList<CColor> const& GetColors() const { return m_Colors; }

  CList<CCenterOfTrade*> const& GetCenters() const { return m_Centers; }
  // The centre seated in the province; null when none is.
  CCenterOfTrade* FindCenter(CProvince const* seat) const;
  CList<CProvince*> const& GetStagnated() const { return m_Stagnated; }
  CList<SWeightedProvince> const& GetCandidates() const { return m_Candidates; }

  void DailyUpdate();
  void MonthlyUpdate();

  // Founds a centre seated in the province (a province that seats one already keeps it), with
  // the history entry when recording, and tells the player who knows the province.
  void AddCenter(CProvince* province, bool record);
  // Removes the centre seated in the province (the history entry is recorded first, even when
  // there is none) and attaches its former members again.
  void RemoveCenter(CProvince* province, bool record);
  // Attaches a valid province that is not its centre's seat to the centre of highest score;
  // to none when there is no centre.
  void AssignProvinceToCenter(CProvince* province);
  // Every province from id 1, in id order.
  void AssignAll();
  // Valid provinces divided by the provinces per centre.
  int GetCentersNeeded() const;
  void CreateSortedProvinceList();
  // The head CreateSortedProvinceList would draw up, without the list; null when there is none.
  CProvince* GetBestCandidate() const;
  // The head of the candidates, removed; null when there is none.
  CProvince* GetNextCandidate();
  // Founds a centre at the best candidate; its owner places one merchant there at once.
  void AddNewCenter();
  // The n-th centre takes the n-th colour; centres past the palette keep theirs.
  void AssignColors();
  // Deletes every centre and empties the lists; the palette stays.
  void Clear();

  // The owner's tag names a country.
  static bool IsValidProvince(CProvince const* province);
  // The province's distance to a seat as the attachment measures it: CProvince::GetDistance,
  // taken from the mean pixels kept at hand.
  CFixedPoint SeatDistance(CProvince const* province, CProvince const* seat) const;
  // The attraction of the centre's seat for the province, as the attachment scores it: a
  // province attaches to the first centre of the highest attraction above -1,000,000.
  CFixedPoint GetAttraction(CProvince const* province, CCenterOfTrade* center) const;

  // A province's place for measuring distances: its mean pixel, when the map has its shape.
  using SMeanPixel = STradePlace;

  // What a seat's score reads of the seat alone, gathered once per pass.
  struct SSeat
  {
    CCenterOfTrade* center;
    CProvince const* seat;
    CFixedPoint importance;
    CCountry const* owner;  // null for an unowned seat
    SMeanPixel const* place;  // the seat's kept mean pixel; null where none is kept
    int mapWidth;
    // The importance lies far enough from the ends of the range for the highest weight to bound
    // every weight.
    bool farFromWrapping;
  };

private:
  // Reads every province's mean pixel again when the map or its number of provinces changed.
  void ReadPlaces() const;
  // The province's kept mean pixel; null where none is kept (no game state, or an id beyond it).
  SMeanPixel const* PlaceOf(CProvince const* province) const;
  std::vector<SSeat> GatherSeats() const;
  SSeat SeatOf(CCenterOfTrade* center) const;
  // The attraction of the centre's seat for the province at that distance from it.
  static CFixedPoint Score(CProvince const* province, CCountry const* provinceOwner, CFixedPoint distance,
                           SSeat const& seat);
  // The attraction is a weight over the distance (where the distance is above 1): the weight of
  // a seat the province's owner has discovered, and of one it has not.
  // The known seat's weight is its importance, the bonuses of the owners' relations and the
  // bonuses of the seat's owner for the province's culture and faith.
  static CFixedPoint KnownSeatWeight(CProvince const* province, CCountry const* provinceOwner, SSeat const& seat);
  static CFixedPoint RelationBonus(CCountryTag const& owner, CCountry const* provinceOwner, SSeat const& seat);
  static CFixedPoint LocalBonus(CProvince const* province, SSeat const& seat);
  static CFixedPoint UnknownSeatWeight(CProvince const* province, SSeat const& seat);
  static CFixedPoint Divided(CFixedPoint weight, CFixedPoint distance);
  static bool FarFromWrapping(CFixedPoint importance);

  // What an owner reads of a seat, the same for all its provinces: whether it has discovered
  // the seat, and then the relation bonus. A pass keeps one for every owner and seat, and the
  // bonus is a sum of whole numbers between -50 and 39: it is kept in whole units.
  struct SOwnerSeat
  {
    int8_t bonus;
    bool known;
    CFixedPoint GetBonus() const { return CFixedPoint(static_cast<int>(bonus)); }
  };
  // Each owner's reads of every seat, gathered when a pass meets the owner's first province.
  struct SOwnerSeats
  {
    std::vector<int> first;  // by owner index, into seats; -1 where not gathered yet
    std::vector<SOwnerSeat> seats;
    // By owner index: the highest weight any seat can have for the owner's provinces, or -1
    // where no bound holds (a seat near the ends of the range, or a negative bound, which a
    // distance would not shrink).
    std::vector<CFixedPoint> highest;
  };
  static std::span<SOwnerSeat const> OwnerSeatsOf(CProvince const* province, CCountry const* provinceOwner,
                                                  std::vector<SSeat> const& seats, SOwnerSeats& owners,
                                                  CFixedPoint& highest);
  // The province's distance to the seat, as CProvince::GetDistance measures it.
  static CFixedPoint Distance(CProvince const* province, SMeanPixel const* place, SSeat const& seat);
  // The kept tables of the pass, or null to measure and score every seat.
  struct SKeptRows
  {
    // Each place's distances and seats by rising distance (no order where the seats are too
    // many to number); null to measure every distance as it is asked.
    CTradeSeatTable const* table = nullptr;
  };
  // The seat table brought up to the seats' places, by place id and seat; null where a seat has
  // no kept place (then every distance is measured as it is asked).
  SKeptRows KeptRows(std::vector<SSeat> const& seats);
  void ForgetSeatDistances() const;
  void Attach(CProvince* province, std::vector<SSeat> const& seats, SOwnerSeats& owners, SKeptRows const& kept);
  void PostMessage(char const* type, CProvince* province) const;
  // Valid, a core of its owner, no colony, not stagnated of late and no seat already.
  bool IsCandidate(CProvince const* province) const;
  // A centre founded at the province (none for null); its owner places one merchant there at once.
  void FoundCenterAt(CProvince* province);

  CList<CColor> m_Colors;
  CList<CCenterOfTrade*> m_Centers;        // owned, in founding or reading order
  CList<SWeightedProvince> m_Candidates;   // highest weight first
  CList<CProvince*> m_Stagnated;           // oldest first
  // Every province's mean pixel by id, read from the map once a game (the map does not change
  // during one).
  mutable std::vector<SMeanPixel> m_Places;
  // Every seat scores every province each month, and the seats seldom change: the distances
  // from every kept place to the seats' places and each place's seats by distance. Forgotten
  // whenever m_Places is read again or cleared, as the places' pixels and the map's width are
  // all a distance reads.
  mutable CTradeSeatTable m_SeatTable;
  std::vector<SMeanPixel const*> m_SeatPlaces;  // the pass's seats' places, room kept
  // The pass's reads of every seat by owner, kept from one pass to the next so that its room
  // is taken once and not again each month.
  SOwnerSeats m_OwnerSeats;
  mutable CMap const* m_pPlacesMap = nullptr;  // the map they were read from
  mutable int m_nMapWidth = 0;
  mutable bool m_bAnyPlaceOnMap = false;  // some kept place has its shape on the map
};
