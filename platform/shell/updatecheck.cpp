/*
 * Asks a web feed for the newest published version and offers it to the player when it is newer
 * than the running one. checkForUpdates handles one desktop event and polls the request once per
 * turn until an answer, a failure or the time limit. The request collects the body through
 * libcurl's write callback, and Finish cuts it into a version and a page. The outcome travels
 * through updateStatus into members of CUpdateCheck, from which the result is then chosen. Start
 * has to run before Poll, and the answer can be read only once Poll has returned true.
 */
#include "platform/shell/updatecheck.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/shell/application.h"
#include "platform/shell/curllibrary.h"
#include "platform/shell/userdefaults.h"
#include "platform/win32/window.h"

namespace Halvik {

const char* const kUpdateFeedAddress = "";
const char* const kRunningVersion = "1.0";
const char* const kUserDefaultSkippedVersion = "QLDXSkippedVersion";

namespace {

// A line of the answer as shown: printable ASCII only, at most 127 characters.
std::string Printable(const std::string& line) {
  // Carriage returns fall out with the other control characters, so "1.2\r" becomes "1.2". The
  // limit of 127 leaves room for the terminator in mNewestVersionString, so the version is copied
  // there uncut and can later match the stored skipped one.
  std::string out;
  for (unsigned char c : line)
    if (c >= 32 && c < 127 && out.size() < 127) out += char(c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool IsWebAddress(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// One desktop event, handled as the application handles events before the game starts.
void PumpOneEvent() {
  // The check also works before SDL's video part is up; events are then simply not read.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event event;
  if (SDL_PollEvent(&event))
    if (CShellApplication* application = CShellApplication::getMain()) application->SendEvent(event);
}

// Only reached once Start has loaded the library: the handles came from it.
const SCurlLibrary& Curl() { return *CurlLibrary(); }

}  // namespace

CUpdateFeedRequest::CUpdateFeedRequest() = default;

CUpdateFeedRequest::~CUpdateFeedRequest() {
  // An easy handle has to leave its multi handle before either is cleaned up. When the library
  // could not be loaded both handles are null, and Curl() is not called.
  if (mEasy && mMulti) Curl().curl_multi_remove_handle(static_cast<CURLM*>(mMulti), static_cast<CURL*>(mEasy));
  if (mEasy) Curl().curl_easy_cleanup(static_cast<CURL*>(mEasy));
  if (mMulti) Curl().curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

size_t CUpdateFeedRequest::Write(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<CUpdateFeedRequest*>(self);
  const size_t bytes = size * count;
  // Returning fewer bytes than offered makes libcurl abort with a write error. With 4000 bytes
  // held, a block of 200 would give 4200, over the 4096 allowed, and is refused whole.
  if (request->mBody.size() + bytes > kMaxFeedAnswer) return 0;  // too long: the transfer fails
  request->mBody.append(data, bytes);
  return bytes;
}

bool CUpdateFeedRequest::Start(const std::string& address, double timeoutSeconds) {
  // Set first so that each early return below leaves a request on which Poll reports the end at
  // once.
  mDone = true;
  if (!IsWebAddress(address)) return false;
  std::string why;
  const SCurlLibrary* curl = CurlLibrary(&why);
  if (!curl) {
    std::printf("The update check's web client cannot be loaded: %s\n", why.c_str());
    return false;
  }
  CURL* easy = curl->curl_easy_init();
  CURLM* multi = curl->curl_multi_init();
  // Stored before the null test, so the destructor frees the one handle that was made when the
  // other was not.
  mEasy = easy;
  mMulti = multi;
  if (!easy || !multi) return false;
  const long ms = long(timeoutSeconds * 1000);
  curl->curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // IsWebAddress sees only the first address; this holds redirects to the same two protocols.
  curl->curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl->curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
  curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
  curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
  // Keeps libcurl from using signals for its timeouts inside the game's process.
  curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A status of 400 or above ends as a failure, so the text of an error page is not read as a
  // version.
  curl->curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  // Refuses an answer whose declared length is too large; Write catches one that declares none.
  curl->curl_easy_setopt(easy, CURLOPT_MAXFILESIZE, long(kMaxFeedAnswer));
  curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CUpdateFeedRequest::Write);
  // libcurl keeps this pointer for the whole transfer, so the request must stay at its address.
  curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl->curl_easy_setopt(easy, CURLOPT_USERAGENT, "grandstrategy-update-check");
  if (curl->curl_multi_add_handle(multi, easy) != CURLM_OK) return false;
  mDone = false;
  return true;
}

bool CUpdateFeedRequest::Poll(int waitMs) {
  if (mDone) return true;
  auto* multi = static_cast<CURLM*>(mMulti);
  int running = 0;
  if (Curl().curl_multi_perform(multi, &running) != CURLM_OK) {
    Finish(false);
    return true;
  }
  if (running > 0) {
    // Returns early when the connection has activity, so waitMs is an upper limit. The second
    // perform then handles what arrived, and its running count serves the test below.
    Curl().curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    Curl().curl_multi_perform(multi, &running);
  }
  int left = 0;
  while (CURLMsg* message = Curl().curl_multi_info_read(multi, &left))
    if (message->msg == CURLMSG_DONE) Finish(message->data.result == CURLE_OK);
  // Nothing is running and no completion message came: this counts as a failure, or Poll would
  // never report the end.
  if (!mDone && running == 0) Finish(false);
  return mDone;
}

void CUpdateFeedRequest::Finish(bool ok) {
  mDone = true;
  if (!ok) return;
  // A body "1.3\nPAGE\nmore" gives "1.3" and "PAGE", and the rest is ignored. Without a newline
  // the whole body is the version and the page stays empty.
  const size_t end = mBody.find('\n');
  mVersion = Printable(mBody.substr(0, end == std::string::npos ? mBody.size() : end));
  if (end != std::string::npos) {
    const size_t second = mBody.find('\n', end + 1);
    mPage = Printable(mBody.substr(end + 1, second == std::string::npos ? std::string::npos : second - end - 1));
  }
  if (!IsWebAddress(mPage)) mPage.clear();  // only a web page is named to the player
  // An empty first line counts as no answer even though the transfer succeeded.
  mAnswered = !mVersion.empty();
}

int CompareVersions(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    // find gives npos past the last dot and min turns that into the length. The shorter version is
    // then padded with "0" parts, so "1" equals "1.0".
    const size_t ei = std::min(a.find('.', i), a.size()), ej = std::min(b.find('.', j), b.size());
    const std::string pa = i < a.size() ? a.substr(i, ei - i) : "0", pb = j < b.size() ? b.substr(j, ej - j) : "0";
    const bool na = !pa.empty() && std::all_of(pa.begin(), pa.end(), ::isdigit);
    const bool nb = !pb.empty() && std::all_of(pb.begin(), pb.end(), ::isdigit);
    int order = 0;
    if (na && nb) {
      // Digits are compared as text without leading zeros, so a part of any length cannot
      // overflow. The longer one is larger: "10" beats "9" by length, and "007" becomes "7".
      const std::string sa = pa.substr(std::min(pa.find_first_not_of('0'), pa.size()));
      const std::string sb = pb.substr(std::min(pb.find_first_not_of('0'), pb.size()));
      order = sa.size() != sb.size() ? (sa.size() < sb.size() ? -1 : 1) : sa.compare(sb);
    } else {
      // One part that is not all digits makes both compare as text: in "1.0b" against "1.0", "0b"
      // sorts after "0", so the first is newer.
      order = pa.compare(pb);
    }
    if (order != 0) return order < 0 ? -1 : 1;
    i = ei + 1;
    j = ej + 1;
  }
  return 0;
}

void CUpdateCheck::updateStatus(const char* version, bool isNewer) {
  // Cleared first so that a null version counts as a response with nothing newer, which
  // checkForUpdates reports as kCurrent.
  mIsNewerVersion = false;
  mNewestVersionString[0] = 0;
  if (version) {
    std::printf(isNewer ? "Newest game version: %s, is newer than current version.\n"
                        : "Newest game version: %s, is current. No need to update.\n",
                version);
    std::snprintf(mNewestVersionString, sizeof mNewestVersionString, "%s", version);
    mIsNewerVersion = isNewer;
  }
  mGotUpdatesResponse = true;
}

EUpdateCheck CUpdateCheck::checkForUpdates(const SUpdateCheckSettings& settings) {
  mGotUpdatesResponse = false;
  CUpdateFeedRequest request;
  const bool started = request.Start(settings.feedAddress, settings.timeoutSeconds);
  const uint64_t frequency = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  auto elapsed = [&] { return double(SDL_GetPerformanceCounter() - start) / double(frequency); };
  while (started && !mGotUpdatesResponse && elapsed() < settings.timeoutSeconds) {
    PumpOneEvent();
    // The wait of 10 ms paces the loop and bounds how long the next desktop event is held up.
    if (request.Poll(10)) {
      // The request ended without a usable version; leaving now reports kNoContact without sitting
      // out the time limit.
      if (!request.Answered()) break;
      mPage = request.Page();
      updateStatus(request.Version().c_str(), CompareVersions(request.Version(), settings.runningVersion) > 0);
    }
  }
  EUpdateCheck result = EUpdateCheck::kNoContact;
  if (!mGotUpdatesResponse) {
    std::printf("The game could not contact the updates URL. There may be an undetected newer version of the game online.\n");
  } else if (!mIsNewerVersion) {
    std::printf("The newest game version available is the same as current version. Not updating.\n");
    result = EUpdateCheck::kCurrent;
  } else {
    CUserDefaults& defaults = CUserDefaults::Standard();
    // An empty optional equals no string, so the box appears when nothing was stored. Only the
    // exact version is skipped: a stored "1.3" does not hide "1.4".
    if (defaults.GetString(kUserDefaultSkippedVersion) == std::string(mNewestVersionString)) {
      std::printf("The newest version was set to be skipped by the user. Not updating.\n");
      result = EUpdateCheck::kSkipped;
    } else {
      std::printf("Starting update dialog...\n");
      std::fflush(stdout);
      std::string text = std::string("Version ") + mNewestVersionString + " of the game is available.";
      if (!mPage.empty()) text += " Read about it and get it at " + mPage + ".";
      TWindowBackend* backend = GetWindowBackend();
      // Answer 0 means skip and any other means later. Without a window backend the answer is 1,
      // so nothing is recorded as skipped.
      const int answer =
          backend ? backend->RunAlert("A newer version is available", text.c_str(), "Later", "Skip this version", nullptr) : 1;
      if (answer == 0) {
        defaults.SetString(kUserDefaultSkippedVersion, mNewestVersionString);
        result = EUpdateCheck::kSkipThisVersion;
      } else {
        result = EUpdateCheck::kLater;
      }
      defaults.Synchronize();
    }
  }
  std::fflush(stdout);
  return result;
}

}  // namespace Halvik
