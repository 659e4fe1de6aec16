#pragma once
// The part of a diplomacy status that the monthly drift reads and writes for every pair of
// countries: the relation value, its changed flag and which of the pair's treaties, claims and
// flags hold. A country keeps these cells of all its statuses side by side in one row, by the
// target's index, and each status reads and writes its value through its cell. The drift then
// walks 8 bytes a pair and writes the other side's value into that country's row, without
// touching the 200 scattered status objects of either side; the statuses themselves are opened
// only for a pair whose bits say there is something to expire or a market to open.
//
// The status keeps the bits in step in every setter, so a bit is set exactly while the
// status's pointer is non-null, its flag true or its claim list non-empty.

#include <cstdint>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"

class CDiplomacyStatus;

struct SRelationCell
{
  // One bit per member of the status that the drift tests.
  enum Holding : uint16_t
  {
    ROYAL_MARRIAGE = 1 << 0,
    DEPENDENCY = 1 << 1,
    EMBARGO = 1 << 2,
    WAR = 1 << 3,
    GUARANTEE = 1 << 4,
    TRADE_AGREEMENT = 1 << 5,
    MILITARY_ACCESS = 1 << 6,
    CASUS_BELLI = 1 << 7,  // at least one timed claim
    SUBSIDIES = 1 << 8,
    WARNING = 1 << 9,
    ALLIANCE = 1 << 10,
    OPEN_MARKET = 1 << 11,
    PERMANENT_CASUS_BELLI = 1 << 12,
    // What the monthly expiry check looks at: none of them, nothing can expire.
    EXPIRING = CASUS_BELLI | SUBSIDIES | WARNING | GUARANTEE | ALLIANCE,
  };

  static constexpr int MAX_VALUE = 200;  // the value stays within -200 .. 200
  // The bound below which the kings weigh a neighbour as a threat, in raw thousandths.
  static constexpr int32_t HOSTILE_RAW = -50 * 1000;

  // Counts the changes that can turn a kept list of the cells below HOSTILE_RAW: a value set
  // across the bound, a cell cleared or moved. A list found under a count stands while the
  // count is the same. Every game state shares the count.
  inline static std::uint64_t s_nHostileChanges = 1;
  static void NoteHostileChange() { ++s_nHostileChanges; }

  bool Holds(uint16_t holding) const { return (holdings & holding) != 0; }
  void Mark(uint16_t holding, bool holds)
  {
    holdings = static_cast<uint16_t>(holds ? holdings | holding : holdings & ~holding);
  }
  // Clamped to -MAX_VALUE .. MAX_VALUE; marks the change.
  void SetValue(CFixedPoint newValue)
  {
    bool const wasHostile = value.GetRaw() < HOSTILE_RAW;
    SetValueUnnoted(newValue);
    if (wasHostile != (value.GetRaw() < HOSTILE_RAW))
      NoteHostileChange();
  }
  // As SetValue, for a writer of many cells that calls NoteHostileChange once after them.
  void SetValueUnnoted(CFixedPoint newValue)
  {
    int32_t const top = MAX_VALUE * 1000;
    int32_t const raw = newValue.GetRaw();
    value = CFixedPoint::FromRaw(raw > top ? top : raw < -top ? -top : raw);
    changed = true;
  }

  CFixedPoint value;       // the owner's opinion of the target
  uint16_t holdings = 0;   // Holding bits
  bool changed = false;    // a change the diplomacy screen has not shown yet
};

// One country's cells, by the target's index, as many as it has statuses.
class CRelationRow
{
public:
  // Takes over the statuses' cells, in their order: each status's value, flag and bits are
  // copied into the row and the status reads through its row cell from then on. Called again
  // after statuses were added (the row grows, every status is bound anew).
  void Bind(CArray<CDiplomacyStatus*> const& statuses);

  int GetSize() const { return static_cast<int>(m_Cells.size()); }
  SRelationCell& operator[](int index) { return m_Cells[static_cast<size_t>(index)]; }
  SRelationCell const& operator[](int index) const { return m_Cells[static_cast<size_t>(index)]; }
  // The first of GetSize() cells side by side (null for an empty row): valid until the next Bind.
  SRelationCell* GetCells() { return m_Cells.data(); }
  // The cell towards the index, null outside the row.
  SRelationCell* Find(int index)
  {
    return index >= 0 && index < GetSize() ? &m_Cells[static_cast<size_t>(index)] : nullptr;
  }

private:
  std::vector<SRelationCell> m_Cells;
};
