// The layer log: threshold, one line per message, the buffer limit.
#include "platform/win32/debug.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Binary mode keeps line ends as written, so the comparisons below are byte for byte. A file that
// can't be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(LayerLog, ThresholdLinesAndTruncation) {
  char pattern[] = "/tmp/qldxtestXXXXXX";
  // mkdtemp writes the folder's final name over the X characters, so pattern must be a writable
  // array.
  std::string folder = ::mkdtemp(pattern);
  std::string path = folder + "/qldx.txt";
  {
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the log is first used.
    std::ofstream(path) << "previous run\n";
  }
  Halvik::setLayerLogPath(path.c_str());

  QLDX_Log(9, "below the threshold");
  EXPECT_EQ(ReadAll(path), "previous run\n");  // not even opened yet

  QLDX_Log(10, "first %d", 1);
  // Level 5 is dropped even though the file is now open; 9 was dropped and 10 written, so 10 is
  // the lowest level that passes here.
  QLDX_Log(5, "never");
  QLDX_Log(15, "Cannot change directory into the data folder: %s", "/x");
  // The old text is gone: the first message that passes replaces the file's content, and later
  // ones are appended.
  EXPECT_EQ(ReadAll(path), "first 1\nCannot change directory into the data folder: /x\n");

  ::testing::internal::CaptureStderr();
  std::string huge(20000, 'q');
  QLDX_Log(20, "%s", huge.c_str());
  std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("QLDX_Log() message doesn't fit into the buffer!"), std::string::npos);
  std::string text = ReadAll(path);
  // No earlier line holds a lowercase q, so the first one found starts the cut message: 16383 of
  // the 20000 characters, then the line end.
  size_t start = text.find('q');
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(text.substr(start), std::string(16383, 'q') + "\n");

  Windows::OutputDebugStringA("dropped");
  check_stub();
  std::filesystem::remove_all(folder);
}

TEST(SystemStubs, FixedAnswers) {
  Windows::MEMORYSTATUS status;
  // A planted value, so that the 0 read below must have been written by the call.
  status.dwLength = 99;
  Windows::GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, 0u);
  EXPECT_EQ(status.dwTotalPhys, 536870912u);
  EXPECT_EQ(status.dwAvailPhys, 536870912u);
  EXPECT_EQ(status.dwTotalVirtual, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(Windows::GetModuleHandleA(nullptr)), 0xAAAAAAAAu);
  EXPECT_EQ(Windows::GetModuleHandleA("opengl32.dll"), nullptr);
  EXPECT_FALSE(Windows::FreeLibrary(nullptr));
}
