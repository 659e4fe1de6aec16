#include "platform/d3dxmesh/meshprefetch.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/d3dxfile/xfile.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"
#include "platform/win32/path.h"

namespace Halvik {

namespace {

std::mutex gKeptLock;
std::map<std::string, IntermediateMeshData>& Kept() {
  static std::map<std::string, IntermediateMeshData> kept;
  return kept;
}

// The spelling the mesh loader looks the record up by; empty for a path it would not read as .x.
std::string XFileKey(const std::string& path) {
  std::string key = path;
  if (key.empty() || key.size() >= 1024) return {};
  std::replace(key.begin(), key.end(), '\\', '/');
  const size_t dot = key.rfind('.');
  if (dot == std::string::npos || key.size() - dot != 2) return {};
  if (std::tolower(static_cast<unsigned char>(key[dot + 1])) != 'x') return {};
  return key;
}

[[noreturn]] void Fail(const char* line) {
  QLDX_Log(15, "%s", line);
  THROW_OS_EXCEPT("couldn't load .x file");
}

// Starting threads costs more than a few small files take.
constexpr size_t kFilesPerThread = 4;
constexpr unsigned kMostThreads = 8;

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
  Releaser enumGuard{e};
  ReadIntermediateMesh(*static_cast<IDirectXFileEnumObjectImp*>(e), path, record);
}

void PrefetchXMeshFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> keys;
  for (const std::string& path : paths) {
    std::string key = XFileKey(path);
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  if (keys.empty()) return;
  // The data folder is set before any thread opens a file relative to it.
  Windows::SetDataPath();
  std::vector<std::unique_ptr<IntermediateMeshData>> records(keys.size());
  std::atomic<size_t> next{0};
  auto serve = [&] {
    for (size_t i; (i = next.fetch_add(1)) < keys.size();) {
      auto record = std::make_unique<IntermediateMeshData>();
      QLDX_LogHold hold;
      try {
        ReadXMeshRecord(keys[i].c_str(), *record);
      } catch (const std::exception&) {
        continue;
      }
      if (hold.Held() == 0) records[i] = std::move(record);
    }
  };
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const size_t wanted = std::min<size_t>({(keys.size() + kFilesPerThread - 1) / kFilesPerThread, hardware, kMostThreads});
  std::vector<std::thread> threads;
  for (size_t t = 1; t < wanted; ++t) {
    try {
      threads.emplace_back(serve);
    } catch (const std::system_error&) {
      break;  // the caller's thread reads the rest
    }
  }
  serve();
  for (std::thread& thread : threads) thread.join();
  std::lock_guard<std::mutex> lock(gKeptLock);
  for (size_t i = 0; i < keys.size(); ++i)
    if (records[i]) Kept()[keys[i]] = std::move(*records[i]);
}

bool TakePrefetchedXMesh(const std::string& path, IntermediateMeshData& out) {
  std::lock_guard<std::mutex> lock(gKeptLock);
  auto found = Kept().find(path);
  if (found == Kept().end()) return false;
  out = std::move(found->second);
  Kept().erase(found);
  return true;
}

void DropPrefetchedXMeshes() {
  std::lock_guard<std::mutex> lock(gKeptLock);
  Kept().clear();
}

}  // namespace Halvik
