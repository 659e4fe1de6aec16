#pragma once
// The countries as a king walks them to list its enemies: per database index the tag its
// record carries, the record that tag names, whether the tag is a pseudo-country's and whether
// no computer controls that record's country. Reading these means touching every country
// record, 200 kings times 200 countries a day; the roster reads them once and is shared.
//
// A roster holds while the database keeps the same records at the same indexes (a record's
// tag changes only when two records trade places) and every country the same controller:
// Current checks both before it hands the last roster out again, and reads a new one when
// either changed. The check compares them only once the control serial (game/country/
// controlserial.h) moved on from the one the roster last saw. While the opponents' orders are held (the game state runs the day's queue)
// nothing but the opponents runs and they change the game only by orders, so a roster checked
// or read in that hold is trusted to its end. A cleared game (its held orders discarded)
// drops the roster.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/country/countrytag.h"
#include "game/state/gamestate.h"

class CCountry;
class CCountryDataBase;

class CAICountryRoster
{
public:
  struct SEntry
  {
    CCountryTag tag;               // the tag of the record at this index
    CCountry* country = nullptr;   // the record that tag names; null for index 0 tags
    bool pseudo = false;           // the tag is not a real country's
    bool uncontrolledByAI = false; // that record's country has no computer controller
  };

  // Reads the database and the controllers now.
  CAICountryRoster();

  // The last roster while it holds, else one read now.
  static std::shared_ptr<CAICountryRoster const> Current();
  // A hold of the opponents' orders began or ended: the roster is checked again before use.
  static void Distrust();
  // The game is cleared: the roster is dropped.
  static void Forget();

  // One entry per database index; index 0 is the null country and never listed.
  std::vector<SEntry> const& GetEntries() const { return m_Entries; }
  // Whether every entry's tag has its own index (as after any exchange of tags).
  bool IsAligned() const { return m_bAligned; }
  // The indexes of pseudo-countries and of countries no computer controls, ascending.
  std::vector<int> const& GetSpecial() const { return m_Special; }

private:
  // Same database, same records at every index, same controllers.
  bool StillHolds() const;
  // The state's controllers are those the roster read.
  bool SameControllers(CCurrentGameState const& state) const;

  CCountryDataBase const* m_pCountries = nullptr;
  CCurrentGameState const* m_pState = nullptr;
  std::vector<SEntry> m_Entries;
  std::vector<CCountry*> m_Records;      // the database's record at each index
  std::vector<CCountryTag> m_Controlled; // the tag whose controller each entry read
  std::vector<CGameState::ControllerType> m_Controllers; // the state's controllers when read, by country index
  std::vector<int> m_Special;
  bool m_bAligned = true;
  // The control serial when the roster was read or last found holding.
  mutable std::uint64_t m_nSerial = 0;
};
