/*
 * Fills one row of the saved games list from the file's name and the first two statements in it.
 * The constructor sets the title and then calls ReadHeader, which adds the date, the country and
 * its shield as far as the file can be read. A click on the shield runs Select, which hands the
 * row to the setup page.
 */
#include "game/frontend/savegameitem.h"

#include <string>

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "game/country/countrydatabase.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/gamesetuptext.h"
#include "game/state/savegame.h"

// The tag starts as "---" and keeps that value unless ReadHeader finds a player's country.
CSavegameItem::CSavegameItem(CGui& gui, CGraphicsSet& set, CString const& fileName, CGameSetup* setup)
  : CStandardlistboxItem(gui, set, CString("savegameentry")), m_Gui(gui), m_FileName(fileName),
    m_Tag(CCountryDataBase::AccessInstance()->GetTag("---")), m_pSetup(setup),
    m_SaveShieldGlue(*this, &CSavegameItem::Select, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr)
{
  ShowSetupText(GetWindow(), "title", Title(fileName));
  ReadHeader();
}

CSavegameItem::~CSavegameItem()
{
  // The shield is bound only after a full header was read, so the flag tells whether there is
  // anything to detach.
  if (m_bShieldBound)
    if (CFixedWindow* window = GetWindow())
      if (TButton* shield = window->GetButton(CString("shield")))
        shield->Detach(&m_SaveShieldGlue);
}

// Cuts the name at the first occurrence of the extension, along with all that follows; a name
// without it is returned whole.
CString CSavegameItem::Title(CString const& fileName)
{
  std::string const name = fileName.GetStdString();
  std::size_t const at = name.find(CSaveGame::EXTENSION);
  return at == std::string::npos ? fileName : CString(name.substr(0, at).c_str());
}

void CSavegameItem::ReadHeader()
{
  CFixedWindow* window = GetWindow();
  TButton* shield = window != nullptr ? window->GetButton(CString("shield")) : nullptr;
  // Index 0 is set before any reading, so each early return below leaves the shield in a defined
  // state.
  if (shield != nullptr)
    shield->SetCustomValue(0);
  CString const path = CSaveGame::GetSavePath(m_FileName);
  if (path.IsEmpty())
    return;
  try
  {
    CSystem::AccessInstance()->SetReadWrite(path);
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
    // The first statement is the date whatever its key, the second the player's country.
    reader.ReadSimpleStatement();
    // Stops at the first incomplete statement and keeps what was already filled in, so a row can
    // have a date but no country.
    if (!reader.IsStatementComplete())
      return;
    m_SaveDate = CQRVDate(CString(reader.GetValue().GetString()));
    ShowSetupText(window, "date", m_SaveDate.GetLongQRVString());
    reader.ReadSimpleStatement();
    // Unlike the date, this statement must have the key "player"; otherwise the shield stays
    // unbound and does not answer clicks.
    if (!reader.IsStatementComplete() || std::string(reader.GetKey().GetString()) != "player")
      return;
    m_Tag = CCountryDataBase::AccessInstance()->GetTag(reader.GetValue().GetString());
    if (shield != nullptr)
    {
      shield->SetCustomValue(m_Tag.GetIndex());
      shield->Attach(&m_SaveShieldGlue);
      m_bShieldBound = true;
    }
  }
  catch (CException&)
  {
    // An unreadable save keeps its title and no date.
  }
}

CCheckBox* CSavegameItem::GetCheckBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString("save_game")) : nullptr;
}

void CSavegameItem::Select()
{
  if (m_pSetup != nullptr)
    m_pSetup->OnSaveShield(*this);
}

void CSavegameItem::SetSelected(bool selected)
{
  m_bSelected = selected;
}
