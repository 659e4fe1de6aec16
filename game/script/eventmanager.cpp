/*
 * Holds the scripted events and decides when they fire, for whom and how they are answered.
 * ReadEvents fills the two event lists; ProcessMonthly sorts events into candidate lists by
 * country and land province, which ProcessDaily tests with a random roll. A hit goes to
 * TriggerEvent, which records the firing and then either posts an option order for a computer
 * country or opens a window for the local player. Answer consumes the recorded firing, so the
 * recording has to come before the order runs. Events outlive a game, while ClearGame drops
 * candidates, firings, pending answers and windows.
 */
#include "game/script/eventmanager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/foundation/exception.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/mapgeometry.h"
#include "game/map/province.h"
#include "game/rules/gamelog.h"
#include "game/script/event.h"
#include "game/script/eventoptioncommand.h"
#include "game/script/eventsave.h"
#include "game/script/eventscope.h"
#include "game/script/eventwindow.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"
#include "game/state/human.h"

std::unique_ptr<CEventManager> CEventManager::s_pInstance;

namespace
{
std::function<unsigned int()> s_OptionSeedSource;

std::string Lowered(CString const& name)
{
  std::string text = name.GetStdString();
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The names of the folder's files whose lower-case name holds ".txt", by lower-case name,
// leaving out those whose lower-case name is in `except`.
std::vector<CString> EventFileNames(CString const& folder, std::vector<std::string> const& except)
{
  std::vector<CString> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(std::filesystem::path(folder.GetStdString()), error);
  if (error)
    return names;
  for (auto const& entry : entries)
  {
    if (entry.is_directory(error))
      continue;
    CString const name(entry.path().filename().string().c_str());
    std::string const lowered = Lowered(name);
    if (lowered.find(".txt") != std::string::npos &&
        std::find(except.begin(), except.end(), lowered) == except.end())
      names.push_back(name);
  }
  // Directory order is unspecified; sorting fixes the order in which files are read, and with it
  // the order of events in the lists and of their rolls.
  std::stable_sort(names.begin(), names.end(),
                   [](CString const& a, CString const& b) { return Lowered(a) < Lowered(b); });
  return names;
}

bool OwnsProvinces(CCountry* country)
{
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

std::vector<CEvent*> const& NoCandidates()
{
  // A lasting empty list, so the candidate getters can return a reference for an index out of
  // range.
  static std::vector<CEvent*> const none;
  return none;
}
} // namespace

CEventManager::~CEventManager()
{
  // Windows hold pointers to events, so they go before the events are deleted. m_ByNumber points
  // at the same objects as the two lists, so nothing is deleted through it.
  m_Windows.clear();
  for (CEvent* event : m_CountryEvents)
    delete event;
  for (CEvent* event : m_ProvinceEvents)
    delete event;
}

CEventManager* CEventManager::AccessInstance()
{
  if (!s_pInstance)
    s_pInstance = std::make_unique<CEventManager>();
  return s_pInstance.get();
}

bool CEventManager::HasInstance()
{
  return s_pInstance != nullptr;
}

void CEventManager::UninitialiseInstance()
{
  s_pInstance.reset();
}

// ---- reading ----

std::vector<CString> CEventManager::ListEventFiles()
{
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  if (directories == nullptr)
    return ListEventFiles(CString("events"), CString(), CDirectorySettings::NOT_MODDED);
  return ListEventFiles(directories->GetOriginalDirectory(CDirectorySettings::EVENTS),
                        directories->GetModDirectory(CDirectorySettings::EVENTS),
                        directories->GetModAction(CDirectorySettings::EVENTS));
}

std::vector<CString> CEventManager::ListEventFiles(CString const& baseFolder, CString const& modFolder, int action)
{
  std::vector<CString> modNames;
  if (action != CDirectorySettings::NOT_MODDED)
    modNames = EventFileNames(modFolder, {});
  std::vector<std::string> loweredMod;
  for (CString const& name : modNames)
    loweredMod.push_back(Lowered(name));
  std::vector<CString> paths;
  if (action != CDirectorySettings::REPLACE)
    for (CString const& name : EventFileNames(baseFolder, loweredMod))
      paths.push_back(baseFolder + "/" + name);
  for (CString const& name : modNames)
    paths.push_back(modFolder + "/" + name);
  return paths;
}

void CEventManager::ReadEvents()
{
  CEventGameRecord::OpenedKey();
  for (CString const& path : ListEventFiles())
    ReadEventFile(path);
}

// The statements of one events file, each handed to the manager.
class CEventManager::CEventFile : public CPersistent
{
public:
  CEventFile(CEventManager& manager, CString const& path) : m_Manager(manager), m_Path(path) {}
  void ReadMember(CReader& reader, int token) override { m_Manager.ReadStatement(reader, token, m_Path, m_nCount); }
  int GetCount() const { return m_nCount; }

private:
  CEventManager& m_Manager;
  CString m_Path;
  int m_nCount = 0;
};

void CEventManager::ReadEventFile(CString const& path)
{
  CEventFile file(*this, path);
  try
  {
    CReader reader(new CTextLexer(path), "UNNAMED_SESSION");
    reader.Read(file);
  }
  catch (CFileException const&)
  {
    // A file that cannot be opened contributes nothing.
    return;
  }
  Log(__FILE__, __LINE__, LOG_SETUP) << "Events loaded " << path << "' #" << file.GetCount() << std::endl;
}

void CEventManager::ReadStatement(CReader& reader, int token, CString const& path, int& count)
{
  if (token != KW_country_event && token != KW_province_event)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Corrupt Event Table Entry - "
                                       << CString(reader.GetKey().GetString(), reader.GetKey().GetLength()) << " in "
                                       << path << std::endl;
    reader.SkipToken();
    return;
  }
  CEvent* event = new CEvent();
  (token == KW_country_event ? m_CountryEvents : m_ProvinceEvents).Append(event);
  // The event is in its list before it is read, so the destructor frees it even if reading throws.
  // Its number is known after the read, hence the registration comes later.
  event->Read(reader);
  m_ByNumber.emplace(event->GetNumber(), event);
  ++count;
  if (event->GetTitle().IsEmpty())
    Log(__FILE__, __LINE__, LOG_ERROR) << "Event #" << event->GetNumber() << " is missing a title in " << path
                                       << std::endl;
  if (event->GetDesc().IsEmpty())
    Log(__FILE__, __LINE__, LOG_ERROR) << "Event #" << event->GetNumber() << " is missing a desc in " << path
                                       << std::endl;
  // These checks just log and the event stays. One without options can be found by number but is
  // left out of the monthly candidates.
  if (event->GetOptions().GetSize() == 0)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Event #" << event->GetNumber() << " has no options in " << path
                                       << std::endl;
}

bool CEventManager::IsProvinceEvent(CEvent const* event) const
{
  return m_ProvinceEvents.Contains(const_cast<CEvent*>(event));
}

CEvent* CEventManager::FindEvent(int number) const
{
  auto const found = m_ByNumber.find(number);
  return found != m_ByNumber.end() ? found->second : nullptr;
}

// ---- candidates ----

std::vector<CEvent*> const& CEventManager::GetCountryCandidates(int index) const
{
  if (index < 0 || index >= static_cast<int>(m_CountryCandidates.size()))
    return NoCandidates();
  return m_CountryCandidates[static_cast<size_t>(index)];
}

std::vector<CEvent*> const& CEventManager::GetProvinceCandidates(int id) const
{
  if (id < 0 || id >= static_cast<int>(m_ProvinceCandidates.size()))
    return NoCandidates();
  return m_ProvinceCandidates[static_cast<size_t>(id)];
}

// The exclusive end of the land province ids, which are taken to come before the sea ids. With a
// sea start of 1600 and 2000 provinces it is 1600; without a map or a game it is 0 and the loops
// do not run.
int CEventManager::LandProvinceEnd()
{
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (map == nullptr || state == nullptr)
    return 0;
  return std::max(std::min(map->GetSeaStart(), state->GetMaxNumberOfProvinces()), 0);
}

void CEventManager::ClearGame()
{
  m_CountryCandidates.clear();
  m_ProvinceCandidates.clear();
  m_Firings.clear();
  m_PendingAnswers.clear();
  m_Windows.clear();
}

bool CEventManager::IsEventInWindow(CEvent const* event) const
{
  // A closed window can stay in m_Windows until UpdateEventWindows removes it, so being in the
  // list is not enough.
  for (auto const& window : m_Windows)
    if (window->GetEvent() == event && !window->IsClosed())
      return true;
  return false;
}

void CEventManager::UpdateEventWindows()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  for (auto const& window : m_Windows)
    if (CCommand* order = window->Update(state->GetDate()))
    {
      // The order goes to the country the scope's parent targets; PostOrder takes it over, and
      // without a country it is deleted here.
      CCountryTag const tag = window->GetScope().GetParentTargetCountry();
      CCountry* country = tag.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex()) : nullptr;
      if (country != nullptr)
        country->PostOrder(order);
      else
        delete order;
    }
  std::erase_if(m_Windows, [](std::unique_ptr<CEventWindow> const& window) { return window->IsClosed(); });
}

