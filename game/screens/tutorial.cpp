/*
 * Loads the tutorial chapters, runs at most one at a time and prints its progress to standard
 * output. StartChapter picks the chapter; Update, meant to be called once a frame, then moves it
 * on and calls Report, which compares the chapter's page with the one it printed last. The chapter
 * objects are owned here from Init to DeInit, and m_nCurrent, -1 while none runs, decides what the
 * other calls may touch.
 */
#include "game/screens/tutorial.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/foundation/textlexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "game/screens/tutorialchapter.h"
#include "game/screens/tutorialpage.h"

CTutorial::CTutorial()
{
  Init();
}

CTutorial::~CTutorial()
{
  DeInit();
}

// Appends to the list, so a second call needs a DeInit before it.
void CTutorial::Init()
{
  CSystem* system = CSystem::AccessInstance();
  if (system == nullptr)
    return;
  for (CString const& name : system->GetFileNames(CString("tutorial"), CString("txt")))
  {
    CString const path = CString("tutorial\\") + name;
    auto* chapter = new CTutorialChapter();
    // A file that cannot be opened keeps its number as an empty chapter.
    if (system->FileExists(path))
    {
      CReader reader(new CTextLexer(path), "UNNAMED_SESSION");
      chapter->Read(reader);
    }
    else
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "The tutorial chapter " << path << " cannot be opened: it has no pages." << std::endl;
    m_Chapters.Add(chapter);
  }
}

void CTutorial::DeInit()
{
  for (int i = 0; i < m_Chapters.GetSize(); ++i)
    delete m_Chapters[i];
  m_Chapters.RemoveAll();
  // Update and CanPause test this before they index the list, so it must not keep pointing into
  // the emptied array.
  m_nCurrent = -1;
}

void CTutorial::StartChapter(int index)
{
  // std::clamp needs a range that is not reversed; without chapters it would run from 0 to -1.
  // With five chapters, 7 becomes 4 and -3 becomes 0.
  if (m_Chapters.GetSize() == 0)
    return;
  index = std::clamp(index, 0, m_Chapters.GetSize() - 1);
  m_bFinished = false;
  // The old chapter goes first: its Hide also closes the game views, which would hit those the new
  // chapter's first page opens.
  if (m_nCurrent >= 0)
    m_Chapters[m_nCurrent]->Hide();
  m_Chapters[index]->Show();
  m_nCurrent = index;
}

// Needs a started chapter. When the page index goes from 0 to 1, this prints "page 1 done" and
// then "page 2 shown"; past the last page there is no shown page, so only "done" comes out.
void CTutorial::Report()
{
  CTutorialChapter const& chapter = *m_Chapters[m_nCurrent];
  int const page = chapter.GetCurrentPage();
  if (page != m_nReportedPage && m_nReportedPage >= 0)
    std::printf("tutorial: chapter %d page %d done\n", m_nCurrent + 1, m_nReportedPage + 1);
  if (page != m_nReportedPage)
    m_Reported.clear();
  if (CTutorialPage* shown = chapter.GetShownPage())
  {
    if (page != m_nReportedPage)
      std::printf("tutorial: chapter %d page %d shown\n", m_nCurrent + 1, page + 1);
    // Each window's buttons once they are on screen, every time their place changes.
    for (CFixedWindow* window : {shown->GetTutorialWindowInstance(), shown->GetOpenWindow(0), shown->GetOpenWindow(1),
                                 shown->GetOpenWindow(2)})
      if (window != nullptr && window->IsVisible())
        for (char const* name : {"NextButton", "HintButton", "CloseButton"})
          if (TButton* button = window->GetButton(CString(name)))
          {
            CVector2<short> const at = button->GetPositionAtScreen();
            CVector2<short> const size = button->GetSize();
            std::string const line = std::string("tutorial: widget ") + window->GetName().GetCharPtr() + "." + name +
                                     " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                                     std::to_string(size.x) + " " + std::to_string(size.y);
            // The set holds the lines printed since the page changed, so an unmoved button is not
            // printed again each frame.
            if (m_Reported.insert(line).second)
              std::printf("%s\n", line.c_str());
          }
  }
  m_nReportedPage = page;
  std::fflush(stdout);
}

bool CTutorial::Update()
{
  if (m_nCurrent < 0 || m_bFinished)
    return m_bFinished;
  if (m_Chapters[m_nCurrent]->Update())
  {
    m_bFinished = true;
    // By now the chapter is past its last page, so this prints that page's "done" before the
    // "finished" line.
    Report();
    std::printf("tutorial: chapter %d finished\n", m_nCurrent + 1);
    std::fflush(stdout);
  }
  else
    Report();
  return m_bFinished;
}

bool CTutorial::CanPause() const
{
  if (m_nCurrent < 0)
    return true;
  CTutorialPage const* page = m_Chapters[m_nCurrent]->GetShownPage();
  // A reading page holds the pause, so it is the one case that answers false.
  return page == nullptr || page->IsInteractive();
}
