#pragma once
// The digest the map stamp records: a SHA-256 over a format tag and, for each file in order,
// whether it was read, its length and the digest of its bytes. A file is hashed in pieces of
// a fixed size on the load workers and its digest is the SHA-256 of its pieces' digests, so
// that the province bitmap of a large map (tens of megabytes) is not one long serial hash; the
// pieces do not depend on the number of threads, and neither does the digest.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace MapFileDigest
{
inline constexpr std::size_t PIECE_BYTES = std::size_t(4) << 20;

// The 32-byte digest of the open files (nullptr: a file that could not be opened, hashed as
// its own mark, never as an empty file). The streams are read with positioned reads only, so
// their own positions are left alone; the caller closes them.
std::string Compute(char const* format, std::vector<std::FILE*> const& files, std::size_t pieceBytes = PIECE_BYTES);
}
