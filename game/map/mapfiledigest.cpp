#include "game/map/mapfiledigest.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "game/map/loadworkers.h"

namespace
{
std::size_t const SHA256_BYTES = 32;

// A SHA-256 in progress. OpenSSL's uses the processor's SHA instructions where it has them: the
// map files are read and hashed at every start.
class CSha256
{
public:
  CSha256() : m_Context(EVP_MD_CTX_new())
  {
    if (m_Context == nullptr || EVP_DigestInit_ex(m_Context.get(), EVP_sha256(), nullptr) != 1)
      throw std::bad_alloc();
  }
  void Update(void const* bytes, std::size_t size) { EVP_DigestUpdate(m_Context.get(), bytes, size); }
  void Final(uint8_t (&digest)[SHA256_BYTES]) { EVP_DigestFinal_ex(m_Context.get(), digest, nullptr); }

private:
  struct SFree
  {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, SFree> m_Context;
};

struct SPiece
{
  int descriptor = -1;
  uint64_t offset = 0;
  uint64_t size = 0;
  bool read = false;
  uint8_t digest[SHA256_BYTES] = {};
};

// Hashes [offset, offset + size) of the file; read only when every byte came.
void HashPiece(SPiece& piece)
{
  CSha256 hash;
  // On the stack: the load's threads reuse their stacks, where heap blocks freed by a thread
  // that ends may stay with the process.
  static std::size_t const BUFFER = 1 << 16;
  unsigned char buffer[BUFFER];
  uint64_t done = 0;
  while (done < piece.size)
  {
    std::size_t const want = static_cast<std::size_t>(std::min<uint64_t>(BUFFER, piece.size - done));
    ssize_t const got = ::pread(piece.descriptor, buffer, want, static_cast<off_t>(piece.offset + done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    hash.Update(buffer, static_cast<std::size_t>(got));
    done += static_cast<uint64_t>(got);
  }
  piece.read = done == piece.size;
  hash.Final(piece.digest);
}
}

namespace MapFileDigest
{
std::string Compute(char const* format, std::vector<std::FILE*> const& files, std::size_t pieceBytes)
{
  uint64_t const step = pieceBytes > 0 ? pieceBytes : PIECE_BYTES;
  // Each file's length and pieces (an empty file has one empty piece); first[i] is file i's
  // first piece, first[i + 1] the end of its pieces.
  std::vector<uint64_t> lengths(files.size(), 0);
  std::vector<bool> opened(files.size(), false);
  std::vector<std::size_t> first;
  std::vector<SPiece> pieces;
  for (std::size_t i = 0; i < files.size(); ++i)
  {
    first.push_back(pieces.size());
    struct stat info;
    if (files[i] == nullptr || ::fstat(::fileno(files[i]), &info) != 0 || info.st_size < 0)
      continue;
    opened[i] = true;
    lengths[i] = static_cast<uint64_t>(info.st_size);
    for (uint64_t at = 0; at == 0 || at < lengths[i]; at += step)
    {
      SPiece piece;
      piece.descriptor = ::fileno(files[i]);
      piece.offset = at;
      piece.size = std::min(step, lengths[i] - at);
      pieces.push_back(piece);
    }
  }
  first.push_back(pieces.size());
  LoadWorkers::Run(static_cast<int>(pieces.size()),
                   [&](int, int index) { HashPiece(pieces[static_cast<std::size_t>(index)]); });

  CSha256 hash;
  hash.Update(format, std::strlen(format) + 1);
  for (std::size_t i = 0; i < files.size(); ++i)
  {
    bool read = opened[i];
    CSha256 file;
    for (std::size_t piece = first[i]; piece < first[i + 1]; ++piece)
    {
      read = read && pieces[piece].read;
      file.Update(pieces[piece].digest, SHA256_BYTES);
    }
    uint8_t digest[SHA256_BYTES] = {};
    if (opened[i])
      file.Final(digest);
    uint8_t header[9] = {static_cast<uint8_t>(read ? 1 : 0)};
    uint64_t const length = read ? lengths[i] : 0;
    for (int byte = 0; byte < 8; ++byte)
      header[1 + byte] = static_cast<uint8_t>(length >> (8 * byte));
    hash.Update(header, sizeof header);
    hash.Update(digest, sizeof digest);
  }
  uint8_t digest[SHA256_BYTES];
  hash.Final(digest);
  return std::string(reinterpret_cast<char const*>(digest), sizeof digest);
}
}
