/*
 * Switches mimalloc's large pages off for the load and on again after it, with one flag pairing
 * the two calls.
 */
#include "game/app/loadpages.h"

#include <cstdlib>

#ifdef GAME_ON_MIMALLOC
#include <mimalloc.h>
#endif

namespace
{
bool g_bLoading = false;
}

void LoadPages::Begin()
{
#ifdef GAME_ON_MIMALLOC
  // An option that is already off is left alone, so End will not turn it on.
  if (g_bLoading || std::getenv("MIMALLOC_LARGE_OS_PAGES") != nullptr ||
      !mi_option_is_enabled(mi_option_large_os_pages))
    return;
  mi_option_disable(mi_option_large_os_pages);
  g_bLoading = true;
#endif
}

void LoadPages::End()
{
#ifdef GAME_ON_MIMALLOC
  if (!g_bLoading)
    return;
  mi_option_enable(mi_option_large_os_pages);
  g_bLoading = false;
#endif
}

bool LoadPages::IsLoading()
{
  return g_bLoading;
}
