#pragma once
// A mesh as read from a .x file, on its way to the layer's mesh: its polygons are cut into
// triangle fans, its positions and normals moved by the frames above it, several meshes joined
// into one, equal materials merged, the triangles sorted into one subset per material and
// materials without triangles dropped. Model files come from mods: every index read is checked
// against the array it names, and a violation raises the layer's exception.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3dxfile/d3dxframe.h"
#include "platform/d3dxfile/xfilereader.h"

namespace Halvik {

// One bone's "SkinWeights" record: the frame it names, the vertices it moves (numbers of the
// file's vertices) with their weights, and the offset from the mesh's space into the bone's.
struct SkinWeightsRecord {
  std::string bone;
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
  Windows::D3DXMATRIX offset;
};

struct IntermediateMaterial {
  Windows::D3DMATERIAL9 material{};
  std::optional<std::string> texture;
};

class IntermediateMeshData {
 public:
  std::vector<Windows::D3DXVECTOR3> positions;
  std::vector<Windows::D3DXVECTOR3> normals;
  std::vector<Windows::D3DXVECTOR2> texcoords;
  // As read: the file's face records (a count, then that many vertex numbers); after
  // triangulation three vertex numbers a triangle.
  std::vector<uint32_t> faces;
  uint32_t faceCount = 0;
  std::vector<uint32_t> faceNormals;  // the same shape as the faces, naming normals
  uint32_t faceNormalCount = 0;
  std::vector<uint32_t> faceMaterials;
  std::vector<IntermediateMaterial> materials;
  std::vector<Windows::D3DVERTEXELEMENT9> declElements;
  std::vector<uint32_t> declData;
  std::vector<uint32_t> subsetFaceCounts;  // empty until the subsets are made
  // The skin records are read only when asked (the frame loader asks; the plain mesh loader
  // passes them over as before). Each vertex number is checked against the vertices.
  bool readSkin = false;
  bool skinHeader = false;
  std::vector<SkinWeightsRecord> skinWeights;

  bool HasFaceNormals() const { return faceNormalCount > 0 || !faceNormals.empty(); }

  void ReadMeshIn(IDirectXFileDataImp& object);
  void ReadMaterialsIn(IDirectXFileDataImp& list, uint32_t count);
  void ReadSkinWeights(IDirectXFileDataImp& record, uint32_t vertexCount);
  void PreprocessAndTriangulizeFaces();
  void TransformVerticesAndNormals(const Windows::D3DXMATRIX& m);
  void MergeFromMeshes(const std::vector<IntermediateMeshData*>& records);
  static bool MaterialsAreEqual(const IntermediateMaterial& a, const IntermediateMaterial& b);
  void MergeIdenticalMaterials();
  void CreateMeshSubsets();
  void RemoveUnusedMaterials();
  // Every vertex, normal and texture coordinate that the triangles will name exists.
  void CheckCornerIndices() const;
};

// Walks a top-level object and its frames: every Mesh found, with the matrix in force where
// it stood. False on a failure of the reader.
bool ProcessRecursivelyXFrameHierarchy(IDirectXFileDataImp& object, std::vector<IDirectXFileDataImp*>& meshes,
                                       std::vector<Windows::D3DXMATRIX>& matrices, Windows::D3DXMATRIX& m,
                                       int depth = 0);

// Reads every mesh of an opened enumerator into one finished record (triangles, subsets,
// materials); raises the layer's exception on a failure, logging the reason.
void ReadIntermediateMesh(IDirectXFileEnumObjectImp& in, const char* path, IntermediateMeshData& out);

}  // namespace Halvik
