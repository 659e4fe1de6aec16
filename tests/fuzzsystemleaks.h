#pragma once
// Leaks inside system libraries we do not own (Mesa's drivers, fontconfig, X11), as
// tests/lsan.supp has them for the test programs; a leak of ours is still found. Included by the
// one source of each fuzz program that opens a device (it defines the sanitizer's hook).
extern "C" char const* __lsan_default_suppressions()
{
  return "leak:libX11\nleak:libGLX\nleak:libdbus\nleak:dri\nleak:libfontconfig\nleak:<unknown module>\n";
}
