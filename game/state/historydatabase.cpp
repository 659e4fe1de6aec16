/*
 * Loads the history files of provinces, advisors, countries, diplomacy and wars into trees of
 * entries, and frees them again. LoadDatabase empties the old data and runs the loaders; they take
 * their paths from GetHistoryFiles, which merges the base and mod folders, and read through
 * ReadFile, so a file that cannot be opened is logged and the others still load. Provinces and
 * countries sit in arrays indexed by id, with null for a gap. The game's own histories may borrow
 * these entries, so DestroyDatabase makes them let go before it deletes anything.
 */
#include "game/state/historydatabase.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countryhistory.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomatichistory.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/map/provincehistory.h"
#include "game/rules/advisor.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "platform/win32/path.h"

CHistoryDataBase* CHistoryDataBase::_pInstance = nullptr;

namespace
{
CString Lowered(CString const& text)
{
  std::string lowered = text.GetStdString();
  // The cast to unsigned char is needed because tolower is undefined for the negative values a
  // plain char may hold.
  for (char& c : lowered)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return CString(lowered.c_str());
}

// The ".txt" files of a folder (found without regard to case), sorted by lower-cased name;
// each name as it stands on disc. Names in `except` (lower-cased) are left out.
CList<CString> ListFolder(CString const& folder, CList<CString> const& except)
{
  CList<CString> names;
  CList<CString> const listed = CSystem::AccessInstance()->GetFileNames(folder, CString(""));
  for (CString const& name : listed)
  {
    // The lowered form serves for comparing; the name as listed goes into the result, since it is
    // used to open the file.
    CString const lowered = Lowered(name);
    if (lowered.GetStdString().find(".txt") == std::string::npos || except.Contains(lowered))
      continue;
    names.Append(name);
  }
  return names;
}

// The folder as spelt on disc (its listing found it without regard to case): the files under
// it then open at once, where another spelling would read the parent folder at every open.
// A spelling on disc other than by letter case (a name beyond ASCII) stays as it was given.
CString FolderOnDisc(CString const& folder)
{
  std::string const resolved = Halvik::ResolvePath(folder.GetCharPtr());
  return Halvik::NamesEqualFolded(resolved.c_str(), folder.GetCharPtr()) ? CString(resolved.c_str()) : folder;
}

// Reads one file with the reader; false (with an Error line) when it cannot be opened.
bool ReadFile(CString const& path, std::function<void(CReader&)> const& read)
{
  try
  {
    // The file is opened and read within the try, so a CFileException thrown halfway also ends in
    // false; what was read into the history by then stays there.
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
    read(reader);
    return true;
  }
  catch (CFileException& error)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Cannot read history file " << path << ": " << error.GetDescription()
                                       << std::endl;
    return false;
  }
}

bool ReadInto(CHistoryEntry& history, CString const& path)
{
  return ReadFile(path, [&history](CReader& reader) { history.Read(reader); });
}
} // namespace

CHistoryDataBase* CHistoryDataBase::AccessInstance()
{
  // The database is built empty at the first call; its contents come with LoadDatabase.
  if (_pInstance == nullptr)
  {
    InstallProvinceHistory();
    _pInstance = new CHistoryDataBase();
  }
  return _pInstance;
}

CHistoryDataBase* CHistoryDataBase::GetInstance()
{
  // Null before the first AccessInstance and again after UninitialiseInstance; unlike
  // AccessInstance, it builds nothing.
  return _pInstance;
}

void CHistoryDataBase::UninitialiseInstance()
{
  // The pointer is cleared after the delete, so GetInstance still returns the object while its
  // destructor runs.
  delete _pInstance;
  _pInstance = nullptr;
}

CHistoryDataBase::CHistoryDataBase()
    : m_pDiplomacy(new CDiplomaticHistory()), m_pWarsExecution(new CWarHistory(nullptr))
{
}

CHistoryDataBase::~CHistoryDataBase()
{
  // This has to come first: it empties the wars' registry, which must still exist, and leaves a
  // new empty diplomacy history behind. Both are then deleted here.
  DestroyDatabase();
  delete m_pDiplomacy;
  delete m_pWarsExecution;
}

CProvinceHistory* CHistoryDataBase::GetProvince(int id) const
{
  // An id outside the array gives null just as a gap does, so callers need a single test.
  return id >= 0 && id < m_Provinces.GetSize() ? m_Provinces[id] : nullptr;
}

CCountryHistory* CHistoryDataBase::GetCountry(CCountryTag const& tag) const
{
  return GetCountryAt(tag.GetIndex());
}

CCountryHistory* CHistoryDataBase::GetCountryAt(int index) const
{
  return index >= 0 && index < m_Countries.GetSize() ? m_Countries[index] : nullptr;
}

