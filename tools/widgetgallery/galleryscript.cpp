/*
 * Reads a script of one step per line and hands the steps out one at a time. Load checks the verbs
 * and keeps the steps in order; Next gives the next step unless a frame count, a file or a
 * deadline still holds the script. CommandOf turns a step into the arguments of an xdotool call.
 */
#include "tools/widgetgallery/galleryscript.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
// Checked while loading, so a misspelt verb is refused before any step has played.
std::set<std::string> const VERBS = {"move", "press", "release", "click", "dblclick", "wheel",
                                     "key",  "type",  "frames",  "shot", "keydown", "keyup", "wait", "until",
                                     "sleep"};

std::string ButtonOf(std::string const& name)
{
  // Anything but "right", an empty argument included, means the left button.
  return name == "right" ? "3" : "1";
}

// A single-quoted shell word.
std::string Quoted(std::string const& text)
{
  // A quote inside the text closes the word, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
} // namespace

bool CGalleryScript::Load(std::string const& path, std::string& error)
{
  std::ifstream file(path);
  if (!file)
  {
    error = "cannot read the script " + path;
    return false;
  }
  int number = 0;
  for (std::string line; std::getline(file, line);)
  {
    // Counted before blank lines and comments are skipped, so messages give the line as an editor
    // shows it.
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
      line.pop_back();
    size_t const start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#')
      continue;
    SStep step;
    // In "  move 10 20" start is 2 and space is 6, which gives the verb "move" and the argument
    // "10 20".
    size_t const space = line.find(' ', start);
    step.verb = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    step.argument = space == std::string::npos ? std::string() : line.substr(space + 1);
    step.line = number;
    if (VERBS.count(step.verb) == 0)
    {
      error = "line " + std::to_string(number) + ": no step \"" + step.verb + "\"";
      return false;
    }
    m_Steps.push_back(step);
  }
  return true;
}

bool CGalleryScript::IsHolding() const
{
  if (m_nWait > 0)
    return true;
  // The file's appearance ends the hold early; otherwise the deadline ends it.
  if (!m_HoldFile.empty() && std::filesystem::exists(m_HoldFile))
    return false;
  return std::chrono::steady_clock::now() < m_WaitUntil;
}

CGalleryScript::SStep const* CGalleryScript::Next()
{
  if (m_nWait > 0)
  {
    // Each call uses up one frame of the count, so a count of 3 gives null three times before a
    // step can follow.
    --m_nWait;
    return nullptr;
  }
  if (IsHolding())
    return nullptr;
  if (IsDone())
    return nullptr;
  // The pointer leads into m_Steps and is good only while that list is unchanged.
  return &m_Steps[m_nNext++];
}

std::string CGalleryScript::CommandOf(SStep const& step, int windowX, int windowY)
{
  std::string const& a = step.argument;
  if (step.verb == "move")
  {
    // Script positions are relative to the window: "10 20" with the window at (100, 50) moves to
    // 110 70.
    int x = 0, y = 0;
    std::istringstream(a) >> x >> y;
    return "mousemove --sync " + std::to_string(windowX + x) + " " + std::to_string(windowY + y);
  }
  if (step.verb == "press")
    return "mousedown " + ButtonOf(a);
  if (step.verb == "release")
    return "mouseup " + ButtonOf(a);
  if (step.verb == "click")
    return "click " + ButtonOf(a);
  if (step.verb == "dblclick")
    return "click --repeat 2 --delay 40 1";
  if (step.verb == "wheel")
  {
    // The sign gives the direction and the size the number of notches: -3 becomes three clicks of
    // button 5, the X button for scrolling down.
    int const steps = std::atoi(a.c_str());
    return "click --repeat " + std::to_string(steps < 0 ? -steps : steps) + " " + (steps < 0 ? "5" : "4");
  }
  if (step.verb == "key")
    return "key " + Quoted(a);
  if (step.verb == "keydown" || step.verb == "keyup")
    return step.verb + " " + Quoted(a);
  // The "--" ends the options, so a text beginning with a dash is typed and not read as one.
  if (step.verb == "type")
    return "type -- " + Quoted(a);
  // Milliseconds become seconds: 250 gives "sleep 0.250000". xdotool does the sleeping, so the
  // caller's frames stand still meanwhile, unlike with wait.
  if (step.verb == "sleep")
    return "sleep " + std::to_string(std::atoi(a.c_str()) / 1000.0);
  // Reached by frames, shot, wait and until, which the idler carries out without xdotool.
  return std::string();
}
