/*
 * Gives the subcommands their shared ground: a session around a data folder, and loaders for
 * countries, texts and single script files. RunOverDataFolder sets the folder path, system, logger
 * and directory settings, runs the caller's work, then its clean-up, and takes the services down
 * again. The loaders for countries and texts find their files through the directory settings, so
 * they need such a session or a started game. CDevLogger counts the errors logged meanwhile, and
 * that count can decide the exit status.
 */
#include "tools/devtool/devrun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/military/unit.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "platform/win32/path.h"
#include "tools/devtool/devcommand.h"

void CDevLogger::Log(int category, CString const&, int, CString const& text)
{
  // Setup lines are printed only while the caller has m_bSetup on, which limits the output to the
  // part of the load it wants to show.
  if (category == LOG_SETUP && m_bSetup)
    std::printf("%s\n", text.Trim().GetCharPtr());
  if (category == LOG_ERROR || category == KeldaneError.GetKey())
  {
    ++m_nErrors;
    std::fprintf(stderr, "error: %s\n", text.Trim().GetCharPtr());
  }
}

std::string DevDataFolder(std::vector<std::string> const& arguments)
{
  // If the path cannot be made absolute, the folder is returned as given and the caller's
  // directory test decides.
  std::string const folder = arguments.empty() ? DevDefaultDataFolder() : arguments[0];
  std::error_code error;
  std::filesystem::path const absolute = std::filesystem::absolute(folder, error);
  return error ? folder : absolute.string();
}

int RunOverDataFolder(char const* name, std::vector<std::string> const& arguments, DevRunOptions const& options,
                      CDevLogger* logger, std::function<void()> const& work, std::function<void()> const& cleanUp)
{
  if (logger == nullptr)
    logger = new CDevLogger();
  if (arguments.size() > options.m_nMaxArguments)
  {
    std::fprintf(stderr, "usage: devtool %s %s\n", name, options.m_Usage);
    // The logger has not been handed to CLogger yet, so the early exits delete it themselves.
    delete logger;
    return 2;
  }
  std::string const folder = DevDataFolder(arguments);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
  {
    std::fprintf(stderr, "error: %s is no folder\n", folder.c_str());
    delete logger;
    return 1;
  }
  Halvik::setDataFolderPath(folder.c_str());
  CSystem::SetInstance(new CMSWIN_DX_System());
  CLogger::SetInstance(logger);
  CDirectorySettings::Init();

  int status = 0;
  // An exception of this type sets the status but does not skip the clean-up below.
  try
  {
    work();
  }
  catch (CException const& exception)
  {
    std::fprintf(stderr, "error: %s\n", exception.GetInfo().GetCharPtr());
    status = 1;
  }
  // Read before the clean-up and before the logger is replaced, so errors logged during clean-up
  // do not count.
  int const errors = logger->m_nErrors;
  std::printf("data errors: %d\n", errors);

  if (cleanUp)
    cleanUp();
  CLogger::SetInstance(nullptr);
  CDirectorySettings::Deinit();
  CSystem::Destroy();
  CLexer::DestroyTokens();
  // With m_bErrorsFail off, three data errors still return 0, while a caught exception returns 1.
  return status != 0 || (options.m_bErrorsFail && errors != 0) ? 1 : 0;
}

void DevLoadCountries()
{
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  CString const path = CDirectorySettings::AccessInstance()->GetFilePath(CDirectorySettings::COMMON, "\\countries.txt");
  if (!path.IsEmpty() && CSystem::AccessInstance()->FileExists(path))
  {
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
    database->InitFromFile(&reader);
    return;
  }
  // Without a country file the registry is still initialised, from empty text.
  CBlob empty;
  CReader reader(new CTextLexer(new CMemoryFile(&empty, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  database->InitFromFile(&reader);
}

void DevLoadTexts()
{
  CList<CString> const tables = CDirectorySettings::AccessInstance()->GetFileList(CDirectorySettings::LOCALISATION, ".csv");
  // All tables are joined and handed over in one call; with no text at all the call is left out.
  CBlob joined;
  for (auto it = tables.GetHead(); it.IsValid(); ++it)
  {
    CDiscFile file(*it, FILE_TYPE_BINARY, false, "");
    CBlob bytes;
    file.ReadData(bytes);
    joined.Append(bytes);
  }
  if (joined.GetSize() != 0)
    CTextDatabase::InitFromBlob(joined, 1);
}

CUnit* DevFindUnit(unsigned number)
{
  CGameState const& state = CCurrentGameState::AccessInstance();
  // Starts at 1, as index 0 is no country, and passes over empty slots.
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      for (CUnit* unit : *country->GetUnits())
        if (unit->GetID().GetNumber() == number)
          return unit;
  return nullptr;
}

bool DevReadScriptFile(std::string const& path, CPersistent& object)
{
  std::ifstream in(path, std::ios::binary);
  // False means only that the file could not be opened.
  if (!in)
    return false;
  std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), CString(path.c_str()));
  reader.Read(object);
  return true;
}