CList<CString> CHistoryDataBase::GetHistoryFiles(CString const& folder)
{
  // Without directory settings the action is NOT_MODDED, which also keeps the pointer from being
  // used further down.
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  int const action = directories != nullptr ? directories->GetModAction(CDirectorySettings::HISTORY)
                                            : CDirectorySettings::NOT_MODDED;
  CString const base = directories != nullptr ? directories->GetOriginalDirectory(CDirectorySettings::HISTORY)
                                              : CString("history");
  CList<CString> paths;
  CList<CString> modNames;
  CList<CString> modLowered;
  CString modFolder;
  if (action != CDirectorySettings::NOT_MODDED)
  {
    modFolder = directories->GetModDirectory(CDirectorySettings::HISTORY) + "/" + folder;
    modNames = ListFolder(modFolder, CList<CString>());
    modFolder = FolderOnDisc(modFolder);
    for (CString const& name : modNames)
      modLowered.Append(Lowered(name));
  }
  // With REPLACE the base folder is not listed at all. Otherwise a mod file hides the base file of
  // the same name, letter case aside: "1 - A.TXT" in the mod leaves out "1 - a.txt" of the base,
  // while base files with other names stay.
  if (action != CDirectorySettings::REPLACE)
  {
    CList<CString> const names = ListFolder(base + "/" + folder, modLowered);
    CString const baseFolder = FolderOnDisc(base + "/" + folder);
    for (CString const& name : names)
      paths.Append(baseFolder + "/" + name);
  }
  // The mod's files follow the base files, so they are read after them.
  for (CString const& name : modNames)
    paths.Append(modFolder + "/" + name);
  return paths;
}

int CHistoryDataBase::GetProvinceIdOfFile(CString const& name)
{
  // Takes the leading number of the name: "12 - Name.txt" gives 12, and a name that starts with no
  // number gives 0.
  return std::atoi(name.GetCharPtr());
}

void CHistoryDataBase::LoadDatabase(bool advisors)
{
  // The loaders append to the arrays, so these must be empty or ids and slots would no longer
  // agree. Advisors come after provinces because they are filed into the province histories.
  DestroyDatabase();
  LoadProvinces();
  if (advisors)
    LoadAdvisors();
  LoadCountries();
  LoadDiplomacy();
  LoadWars();
}

void CHistoryDataBase::LoadProvinces()
{
  CGameState& state = CCurrentGameState::AccessInstance();
  int const count = state.GetMaxNumberOfProvinces();
  for (int id = 0; id < count; ++id)
  {
    CProvince* province = state.GetProvince(id);
    // A null fills the slot of a province that does not exist, so that the index remains the id.
    m_Provinces.Add(province != nullptr ? new CProvinceHistory(*province) : nullptr);
  }
  for (CString const& path : GetHistoryFiles("Provinces"))
  {
    std::string const text = path.GetStdString();
    std::string::size_type const slash = text.find_last_of('/');
    int const id = GetProvinceIdOfFile(CString(text.substr(slash == std::string::npos ? 0 : slash + 1).c_str()));
    CProvinceHistory* history = GetProvince(id);
    // Id 0 is also what a name without a number gives, so such a file is passed over without a log
    // line.
    if (id <= 0 || history == nullptr)
      continue;
    if (ReadInto(*history, path))
      Log(__FILE__, __LINE__, LOG_SETUP) << "History loaded for #" << id << " filename = " << path
                                         << " entires = " << history->GetNumberOfEntries() << std::endl;
  }
}

void CHistoryDataBase::LoadCountries()
{
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
  {
    CCountry* country = countries->FindCountry(index);
    m_Countries.Add(country != nullptr ? new CCountryHistory(*country) : nullptr);
  }
  for (CString const& path : GetHistoryFiles("Countries"))
  {
    std::string const text = path.GetStdString();
    std::string::size_type const slash = text.find_last_of('/');
    // The first three characters of the file name, in upper case, are the tag: "swe - Name.txt" is
    // looked up as "SWE".
    std::string letters = text.substr(slash == std::string::npos ? 0 : slash + 1, 3);
    for (char& c : letters)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    CCountryTag const tag = letters.size() == 3 ? countries->GetTag(CString(letters.c_str())) : CCountryTag();
    CCountryHistory* history = GetCountry(tag);
    // Index 0 is not accepted as a country for a file, and the check for missing files below
    // starts at 1 to match.
    if (tag.GetIndex() == 0 || history == nullptr || letters == "XXX")
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown history file in country database - " << path << std::endl;
      continue;
    }
    if (ReadInto(*history, path))
      Log(__FILE__, __LINE__, LOG_SETUP) << "History loaded for #" << tag.GetTag() << " filename = " << path
                                         << " entires = " << history->GetNumberOfEntries() << std::endl;
  }
  for (int index = 1; index < m_Countries.GetSize(); ++index)
  {
    CCountryHistory* history = m_Countries[index];
    if (history != nullptr && !history->HasEntries())
      Log(__FILE__, __LINE__, LOG_ERROR) << history->GetCountry().GetTag().GetTag() << " - "
                                         << history->GetCountry().GetName() << " is missing a history file."
                                         << std::endl;
  }
}

