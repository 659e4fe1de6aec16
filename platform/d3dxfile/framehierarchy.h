#pragma once
// Frame trees from .x files. A binary file of 32-bit floats is scanned chunk by chunk for its
// first top-level Frame and the frames under it (names, matrices, child and sibling links),
// made through the caller's allocator. Each Mesh of a frame is read as the mesh loader reads
// one (triangles, subsets by material, unmoved by the frames) with its skin records, and
// handed to the mesh builder, which makes the frame's mesh container through the allocator;
// without a builder meshes are passed over. A mesh whose records are damaged gets no
// container (logged with the file); the model's other meshes keep theirs. Any other form of file gives
// one empty root frame, also made through the caller's allocator so it has the room the
// caller's frame walks expect. Model files come from mods: every length read is bounded by
// the bytes left and the nesting is bounded.
#include <cstdint>
#include <string>

#include "platform/d3dxfile/animationcontroller.h"
#include "platform/d3dxfile/d3dxframe.h"

namespace Windows {

extern int32_t gCurrentXMeshFloatSize;
extern const char* const gFrameObjectTypes[];

}  // namespace Windows

namespace Halvik {

class IntermediateMeshData;

// Makes one container of the named mesh through the allocator; out stays null on a failure.
// The mesh library is not a dependency of this one, so its user names the builder.
using HierarchyMeshBuilder = Windows::HRESULT (*)(const char* name, IntermediateMeshData& record,
                                                 Windows::IDirect3DDevice9* device,
                                                 Windows::ID3DXAllocateHierarchy* allocator,
                                                 Windows::D3DXMESHCONTAINER** out);
// Null: meshes are passed over again.
void SetHierarchyMeshBuilder(HierarchyMeshBuilder builder);

// What the mesh records of one load need: the file named in log lines and the device.
struct HierarchyLoad {
  const char* path = "";
  Windows::IDirect3DDevice9* device = nullptr;
};

// A window on a byte block. The readers advance the cursor and lower the count; one that
// would run past the end reads nothing, empties the window and answers 0.
struct ParseChunk {
  const uint8_t* cursor = nullptr;
  int64_t left = 0;

  uint16_t wordval();
  uint32_t longval();
  uint64_t longlongval();
  // A 32-bit length n, then n bytes of text, ended early by a NUL among them.
  std::string strval();
  void skip(uint64_t n);
};

// The index of the first entry of an empty-string-ended table equal to text ignoring case;
// 0 when none matches.
// The Mesh record whose body is the given group, read into out; false (logged with the file)
// when a record is damaged. An empty name is a mesh without one.
bool ReadHierarchyMesh(const std::string& name, const ParseChunk& group, const char* path, IntermediateMeshData& out);

int interpretStringToCodes(const char* text, const char* const* table);

bool SearchForNameBin(const char* name, const ParseChunk& chunk, ParseChunk* after);
bool GetNextNameStartingAtBin(const ParseChunk& start, std::string* name, ParseChunk* after);
bool GetNextGroupStartingAtBin(const ParseChunk& start, ParseChunk* group, ParseChunk* afterGroup);
bool GetNextRealValues(uint32_t count, ParseChunk& chunk, float* values);
void ParseUntilIndentDone(int depth, ParseChunk& chunk);
void ParseFrameHierarchyFromX_Binary(ParseChunk chunk, Windows::ID3DXAllocateHierarchy* allocator,
                                     Windows::D3DXFRAME* parent, Windows::D3DXFRAME** first, int level = 0,
                                     const HierarchyLoad* load = nullptr);

}  // namespace Halvik

Windows::HRESULT D3DXLoadMeshHierarchyFromXA(const char* path, Windows::DWORD options, Windows::IDirect3DDevice9* device,
                                             Windows::ID3DXAllocateHierarchy* allocator, void* userDataLoader,
                                             Windows::D3DXFRAME** root, Windows::ID3DXAnimationController** controller);
Windows::HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* block, Windows::DWORD size, Windows::DWORD options,
                                                    Windows::IDirect3DDevice9* device,
                                                    Windows::ID3DXAllocateHierarchy* allocator, void* userDataLoader,
                                                    Windows::D3DXFRAME** root,
                                                    Windows::ID3DXAnimationController** controller);
// Frees nothing: the caller's allocator owns the frames.
Windows::HRESULT D3DXFrameDestroy(Windows::D3DXFRAME* root, Windows::ID3DXAllocateHierarchy* allocator);
// The first frame of the tree (the root, its children, then its siblings, depth first) whose
// name is the given one, letter case counting; null when none is (or for a null name).
Windows::D3DXFRAME* D3DXFrameFind(const Windows::D3DXFRAME* root, const char* name);
Windows::HRESULT D3DXFrameCalculateBoundingSphere(const Windows::D3DXFRAME* root, Windows::D3DXVECTOR3* center,
                                                  Windows::FLOAT* radius);
