// Model files from mods through the .x reader: every object, member and child is walked and
// nothing may read outside its buffers.
#include <cstddef>
#include <cstdint>

#include "platform/d3dxfile/xfilereader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* file = new Halvik::IDirectXFileImp();
  file->RegisterDefaultTemplates();
  file->RegisterMeshTemplates();
  Windows::DXFILELOADMEMORY source{data, Windows::DWORD(size)};
  Windows::IDirectXFileEnumObject* e = nullptr;
  if (file->CreateEnumObject(&source, Windows::DXFILELOAD_FROMMEMORY, &e) == 0) {
    Windows::IDirectXFileData* object = nullptr;
    while (e->GetNextDataObject(&object) == 0) {
      Windows::DWORD n = 0;
      void* bytes = nullptr;
      object->GetData("faces", &n, &bytes);
      object->GetData("vertices", &n, &bytes);
      Windows::IDirectXFileObject* child = nullptr;
      while (object->GetNextObject(&child) == 0) static_cast<Windows::IDirectXFileData*>(child)->GetData("filename", &n, &bytes);
    }
    e->Release();
  }
  file->Release();
  return 0;
}
