// The save page of the in-game menu: the saved games of the save folder, the name proposed for
// a new save, and the save itself, which asks before it overwrites and tells the player when
// it fails.
#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/mouse.h"
#include "engine/frame/settings.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/standardlistbox.h"
#include "game/app/qrvapplication.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/savenames.h"
#include "game/screens/confirmsave.h"
#include "game/state/gamestate.h"
#include "game/rules/gamelog.h"
#include "game/state/savegame.h"

namespace
{
CString LocalisedText(char const* key)
{
  // Without a text database the key itself is shown, so a dialog still says something.
  CTextDatabase* texts = CTextDatabase::AccessInstance();
  return texts != nullptr
             ? texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition())
             : CString(key);
}

CFixedWindow* SavePage(CFixedWindow* menu)
{
  // These helpers pass a null along: no menu gives no page, and no page gives no name box, so
  // callers need just one test at the end.
  return menu != nullptr ? menu->GetSubWindow(CString("menu_save")) : nullptr;
}

CEditBox* NameBox(CFixedWindow* menu)
{
  CFixedWindow* page = SavePage(menu);
  return page != nullptr ? page->GetEditBox(CString("game_name")) : nullptr;
}

CCheckBox* RowBox(CStandardlistboxItem* row)
{
  // Null for a missing row, a row without a window or a window without the check box; both loops
  // over the rows skip such a row.
  CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
  return window != nullptr ? window->GetCheckbox(CString("game")) : nullptr;
}

void SetName(CEditBox* box, CString const& name)
{
  if (box == nullptr)
    return;
  box->SetString(name);
  // The sprite is updated after the string is set, so that it is made from the new text.
  box->UpdateEditSprite();
}
} // namespace

void CInGameIdler::OpenSaveWindow()
{
  if (m_pMenu == nullptr)
    return;
  m_pMenu->Show();
  // All pages are hidden first, and the save page is shown again only once it has been filled.
  m_pMenu->HideAllSubWindows();
  CFixedWindow* page = SavePage(m_pMenu);
  if (CStandardlistbox* games = page != nullptr ? page->GetListbox(CString("games")) : nullptr)
  {
    // The list is rebuilt at each opening, so saves made or removed since then are reflected.
    games->DeleteAndRemoveAll();
    CList<CString> const files = CSaveGame::ListNames();
    for (auto it = files.GetHead(); it.IsValid(); ++it)
    {
      auto* row = new CStandardlistboxItem(GetGui(), GetSet(), CString("save_game_entry"));
      if (CCheckBox* box = RowBox(row))
      {
        // The caption lacks the extension. SaveGameSelect copies it back into the name box, and
        // SaveGame adds the extension again.
        box->SetText(SaveRowCaption(*it), nullptr);
        // All rows share one glue, so SaveGameSelect has to find the pressed row by comparing
        // pointers.
        box->Attach(m_pSaveEntryGlue.get());
      }
      games->Add(row, true);
    }
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const player = GetPlayer();
  CEditBox* name = NameBox(m_pMenu);
  // Without a player country the name part is empty, and the proposal is the date, after "mp_" in
  // a network game.
  SetName(name, ProposedSaveName(player.IsCountry() ? player.GetName() : CString(), state.GetDate(), IsMultiplayer()));
  if (page != nullptr)
    page->Show();
  if (name != nullptr)
    name->TakeFocus();
  m_pMenu->MoveToFront();
  Trace("menu save page");
}

void CInGameIdler::SaveGameSelect(TCheckBox* box)
{
  CFixedWindow* page = SavePage(m_pMenu);
  CStandardlistbox* games = page != nullptr ? page->GetListbox(CString("games")) : nullptr;
  if (games == nullptr)
    return;
  // Stays empty when no row matches the box, and the name box is then emptied.
  CString name;
  for (auto it = games->GetItems().GetHead(); it.IsValid(); ++it)
    if (CCheckBox* rowBox = RowBox(*it))
    {
      // The row's box is cast to the base type so that both pointers compare as the same type.
      if (static_cast<TCheckBox*>(rowBox) == box)
        name = rowBox->GetText();
      else
        rowBox->SetUpWithoutNotify();
    }
  SetName(NameBox(m_pMenu), name);
}

void CInGameIdler::SaveGame()
{
  CEditBox* box = NameBox(m_pMenu);
  // A name of blanks only counts as no name, and nothing happens.
  if (box == nullptr || box->GetString().Trim().IsEmpty())
    return;
  // The extension is added before the path is made, so the check for an existing file sees the
  // name that would be written.
  CString const name = CSaveGame::WithExtension(box->GetString());
  CString const path = CSaveGame::GetSavePath(name);
  // A name that would leave the save folder writes nothing.
  if (path.IsEmpty())
  {
    Trace("save refused %s", name.GetCharPtr());
    ShowInfoDialog(CString("DefaultInfoDialog"), LocalisedText("SAVE_BAD_NAME"), CString());
    return;
  }
  if (CSystem::AccessInstance()->FileExists(path))
  {
    Trace("save confirm %s", name.GetCharPtr());
    // Nothing is written on this path. The confirmation gets the name, not the path, and the page
    // stays as it is meanwhile.
    AddUpdateable(new CConfirmSave(this, name));
    return;
  }
  DoSave(path);
}

bool CInGameIdler::DoSave(CString const& path)
{
  // An old file marked read-only would refuse the overwrite, so this comes before the save.
  CSystem::AccessInstance()->SetReadWrite(path);
  CMouse* mouse = m_Application.AccessMouse();
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_BUSY);
  bool const saved = CSaveGame::Save(CCurrentGameState::AccessInstance(), path);
  // The cursor is restored before the result is looked at, so a failed save does not leave it busy
  // under the dialog.
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  Trace("save %s %s", saved ? "written" : "failed", path.GetCharPtr());
  if (!saved)
  {
    // The old file stays whole; the page stays open for another name.
    Log(__FILE__, __LINE__, LOG_ERROR) << "Failed to write save file " << "File exception: cannot write " << path
                                       << std::endl;
    ShowInfoDialog(CString("DefaultInfoDialog"), LocalisedText("SAVE_FAILED"), CString());
    return false;
  }
  // Only a written save leaves the page and returns to the menu.
  OpenIngameMenu();
  return true;
}