void CEventManager::KeepEventWindow(std::unique_ptr<CEventWindow> window)
{
  if (window != nullptr)
    m_Windows.push_back(std::move(window));
}

bool CEventManager::DropEventWindow(CEvent const* event)
{
  auto const first = std::find_if(m_Windows.begin(), m_Windows.end(), [event](std::unique_ptr<CEventWindow> const& window) {
    return window->GetEvent() == event;
  });
  if (first == m_Windows.end())
    return false;
  m_Windows.erase(first);
  return true;
}

// Rebuilds the local player's windows from the firings, skipping those without opening data, those
// whose event is unknown and those already shown, so a repeated call adds no second window.
void CEventManager::ReopenEventWindows()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || !state->GetLocalHuman().IsPrimaryLocal())
    return;
  for (SFiring const& firing : m_Firings)
  {
    CEvent* event = FindEvent(firing.event);
    if (!firing.bOpened || event == nullptr || IsEventInWindow(event))
      continue;
    CEventScope scope = firing.scope;
    scope.SetParent(&scope);
    CCountryTag const tag = scope.GetParentTargetCountry();
    if (!tag.IsCountry() || tag.GetIndex() != state->GetPlayer().GetIndex())
      continue;
    m_Windows.push_back(std::make_unique<CEventWindow>(event, scope, firing.opened));
  }
}

