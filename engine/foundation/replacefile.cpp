#include "engine/foundation/replacefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/win32/path.h"

namespace
{
// Every byte; false on the first short or failed write.
bool WriteAll(int descriptor, char const* data, size_t size)
{
  while (size > 0)
  {
    ssize_t const written = ::write(descriptor, data, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool Fail(std::string& failure, char const* step, std::string const& path)
{
  failure = std::string(step) + " " + path + ": " + std::strerror(errno);
  return false;
}
} // namespace

bool WriteFileReplacing(CString const& path, char const* data, size_t size, std::string& failure)
{
  std::string const target = Halvik::ResolvePath(path.GetCharPtr());
  std::string const temporary = target + ".tmp";
  int const descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0)
    return Fail(failure, "cannot create", temporary);
  bool ok = WriteAll(descriptor, data, size) || Fail(failure, "cannot write", temporary);
  ok = ok && (::fsync(descriptor) == 0 || Fail(failure, "cannot flush", temporary));
  // A failed close may be the first report of a failed write.
  bool const closed = ::close(descriptor) == 0;
  ok = ok && (closed || Fail(failure, "cannot close", temporary));
  ok = ok && (std::rename(temporary.c_str(), target.c_str()) == 0 || Fail(failure, "cannot replace", target));
  if (!ok)
    ::unlink(temporary.c_str());
  return ok;
}
