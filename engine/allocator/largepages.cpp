// Linked into every program that runs on mimalloc: asks it for 2 MiB pages where the system
// lends them (transparent huge pages, "madvise" or "always"). A day of the game reads provinces,
// countries, units and the opponents' plans spread over some hundred megabytes, far past what
// the processor's address cache maps in 4 KiB pages, so without this a good part of the day
// goes to walking page tables. The pages cost resident memory (a 2 MiB page is resident whole)
// and change no result: nothing of the game depends on where an object lies.
//
// MIMALLOC_LARGE_OS_PAGES set in the environment (0 or 1) still decides, as mimalloc documents.

#include <cstring>

#include <mimalloc.h>

namespace
{
bool IsSetIn(char** environment, char const* name)
{
  std::size_t const length = std::strlen(name);
  for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry)
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=')
      return true;
  return false;
}

// Run before every library's initialisation: the first allocation (the C++ runtime's own, as it
// starts) makes the block the program's first tens of megabytes come from, and that block must
// already be asked for on large pages. Setting the option writes a value only; mimalloc reads it
// when it maps memory. The environment is the one given here: the C library may not have taken
// it over yet.
void AskForLargePages(int, char**, char** environment)
{
  if (!IsSetIn(environment, "MIMALLOC_LARGE_OS_PAGES"))
    mi_option_enable(mi_option_large_os_pages);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const askForLargePages)(int, char**, char**) = AskForLargePages;
} // namespace
