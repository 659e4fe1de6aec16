#pragma once
// The tutorial of a tutorial game: its chapters of pages, each page steering the running
// game's interface through the idler's tutorial actions. Until its pages exist it only knows
// the chapter it was started at and never reports itself finished.

class CTutorial
{
public:
  CTutorial() = default;
  CTutorial(CTutorial const&) = delete;
  CTutorial& operator=(CTutorial const&) = delete;

  // Chapters are counted from 0.
  void StartChapter(int chapter) { m_nChapter = chapter; }
  int GetChapter() const { return m_nChapter; }
  // One frame of the tutorial; true once its last page was closed.
  bool Update() { return false; }
  // Whether the page shown lets the player pause or resume the game alone.
  bool CanPause() const { return true; }

private:
  int m_nChapter = -1;
};
