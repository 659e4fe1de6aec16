#pragma once
// Reading rule tables from text held in memory, with every log line captured, for the tests of
// the rule tables. Each test reads into a fresh database; the capture shows the Setup (65536)
// and Error (65539) lines the reading wrote.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/foundation/localisationtable.h"
#include "engine/foundation/textdatabase.h"
#include "game/rules/modifier.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"

constexpr int SETUP_LINES = 65536;
constexpr int ERROR_LINES = 65539;

// The keywords that rule tables register and the modifier definitions live in statics; the
// program frees them once every test has run, so that the leak check sees only real leaks.
class CKeywordRelease : public ::testing::Environment
{
public:
  void TearDown() override
  {
    CModifier::DeinitDefinitions();
    CLexer::DestroyTokens();
  }
};
inline ::testing::Environment* const g_pKeywordRelease = ::testing::AddGlobalTestEnvironment(new CKeywordRelease);

// Installs a text database of "KEY;text" lines (the first language column) for the life of the
// object; without one every display text is its key.
class CTextsInstalled
{
public:
  explicit CTextsInstalled(std::string const& rows)
  {
    CTextDatabase::SetInstance(new CTextDatabase(CTable(CString(rows), 1), 1));
  }
  ~CTextsInstalled() { CTextDatabase::SetInstance(nullptr); }
  CTextsInstalled(CTextsInstalled const&) = delete;
  CTextsInstalled& operator=(CTextsInstalled const&) = delete;
};

// Installs a capturing logger for the life of the object; the next logger is a null one.
class CLogCapture
{
public:
  CLogCapture() : m_pLogger(new CCaptureLogger) { CLogger::SetInstance(m_pLogger); }
  ~CLogCapture() { CLogger::SetInstance(nullptr); }
  CLogCapture(CLogCapture const&) = delete;
  CLogCapture& operator=(CLogCapture const&) = delete;

  CCaptureLogger& operator*() const { return *m_pLogger; }
  CCaptureLogger* operator->() const { return m_pLogger; }

  // The lines of one category, in order.
  std::vector<std::string> Lines(int category) const
  {
    std::vector<std::string> lines;
    for (auto const& line : m_pLogger->m_Lines)
      if (line.first == category)
        lines.push_back(line.second.substr(0, line.second.find_last_not_of('\n') + 1));
    return lines;
  }

private:
  CCaptureLogger* m_pLogger; // owned by the log
};

// A reader over text held in memory (its error lines name no file).
class CTextSource
{
public:
  explicit CTextSource(std::string const& text)
      : m_Input(text), m_pReader(std::make_unique<CReader>(m_Input.Text(), "UNNAMED_SESSION"))
  {
  }
  CReader* operator->() const { return m_pReader.get(); }
  CReader* Get() const { return m_pReader.get(); }

private:
  SScriptInput m_Input;
  std::unique_ptr<CReader> m_pReader;
};

// The path of a file of the source tree (a sample data file or a test fixture).
inline CString SourcePath(std::string const& path)
{
  return CString(std::string(PROJECT_SOURCE_DIR) + "/" + path);
}

// A reader over a file of the source tree, whose error lines name the file.
inline std::unique_ptr<CReader> FileReader(std::string const& path)
{
  return std::make_unique<CReader>(new CTextLexer(SourcePath(path)), "UNNAMED_SESSION");
}

// The bytes of a file of the source tree (a sample data file or a test fixture).
inline std::string SourceFile(std::string const& path)
{
  std::ifstream stream(std::string(PROJECT_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}
