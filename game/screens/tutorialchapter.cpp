/*
 * Reads a chapter's keys and pages from its file and plays the pages in order. ReadMember fills
 * the defaults and builds the pages, which the chapter owns; Show then starts at index 0, and each
 * Update passes the frame to the current page and turns to the next when that page ends.
 * m_nCurrent carries the whole state: -1 before Show, a page's index while running, the page count
 * once complete.
 */
#include "game/screens/tutorialchapter.h"

#include <cctype>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "game/country/countrydatabase.h"
#include "game/screens/tutorialpage.h"
#include "game/script/trigger.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// Takes the text before skipping it, so the reader stands behind the value on return.
CString Word(CReader& reader)
{
  CToken& value = reader.GetValue();
  CString const word(value.GetString(), value.GetLength());
  reader.SkipToken();
  return word;
}
} // namespace

CTutorialChapter::~CTutorialChapter()
{
  for (int i = 0; i < m_Pages.GetSize(); ++i)
    delete m_Pages[i];
  m_Pages.RemoveAll();
}

void CTutorialChapter::ReadMember(CReader& reader, int token)
{
  // The file's one statement wraps the chapter: its keyword means nothing, its block holds
  // the keys. A file without the wrapper loses its first key to it.
  if (!m_bOpened)
  {
    // Set before ReadMembers, which calls this method again for the inner keys; otherwise the
    // first of them would be taken for another wrapper.
    m_bOpened = true;
    if (IsScriptBlockValue(reader))
      reader.ReadMembers(*this);
    else
      reader.SkipToken();
    return;
  }
  switch (token)
  {
  case KW_title:
    m_Title = Word(reader);
    break;
  case KW_desc:
    m_Description = Word(reader);
    break;
  case KW_country:
  {
    // Tags are written in capitals; the file's spelling may be any.
    std::string letters = Word(reader).GetStdString();
    // The cast matters: std::toupper is undefined for the negative values a plain char may hold.
    for (char& letter : letters)
      letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    m_Country = CCountryDataBase::AccessInstance()->GetTag(CString(letters.c_str()));
    break;
  }
  case KW_save_game:
    m_SaveGame = Word(reader);
    break;
  case KW_tutorial_window:
    m_TutorialWindow = Word(reader);
    break;
  case KW_exclusive:
    m_bExclusive = Word(reader) == "yes";
    break;
  case KW_interactive:
    m_bInteractive = Word(reader) == "yes";
    break;
  case KW_page:
    if (IsScriptBlockValue(reader))
    {
      // The page gets the defaults as they stand here, so key order in the file counts: an
      // "interactive = yes" between two pages reaches the second only. Keys inside the page
      // override them.
      auto* page = new CTutorialPage(m_TutorialWindow, m_bExclusive, m_bInteractive, m_Country);
      m_Pages.Add(page);
      page->Read(reader);
    }
    else
      reader.SkipToken();
    break;
  default:
    if (IsScriptBlockValue(reader))
      reader.ReportUnexpected();
    reader.SkipToken();
    break;
  }
}

CTutorialPage* CTutorialChapter::GetShownPage() const
{
  return m_nCurrent >= 0 && m_nCurrent < m_Pages.GetSize() ? m_Pages[m_nCurrent] : nullptr;
}

void CTutorialChapter::ShowCurrent()
{
  if (CTutorialPage* page = GetShownPage())
    page->Show();
}

void CTutorialChapter::Show()
{
  m_nCurrent = 0;
  ShowCurrent();
}

// With two pages, the end of the first moves the index from 0 to 1, shows the second and returns
// false; the end of the second makes it 2 and returns true, as does any further call.
bool CTutorialChapter::Update()
{
  if (m_nCurrent < 0)
    return false;
  CTutorialPage* page = GetShownPage();
  if (page == nullptr)
    return true;
  if (page->Update())
    return false;
  // Removes the page's own windows before the next page makes its own. Game views it opened stay,
  // unless the next page closes them.
  page->Hide();
  ++m_nCurrent;
  if (GetShownPage() == nullptr)
    return true;
  ShowCurrent();
  return false;
}

void CTutorialChapter::Hide()
{
  if (CTutorialPage* page = GetShownPage())
    page->Hide();
  // Pages do not close the views they opened when hidden, so the chapter does it here.
  if (CQRVIdler* idler = CCurrentGameState::AccessInstance().GetGraphicsOwner())
    idler->TutorialAction(CString("close_all"), CString(), CString(), 0);
}
