// Meshes from .x files: the file is read and prepared by the .x target's intermediate record
// and written here into the mesh's buffers as an unindexed triangle list, three vertices of
// its own for every triangle.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/d3d9/primitives.h"
#include "platform/d3d9/vertexdeclaration.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/d3dxmesh/meshimp.h"
#include "platform/d3dxmesh/meshprefetch.h"
#include "platform/win32/debug.h"

namespace Halvik {

using Windows::DWORD;
using Windows::HRESULT;

namespace {

// Logs which step failed, then raises the one general exception; D3DXLoadMeshFromFile turns that
// into a return code, so the log line is what tells the failures apart.
[[noreturn]] void Fail(const char* line) {
  QLDX_Log(15, "%s", line);
  THROW_OS_EXCEPT("couldn't load .x file");
}

// One block: the records, then their texture names, so the buffer's free releases both.
void* MaterialBlock(const std::vector<IntermediateMaterial>& materials, uint32_t& bytes) {
  // Each texture name takes its length plus the ending zero: two materials of which one names
  // "a.bmp" need two records and 6 bytes.
  size_t size = sizeof(Windows::D3DXMATERIAL) * materials.size();
  for (const auto& m : materials)
    if (m.texture) size += m.texture->size() + 1;
  // Asking for at least one byte keeps an empty material list from getting a null that would read
  // as out of memory. The size handed back is still 0 then.
  auto* block = static_cast<uint8_t*>(std::calloc(1, std::max<size_t>(size, 1)));
  if (!block) THROW_OS_EXCEPT("out of memory");
  auto* records = reinterpret_cast<Windows::D3DXMATERIAL*>(block);
  // The names start right after the last record and are packed end to end; the sizes added up
  // above must match what the loop writes here.
  char* names = reinterpret_cast<char*>(block + sizeof(Windows::D3DXMATERIAL) * materials.size());
  for (size_t i = 0; i < materials.size(); ++i) {
    // pTextureFilename points into this same block, so the pointers hold only while the block
    // stays where it is. A material without a texture keeps a null name.
    records[i].MatD3D = materials[i].material;
    records[i].pTextureFilename = nullptr;
    if (!materials[i].texture) continue;
    std::memcpy(names, materials[i].texture->c_str(), materials[i].texture->size() + 1);
    records[i].pTextureFilename = names;
    names += materials[i].texture->size() + 1;
  }
  bytes = uint32_t(size);
  return block;
}

}  // namespace

// Checks the path and picks the reader by its extension, compared in lower case. A null path
// counts as empty and fails for lack of an extension.
void ID3DXMeshImp::LoadFile(const char* path, DWORD, Windows::IDirect3DDevice9* device) {
  mDevice = device;
  if (!device) THROW_OS_EXCEPT("no 3d device given");
  std::string p = path ? path : "";
  if (p.size() >= 1024) THROW_OS_EXCEPT("path too long");
  // Forward slashes are also the spelling that prefetched records are stored under, so a path left
  // with backslashes would miss its record.
  std::replace(p.begin(), p.end(), '\\', '/');
  size_t dot = p.rfind('.');
  // The count includes the dot, so an extension may have up to three characters: ".3ds" gives 4
  // and passes, ".jpeg" gives 5 and is refused.
  if (dot == std::string::npos || p.size() - dot > 4) THROW_OS_EXCEPT("no file extension to check");
  std::string extension = p.substr(dot + 1);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "x") return LoadFile_x(p.c_str());
  if (extension == "3ds") {
    // Not read here: a mesh without geometry is no success.
    QLDX_Log(15, "3ds files are not read: '%s'", p.c_str());
    THROW_OS_EXCEPT("file etension not known");
  }
  THROW_OS_EXCEPT("file etension not known");
}

void ID3DXMeshImp::LoadFile_x(const char* path) {
  IntermediateMeshData record;
  // A record read ahead is used up here; otherwise the file is read now, on this thread, and a
  // failure raises from here.
  if (!TakePrefetchedXMesh(path, record)) ReadXMeshRecord(path, record);
  CreateFromIntermediateMesh(record);
}

