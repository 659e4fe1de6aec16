#include "game/ai/aicountryroster.h"

#include <algorithm>
#include <cstring>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
struct SRosterCache
{
  std::shared_ptr<CAICountryRoster const> roster;
  bool trusted = false;  // checked or read in the current hold of the opponents' orders
};

SRosterCache& Cache()
{
  static auto* cache = new SRosterCache();
  return *cache;
}
} // namespace

CAICountryRoster::CAICountryRoster()
  : m_pCountries(CCountryDataBase::AccessInstance()), m_pState(CCurrentGameState::GetInstance())
{
  int const count = m_pCountries->GetNumberOfCountries();
  std::size_t const size = static_cast<std::size_t>(count > 0 ? count : 0);
  m_Entries.resize(size);
  m_Records.resize(size, nullptr);
  m_Controlled.resize(size);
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
    m_bAligned = m_bAligned && entry.tag.GetIndex() == index;
    if (entry.pseudo || entry.uncontrolledByAI)
      m_Special.push_back(index);
  }
  if (m_pState != nullptr)
    m_Controllers.assign(m_pState->GetControllers().begin(), m_pState->GetControllers().end());
}

bool CAICountryRoster::SameControllers(CCurrentGameState const& state) const
{
  // Compared as bytes (the element loop is not folded into one comparison).
  auto const& controllers = state.GetControllers();
  return controllers.size() == m_Controllers.size() &&
         (controllers.empty() || std::memcmp(controllers.data(), m_Controllers.data(), controllers.size() * sizeof(controllers[0])) == 0);
}

bool CAICountryRoster::StillHolds() const
{
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (countries != m_pCountries || state != m_pState || countries->GetNumberOfCountries() != static_cast<int>(m_Entries.size()))
    return false;
  // Compared as one range (most kings ask between two of their orders' holds); an index past
  // the records' end finds none.
  CArray<CCountry*> const& records = countries->GetRecords();
  std::size_t const listed = std::min(m_Records.size(), static_cast<std::size_t>(std::max(records.GetSize(), 0)));
  if (listed > 1 && !std::equal(m_Records.begin() + 1, m_Records.begin() + static_cast<std::ptrdiff_t>(listed), records.begin() + 1))
    return false;
  for (std::size_t index = std::max<std::size_t>(listed, 1); index < m_Entries.size(); ++index)
    if (m_Records[index] != nullptr)
      return false;
  // Each answer of IsControllerAI is read from these alone: while none changed, none did.
  if (state == nullptr || SameControllers(*state))
    return true;
  for (std::size_t index = 1; index < m_Entries.size(); ++index)
  {
    SEntry const& entry = m_Entries[index];
    if (entry.country != nullptr && state->IsControllerAI(m_Controlled[index]) == entry.uncontrolledByAI)
      return false;
  }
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
  Cache().trusted = false;
}

void CAICountryRoster::Forget()
{
  SRosterCache& cache = Cache();
  cache.roster.reset();
  cache.trusted = false;
}
