#pragma once
// The game program's load on ordinary 4 KiB pages. The allocator takes 2 MiB pages for every
// program (they speed up the day, which reads a few hundred megabytes spread thin), but the
// load makes and frees many large short-lived buffers (decoded pictures, bitmaps, shader
// builds, the map's tables): each fresh 2 MiB page is cleared whole by the system at its first
// touch, which made up a fifth of the large world's start. The load runs on small pages and the
// pages go back to large once it is done, before the game's own state is made. Nothing depends
// on where an object lies, so no result changes. MIMALLOC_LARGE_OS_PAGES set in the
// environment still decides alone, and a build without mimalloc has nothing to switch.
namespace LoadPages
{
// From here on the allocator maps small pages (called once, as the program starts).
void Begin();
// Large pages again, as the program started with; later calls do nothing.
void End();
// Whether Begin switched to small pages and End has not yet switched back.
bool IsLoading();
}