// Fills the mesh from the record in a fixed order: materials, subset ranges, vertex layout, vertex
// buffer, index buffer. Failures raise partway, leaving the members set so far, so a mesh that
// raised is to be released, not used.
void ID3DXMeshImp::CreateFromIntermediateMesh(IntermediateMeshData& record) {
  uint32_t bytes = 0;
  void* block = MaterialBlock(record.materials, bytes);
  if (mMaterials) mMaterials->Release();
  mMaterials = new ID3DXBufferImp();
  mMaterials->SetContent(block, bytes);
  mMaterialCount = uint32_t(record.materials.size());
  mFaceCount = record.faceCount;
  mAttributes.clear();
  uint32_t first = 0;
  // Ranges follow one another without gaps: face counts 2 and 3 give faces 0-1 with vertices 0-5,
  // then faces 2-4 with vertices 6-14.
  for (uint32_t count : record.subsetFaceCounts) {
    // Three vertices of its own a face.
    mAttributes.push_back({DWORD(mAttributes.size()), first, count, 3 * first, 3 * count});
    first += count;
  }
  const bool withNormals = !record.normals.empty();
  const bool withTexcoords = !record.texcoords.empty();
  using Windows::BYTE;
  // The declaration, the FVF code and the copy loop below must agree on order and size: position
  // 12 bytes, then normal 12, then texture coordinates 8. Texture coordinates so start at byte 24
  // with normals and at byte 12 without.
  mDeclaration = {{0, 0, BYTE(D3DDECLTYPE_FLOAT3), 0, BYTE(D3DDECLUSAGE_POSITION), 0}};
  DWORD fvf = Windows::D3DFVF_XYZ;
  Windows::WORD offset = 12;
  if (withNormals) {
    mDeclaration.push_back({0, offset, BYTE(D3DDECLTYPE_FLOAT3), 0, BYTE(D3DDECLUSAGE_NORMAL), 0});
    offset += 12;
    fvf |= Windows::D3DFVF_NORMAL;
  }
  if (withTexcoords) {
    mDeclaration.push_back({0, offset, BYTE(D3DDECLTYPE_FLOAT2), 0, BYTE(D3DDECLUSAGE_TEXCOORD), 0});
    fvf |= Windows::D3DFVF_TEX1;
  }
  mDeclaration.push_back({0xFF, 0, BYTE(D3DDECLTYPE_UNUSED), 0, 0, 0});
  mVertexSize = dxPrimitives::BytesPerVertex(mDeclaration.data());

  // Counted in 64 bits so that neither the tripling nor the byte sizes worked out from it wrap
  // before they are checked.
  const uint64_t corners = uint64_t(mFaceCount) * 3;
  if (corners > record.faces.size()) Fail("Face list shorter than its count in .x file");
  // Corners beyond 16 bits take 32-bit indices.
  const bool wide = corners > 0xFFFF;
  // The buffer size is passed as 32 bits. At 32 bytes a vertex, 44739242 faces still fit and one
  // more is refused.
  if (corners * mVertexSize > 0xFFFFFFFFu) Fail("CreateVertexBuffer() in ID3DXMeshImp::LoadFile_x() failed!!");
  if (mVertexBuffer) mVertexBuffer->Release();
  mVertexBuffer = nullptr;
  HRESULT r = mDevice->CreateVertexBuffer(Windows::UINT(corners * mVertexSize), 0, fvf, Windows::D3DPOOL_DEFAULT,
                                          &mVertexBuffer, nullptr);
  if (r < 0 || !mVertexBuffer) Fail("CreateVertexBuffer() in ID3DXMeshImp::LoadFile_x() failed!!");
  void* p = nullptr;
  if (LockVertexBuffer(0, &p) < 0 || !p) Fail("LockVertexBuffer() in ID3DXMeshImp::LoadFile_x() failed!!");
  // Normals may have their own index for every corner. When that list is too short for all
  // corners, the position's index picks the normal instead.
  const bool faceNormals = record.faceNormals.size() >= corners && withNormals;
  auto* out = static_cast<uint8_t*>(p);
  bool inRange = true;
  for (uint64_t c = 0; c < corners && inRange; ++c) {
    const uint32_t v = record.faces[c];
    const uint32_t n = faceNormals ? record.faceNormals[c] : v;
    // Indices come from the file, so each is checked against every array it will read before
    // anything is copied.
    inRange = v < record.positions.size() && (!withNormals || n < record.normals.size()) &&
              (!withTexcoords || v < record.texcoords.size());
    if (!inRange) break;
    std::memcpy(out, &record.positions[v], 12);
    out += 12;
    if (withNormals) {
      std::memcpy(out, &record.normals[n], 12);
      out += 12;
    }
    if (withTexcoords) {
      std::memcpy(out, &record.texcoords[v], 8);
      out += 8;
    }
  }
  // Unlocked before the range failure is raised, so that the buffer is not left locked on that
  // path.
  UnlockVertexBuffer();
  if (!inRange) Fail("Face index beyond its array in .x file");

  if (mIndexBuffer) mIndexBuffer->Release();
  mIndexBuffer = nullptr;
  // With 65535 corners the highest index is 65534 and 16 bits do; 21846 faces make 65538 corners
  // and take 32 bits.
  r = mDevice->CreateIndexBuffer(Windows::UINT(corners * (wide ? 4 : 2)), 0,
                                 wide ? Windows::D3DFMT_INDEX32 : Windows::D3DFMT_INDEX16, Windows::D3DPOOL_DEFAULT,
                                 &mIndexBuffer, nullptr);
  if (r < 0 || !mIndexBuffer) Fail("CreateIndexBuffer() in ID3DXMeshImp::LoadFile_x() failed!!");
  p = nullptr;
  if (LockIndexBuffer(0, &p) < 0 || !p) Fail("LockIndexBuffer() in ID3DXMeshImp::LoadFile_x() failed!!");
  // Every corner has its own vertex in face order, so the index list simply counts up from 0.
  for (uint64_t c = 0; c < corners; ++c) {
    if (wide) {
      static_cast<uint32_t*>(p)[c] = uint32_t(c);
    } else {
      static_cast<uint16_t*>(p)[c] = uint16_t(c);
    }
  }
  UnlockIndexBuffer();
}

}  // namespace Halvik

