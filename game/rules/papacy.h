#pragma once
// The college of cardinals of the religions that take part in the papacy, and the country that
// controls the curia (it gets the static modifier "curia_controller"). One CPapacy is owned by
// the game state, saved as `papacy` and updated daily: while no country controls the curia the
// college fills to 7 and a controller is chosen silently; afterwards each cardinal may die
// (when a replacement can be made), and the country with the most cardinals takes the curia,
// the holder winning ties.
//
// Cardinals are registered objects of id type 42 (orders name them by id), numbered by a class
// counter the game state saves as `cardinal`; the papacy owns them.

#include <cstdint>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CGameState;
class CProvince;

class CCardinal : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = 42;

  CCardinal() = default;
  CCardinal(CString const& name, CProvince* home) : m_Name(name), m_pHome(home) {}

  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  CProvince* GetHome() const { return m_pHome; }
  CCountryTag const& GetController() const { return m_Controller; }
  int GetControllerChanges() const { return m_nControllerChanges; }
  // Counts a change when the present controller is a country (also to the same country).
  void SetNewController(CCountryTag const& tag);

  // The briber's share of a price, alike for every cardinal: a walk over the college reads it
  // once while nothing changes the briber (nor the game state).
  struct SBribeTerms
  {
    CGameState const* state = nullptr;
    CCountryTag briber;
    CFixedPoint price;      // the base price
    CFixedPoint homePrice;  // less the discount for the owner of the home
    CFixedPoint perChange;
    CFixedPoint factor;     // 1 + the briber's missionary cost
  };
  static SBribeTerms GetBribeTerms(CCountryTag const& briber);

  // The briber's chance in percent, 1 to 95.
  int GetBribeChance(CCountryTag const& briber) const;
  CFixedPoint GetBribePrice(CCountryTag const& briber) const { return GetBribePrice(GetBribeTerms(briber)); }
  CFixedPoint GetBribePrice(SBribeTerms const& terms) const;
  // Not for the present controller; else the treasury covers the price.
  bool CanBeBribedBy(CCountryTag const& briber) const;

  // Registers the cardinal under the counter's next id.
  void SetHistoricalID();
  static int GetHistoricalCardinalIndex() { return _nHistoricalCardinalIndex; }
  static void SetHistoricalCardinalIndex(int index) { _nHistoricalCardinalIndex = index; }

  void WriteMembers(CWriter& writer) override;
  // `location` names a province (an unknown id leaves none); any other key goes to the id
  // reader, and a read id registers the cardinal.
  void ReadMember(CReader& reader, int token) override;

private:
  CString m_Name;
  CProvince* m_pHome = nullptr;  // not owned
  CCountryTag m_Controller;
  int32_t m_nControllerChanges = 0;

  static int _nHistoricalCardinalIndex;
};

class CPapacy : public CPersistent
{
public:
  static constexpr int COLLEGE_SIZE = 7;

  CPapacy() = default;
  ~CPapacy() override;
  CPapacy(CPapacy const&) = delete;
  CPapacy& operator=(CPapacy const&) = delete;

  void DailyUpdate();
  // The curia to GetHighestAmount(); a change is announced and both countries' modifiers and
  // manpower are computed again.
  void DetermineController();
  // The country with the most cardinals; the holder counts 0.25 more; the lower index wins a
  // tie; the holder when nobody has one.
  CCountryTag GetHighestAmount() const;
  // One cardinal from a weighted province of a papacy religion (draws with code 24); false
  // when no province qualifies.
  bool MakeNewCardinal();

  CList<CCardinal*> const& GetCardinals() const { return m_Cardinals; }
  CCountryTag const& GetCuriaController() const { return m_CuriaController; }
  // Tells a country's cardinals to `to` (a conversion, an annexation or a new tag), then
  // settles the curia again.
  void TransferCardinals(CCountryTag const& from, CCountryTag const& to);
  // No controller, every cardinal deleted.
  void Clear();

  void WriteMembers(CWriter& writer) override;
  // A cardinal whose location names no province is dropped with a log line.
  void ReadMember(CReader& reader, int token) override;

private:
  void AnnounceDeath(CCardinal const& dying) const;
  // Every country counts its cardinals again.
  void CountCardinals() const;

  CList<CCardinal*> m_Cardinals;  // owned
  CCountryTag m_CuriaController;
};
