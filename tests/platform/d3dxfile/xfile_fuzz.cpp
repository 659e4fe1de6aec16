// Model files from mods through the .x reader, the mesh building over it and the frame
// hierarchy scanner with its mesh and skin records: every object, member and child is walked
// and nothing may read outside its buffers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3dxfile/framehierarchy.h"
#include "platform/d3dxfile/intermediatemesh.h"
#include "platform/d3dxfile/xfilereader.h"
#include "platform/d3dximage/osexcept.h"

namespace {

struct Allocator : Windows::ID3DXAllocateHierarchy {
  std::vector<std::unique_ptr<Windows::D3DXFRAME>> frames;
  Windows::HRESULT CreateFrame(const char*, Windows::D3DXFRAME** out) override {
    frames.push_back(std::make_unique<Windows::D3DXFRAME>());
    *out = frames.back().get();
    return 0;
  }
  Windows::HRESULT CreateMeshContainer(const char*, const Windows::D3DXMESHDATA*, const Windows::D3DXMATERIAL*,
                                       const Windows::D3DXEFFECTINSTANCE*, Windows::DWORD, const Windows::DWORD*,
                                       Windows::ID3DXSkinInfo*, Windows::D3DXMESHCONTAINER**) override {
    return -2020;
  }
  Windows::HRESULT DestroyFrame(Windows::D3DXFRAME*) override { return 0; }
  Windows::HRESULT DestroyMeshContainer(Windows::D3DXMESHCONTAINER*) override { return 0; }
};

// Every mesh of a frame is read with its skin records and then refused, so the frame loader's
// mesh reading is walked too.
Windows::HRESULT RefusingBuilder(const char*, Halvik::IntermediateMeshData&, Windows::IDirect3DDevice9*,
                                 Windows::ID3DXAllocateHierarchy*, Windows::D3DXMESHCONTAINER**) {
  return -2020;
}

void Walk(const uint8_t* data, size_t size, bool build) {
  auto* file = new Halvik::IDirectXFileImp();
  file->RegisterDefaultTemplates();
  file->RegisterMeshTemplates();
  Windows::DXFILELOADMEMORY source{data, Windows::DWORD(size)};
  Windows::IDirectXFileEnumObject* e = nullptr;
  if (file->CreateEnumObject(&source, Windows::DXFILELOAD_FROMMEMORY, &e) == 0) {
    if (build) {
      Halvik::IntermediateMeshData mesh;
      try {
        Halvik::ReadIntermediateMesh(*static_cast<Halvik::IDirectXFileEnumObjectImp*>(e), "fuzz", mesh);
      } catch (const Halvik::osExcept&) {
      }
    } else {
      Windows::IDirectXFileData* object = nullptr;
      while (e->GetNextDataObject(&object) == 0) {
        Windows::DWORD n = 0;
        void* bytes = nullptr;
        object->GetData("faces", &n, &bytes);
        object->GetData("vertices", &n, &bytes);
        Windows::IDirectXFileObject* child = nullptr;
        while (object->GetNextObject(&child) == 0)
          static_cast<Windows::IDirectXFileData*>(child)->GetData("filename", &n, &bytes);
      }
    }
    e->Release();
  }
  file->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Walk(data, size, false);
  Walk(data, size, true);
  Allocator allocator;
  Halvik::SetHierarchyMeshBuilder(&RefusingBuilder);
  Windows::D3DXFRAME* root = nullptr;
  Windows::ID3DXAnimationController* controller = nullptr;
  if (D3DXLoadMeshHierarchyFromXInMemory(data, Windows::DWORD(size), 0, nullptr, &allocator, nullptr, &root,
                                         &controller) == 0 &&
      controller)
    controller->Release();
  return 0;
}
