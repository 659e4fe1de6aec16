#pragma once
// Shared helpers of the rule tests: a logger that keeps every line while a test runs, the
// definitions built, and readers over script text held in memory.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/lexer.h"
#include "game/rules/modifier.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"

// At the end of the program, as the application's shut-down does: the keywords the rules
// registered are freed.
struct SRulesEnvironment : ::testing::Environment
{
  void TearDown() override { CLexer::DestroyTokens(); }
};
inline ::testing::Environment* const g_pRulesEnvironment = ::testing::AddGlobalTestEnvironment(new SRulesEnvironment);

class RulesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pLog = new CCaptureLogger();
    CLogger::SetInstance(m_pLog);
    CModifier::InitDefinitions();
  }
  void TearDown() override { CLogger::SetInstance(nullptr); }

  // A reader over the text; the input lives as long as the fixture.
  CReader& ReaderOver(std::string const& text)
  {
    m_pInput = std::make_unique<SScriptInput>(text);
    m_pReader = m_pInput->TextReader();
    return *m_pReader;
  }

  // Lines of one category holding the text.
  int CountLines(std::string const& part, int category) const
  {
    int count = 0;
    for (auto const& line : m_pLog->m_Lines)
      if (line.first == category && line.second.find(part) != std::string::npos)
        ++count;
    return count;
  }

  CCaptureLogger* m_pLog = nullptr;  // owned by the logger slot
  std::unique_ptr<SScriptInput> m_pInput;
  std::unique_ptr<CReader> m_pReader;
};