Windows::HRESULT Windows::D3DXLoadMeshFromFile(const char* path, DWORD options, IDirect3DDevice9* device,
                                               ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                                               DWORD* materialCount, ID3DXMesh** out) {
  if (!out) return -2020;
  auto* mesh = new Halvik::ID3DXMeshImp();
  try {
    mesh->LoadFile(path, options, device);
    if (materialCount) *materialCount = mesh->MaterialCount();
    // The mesh keeps its own reference to the buffer; the one added here belongs to the caller,
    // who must release it.
    if (materials) {
      *materials = mesh->MaterialsBuffer();
      (*materials)->AddRef();
    }
    if (adjacency) {
      *adjacency = mesh->AdjacencyBuffer();
      (*adjacency)->AddRef();
    }
  } catch (const std::exception&) {
    *out = nullptr;
    // Any standard exception from the load ends here: the half-made mesh is given up and the
    // caller gets a null mesh with the error code.
    mesh->Release();
    return -2020;
  }
  *out = mesh;
  return 0;
}

// The same load as D3DXLoadMeshFromFile; the unnamed buffer argument is not written.
Windows::HRESULT Windows::D3DXLoadMeshFromXA(const char* path, DWORD options, IDirect3DDevice9* device,
                                             ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer**,
                                             DWORD* materialCount, ID3DXMesh** out) {
  return D3DXLoadMeshFromFile(path, options, device, adjacency, materials, materialCount, out);
}
