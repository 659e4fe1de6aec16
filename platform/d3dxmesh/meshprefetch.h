#pragma once
// .x files read ahead on worker threads. Reading and preparing a model file touches nothing but
// the file and its own record, so the records of many files can be made at once, while the
// caller goes on; the meshes' buffers are still made one after another on the caller's thread,
// in the caller's order, from the same records a read there would give. A record is taken once;
// a file whose read failed or logged anything, or that no thread has begun yet, is read where
// the mesh is made, so its messages keep their place.
#include <string>
#include <vector>

#include "platform/d3dxfile/intermediatemesh.h"

namespace Halvik {

// Starts reading the .x files among the paths (either separator) on a few threads and returns;
// their records are kept until taken or dropped. A path asked for again is read once.
void PrefetchXMeshFiles(const std::vector<std::string>& paths);
// Moves the record of that path (forward slashes) into out, waiting for a read under way;
// false when the caller is to read the file itself.
bool TakePrefetchedXMesh(const std::string& path, IntermediateMeshData& out);
// Waits until every file asked for has been read.
void FinishXMeshPrefetch();
// Ends the reads (those under way finish) and forgets every record not taken.
void DropPrefetchedXMeshes();

// Reads one .x file into a finished record; raises the layer's exception on a failure.
void ReadXMeshRecord(const char* path, IntermediateMeshData& record);

}  // namespace Halvik
