/*
 * Checks the text an exception reports, built from its line, file and description, and that this
 * text survives copying and a call through a base reference. A throw through the macro must arrive
 * as the concrete class with its description and a line number. The assert hook is checked to
 * return 0 and let execution go on.
 */
#include "engine/foundation/exception.h"

#include <gtest/gtest.h>

TEST(Exception, GetInfoFramesFileLineAndDescription)
{
  struct Case { int line; char const* file; char const* description; char const* info; };
  Case const cases[] = {
    {0, "", "", "Exception in: , line: 0. Description: "},
    {-12, "a.cpp", "x", "Exception in: a.cpp, line: -12. Description: x"},
    {120, "c:\\src\\file.cpp", "Error while writing string: abc",
     "Exception in: c:\\src\\file.cpp, line: 120. Description: Error while writing string: abc"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(CException(c.line, c.file, c.description).GetInfo().GetString(), c.info);
}

// A thrown exception names its file inside the project, never the build machine's folders.
TEST(Exception, GetInfoNamesTheFileInsideTheProject)
{
  EXPECT_EQ(CException(3, __FILE__, "d").GetInfo().GetString(),
            "Exception in: tests/engine/foundation/exception_test.cpp, line: 3. Description: d");
}

TEST(Exception, CopiesAndSubclassesReportTheSameText)
{
  CFileException original(7, "disc.cpp", "cannot open");
  CFileException copy(original);
  EXPECT_EQ(copy.GetInfo(), original.GetInfo());
  CException const& base = copy;
  EXPECT_EQ(base.GetInfo().GetString(), "Exception in: disc.cpp, line: 7. Description: cannot open");
}

TEST(Exception, ThrownByValueCaughtAsTheConcreteClass)
{
  try
  {
    KELDANE_THROW(CClockException, "no counter");
  }
  catch (CClockException& e)
  {
    EXPECT_EQ(e.GetDescription(), "no counter");
    EXPECT_GT(e.GetLine(), 0);
    return;
  }
  // Reached only when nothing was thrown, since the handler returns.
  FAIL();
}

TEST(Exception, AssertHookIsInert)
{
  EXPECT_EQ(_AssertDebug("", "", 0), 0);
  EXPECT_EQ(_AssertDebug("x > 0", __FILE__, __LINE__), 0);
  int evaluated = 0;
  // The condition is false (1 == 5), yet the test carries on. The expression must run exactly
  // once, so a side effect inside an assert is neither lost nor doubled.
  KELDANE_ASSERT(++evaluated == 5);
  EXPECT_EQ(evaluated, 1);
}
