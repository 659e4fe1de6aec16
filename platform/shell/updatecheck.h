#pragma once
// The start-up check for a newer published version. A feed answers, over http or https, a
// text whose first line is the newest version and whose second line is the page that tells
// about it. The check waits at most 5 seconds while desktop events keep flowing, then says
// on the console what it found; when the version is newer than the running one and is not
// the one the player chose to skip, a message box names the version and the page and offers
// "Skip this version" or "Later". Nothing is downloaded or opened: the player visits the
// page. No network, no answer, a refused or oversized answer, or an empty feed address all
// end in the "could not contact" line, at once when the connection fails.
//
// The feed address is the layer default `kUpdateFeedAddress`, shipped empty; the skipped
// version is kept in the user's defaults under "QLDXSkippedVersion".
#include <string>

namespace Halvik {

extern const char* const kUpdateFeedAddress;
extern const char* const kRunningVersion;
extern const char* const kUserDefaultSkippedVersion;
constexpr double kUpdateCheckSeconds = 5.0;
constexpr size_t kMaxFeedAnswer = 4096;

// One request to the feed over libcurl's multi interface, driven by polling.
class CUpdateFeedRequest {
 public:
  CUpdateFeedRequest();
  ~CUpdateFeedRequest();
  CUpdateFeedRequest(const CUpdateFeedRequest&) = delete;
  CUpdateFeedRequest& operator=(const CUpdateFeedRequest&) = delete;

  // Starts asking the address; false (and done) when it is not http or https or cannot start.
  bool Start(const std::string& address, double timeoutSeconds);
  // Runs the transfer for at most waitMs milliseconds; true once it has ended.
  bool Poll(int waitMs);
  // After the end: whether a well-formed answer arrived, and its two lines.
  bool Answered() const { return mAnswered; }
  const std::string& Version() const { return mVersion; }
  const std::string& Page() const { return mPage; }

 private:
  static size_t Write(char* data, size_t size, size_t count, void* self);
  void Finish(bool ok);

  void* mMulti = nullptr;
  void* mEasy = nullptr;
  std::string mBody;
  bool mDone = false;
  bool mAnswered = false;
  std::string mVersion, mPage;
};

// Negative, 0 or positive as version a is older than, the same as or newer than b: dotted
// numbers compared part by part ("1.10" after "1.9"), other parts as text.
int CompareVersions(const std::string& a, const std::string& b);

enum class EUpdateCheck { kNoContact, kCurrent, kSkipped, kLater, kSkipThisVersion };

struct SUpdateCheckSettings {
  std::string feedAddress = kUpdateFeedAddress;
  std::string runningVersion = kRunningVersion;
  double timeoutSeconds = kUpdateCheckSeconds;
};

// The check with its wait and, when due, the update box.
class CUpdateCheck {
 public:
  EUpdateCheck checkForUpdates(const SUpdateCheckSettings& settings = {});
  // The status callback: the published version (or null) and whether it is newer.
  void updateStatus(const char* version, bool isNewer);

  bool mGotUpdatesResponse = false;
  bool mIsNewerVersion = false;
  char mNewestVersionString[128] = {};
  std::string mPage;
};

}  // namespace Halvik