void CEventManager::NotifyAnswer(CEvent const& event, CEventScope const& scope, int option) const
{
  if (m_Listener)
    m_Listener(event, scope, option);
}

// Goes event by event, so each candidate list keeps the order of the event list. Triggers are
// checked here to narrow the daily work, and again on the day itself.
void CEventManager::ProcessMonthly()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  CEventScope scope;
  scope.SetDate(state->GetDate());

  int const countryCount = countries->GetNumberOfCountries();
  m_CountryCandidates.assign(static_cast<size_t>(std::max(countryCount, 0)), {});
  for (CEvent* event : m_CountryEvents)
  {
    // An event without options has nothing to answer with, and a triggered-only one waits for a
    // direct TriggerEvent call.
    if (event->GetOptions().GetSize() == 0 || event->IsTriggeredOnly())
      continue;
    for (int index = 0; index < countryCount; ++index)
    {
      CCountry* country = countries->FindCountry(index);
      if (!OwnsProvinces(country))
        continue;
      scope.SetCountry(country->GetTag());
      if (event->IsValid(scope))
        m_CountryCandidates[static_cast<size_t>(index)].push_back(event);
    }
  }
  // Clears the last country of the loop above, so it is not left in the scope for the province
  // triggers.
  scope.SetCountry(CCountryTag());

  int const seaStart = LandProvinceEnd();
  m_ProvinceCandidates.assign(static_cast<size_t>(std::max(seaStart, 0)), {});
  for (CEvent* event : m_ProvinceEvents)
  {
    if (event->GetOptions().GetSize() == 0 || event->IsTriggeredOnly())
      continue;
    for (int id = 0; id < seaStart; ++id)
    {
      CProvince const* province = state->GetProvince(id);
      if (province == nullptr || !province->GetOwner().IsCountry())
        continue;
      scope.SetProvince(id);
      if (event->IsValid(scope))
        m_ProvinceCandidates[static_cast<size_t>(id)].push_back(event);
    }
  }
}

