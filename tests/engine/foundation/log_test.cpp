// Log lines: their format in a file, routing through the filter, and the null and debug forms.
#include "engine/foundation/log.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/logcapture.h"
#include "engine/foundation/loggers.h"

namespace {

// The arguments of one delivered line, stored as the logger received them.
struct SLine {
  int category;
  CString sourceFile;
  int line;
  CString text;
};

// Collects every line it is given.
class CCollectingLogger : public CLogger {
 public:
  // The vector is borrowed, so it must outlive the last line logged through this object.
  explicit CCollectingLogger(std::vector<SLine>* lines) : m_pLines(lines) {}
  using CLogger::Log;
  // An override named Log hides the base's other overloads of that name; the using declaration
  // brings them back.
  void Log(int category, CString const& sourceFile, int line, CString const& text) override {
    m_pLines->push_back({category, sourceFile, line, text});
  }

 private:
  std::vector<SLine>* m_pLines;
};

// A memory file whose writes fail as a full disc's would.
class CFailingFile : public CMemoryFile {
 public:
  explicit CFailingFile(CBlob* blob) : CMemoryFile(blob, true, FILE_TYPE_TEXT) {}
  void WriteString(CString const& text) override {
    KELDANE_THROW(CFileException, CString("Error while writing string: ") + text);
  }
};

// Passes the length explicitly, so the blob's bytes need no terminating zero.
CString Text(CBlob const& blob) {
  return CString(blob.GetData(), static_cast<int>(blob.GetSize()));
}

// Uninstalls whatever a test installed. The collecting loggers write into vectors local to a test
// body, so one left installed would receive the next test's lines after its vector is gone.
class LogTest : public ::testing::Test {
 protected:
  void TearDown() override { CLogger::SetInstance(nullptr); }
};

TEST_F(LogTest, FileLinesShowCategoryFilePartLineAndText) {
  CBlob blob;
  CFileLogger logger(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
  logger.Log(CString("a\\b\\c.cpp"), 7, 3) << std::endl;
  logger.Log(CString("engine/foundation/x.cpp"), 12, 4096) << "bad " << 42 << ' ' << 1.5 << std::endl;
  // The text CALL_STACK without a line end writes nothing at all, so the expected output has no
  // entry for c.cpp:1. The same text with std::endl is written as usual.
  logger.Log(CString("c.cpp"), 1, 3) << "CALL_STACK";
  logger.Log(CString("c.cpp"), 2, 3) << "CALL_STACK" << std::endl;
  logger.Log(CString("c.cpp"), 3, 3) << "no line end";
  // Five statements give four entries. The last one has no line feed, because the logger adds none
  // of its own.
  EXPECT_EQ(Text(blob),
            CString("Kernel Release[c.cpp:7]: \n"
                    "Keldane Error[engine/foundation/x.cpp:12]: bad 42 1.5\n"
                    "Kernel Release[c.cpp:2]: CALL_STACK\n"
                    "Kernel Release[c.cpp:3]: no line end"));
}

// A line names its source file inside the project, never the folders of the machine that built it.
TEST_F(LogTest, FilePartIsThePathInsideTheProject) {
  // The compiler may supply an absolute or a relative path here; both must reduce to the same
  // project path.
  EXPECT_EQ(CLogger::FilePart(CString(__FILE__)), CString("tests/engine/foundation/log_test.cpp"));
  // With no project folder in the path, only the file name remains.
  EXPECT_EQ(CLogger::FilePart(CString("/usr/src/other/x.cpp")), CString("x.cpp"));
  EXPECT_EQ(CLogger::FilePart(CString("../other/y.cpp")), CString("y.cpp"));
  EXPECT_EQ(CLogger::FilePart(CString("C:\\src\\z.cpp")), CString("z.cpp"));
  EXPECT_EQ(CLogger::FilePart(CString("game/map/w.cpp")), CString("game/map/w.cpp"));
}

TEST_F(LogTest, EveryStatementDeliversExactlyOneLine) {
  std::vector<SLine> lines;
  CLogger::SetInstance(new CCollectingLogger(&lines));
  // A statement that streams nothing still delivers a line, with empty text and no line feed.
  Log("src\\game.cpp", 9, 65538);
  CString name("Sweden");
  Log("src\\game.cpp", 10, 65538) << name << " has " << 3u << " provinces" << std::endl;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, CString());
  EXPECT_EQ(lines[0].line, 9);
  EXPECT_EQ(lines[1].text, CString("Sweden has 3 provinces\n"));
  // The path arrives unshortened; cutting it down is left to the loggers that format it.
  EXPECT_EQ(lines[1].sourceFile, CString("src\\game.cpp"));
  EXPECT_EQ(lines[1].category, 65538);
}

TEST_F(LogTest, FilterRoutesByCategoryLastRouteWins) {
  std::vector<SLine> a, b, fallback;
  // These live on the stack, so the filter may only borrow the loggers it routes to and must not
  // delete them.
  CCollectingLogger loggerA(&a), loggerB(&b);
  CFilterLogger::SetDefault(new CCollectingLogger(&fallback));
  CLogger::SetInstance(new CFilterLogger);
  CFilterLogger::SetLogger(65538, &loggerA);
  // Replaces the route set just before, so loggerA receives only the category 3 line.
  CFilterLogger::SetLogger(65538, &loggerB);
  CFilterLogger::SetLogger(3, &loggerA);
  Log("x.cpp", 1, 65538) << "game" << std::endl;
  Log("x.cpp", 2, 3) << "kernel" << std::endl;
  // No route exists for 769, so this line goes to the default logger.
  Log("x.cpp", 3, 769) << "messaging" << std::endl;
  EXPECT_EQ(b.size(), 1u);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].text, CString("kernel\n"));
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_EQ(fallback[0].category, 769);

  // Uninstalling deletes the filter and its routes: lines then go to the default.
  CLogger::SetInstance(new CFilterLogger);
  CLogger::SetInstance(nullptr);
  // A filter made after the uninstall finds no routes: 65538 no longer reaches loggerB, and the
  // default's count rises to 2.
  CFilterLogger filter;
  filter.Log(65538, CString("x.cpp"), 4, CString("after"));
  EXPECT_EQ(b.size(), 1u);
  EXPECT_EQ(fallback.size(), 2u);
  // TearDown resets only the installed instance. The default outlives a filter and writes into a
  // local vector, so it has to be cleared here; with neither route nor default a line is dropped.
  CFilterLogger::SetDefault(nullptr);
  filter.Log(65538, CString("x.cpp"), 5, CString("dropped"));
  EXPECT_EQ(fallback.size(), 2u);
}