void CHistoryDataBase::LoadAdvisors()
{
  for (CString const& path : GetHistoryFiles("Advisors"))
    ReadFile(path, [this](CReader& reader) {
      while (!reader.IsAtFileEnd())
      {
        reader.ReadSimpleStatement();
        if (!reader.IsStatementComplete())
          continue;
        // An entry that is not an advisor block is logged and skipped, and reading goes on with
        // the rest of the file.
        if (!reader.GetKey().Match(KW_advisor) || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
        {
          Log(__FILE__, __LINE__, LOG_ERROR) << "Corrupt Advisor Table Entry - " << reader.GetKey().GetString()
                                             << " in " << reader.GetFileName() << std::endl;
          reader.SkipToken();
          continue;
        }
        // The pointer frees the advisor when its location names no province; otherwise release
        // hands it to the change.
        std::unique_ptr<CAdvisor> advisor(new CAdvisor());
        reader.Read(*advisor);
        if (!advisor->IsCreated())
          advisor->SetHistoricalID();
        int const id = advisor->GetLocation();
        CProvinceHistory* history = id > 0 ? GetProvince(id) : nullptr;
        if (history == nullptr)
          continue;  // a location that names no province: the advisor is not used
        CAdvisorChange* change = new CAdvisorChange(history->GetProvince());
        // The advisor's own date is set first and the filing call below leaves it alone;
        // AddHistory would overwrite it with the date of the province history.
        change->SetJustOurDate(advisor->GetDate());
        change->AssignAdvisor(advisor.release());
        history->AddHistoryNoDateChanging(change);
      }
    });
}

void CHistoryDataBase::LoadDiplomacy()
{
  for (CString const& path : GetHistoryFiles("Diplomacy"))
  {
    ReadFile(path, [this](CReader& reader) { m_pDiplomacy->InitFromFile(&reader); });
  }
}

void CHistoryDataBase::LoadWars()
{
  for (CString const& path : GetHistoryFiles("Wars"))
  {
    CWar* war = new CWar();
    // The war joins the list before its file is read, so DestroyWars frees it even when the file
    // cannot be opened; it then stays listed with whatever history it has.
    m_InactiveWars.Append(war);
    // Set before reading, so that the registry is in place while the entries come in.
    war->GetHistory().SetRegistry(m_pWarsExecution);
    if (ReadInto(war->GetHistory(), path))
      Log(__FILE__, __LINE__, LOG_SETUP) << "History loaded for #" << path
                                         << " entries = " << war->GetHistory().GetNumberOfEntries() << std::endl;
  }
}

void CHistoryDataBase::RemoveWar(CWar* war)
{
  // The caller need not know which list holds the war. The war itself is not deleted.
  m_ActiveWars.Remove(war);
  m_InactiveWars.Remove(war);
}

void CHistoryDataBase::HandOver(CWar* war)
{
  CWarHistory& history = war->GetHistory();
  // The entries are taken out while the war still has its registry. Afterwards the war is in
  // neither list, so DestroyWars no longer deletes it and whoever called this has to.
  for (CHistoryEntry* entry : history.GetEntries())
    history.Unregister(entry);
  history.SetRegistry(nullptr);
  RemoveWar(war);
}

void CHistoryDataBase::DestroyWars()
{
  // The list only borrows the wars' entries: it forgets them before the wars go.
  m_pWarsExecution->Clear();
  for (CList<CWar*>* list : {&m_ActiveWars, &m_InactiveWars})
  {
    // The loop walks a copy and the member list is emptied first, so a war being disbanded or
    // deleted is no longer listed here.
    CList<CWar*> const wars = *list;
    list->RemoveAll();
    for (CWar* war : wars)
    {
      // The registry was emptied above, so the war is cut off from it before it is torn down.
      war->GetHistory().SetRegistry(nullptr);
      war->Disband();
      delete war;
    }
  }
  m_bWarsHandedOver = false;
}

void CHistoryDataBase::DestroyDatabase()
{
  // The game's own histories may still list entries of these trees: they forget them first.
  CGameState& state = CCurrentGameState::AccessInstance();
  // Provinces, countries and the diplomacy of the current game drop their borrowed entries here.
  // If the trees were deleted first, those lists would keep pointers to freed entries, and
  // ForgetBorrowed itself reads the owner of an entry.
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state.GetProvince(id))
      if (CProvinceHistory* own = GetOwnProvinceHistory(*province))
        own->ForgetBorrowed();
  for (int index = 0; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      country->GetHistory()->ForgetBorrowed();
  state.GetDiplomacy().GetHistory().ForgetBorrowed();
  for (int i = 0; i < m_Provinces.GetSize(); ++i)
    delete m_Provinces[i];
  for (int i = 0; i < m_Countries.GetSize(); ++i)
    delete m_Countries[i];
  m_Provinces.RemoveAll();
  m_Countries.RemoveAll();
  // Relations still in force stay alive in the registry, which frees them when they end.
  delete m_pDiplomacy;
  // A new empty history takes its place at once, because LoadDiplomacy and the destructor use the
  // pointer without testing it.
  m_pDiplomacy = new CDiplomaticHistory();
  DestroyWars();
}
