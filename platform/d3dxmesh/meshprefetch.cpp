/*
 * Keeps one process-wide table of model files, each with a state and a record, guarded by a single
 * lock. PrefetchXMeshFiles turns paths into keys, queues the new ones and starts workers, which
 * read outside the lock and publish the result under it. TakePrefetchedXMesh claims a record, and
 * a false answer sends the mesh loader to ReadXMeshRecord, the same function the workers call.
 * Finishing waits for the queue to empty; dropping joins the workers and clears the table for
 * another round.
 */
#include "platform/d3dxmesh/meshprefetch.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/d3dxfile/xfile.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"
#include "platform/win32/path.h"

namespace Halvik {

namespace {

[[noreturn]] void Fail(const char* line) {
  QLDX_Log(15, "%s", line);
  THROW_OS_EXCEPT("couldn't load .x file");
}

// Starting a thread costs more than a few small files take.
constexpr size_t kFilesPerThread = 4;
constexpr unsigned kMostThreads = 8;

// A file goes from QUEUED to READING to KEPT or GONE, or straight from QUEUED to GONE when it is
// taken, dropped or left without a thread. The record holds data only while KEPT.
struct SFile {
  enum EState { QUEUED, READING, KEPT, GONE };
  EState state = QUEUED;
  IntermediateMeshData record;
};

// The files asked for, by the spelling the mesh loader looks them up by, and the threads
// reading them. Every state change is made under the lock.
class CPrefetch {
 public:
  ~CPrefetch() { Drop(); }

