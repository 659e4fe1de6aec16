#pragma once
// A tutorial chapter: one file of the data folder "tutorial", one block of keys that name the
// player's country, an optional saved game of the same folder and the defaults of the pages
// read after them, and the pages in file order. The chapter shows its pages one after the
// other; it is complete once the last is done.

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CTutorialPage;

class CTutorialChapter : public CPersistent
{
public:
  CTutorialChapter() = default;
  ~CTutorialChapter() override;
  CTutorialChapter(CTutorialChapter const&) = delete;
  CTutorialChapter& operator=(CTutorialChapter const&) = delete;

  void ReadMember(CReader& reader, int token) override;

  // Shows the first page (a chapter without pages is complete at once).
  void Show();
  // One frame: false while a page goes on, true once the last page is done.
  bool Update();
  // Hides the current page and closes the game views pages may have opened.
  void Hide();

  CCountryTag GetCountry() const { return m_Country; }
  CString GetSaveGame() const { return m_SaveGame; }
  CString const& GetTitle() const { return m_Title; }
  CString const& GetDescription() const { return m_Description; }
  int GetNumPages() const { return m_Pages.GetSize(); }
  CTutorialPage* GetPage(int index) const { return m_Pages[index]; }
  // -1 before Show; the page count once complete.
  int GetCurrentPage() const { return m_nCurrent; }
  // The page shown now; null before Show and once complete.
  CTutorialPage* GetShownPage() const;

private:
  void ShowCurrent();

  bool m_bOpened = false;  // the wrapping statement was read
  CString m_Title;
  CString m_Description;
  bool m_bExclusive = false;
  bool m_bInteractive = false;
  CString m_TutorialWindow;
  CString m_SaveGame;
  CCountryTag m_Country;
  CArray<CTutorialPage*> m_Pages;
  int m_nCurrent = -1;
};