void CEventManager::ProcessDaily()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CEventScope scope;
  scope.SetDate(state->GetDate());
  // Odd days test countries and even days provinces, so a candidate has its turn every second day,
  // and TestCandidate asks for a two-day chance to match. Day 101 takes countries, day 102
  // provinces.
  if (state->GetDate().GetJulianDay() % 2 != 0)
  {
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    // The lists date from the last monthly pass and may be shorter than the current number, or
    // empty before the first pass.
    int const count = std::min(countries->GetNumberOfCountries(), static_cast<int>(m_CountryCandidates.size()));
    // Most have no candidate: their records are not read.
    for (int index = 0; index < count; ++index)
    {
      if (m_CountryCandidates[static_cast<size_t>(index)].empty())
        continue;
      CCountry* country = countries->FindCountry(index);
      if (!OwnsProvinces(country))
        continue;
      scope.SetCountry(country->GetTag());
      // A firing may change the lists' owner but never the lists.
      std::vector<CEvent*> const candidates = m_CountryCandidates[static_cast<size_t>(index)];
      for (CEvent* event : candidates)
        TestCandidate(event, scope);
    }
    return;
  }
  int const count = std::min(LandProvinceEnd(), static_cast<int>(m_ProvinceCandidates.size()));
  for (int id = 0; id < count; ++id)
  {
    if (m_ProvinceCandidates[static_cast<size_t>(id)].empty())
      continue;
    CProvince const* province = state->GetProvince(id);
    if (province == nullptr || !province->GetOwner().IsCountry())
      continue;
    scope.SetProvince(id);
    std::vector<CEvent*> const candidates = m_ProvinceCandidates[static_cast<size_t>(id)];
    for (CEvent* event : candidates)
      TestCandidate(event, scope);
  }
}

void CEventManager::TestCandidate(CEvent* event, CEventScope& scope)
{
  // The lists can be older than the current state, so the trigger is tested again; when it fails,
  // no roll is made.
  if (!event->IsValid(scope))
    return;
  float const chance = event->GetChance(scope, 2);
  float const roll = CRandom::GetNumber(EDebugRandom(RANDOM_EVENT_CODE));
  // Strict, so a roll equal to the chance does not fire: a chance of 0.02 fires on 0.01 but not on
  // 0.02.
  if (chance > roll)
    AccessInstance()->TriggerEvent(event, scope);
}

// ---- firing ----

CEventManager::SFiring CEventManager::FiringOf(CEvent const& event, CEventScope const& scope)
{
  // Event, country and province identify a firing; the opening fields keep their defaults here,
  // and RecordFiring fills them in.
  SFiring firing;
  firing.event = event.GetNumber();
  firing.country = scope.GetCountry();
  firing.province = scope.GetProvince();
  return firing;
}

bool CEventManager::IsFired(SFiring const& firing) const
{
  return std::find(m_Firings.begin(), m_Firings.end(), firing) != m_Firings.end();
}

void CEventManager::RecordFiring(CEvent const& event, CEventScope const& scope)
{
  SFiring firing = FiringOf(event, scope);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The scope's country comes first and the province's owner stands in for it. TriggerEvent uses
  // the same rule, and the two must agree on who answers.
  CCountryTag const tag = scope.GetCountry().IsCountry() ? scope.GetCountry() : CScriptWorld::GetOwner(scope.GetProvince());
  CCountry const* country = tag.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex()) : nullptr;
  // A country played by a human also gets the scope and date stored, from which ReopenEventWindows
  // can rebuild its window.
  if (state != nullptr && country != nullptr && !country->IsAI())
  {
    firing.bOpened = true;
    firing.scope = scope;
    firing.scope.SetParent(&firing.scope);
    firing.opened = state->GetDate();
  }
  m_Firings.push_back(std::move(firing));
  // Here -1 tells the listener of the firing itself; no option has been chosen yet.
  NotifyAnswer(event, scope, -1);
}

