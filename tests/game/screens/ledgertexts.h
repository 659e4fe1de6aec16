#pragma once
// The shipped localisation for the ledger's headless tests: the tables of data/localisation,
// read from the sample data folder, English.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/startupservices.h"

namespace ledgertexts
{
class CShippedTexts : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sPrevious = std::filesystem::current_path();
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CDirectorySettings::Init();
    CBlob tables;
    ASSERT_GT(JoinLocalisationTables(tables), 0);
    CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
  }
  static void TearDownTestSuite()
  {
    CTextDatabase::SetInstance(nullptr);
    CDirectorySettings::Deinit();
    std::filesystem::current_path(sPrevious);
  }
  inline static std::filesystem::path sPrevious;
};
} // namespace ledgertexts
