#pragma once
// .x files read ahead on worker threads. Reading and preparing a model file touches nothing but
// the file and its own record, so the records of many files can be made at once; the meshes'
// buffers are still made one after another on the caller's thread, in the caller's order, from
// the same records a read there would give. A record is taken once; a file whose read failed or
// logged anything is read again where the mesh is made, so its messages keep their place.
#include <string>
#include <vector>

#include "platform/d3dxfile/intermediatemesh.h"

namespace Halvik {

// Reads the .x files among the paths (either separator) on a few threads and keeps their
// records until taken or dropped.
void PrefetchXMeshFiles(const std::vector<std::string>& paths);
// Moves the kept record of that path (forward slashes) into out; false when none is kept.
bool TakePrefetchedXMesh(const std::string& path, IntermediateMeshData& out);
// Forgets every record not taken.
void DropPrefetchedXMeshes();

// Reads one .x file into a finished record; raises the layer's exception on a failure.
void ReadXMeshRecord(const char* path, IntermediateMeshData& record);

}  // namespace Halvik
