#pragma once
// A gallery script: one step a line, played one step a frame through xdotool on the gallery's
// own window (focused first; keys and pointer go through the X test extension, as real input
// does, since a warped pointer is not seen as motion), so that real X events pass the desktop shell, the window procedure and the
// interface. Steps: "move X Y" (window pixels), "press|release|click left|right",
// "dblclick", "wheel N" (up when positive), "key NAME" (an xdotool key name), "type TEXT",
// "frames N" (wait N frames), "shot FILE.tga" (the frame as drawn). Blank lines and lines
// starting with "#" are skipped.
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
  bool IsDone() const { return m_nNext >= m_Steps.size(); }
  // The next step, or null when the script is done; a waiting step holds the script.
  SStep const* Next();
  // The step to wait frames after.
  void Wait(int frames) { m_nWait = frames; }

  // The xdotool arguments of an input step ("" for frames and shot); the window's top left
  // corner on the screen turns window pixels into screen pixels.
  static std::string CommandOf(SStep const& step, int windowX, int windowY);

private:
  std::vector<SStep> m_Steps;
  size_t m_nNext = 0;
  int m_nWait = 0;
};
