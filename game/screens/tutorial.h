#pragma once
// The tutorial: one chapter per file of the data folder "tutorial" whose name ends in "txt",
// numbered from 1 in the order of their names without regard to case. The folder is the
// game's own: no mod changes the chapters. The tutorial runs one chapter at a time and
// reports when its last page is done.

#include <set>
#include <string>

#include "engine/foundation/array.h"

class CTutorialChapter;

class CTutorial
{
public:
  // Reads every chapter file.
  CTutorial();
  ~CTutorial();
  CTutorial(CTutorial const&) = delete;
  CTutorial& operator=(CTutorial const&) = delete;

  void Init();
  void DeInit();

  int GetNumChapters() const { return m_Chapters.GetSize(); }
  // The chapter counted from 1; the caller keeps the number within the count.
  CTutorialChapter* GetChapter(int number) const { return m_Chapters[number - 1]; }
  // Starts the chapter of the index counted from 0, clamped into the chapters read.
  void StartChapter(int index);
  // The running chapter's index; -1 while none was started.
  int GetCurrentChapter() const { return m_nCurrent; }
  // One frame of the running chapter; true once its last page is done, and from then on.
  bool Update();
  // Whether the player may pause or resume the game alone now.
  bool CanPause() const;

private:
  // The progress lines of the running chapter: "tutorial: chapter C page P shown" and "done",
  // and where the shown page's buttons stand ("tutorial: widget WINDOW.NAME X Y W H").
  void Report();

  CArray<CTutorialChapter*> m_Chapters;
  int m_nReportedPage = -1;
  std::set<std::string> m_Reported;
  int m_nCurrent = -1;
  bool m_bFinished = false;
};
