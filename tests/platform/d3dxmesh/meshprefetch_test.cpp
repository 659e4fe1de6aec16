// .x files read ahead on threads: every record taken is the one a read on the caller's thread
// gives, bit for bit; a file whose read fails or logs is not kept (the mesh loader reads it again);
// a record is taken once and a drop forgets the rest; a take waits for a read under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3dxmesh/meshprefetch.h"
#include "platform/win32/debug.h"

using namespace Halvik;

namespace {

std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".x") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSameRecord(const IntermediateMeshData& a, const IntermediateMeshData& b) {
  EXPECT_TRUE(SameBytes(a.positions, b.positions));
  EXPECT_TRUE(SameBytes(a.normals, b.normals));
  EXPECT_TRUE(SameBytes(a.texcoords, b.texcoords));
  EXPECT_TRUE(SameBytes(a.faces, b.faces));
  EXPECT_EQ(a.faceCount, b.faceCount);
  EXPECT_TRUE(SameBytes(a.faceNormals, b.faceNormals));
  EXPECT_EQ(a.faceNormalCount, b.faceNormalCount);
  EXPECT_TRUE(SameBytes(a.faceMaterials, b.faceMaterials));
  EXPECT_TRUE(SameBytes(a.declElements, b.declElements));
  EXPECT_TRUE(SameBytes(a.declData, b.declData));
  EXPECT_TRUE(SameBytes(a.subsetFaceCounts, b.subsetFaceCounts));
  ASSERT_EQ(a.materials.size(), b.materials.size());
  for (size_t i = 0; i < a.materials.size(); ++i) {
    EXPECT_EQ(std::memcmp(&a.materials[i].material, &b.materials[i].material, sizeof(a.materials[i].material)), 0);
    EXPECT_EQ(a.materials[i].texture, b.materials[i].texture);
  }
}

// The caller's own read; false when it fails or logs (such a file is never kept).
bool ReadsQuietly(const std::string& path, IntermediateMeshData& record) {
  QLDX_LogHold hold;
  try {
    ReadXMeshRecord(path.c_str(), record);
  } catch (const std::exception&) {
    return false;
  }
  return hold.Held() == 0;
}

}  // namespace

TEST(MeshPrefetch, RecordsTakenAreTheCallersOwnReadAndFailuresAreNotKept) {
  std::vector<std::string> models = Files(std::string(PROJECT_SOURCE_DIR) + "/data/gfx/models");
  const std::vector<std::string> seeds = Files(std::string(PROJECT_SOURCE_DIR) + "/tests/platform/d3dxfile/corpus/xfile");
  ASSERT_GT(models.size(), 8u);
  std::vector<std::string> all = models;
  all.insert(all.end(), seeds.begin(), seeds.end());
  all.push_back("/nonexistent/a.x");
  all.push_back(models[0]);  // named twice, read once
  PrefetchXMeshFiles(all);
  FinishXMeshPrefetch();
  for (const std::string& path : all) {
    SCOPED_TRACE(path);
    IntermediateMeshData own;
    const bool read = ReadsQuietly(path, own);
    IntermediateMeshData taken;
    const bool kept = TakePrefetchedXMesh(path, taken);
    if (!read) {
      EXPECT_FALSE(kept);
      continue;
    }
    if (path == models[0] && &path != &all.front()) {
      EXPECT_FALSE(kept);  // taken once, at its first name
      continue;
    }
    ASSERT_TRUE(kept);
    ExpectSameRecord(taken, own);
  }
  DropPrefetchedXMeshes();
}

TEST(MeshPrefetch, BackslashesFindTheRecordAndADropForgetsTheRest) {
  std::vector<std::string> models = Files(std::string(PROJECT_SOURCE_DIR) + "/data/gfx/models");
  ASSERT_GE(models.size(), 2u);
  std::string windows = models[0];
  for (char& c : windows)
    if (c == '/') c = '\\';
  PrefetchXMeshFiles({windows, models[1], models[1] + ".obj"});
  FinishXMeshPrefetch();
  IntermediateMeshData record;
  EXPECT_TRUE(TakePrefetchedXMesh(models[0], record));
  EXPECT_FALSE(record.positions.empty());
  EXPECT_FALSE(TakePrefetchedXMesh(models[1] + ".obj", record));
  DropPrefetchedXMeshes();
  EXPECT_FALSE(TakePrefetchedXMesh(models[1], record));
}

TEST(MeshPrefetch, ATakeRightAfterTheStartGivesTheRecordOrLeavesTheReadToTheCaller) {
  std::vector<std::string> models = Files(std::string(PROJECT_SOURCE_DIR) + "/data/gfx/models");
  PrefetchXMeshFiles(models);
  for (const std::string& path : models) {
    SCOPED_TRACE(path);
    IntermediateMeshData own, taken;
    const bool read = ReadsQuietly(path, own);
    if (TakePrefetchedXMesh(path, taken)) {
      EXPECT_TRUE(read);
      ExpectSameRecord(taken, own);
    }
  }
  DropPrefetchedXMeshes();
}
