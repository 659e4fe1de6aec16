#pragma once
// Screenshots of the game's window: the next free number of a numbered file name and the
// picture presented last written to a file.

#include "engine/foundation/string.h"

class CGraphics;

// The most numbered files a name takes.
constexpr int MAX_SCREENSHOT_NUMBER = 9999;

// The smallest n of 1 .. 9999 for which prefix + n + extension does not exist (the system's
// file check); 0 when all are taken. The number found is kept per name and extension and the
// next search starts there, so a folder full of pictures costs one search, not one a frame.
int NextFreeNumber(CString const& prefix, CString const& extension);
// Every search starts at 1 again (a test empties its folder).
void ForgetScreenshotNumbers();

// The window's last presented picture, at the window's size, written to the file in the
// format of its extension (".png", ".tga", ".bmp"). On failure, false with the step that failed
// ("CreateOffscreenPlainSurface failed: " and so on) and the device's error text.
bool SaveScreenshot(CGraphics& graphics, CString const& file, CString& step, CString& errorText);

// One attempt at the next free "Screenshots\QRV_<n>" of the extension: the folder made, the
// picture written, the outcome logged and printed as "<tag>: screenshot FILE" (or "<tag>:
// screenshot failed FILE"). False, with nothing written, when every number is taken (logged
// once); the file attempted otherwise.
bool TakeNumberedScreenshot(CGraphics& graphics, CString const& extension, char const* tag, CString& file);