  void Start(const std::vector<std::string>& keys) {
    std::vector<std::string> added;
    {
      std::lock_guard<std::mutex> lock(mLock);
      // A key already in the table is not queued again, even once its record was taken; only Drop
      // makes it new.
      for (const std::string& key : keys)
        if (mFiles.emplace(key, SFile()).second) {
          mQueue.push_back(key);
          added.push_back(key);
        }
    }
    if (added.empty()) return;
    // hardware_concurrency may return 0 when the number is unknown. Nine new files ask for (9 + 3)
    // / 4 = 3 threads, fewer if the hardware or the limit says so.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t wanted =
        std::min<size_t>({(added.size() + kFilesPerThread - 1) / kFilesPerThread, hardware, kMostThreads});
    size_t started = 0;
    for (; started < wanted; ++started) {
      try {
        mThreads.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    // One thread is enough, since each worker goes on until the queue is empty.
    if (started > 0) return;
    // No thread: the mesh loader reads these itself.
    std::lock_guard<std::mutex> lock(mLock);
    // Workers of an earlier call may have begun some of these already, so only those still queued
    // are given up.
    for (const std::string& key : added)
      if (mFiles[key].state == SFile::QUEUED) mFiles[key].state = SFile::GONE;
  }

  // True with the record moved out; false when the caller is to read the file itself.
  bool Take(const std::string& key, IntermediateMeshData& out) {
    std::unique_lock<std::mutex> lock(mLock);
    auto found = mFiles.find(key);
    if (found == mFiles.end()) return false;
    SFile& file = found->second;
    // Only a read under way is waited for; a file still queued is claimed at once and its worker
    // will skip it. The reference outlasts the unlocked wait because a std::map does not move its
    // entries when others are added.
    mDone.wait(lock, [&file] { return file.state != SFile::READING; });
    const bool kept = file.state == SFile::KEPT;
    if (kept) out = std::move(file.record);
    file.state = SFile::GONE;
    file.record = IntermediateMeshData();
    return kept;
  }

  void Finish() {
    std::unique_lock<std::mutex> lock(mLock);
    if (mThreads.empty()) return;
    mDone.wait(lock, [this] {
      for (const auto& [key, file] : mFiles)
        if (file.state == SFile::QUEUED || file.state == SFile::READING) return false;
      return true;
    });
  }

  void Drop() {
    {
      std::lock_guard<std::mutex> lock(mLock);
      for (auto& [key, file] : mFiles)
        if (file.state == SFile::QUEUED) file.state = SFile::GONE;
    }
    // Joined without the lock, which the workers need to store their last result and to see that
    // nothing is left.
    for (std::thread& thread : mThreads) thread.join();
    mThreads.clear();
    std::lock_guard<std::mutex> lock(mLock);
    mFiles.clear();
    mQueue.clear();
    mNext = 0;
  }

 private:
  void Serve() {
    for (;;) {
      std::string key;
      {
        std::lock_guard<std::mutex> lock(mLock);
        while (mNext < mQueue.size() && mFiles[mQueue[mNext]].state != SFile::QUEUED) ++mNext;
        if (mNext == mQueue.size()) return;
        // Copied, because the queue can grow and move its strings once the lock is let go.
        key = mQueue[mNext++];
        mFiles[key].state = SFile::READING;
      }
      IntermediateMeshData record;
      bool kept = false;
      {
        QLDX_LogHold hold;
        try {
          ReadXMeshRecord(key.c_str(), record);
          // A read that logged anything is thrown away even if it succeeded, so that the read by
          // the mesh loader logs it again in its place.
          kept = hold.Held() == 0;
        } catch (const std::exception&) {
        }
      }
      {
        std::lock_guard<std::mutex> lock(mLock);
        SFile& file = mFiles[key];
        file.state = kept ? SFile::KEPT : SFile::GONE;
        if (kept) file.record = std::move(record);
      }
      mDone.notify_all();
    }
  }

  std::mutex mLock;
  std::condition_variable mDone;
  std::map<std::string, SFile> mFiles;
  std::vector<std::string> mQueue;  // in the order asked for
  size_t mNext = 0;
  std::vector<std::thread> mThreads;
};

CPrefetch& Prefetch() {
  // Made on first use; its destructor joins any workers left at exit.
  static CPrefetch prefetch;
  return prefetch;
}

// The spelling the mesh loader looks the record up by; empty for a path it would not read as .x.
std::string XFileKey(const std::string& path) {
  std::string key = path;
  if (key.empty() || key.size() >= 1024) return {};
  std::replace(key.begin(), key.end(), '\\', '/');
  const size_t dot = key.rfind('.');
  // The dot and one letter must end the path: "a/b.x" has 5 characters with the dot at 3, which
  // leaves 2. The letter's case stays as given in the key, as the mesh loader leaves it too.
  if (dot == std::string::npos || key.size() - dot != 2) return {};
  if (std::tolower(static_cast<unsigned char>(key[dot + 1])) != 'x') return {};
  return key;
}

}  // namespace

void ReadXMeshRecord(const char* path, IntermediateMeshData& record) {
  Windows::IDirectXFile* file = nullptr;
  if (DirectXFileCreate(&file) != 0 || !file) Fail("DirectXFileCreate() in ID3DXMeshImp::LoadFile_x() failed!!");
  auto* imp = static_cast<IDirectXFileImp*>(file);
  struct Releaser {
    Windows::IUnknown* object;
    ~Releaser() {
      if (object) object->Release();
    }
  } fileGuard{file};
  if (imp->RegisterDefaultTemplates() != 0) Fail("RegisterDefaultTemplates() in ID3DXMeshImp::LoadFile_x() failed!!");
  if (imp->RegisterMeshTemplates() != 0) Fail("RegisterMeshTemplates() in ID3DXMeshImp::LoadFile_x() failed!!");
  Windows::IDirectXFileEnumObject* e = nullptr;
  if (file->CreateEnumObject(path, Windows::DXFILELOAD_FROMFILE, &e) != 0 || !e)
    Fail("CreateEnumObject() in ID3DXMeshImp::LoadFile_x() failed!!");
  // Declared after the file's guard and so released before it, also when the reading below raises.
  Releaser enumGuard{e};
  ReadIntermediateMesh(*static_cast<IDirectXFileEnumObjectImp*>(e), path, record);
}

void PrefetchXMeshFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> keys;
  for (const std::string& path : paths) {
    std::string key = XFileKey(path);
    if (!key.empty()) keys.push_back(std::move(key));
  }
  if (keys.empty()) return;
  // The data folder is the working directory before any thread opens a file relative to it.
  Windows::SetDataPath();
  Prefetch().Start(keys);
}

bool TakePrefetchedXMesh(const std::string& path, IntermediateMeshData& out) { return Prefetch().Take(path, out); }

void FinishXMeshPrefetch() { Prefetch().Finish(); }

void DropPrefetchedXMeshes() { Prefetch().Drop(); }

}  // namespace Halvik
