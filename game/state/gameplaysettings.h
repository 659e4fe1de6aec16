#pragma once
// The thirteen game-play options a game is set up with, all 0 by default. Saves and the
// options file carry them as one block holding the list setgameplayoptions = { ... } in
// index order; the setup command carries the same list.

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"

class CGamePlaySettings : public CPersistent
{
public:
  enum EOption
  {
    MONARCH = 0,
    ADVISOR = 1,
    LEADER = 2,
    COLONIST = 3,
    MERCHANT = 4,
    MISSIONARIE = 5,
    INFLATION = 6,
    SIZEOFCOLONIST = 7,
    DIFFICULTY = 8,
    AIAGGRESSIVENESS = 9,
    SPREAD1 = 10,
    SPREAD2 = 11,
    SPY = 12,
    OPTION_COUNT = 13
  };

  // How many values each option offers; an option's value is a position among them.
  static constexpr int VALUE_COUNTS[OPTION_COUNT] = {3, 3, 3, 2, 2, 2, 3, 4, 5, 3, 5, 5, 2};
  // Exactly one value per option, each a position the option offers.
  static bool AreValid(CArray<int> const& values);

  CGamePlaySettings();

  // The value of an option (0 to 12); 0 for any other index.
  int GetValue(int option) const { return option >= 0 && option < OPTION_COUNT ? m_Values[option] : 0; }
  CArray<int> GetValues() const;
  // The first thirteen values of the list; options the list does not reach become 0, and
  // values beyond the thirteenth are dropped.
  void SetValues(CArray<int> const& values);

  // Only setgameplayoptions is read; any other key in the block is skipped.
  void ReadMember(CReader& reader, int token) override;
  void WriteMembers(CWriter& writer) override;

private:
  int m_Values[OPTION_COUNT];
};
