#include <memory>
#include "engine/foundation/logcategories.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/mercenarypool.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/script/eventmanager.h"
#include "game/state/gamestate.h"

// --- CCurrentGameState

std::unique_ptr<CCurrentGameState> CCurrentGameState::s_pInstance;

CCurrentGameState& CCurrentGameState::MakeInstance()
{
  s_pInstance = std::make_unique<CCurrentGameState>();
  return *s_pInstance;
}

CString CCurrentGameState::GetGamePlaySettingsPath()
{
  CString const file("gameplaysettings.txt");
  CDirectorySettings* directories = CDirectorySettings::AccessInstance();
  if (directories != nullptr && !directories->GetModName().IsEmpty())
    return CString("mod\\") + directories->GetModName() + "\\" + file;
  return file;
}

void CCurrentGameState::Initialise(CArray<CProvince*> const& provinces)
{
  m_pGraphicsOwner = nullptr;
  m_bSaveGame = false;
  m_bGameStarted = false;
  m_bStartExecuted = false;
  m_nTutorialChapter = 0;
  Clear();
  AssignProvincesFromMap(provinces);
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  CArray<CCountry*> countries;
  for (int i = 0; i < database->GetNumberOfCountries(); ++i)
    countries.Add(database->FindCountry(i));
  AssignCountriesFromWorld(countries);
  m_pTrade->ReadCoTColors();

  // The options of a new game are the file's or, without one, the defaults: never those an
  // earlier game of this process left.
  m_GamePlaySettings.SetValues(CGamePlaySettings().GetValues());
  CString const path = GetGamePlaySettingsPath();
  if (!CSystem::AccessInstance()->FileExists(path))
    return;
  try
  {
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
    BeginStateFile();
    Read(reader);
  }
  catch (CFileException& error)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Failed to read " << path << ": " << error.GetDescription() << std::endl;
  }
}

void CCurrentGameState::Clear()
{
  m_bSaveGame = false;
  // A cleared state holds no running game: the next one is set up and started afresh.
  m_bGameStarted = false;
  m_bStartExecuted = false;
  ClearGame();
  CMercenaryGenerator::AccessInstance()->Clear();
  // The events stay; their candidates and firings belong to the game.
  if (CEventManager::HasInstance())
    CEventManager::AccessInstance()->ClearGame();
}
