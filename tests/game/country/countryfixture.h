#pragma once
// Builds the country registry from texts: a countries file in memory and, where a test needs
// them, definition files in a common folder of a scratch directory that is the working
// directory while the test runs. The capture logger holds every line logged meanwhile.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "tests/engine/foundation/capturelogger.h"

// Rule entries made on first use register keywords for the process; they are freed once all
// tests have run, so that only real leaks remain.
class CountryTestEnvironment : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
inline ::testing::Environment* const s_pCountryTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new CountryTestEnvironment);

class CountryDataBaseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Previous = std::filesystem::current_path();
    m_Scratch = std::filesystem::temp_directory_path() /
                ("countrytest_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Scratch / "common");
    std::filesystem::current_path(m_Scratch);
    m_pLogger = new CCaptureLogger;
    CLogger::SetInstance(m_pLogger);
  }

  void TearDown() override
  {
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    CLogger::SetInstance(nullptr);
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Scratch);
  }

  // A reader over the text; the caller owns it.
  static CReader* ReaderOver(std::string const& text, CBlob& blob)
  {
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    return new CReader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  }

  void WriteCommonFile(std::string const& name, std::string const& text)
  {
    std::ofstream(m_Scratch / "common" / name) << text;
  }

  CCountryDataBase* Build(std::string const& countries)
  {
    CBlob blob;
    CReader* reader = ReaderOver(countries, blob);
    CCountryDataBase::AccessInstance()->InitFromFile(reader);
    delete reader;
    return CCountryDataBase::AccessInstance();
  }

  void ReadColors(std::string const& colors)
  {
    CBlob blob;
    CReader* reader = ReaderOver(colors, blob);
    CCountryDataBase::AccessInstance()->ReadColors(reader);
    delete reader;
  }

  int CountLines(std::string const& part) const
  {
    int count = 0;
    for (auto const& line : m_pLogger->m_Lines)
      if (line.second.find(part) != std::string::npos)
        ++count;
    return count;
  }

  CCaptureLogger* m_pLogger = nullptr;
  std::filesystem::path m_Scratch;
  std::filesystem::path m_Previous;
};
