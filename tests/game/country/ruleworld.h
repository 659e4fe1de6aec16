/*
 * Builds a whole game state before each test and takes it down again afterwards. SetUp loads the
 * rules first, then the countries, then the provinces, and hands the results to the global state
 * that the static helpers read. A derived fixture changes the starting countries by overriding the
 * text they are parsed from, and calls the base SetUp before touching any of them. Since the state
 * and databases are reached through global instances, TearDown has to empty them so that nothing
 * leaks into the next test.
 */
#pragma once
// A small game over the sample data folder's rules: the rule databases (technology tables,
// policies, ideas, static and triggered modifiers, message types) read from data/, countries
// from an inline list, a few provinces, the game state over them on the sample start date, a
// local session and an idler that records the messages it is given.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/version.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/messages/messagetype.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/staticmodifier.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"
#include "tests/engine/foundation/capturelogger.h"

class CMessageRecordingIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return m_pSession; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  void LogMessage(CMessage const& message) override
  {
    // Keeps the type's name, a space and the first country's tag, so a test can compare plain
    // strings after the message itself is gone.
    m_Messages.push_back(message.GetType()->GetName().GetStdString() + " " + message.GetTagOne().GetTag());
  }

  // Borrowed from the fixture, which detaches the idler from the state before it destroys the
  // session.
  CSession* m_pSession = nullptr;
  std::vector<std::string> m_Messages;
};

class RuleWorldTest : public ::testing::Test
{
protected:
  static constexpr int PROVINCES = 8;

  void SetUp() override
  {
    // The working directory belongs to the whole process, so TearDown needs the old one to put
    // back.
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    m_pLogger = new CCaptureLogger;
    CLogger::SetInstance(m_pLogger);
    LoadRuleDataBases();
    LoadRuleDataBasesAfterMap();
    // A virtual call: SetUp runs on the finished object, so a derived fixture's text is used here.
    ReadCountries(Countries());
    // Ids start at 0 and match the array index, so m_Provinces[4] is province 4 and the last is 7.
    for (int id = 0; id < PROVINCES; ++id)
      m_Provinces.Add(new CProvince(id));
    State().Initialise(m_Provinces);
    State().SetDate(CQRVDate(CString("1453.5.30")));
    m_pSession = std::make_unique<CSession>(CString("test"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                            CVersion());
    m_Idler.m_pSession = m_pSession.get();
    State().SetGraphicsOwner(&m_Idler);
  }

  void TearDown() override
  {
    CCurrentGameState& state = State();
    state.SetGraphicsOwner(nullptr);
    state.Clear();
    state.ClearHumans();
    // Options set by one test would otherwise stay in the shared state for the next.
    state.GetGamePlaySettings().SetValues(CArray<int>());
    // The state gets empty arrays before the provinces and countries are released below, so it is
    // not left holding pointers to freed objects.
    state.AssignProvincesFromMap(CArray<CProvince*>());
    state.AssignCountriesFromWorld(CArray<CCountry*>());
    m_pSession.reset();
    for (int i = 0; i < m_Provinces.GetSize(); ++i)
      delete m_Provinces[i];
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    UnloadRuleDataBases();
    CLexer::DestroyTokens();
    CLogger::SetInstance(nullptr);
    std::filesystem::current_path(m_Previous);
  }

  virtual std::string Countries() const { return "AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\n"; }

  static void ReadCountries(std::string const& text)
  {
    // Declared before the reader, whose memory file is given its address: locals are destroyed in
    // reverse order, so the blob outlives the reader.
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
  }

  // Adds static modifiers read from the text to the database, as a further modifier file does.
  static void AddStaticModifiers(std::string const& text)
  {
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CStaticModifierDataBase::AccessInstance()->InitFromFile(&reader);
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry& Country(char const* letters) { return *State().GetCountry(Tag(letters)); }

  int CountLines(std::string const& part) const
  {
    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every line.
    int count = 0;
    for (auto const& line : m_pLogger->m_Lines)
      if (line.second.find(part) != std::string::npos)
        ++count;
    return count;
  }

  CCaptureLogger* m_pLogger = nullptr;
  CArray<CProvince*> m_Provinces;
  std::unique_ptr<CSession> m_pSession;
  CMessageRecordingIdler m_Idler;
  std::filesystem::path m_Previous;
};
