/*
 * Takes a snapshot of the countries and of who controls them, and shares it until one of these
 * changes. Current hands out the cached roster once StillHolds has compared it with the live
 * database and state, quick tests first, and builds a new one when that fails. While the
 * opponents' orders are held, one successful check or build serves the later calls, until Distrust
 * or Forget withdraws that trust.
 */
#include "game/ai/aicountryroster.h"

#include <algorithm>
#include <cstring>

#include "game/country/controlserial.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
struct SRosterCache
{
  // Shared, so a caller that still holds a roster keeps it alive after the cache has replaced it.
  std::shared_ptr<CAICountryRoster const> roster;
  bool trusted = false;  // checked or read in the current hold of the opponents' orders
};

SRosterCache& Cache()
{
  // Never deleted, so it remains usable while other statics are destroyed at exit.
  static auto* cache = new SRosterCache();
  return *cache;
}
} // namespace

CAICountryRoster::CAICountryRoster()
  : m_pCountries(CCountryDataBase::AccessInstance()), m_pState(CCurrentGameState::GetInstance()),
    m_nSerial(ControlSerial::Get())
{
  int const count = m_pCountries->GetNumberOfCountries();
  std::size_t const size = static_cast<std::size_t>(count > 0 ? count : 0);
  m_Entries.resize(size);
  m_Records.resize(size, nullptr);
  m_Controlled.resize(size);
  // Index 0 keeps its empty entry, and the comparisons in StillHolds start at 1 to match.
  for (int index = 1; index < count; ++index)
  {
    auto const at = static_cast<std::size_t>(index);
    SEntry& entry = m_Entries[at];
    CCountry* listed = m_pCountries->FindCountry(index);
    m_Records[at] = listed;
    entry.tag = listed != nullptr ? listed->GetTag() : CCountryTag();
    entry.country = entry.tag.GetIndex() > 0 ? m_pCountries->GetCountry(entry.tag) : nullptr;
    entry.pseudo = !entry.tag.IsReal();
    if (entry.country != nullptr)
      m_Controlled[at] = entry.country->GetTag();
    entry.uncontrolledByAI = m_pState != nullptr && entry.country != nullptr && !m_pState->IsControllerAI(m_Controlled[at]);
    // A single entry whose tag index is not its position clears the flag for the whole roster.
    m_bAligned = m_bAligned && entry.tag.GetIndex() == index;
    if (entry.pseudo || entry.uncontrolledByAI)
      m_Special.push_back(index);
  }
  if (m_pState != nullptr)
    m_Controllers = m_pState->GetControllers();
}

bool CAICountryRoster::SameControllers(CCurrentGameState const& state) const
{
  // Every king asks before its walk: the copies are compared as blocks, not one by one (an
  // enumeration's equal values have equal bytes).
  auto const& controllers = state.GetControllers();
  // Equal sizes keep the block comparison inside both arrays; empty lists skip it, as their data
  // pointers may be null.
  return controllers.size() == m_Controllers.size() &&
         (controllers.empty() ||
          std::memcmp(controllers.data(), m_Controllers.data(), controllers.size() * sizeof(controllers[0])) == 0);
}

bool CAICountryRoster::StillHolds() const
{
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (countries != m_pCountries || state != m_pState || countries->GetNumberOfCountries() != static_cast<int>(m_Entries.size()))
    return false;
  // Nothing the roster read changed while the serial stands.
  std::uint64_t const serial = ControlSerial::Get();
  if (serial == m_nSerial)
    return true;
  // FindCountry's records: those the database holds, then none.
  std::vector<CCountry*> const& records = countries->GetRecords();
  // With 200 entries and 150 records, 1 to 149 are compared one by one, and 150 to 199 must be
  // null in the roster.
  std::size_t const held = std::min(records.size(), m_Records.size());
  auto const end = records.begin() + static_cast<std::ptrdiff_t>(held);
  if (held > 1 && !std::equal(records.begin() + 1, end, m_Records.begin() + 1))
    return false;
  for (std::size_t index = std::max<std::size_t>(held, 1); index < m_Records.size(); ++index)
    if (m_Records[index] != nullptr)
      return false;
  // Each answer of IsControllerAI is read from these alone: while none changed, none did.
  if (state != nullptr && !SameControllers(*state))
    for (std::size_t index = 1; index < m_Entries.size(); ++index)
    {
      SEntry const& entry = m_Entries[index];
      // The stored flag is the negation of IsControllerAI, so finding the two equal means the
      // answer has changed since.
      if (entry.country != nullptr && state->IsControllerAI(m_Controlled[index]) == entry.uncontrolledByAI)
        return false;
    }
  // The serial moved without changing anything the roster holds; taking it over lets the next call
  // stop at the early comparison.
  m_nSerial = serial;
  return true;
}

std::shared_ptr<CAICountryRoster const> CAICountryRoster::Current()
{
  SRosterCache& cache = Cache();
  bool const holding = CQRVAI::IsHoldingOrders();
  if (cache.roster == nullptr || !((holding && cache.trusted) || cache.roster->StillHolds()))
    cache.roster = std::make_shared<CAICountryRoster const>();
  cache.trusted = holding;
  return cache.roster;
}

void CAICountryRoster::Distrust()
{
  // The roster stays cached, but the next Current has to check it even while orders are held.
  Cache().trusted = false;
}

void CAICountryRoster::Forget()
{
  SRosterCache& cache = Cache();
  cache.roster.reset();
  cache.trusted = false;
}