// Consumes one matching firing and its pending copy. If the same event fired twice for the same
// scope, the first two calls return true and a third returns false.
bool CEventManager::Answer(SFiring const& firing)
{
  auto const at = std::find(m_Firings.begin(), m_Firings.end(), firing);
  if (at == m_Firings.end())
    return false;
  m_Firings.erase(at);
  auto const pending = std::find_if(m_PendingAnswers.begin(), m_PendingAnswers.end(),
                                    [&](SPendingAnswer const& answer) { return answer.firing == firing; });
  if (pending != m_PendingAnswers.end())
    m_PendingAnswers.erase(pending);
  return true;
}

void CEventManager::RunRestoredAnswers()
{
  std::vector<std::unique_ptr<CSelectEventOptionCommand>> restored;
  // Orders are moved out and their entries erased before any runs, because consuming a firing in
  // Answer erases from m_PendingAnswers, which would upset a loop over it.
  for (SPendingAnswer& answer : m_PendingAnswers)
    if (answer.restored)
      restored.push_back(std::move(answer.order));
  if (restored.empty())
    return;
  std::erase_if(m_PendingAnswers, [](SPendingAnswer const& answer) { return answer.restored; });
  // Executing consumes the firing; an order of the saving game that still arrives finds none.
  for (auto const& order : restored)
    order->Execute();
}

int CEventManager::ChooseOption(std::vector<float> const& weights, int roll)
{
  float total = 0.0f;
  for (float weight : weights)
    total += weight;
  // Written as a negation so that NaN also ends here, along with an empty list and a zero total,
  // which could not serve as a divisor below.
  if (!(total > 0.0f))
    return 0;
  float const unit = total / 100.0f;
  int running = 0;
  for (size_t option = 0; option < weights.size(); ++option)
  {
    // Shares are whole percents. Weights 150 and 50 give a unit of 2 and running sums of 75 and
    // 100, so rolls 0 to 75 take option 0 and 76 to 99 option 1.
    running += static_cast<int>(weights[option] / unit);
    if (roll <= running)
      return static_cast<int>(option);
  }
  // Reached when truncation leaves the sum short: seven equal weights give 14 each, 98 in all, so
  // a roll of 99 falls back to option 0.
  return 0;
}

void CEventManager::SetOptionSeedSource(std::function<unsigned int()> source)
{
  s_OptionSeedSource = std::move(source);
}

int CEventManager::RollOption()
{
  CSimpleRandom random;
  if (s_OptionSeedSource)
    random.Seed(s_OptionSeedSource());
  else
    random.Seed();
  // Cast before the modulo, so a negative number still lands in 0 to 99: -1 becomes 4294967295 and
  // gives 95.
  return static_cast<int>(static_cast<unsigned int>(random.GetInteger()) % 100U);
}

// Does not test the trigger or the triggered-only flag; a caller that needs them, such as
// TestCandidate, checks first.
void CEventManager::TriggerEvent(CEvent* event, CEventScope& scope)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (event == nullptr || state == nullptr)
    return;
  CCountryTag const tag = scope.GetCountry().IsCountry() ? scope.GetCountry() : CScriptWorld::GetOwner(scope.GetProvince());
  // Every machine records the firing: the answer is valid only for it.
  RecordFiring(*event, scope);
  CCountry* country = tag.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex()) : nullptr;
  if (country == nullptr)
    return;
  if (country->IsAI())
  {
    std::vector<float> weights;
    for (int i = 0; i < event->GetOptions().GetSize(); ++i)
      weights.push_back(event->GetOptions()[i]->GetAIChance(scope));
    int const choice = ChooseOption(weights, RollOption());
    auto order = std::make_unique<CSelectEventOptionCommand>(event, scope, choice);
    // Copied before the order is released to PostOrder. The copy is kept when the post succeeds,
    // and Answer drops it once the firing is consumed.
    auto copy = std::make_unique<CSelectEventOptionCommand>(*order);
    if (country->PostOrder(order.release()))
      m_PendingAnswers.push_back(SPendingAnswer{FiringOf(*event, scope), std::move(copy), false});
    return;
  }
  // A window opens just on the machine whose player is that country, and not while one for this
  // event is open; the firing stays recorded either way.
  if (state->GetPlayer().GetIndex() != tag.GetIndex() || !state->GetLocalHuman().IsPrimaryLocal() ||
      IsEventInWindow(event))
    return;
  m_Windows.push_back(std::make_unique<CEventWindow>(event, scope, state->GetDate()));
}
