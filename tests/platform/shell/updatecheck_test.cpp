// The start-up version check against a feed served on 127.0.0.1 by a thread of the test.
#include "platform/shell/updatecheck.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/shell/sdlbackend.h"
#include "platform/shell/userdefaults.h"
#include "platform/win32/window.h"

using namespace Halvik;
namespace fs = std::filesystem;

namespace {

// Answers every request with the body, or (silent) reads it and never answers.
class CFeedServer {
 public:
  // The port is left at 0, so the system picks a free one and getsockname reads it back. Listening
  // starts before the thread does, so a client may connect as soon as the constructor returns.
  CFeedServer(std::string body, bool silent) : mBody(std::move(body)), mSilent(silent) {
    mListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(mListener, 4);
    socklen_t size = sizeof address;
    ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size);
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Serve(); });
  }
  // The listener is closed only after the join, because the thread polls it until it sees the
  // flag.
  ~CFeedServer() {
    mStop = true;
    mThread.join();
    ::close(mListener);
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/feed.txt"; }

 private:
  void Serve() {
    while (!mStop) {
      // The 20 millisecond limit lets the loop look at mStop regularly; a plain blocking accept
      // would leave the destructor waiting for a client.
      pollfd wait{mListener, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int client = ::accept(mListener, nullptr, nullptr);
      if (client < 0) continue;
      char request[2048];
      (void)::recv(client, request, sizeof request, 0);
      // The silent server keeps the connection open until it is stopped, so the client meets a
      // timeout and not a closed connection.
      if (mSilent) {
        while (!mStop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      } else {
        // No length is announced; closing the connection marks the end of the body. MSG_NOSIGNAL
        // keeps a client that hangs up early from ending the test process with SIGPIPE.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + mBody;
        (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      }
      ::close(client);
    }
  }
  std::string mBody;
  bool mSilent;
  int mListener = -1;
  int mPort = 0;
  // Atomic because the test's thread sets it while the server's thread reads it.
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is named after the running test, so a skipped version stored by one test cannot
    // reach another.
    prefs = (fs::path(TEST_BINARY_DIR) / (std::string("updatecheck-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".plist")).string();
    fs::remove(prefs);
    CUserDefaults::Standard().Open(prefs);
    InstallWindowBackend(&backend);
    // Nobody is there to click, so alerts take their default answer, which the first test shows to
    // be Later, and appear as text on standard output.
    SetAlertsAnsweredByDefault(true);
  }
  void TearDown() override {
    SetAlertsAnsweredByDefault(false);
    // The backend is a member of the fixture, so it is uninstalled here, before it is destroyed.
    InstallWindowBackend(nullptr);
    CUserDefaults::Standard().Open("");
  }
  // Runs one check as version 1.4.2 and replaces the caller's text with what was printed. The time
  // is measured only around the check and handed back only if asked for.
  EUpdateCheck Check(const std::string& address, double timeout, std::string& printed, double* seconds = nullptr) {
    SUpdateCheckSettings settings;
    settings.feedAddress = address;
    settings.runningVersion = "1.4.2";
    settings.timeoutSeconds = timeout;
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    const EUpdateCheck result = CUpdateCheck().checkForUpdates(settings);
    if (seconds) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printed = testing::internal::GetCapturedStdout();
    return result;
  }

  std::string prefs;
  CSdlWindowBackend backend;
};

const char* const kNoContact =
    "The game could not contact the updates URL. There may be an undetected newer version of the game online.\n";

}  // namespace

TEST_F(UpdateCheck, ANewerVersionShowsTheBoxWithVersionAndPage) {
  // The version must be compared by numbers: 10 is greater than 4, while as text "1.10.0" would
  // sort before "1.4.2".
  CFeedServer server("1.10.0\nhttps://example.invalid/news\n", false);
  std::string printed;
  EXPECT_EQ(Check(server.Address(), 5, printed), EUpdateCheck::kLater) << printed;
  EXPECT_NE(printed.find("Newest game version: 1.10.0, is newer than current version.\nStarting update dialog...\n"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("alert: A newer version is available | Version 1.10.0 of the game is available. Read about "
                         "it and get it at https://example.invalid/news. | Later / Skip this version / -"),
            std::string::npos)
      << printed;
  EXPECT_FALSE(CUserDefaults(prefs).GetString(kUserDefaultSkippedVersion)) << "Later skips nothing";
}

TEST_F(UpdateCheck, TheSameOrTheSkippedVersionOnlyWritesAConsoleLine) {
  CFeedServer same("1.4.2\nhttps://example.invalid/\n", false);
  std::string printed;
  EXPECT_EQ(Check(same.Address(), 5, printed), EUpdateCheck::kCurrent);
  EXPECT_EQ(printed,
            "Newest game version: 1.4.2, is current. No need to update.\n"
            "The newest game version available is the same as current version. Not updating.\n");

  // Version 2.0 is newer than 1.4.2 and would bring up the box; only the stored skip holds it
  // back. The feed has just the version line, without a page address.
  CUserDefaults::Standard().SetString(kUserDefaultSkippedVersion, "2.0");
  CFeedServer skipped("2.0\n", false);
  EXPECT_EQ(Check(skipped.Address(), 5, printed), EUpdateCheck::kSkipped);
  EXPECT_EQ(printed.find("alert:"), std::string::npos) << "no box";
  EXPECT_NE(printed.find("The newest version was set to be skipped by the user. Not updating.\n"), std::string::npos);
}

TEST_F(UpdateCheck, NoAnswerNoServerOrABadFeedEndInTheCouldNotContactLine) {
  std::string printed;
  double seconds = 0;
  {
    CFeedServer silent("", true);
    EXPECT_EQ(Check(silent.Address(), 0.5, printed, &seconds), EUpdateCheck::kNoContact);
    EXPECT_EQ(printed, kNoContact);
    // The lower bound shows that the check really waited for its half second, with a little slack
    // for timing; the upper one shows that it gave up.
    EXPECT_GE(seconds, 0.45);
    EXPECT_LT(seconds, 3.0);
  }
  // 5000 digits are more than 4096 bytes, so the answer is refused for its length although it
  // consists of digits alone.
  CFeedServer tooLong(std::string(5000, '9') + "\n", false);
  CFeedServer empty("", false);
  const struct {
    const char* rule;
    std::string address;
  } cases[] = {
      {"the shipped empty address", ""},
      {"another scheme", "ftp://127.0.0.1/feed.txt"},
      {"a closed port", "http://127.0.0.1:1/feed.txt"},
      {"an answer over 4 KB", tooLong.Address()},
      {"an empty answer", empty.Address()},
  };
  for (const auto& c : cases) {
    // The limit is 5 seconds, yet each case must end within 2, so the failure has to be noticed
    // itself and not found by running out of time.
    EXPECT_EQ(Check(c.address, 5, printed, &seconds), EUpdateCheck::kNoContact) << c.rule;
    EXPECT_EQ(printed, kNoContact) << c.rule;
    EXPECT_LT(seconds, 2.0) << c.rule << ": fails fast";
  }
  EXPECT_EQ(kUpdateCheckSeconds, 5.0);
  EXPECT_STREQ(kUpdateFeedAddress, "") << "shipped empty";
}

TEST(UpdateVersions, DottedNumbersComparePartByPart) {
  // Missing parts count as 0 and leading zeros do not matter, so 1.4 equals 1.4.0 and 01.2 equals
  // 1.2. Where the numbers agree, the letter behind them decides.
  EXPECT_GT(CompareVersions("1.10", "1.9"), 0);
  EXPECT_EQ(CompareVersions("1.4", "1.4.0"), 0);
  EXPECT_LT(CompareVersions("1.4.2", "1.4.10"), 0);
  EXPECT_EQ(CompareVersions("01.2", "1.2"), 0);
  EXPECT_GT(CompareVersions("1.2b", "1.2a"), 0);
}
