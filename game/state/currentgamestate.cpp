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
#include "game/map/province.h"
#include "game/state/gamestate.h"

namespace
{
std::unique_ptr<CCurrentGameState> s_pInstance;

// A key made only of decimal digits: a province id.
bool IsProvinceKey(char const* text, int& id)
{
  if (text == nullptr || *text == 0)
    return false;
  long long value = 0;
  for (char const* c = text; *c != 0; ++c)
  {
    if (*c < '0' || *c > '9')
      return false;
    value = value * 10 + (*c - '0');
    if (value > 0x7FFFFFFF)
      return false;
  }
  id = static_cast<int>(value);
  return true;
}
} // namespace

// --- the game-state file

void CGameState::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_date:
  {
    CString text;
    reader.Read(text);
    CQRVDate date;
    date.SetFromString(text);
    m_Date = date;
    return;
  }
  case KW_gameplaysettings:
    reader.Read(m_GamePlaySettings);
    return;
  case KW_revolution_target:
  {
    CString text;
    reader.Read(text);
    m_RevolutionTarget = CCountryDataBase::AccessInstance()->GetTag(text);
    return;
  }
  case KW_player:
    reader.SkipToken();
    return;
  default:
    break;
  }
  char const* key = reader.GetKey().GetString();
  int id = 0;
  if (IsProvinceKey(key, id) && id > 0 && id < GetMaxNumberOfProvinces() && m_Provinces[static_cast<size_t>(id)] != nullptr)
  {
    m_Provinces[static_cast<size_t>(id)]->Read(reader);
    return;
  }
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(key));
  if (tag.IsCountry() && tag.GetIndex() < GetMaxNumberOfCountries() && m_Countries[static_cast<size_t>(tag.GetIndex())] != nullptr)
  {
    m_Countries[static_cast<size_t>(tag.GetIndex())]->Read(reader);
    return;
  }
  // Religions and every key nobody knows: skipped without a word.
  reader.SkipToken();
}

// --- CCurrentGameState

CCurrentGameState& CCurrentGameState::AccessInstance()
{
  if (!s_pInstance)
    s_pInstance = std::make_unique<CCurrentGameState>();
  return *s_pInstance;
}

CCurrentGameState* CCurrentGameState::GetInstance()
{
  return s_pInstance.get();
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
  m_nTutorialChapter = 0;
  Clear();
  AssignProvincesFromMap(provinces);
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  CArray<CCountry*> countries;
  for (int i = 0; i < database->GetNumberOfCountries(); ++i)
    countries.Add(database->FindCountry(i));
  AssignCountriesFromWorld(countries);

  CString const path = GetGamePlaySettingsPath();
  if (!CSystem::AccessInstance()->FileExists(path))
    return;
  try
  {
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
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
  ClearGame();
}
