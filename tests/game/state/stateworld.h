/*
 * Builds a playable game state in memory for a test and takes it down again when the test ends.
 * The constructor fills the process-wide country database and game state, then links them to a
 * session and to an idler that turns callbacks into a list of strings. A test drives the calendar
 * through the state or through whole frames, then reads the state or that list. Since the
 * singletons outlive the fixture, only one world may exist at a time, and the destructor has to
 * reset by hand what was set.
 */
#pragma once
// A small world for the game-state tests: countries from an inline countries list, a few
// provinces, the game state initialised over them, a session (local, or a client that never
// runs the calendar) and an idler that records what the model tells it.

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/version.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"
#include "tests/engine/foundation/capturelogger.h"

// Callbacks append to one list, so a test can check their order as well as their number.
class CRecordingIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return m_pSession; }
  void DetermineFogOfWar() override { m_Events.push_back("daily"); }
  void OnMonthlyUpdate() override { m_Events.push_back("monthly"); }
  void OnYearlyUpdate() override { m_Events.push_back("yearly"); }
  void ShowInfoDialog(CString const& layout, CString const&, CString const&) override
  {
    // Only the layout name is kept, so a layout "x" is recorded as "dialog x"; the two other
    // strings are dropped.
    m_Events.push_back("dialog " + layout.GetStdString());
  }

  // Borrowed from the world that owns the session; null until that world sets it.
  CSession* m_pSession = nullptr;
  std::vector<std::string> m_Events;
};

class CStateWorld
{
public:
  // Countries by tag in index order after the null country; a client session when asked.
  explicit CStateWorld(char const* countries = "AAA = { }\nBBB = { }\nCCC = { }\nREB = { }\n", int provinces = 6,
                       bool client = false)
  {
    m_pLogger = new CCaptureLogger();
    CLogger::SetInstance(m_pLogger);
    CBlob blob;
    std::string const text = countries;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
    // Ids equal array positions: 6 provinces get ids 0 to 5.
    for (int id = 0; id < provinces; ++id)
      m_Provinces.Add(new CProvince(id));
    // One prototype stands for the whole set: if it is found, the orders are not registered a
    // second time.
    if (CCommandFactory::FindPrototype(CCommand::CKey(597)) == nullptr)
      InitOrders();
    State().Initialise(m_Provinces);
    State().SetDate(CQRVDate(CString("1453.5.30")));
    // A fixed seed and a zero count start each world at the same point of the random sequence.
    CSystem::_nSeed = 7;
    CSystem::_nRandomCount = 0;
    CRandom::SynchronisedSeed();
    State().ClearSynchChecks();
    m_pSession = std::make_unique<CSession>(CString("test"), CString("localhost"),
                                            client ? SESSION_BASIC_CLIENT : SESSION_BASIC_LOCAL, 0, 0, 0, 0, CVersion());
    m_Idler.m_pSession = m_pSession.get();
    State().SetGraphicsOwner(&m_Idler);
  }

  ~CStateWorld()
  {
    CCurrentGameState& state = State();
    // The state outlives m_Idler, so the pointer must go before the members are destroyed.
    state.SetGraphicsOwner(nullptr);
    state.Clear();
    state.ClearHumans();
    state.SetGamespeed(0);
    state.SetTutorial(false);
    state.GetGamePlaySettings().SetValues(CArray<int>());
    // Empty lists take the place of the provinces and countries before the objects themselves are
    // released below.
    state.AssignProvincesFromMap(CArray<CProvince*>());
    state.AssignCountriesFromWorld(CArray<CCountry*>());
    m_pSession.reset();
    for (int i = 0; i < m_Provinces.GetSize(); ++i)
      delete m_Provinces[i];
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    DeInitOrders();
    CLexer::DestroyTokens(); // the rule tables' words, made while the world loaded
    CRandom::SetForBidden(false);
    CLogger::SetInstance(nullptr);
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters) { return State().GetCountry(Tag(letters)); }

  // One frame as the in-game idler runs it.
  void Frame(float seconds)
  {
    // Only Tick gets the elapsed time; the session and the AI run on every call, even for 0
    // seconds.
    State().Tick(seconds);
    m_pSession->Update();
    State().ProcessAI();
  }

  CCaptureLogger* m_pLogger = nullptr;
  CArray<CProvince*> m_Provinces;
  std::unique_ptr<CSession> m_pSession;
  CRecordingIdler m_Idler;
};
