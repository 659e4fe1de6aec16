// Where the map's caches go: the user data folder, else the user's cache folder, else nowhere
// (one log line), never the working folder. Its own process: the folders are found once.
#include "game/map/mapcachefolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/foundation/logcategories.h"
#include "tests/engine/foundation/capturelogger.h"

TEST(MapCacheFolder, UserDataThenUserCacheThenNoneButNeverTheWorkingFolder)
{
  namespace fs = std::filesystem;
  fs::path const previous = fs::current_path();
  fs::path const scratch = fs::temp_directory_path() / ("mapcachefolder_" + std::to_string(::getpid()));
  fs::create_directories(scratch / "work");
  fs::current_path(scratch / "work");
  CCaptureLogger* logger = new CCaptureLogger();
  CLogger::SetInstance(logger);

  // Folders that cannot be made: no caches, one log line however often asked.
  setenv("XDG_DATA_HOME", "/dev/null/data", 1);
  setenv("XDG_CACHE_HOME", "/dev/null/cache", 1);
  EXPECT_EQ(MapCacheFolder::GetFolder().GetStdString(), "");
  EXPECT_EQ(MapCacheFolder::GetPath("navaldist.bin").GetStdString(), "");
  int lines = 0;
  for (auto const& line : logger->m_Lines)
    lines += line.first == LogCategory::GAME_ERROR && line.second.find("caches are not written") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(fs::is_empty(scratch / "work"));

  setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
  std::string const cached = (scratch / "cache/grandstrategy/base/map/").string();
  EXPECT_EQ(MapCacheFolder::GetPath("navaldist.bin").GetStdString(), cached + "navaldist.bin");
  EXPECT_TRUE(fs::is_directory(cached));

  setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
  std::string const data = (scratch / "data/grandstrategy/cache/base/map/").string();
  EXPECT_EQ(MapCacheFolder::GetFolder().GetStdString(), data);
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_TRUE(fs::is_empty(scratch / "work"));

  CLogger::SetInstance(nullptr);
  fs::current_path(previous);
  fs::remove_all(scratch);
}