TEST_F(LogTest, BeforeInstallationLinesGoToANullLogger) {
  CLogger::SetInstance(nullptr);
  Log("x.cpp", 1, 3) << "lost" << std::endl;
  // The cast yields null for any other logger type, so this checks which kind stands in when none
  // is installed.
  EXPECT_NE(dynamic_cast<CNullLogger*>(CLogger::AccessInstance()), nullptr);
}

// A caller asks before building a costly line: only a logger that drops every line says no,
// and a thread's capture always keeps it for the replay.
TEST_F(LogTest, IsLoggedAsksTheLoggerALineWouldReach) {
  CLogger::SetInstance(nullptr);
  EXPECT_FALSE(IsLogged(3));
  {
    std::vector<SCapturedLogLine> captured;
    // While the capture lives, this thread's lines are kept even though the installed logger would
    // drop them. The inner scope ends the capture before a real logger is installed.
    CThreadLogCapture capture(captured);
    EXPECT_TRUE(IsLogged(3));
  }
  std::vector<SLine> lines;
  CLogger::SetInstance(new CCollectingLogger(&lines));
  EXPECT_TRUE(IsLogged(3));
}

TEST_F(LogTest, DebugLinesNameUnknownCategories) {
  // An unregistered category is shown by its number. The formatter cuts the path to the file name
  // and adds the line feed itself.
  EXPECT_EQ(CDebugWindowLogger::FormatDebugLine(12345, CString("a\\b.cpp"), 8, CString("text")),
            CString("UNKNOWN CATEGORY: 12345  [b.cpp:8]: text\n"));
  EXPECT_EQ(CDebugWindowLogger::FormatDebugLine(261, CString("clock.cpp"), 2, CString("t")),
            CString("Clock Coarse[clock.cpp:2]: t\n"));
  CDebugWindowLogger logger;
  logger.Log(CString("x.cpp"), 1, 0) << "discarded" << std::endl;
}

TEST_F(LogTest, CategoriesRegisterAndTheLastOfAKeyWins) {
  // Compares addresses: the lookup returns the registered object itself, and null for a number
  // nobody registered.
  EXPECT_EQ(CLogger::AccessCategories().Find(4096), &KeldaneError);
  EXPECT_EQ(CLogger::AccessCategories().Find(259), nullptr);
  // Constructing a category registers it under its number. Both are static because the registry
  // hands out pointers to them, which must stay valid after this test returns.
  static CLogCategory setup(65536, "Setup");
  static CLogCategory other(65536, "Setup again");
  EXPECT_EQ(CLogger::AccessCategories().Find(65536)->GetName(), CString("Setup again"));
}

TEST_F(LogTest, AFailingLogFileLosesTheLineButNeverThrows) {
  CBlob blob;
  CFailingFile* file = new CFailingFile(&blob);
  CFileLogger* logger = new CFileLogger(file);
  CLogger::SetInstance(new CFilterLogger);
  CFilterLogger::SetLogger(3, logger);
  // The file throws on every write, so the exception has to be caught inside the logger before it
  // reaches the code that logged.
  EXPECT_NO_THROW(Log("x.cpp", 1, 3) << "disc full" << std::endl);
  CLogger::SetInstance(nullptr);
  // The filter does not own the loggers it routes to. It is uninstalled first, so no route still
  // points at this one when it is deleted.
  delete logger;
}

}  // namespace
