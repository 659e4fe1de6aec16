#pragma once
// A gallery script: one step a line, played one step a frame through xdotool on the gallery's
// own window (focused first; keys and pointer go through the X test extension, as real input
// does, since a warped pointer is not seen as motion), so that real X events pass the desktop shell, the window procedure and the
// interface. Steps: "move X Y" (window pixels), "press|release|click left|right",
// "dblclick", "wheel N" (up when positive), "key NAME" (an xdotool key name), "keydown NAME"
// and "keyup NAME" (held across frames, as a hand holds Shift), "type TEXT", "frames N" (wait
// N frames), "wait MS" (frames go on for MS milliseconds), "sleep MS" (wait that long in one
// frame), "until FILE" (frames go on until
// the file exists, 30 s at most: another program's signal), "shot FILE.tga" (the frame as
// drawn). Blank lines and lines
// starting with "#" are skipped.
#include <chrono>
#include <string>
#include <vector>

class CGalleryScript
{
public:
  struct SStep
  {
    std::string verb;
    std::string argument;  // the rest of the line
    int line = 0;
  };

  // False with the reason when the file cannot be read or a step is unknown.
  bool Load(std::string const& path, std::string& error);
  // Every step taken and no wait left.
  bool IsDone() const { return m_nNext >= m_Steps.size() && !IsHolding(); }
  // The next step, or null when the script is done; a waiting step holds the script.
  SStep const* Next();
  // The step to wait frames after.
  void Wait(int frames) { m_nWait = frames; }
  // The step to wait milliseconds after, frames going on.
  void WaitFor(int milliseconds)
  {
    m_WaitUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    m_HoldFile.clear();
  }
  // The step to wait after until the file exists (30 s at most).
  void WaitForFile(std::string const& path)
  {
    WaitFor(30000);
    m_HoldFile = path;
  }

  // The xdotool arguments of an input step ("" for frames and shot); the window's top left
  // corner on the screen turns window pixels into screen pixels.
  static std::string CommandOf(SStep const& step, int windowX, int windowY);

private:
  std::vector<SStep> m_Steps;
  size_t m_nNext = 0;
  int m_nWait = 0;
  std::chrono::steady_clock::time_point m_WaitUntil;
  std::string m_HoldFile;  // "until": the wait ends early once it exists

  bool IsHolding() const;
};
