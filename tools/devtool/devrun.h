// What every data-folder subcommand shares: the data folder made the one the services read, the
// system and directory settings set up, error lines counted on standard error, and all of it
// undone again, also after a failed load. A subcommand hands over the work and the clean-up of
// what its work made:
//
//   return RunOverDataFolder("rules", arguments, logger, [] { LoadDefines(); Print(); },
//                            [] { UnloadRuleDataBases(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/log.h"

class CPersistent;
class CUnit;

// Error lines to standard error, counted; setup lines to standard output while m_bSetup is on;
// the rest is dropped.
class CDevLogger : public CLogger
{
public:
  using CLogger::Log;
  void Log(int category, CString const& file, int line, CString const& text) override;

  bool m_bSetup = false;
  int m_nErrors = 0;
};

struct DevRunOptions
{
  char const* m_Usage = "";            // the usage line's arguments after the subcommand
  std::size_t m_nMaxArguments = 1;     // the data folder comes first and may be left out
  bool m_bErrorsFail = true;           // data errors give exit status 1, not only exceptions
};

// Runs work over the data folder that arguments[0] names (the source tree's when there are no
// arguments) and answers the exit status: 2 for a bad command line, 1 when the folder is
// missing, the work threw, or (with m_bErrorsFail) a data error was logged. logger may be
// nullptr for a plain CDevLogger; it is owned by the run.
int RunOverDataFolder(char const* name, std::vector<std::string> const& arguments, DevRunOptions const& options,
                      CDevLogger* logger, std::function<void()> const& work, std::function<void()> const& cleanUp = {});

// The data folder the arguments name, made absolute.
std::string DevDataFolder(std::vector<std::string> const& arguments);

// The country database from the data folder's countries file (none when it has none).
void DevLoadCountries();
// The text database from the data folder's localisation tables, in the first language.
void DevLoadTexts();

// Reads the script text file at path into object; false when the file cannot be opened.
bool DevReadScriptFile(std::string const& path, CPersistent& object);

// The unit of that id number among every country's units of the running game; null when none.
CUnit* DevFindUnit(unsigned number);
