// The message settings page of the in-game menu: a row per message type with its four
// switches, a type's settings window from its row, and the reset of the player's settings.
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/messagerows.h"
#include "game/ingame/qrvgui.h"
#include "game/messages/messagehandler.h"
#include "game/screens/messagesettingwindow.h"
#include "game/screens/qrvdialog.h"
#include "game/state/gamestate.h"

namespace
{
// Without a text database the key itself is shown, so a label is never left blank for that reason.
CString LocalisedText(CString const& key)
{
  CTextDatabase* texts = CTextDatabase::AccessInstance();
  return texts != nullptr ? texts->CreateText(key).GetString(CSettings::AccessInstance()->GetTextFormatCondition())
                          : key;
}

// Each step passes null on, so callers need a single test for a missing menu, page or list.
CStandardlistbox* SettingsList(CFixedWindow* menu)
{
  CFixedWindow* page = menu != nullptr ? menu->GetSubWindow(CString("menu_message_settings")) : nullptr;
  return page != nullptr ? page->GetListbox(CString("settings")) : nullptr;
}
} // namespace

// Rebuilds the list from the handler's types on each opening, so the boxes start from the switches
// as they are now, including changes made elsewhere since the last visit.
void CInGameIdler::OpenMessageSettings()
{
  if (m_pMenu == nullptr)
    return;
  m_pMenu->Show();
  // Has to come before the page is shown further down, or it would hide the page again.
  m_pMenu->HideAllSubWindows();
  CStandardlistbox* list = SettingsList(m_pMenu);
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  if (list != nullptr)
  {
    // Old rows go first; otherwise a second opening would list the types twice.
    list->DeleteAndRemoveAll();
    CList<CMessageType*> const types = handler->GetTypes();
    for (auto it = types.GetHead(); it.IsValid(); ++it)
    {
      auto* row = new CMessageSettingsItem(GetGui(), GetSet(), CString("message_entry"), *it);
      // The label's key is the type's name with a suffix: a type named "X" is looked up as
      // "X_SETUP".
      if (CFixedWindow* window = row->GetWindow())
        if (CInstantTextBox* text = window->GetInstantTextBox(CString("text")))
          text->ChangeString(LocalisedText((*it)->GetName() + "_SETUP"));
      // One glue serves the buttons of all rows; OnMessageSelect finds out which row was meant by
      // comparing button pointers.
      if (TButton* button = row->GetButton())
        button->Attach(m_pMessageSelectGlue.get());
      list->Add(row, true);
    }
  }
  if (CFixedWindow* page = m_pMenu->GetSubWindow(CString("menu_message_settings")))
    page->Show();
  m_pMenu->MoveToFront();
  Trace("menu message settings");
}

CToolTip CInGameIdler::GetMessageSettingsToolTip(CGuiObject* element)
{
  // The row whose boxes hold the element answers for it.
  if (CStandardlistbox* list = SettingsList(m_pMenu))
    for (auto it = list->GetItems().GetHead(); it.IsValid(); ++it)
      if (auto* row = dynamic_cast<CMessageSettingsItem*>(*it); row != nullptr && row->HasGuiObject(element))
        return row->GetTooltip(element);
  // Reached when there is no list or no row claims the element; the tip is then empty.
  return CToolTip();
}

// Turns a clicked row button into a settings window for that row's type, placed at the row. A
// click that matches no row leaves an open window alone, because the old one is dropped only after
// the search.
void CInGameIdler::OnMessageSelect(CGuiObject* object)
{
  CStandardlistbox* list = SettingsList(m_pMenu);
  if (list == nullptr || object == nullptr)
    return;
  CMessageSettingsItem* picked = nullptr;
  // The search ends at the first match. A row without a button gives null, which cannot match
  // since the object was tested above.
  for (auto it = list->GetItems().GetHead(); it.IsValid() && picked == nullptr; ++it)
    if (auto* row = dynamic_cast<CMessageSettingsItem*>(*it);
        row != nullptr && static_cast<CGuiObject*>(row->GetButton()) == object)
      picked = row;
  if (picked == nullptr)
    return;
  // At most one window is held at a time, so picking another row replaces the one still open.
  if (m_pMessageSettingWindow != nullptr)
  {
    m_pMessageSettingWindow->Hide();
    delete m_pMessageSettingWindow;
  }
  m_pMessageSettingWindow = new CMessageSettingWindow(this, CString("MessageSettingWindow"), picked->GetType());
  // After the window's own buttons' glue: the change is applied or dropped when this runs.
  if (CFixedWindow* window = m_pMessageSettingWindow->GetWindow())
    for (char const* name : {"ok_button", "cancel_button"})
      if (TButton* button = window->GetButton(CString(name)))
        button->Attach(m_pMessageChangeGlue.get());
  // Reads the row's place on screen, so the window appears over the row that was clicked.
  CFixedWindow* rowWindow = picked->GetWindow();
  if (rowWindow != nullptr)
  {
    CVector2<short> const at = rowWindow->GetPositionAtScreen();
    m_pMessageSettingWindow->MoveTo(CPoint<int>(at.x, at.y));
  }
}

// Serves both the window's ok and cancel buttons and the closing of the page, so it must work with
// no window open.
void CInGameIdler::OnMessageChange()
{
  if (m_pMessageSettingWindow != nullptr)
  {
    // Both buttons release the glue before the window is handed on, so a further click there
    // cannot come back here.
    if (CFixedWindow* window = m_pMessageSettingWindow->GetWindow())
      for (char const* name : {"ok_button", "cancel_button"})
        if (TButton* button = window->GetButton(CString(name)))
          button->Detach(m_pMessageChangeGlue.get());
    // The window is handed over instead of deleted here, as this can run from a click on one of
    // its own buttons.
    AddUpdateable(m_pMessageSettingWindow);
    // Cleared so that the next OnMessageSelect does not delete a window that has been given away.
    m_pMessageSettingWindow = nullptr;
  }
  // Runs without a window too: switches moved directly in the rows' boxes are saved this way when
  // the page closes.
  CMessageHandler::AccessInstance()->SaveTypes();
}

void CInGameIdler::CloseMessageSettings()
{
  // Lets go of an open settings window and saves before the in-game menu takes over.
  OnMessageChange();
  OpenIngameMenu();
}

void CInGameIdler::ResetMessageSettings()
{
  CSystem* system = CSystem::AccessInstance();
  CString const file(CMessageHandler::GetCustomTypesFile());
  // With no custom file there is nothing to delete, but the restart notice below still appears.
  if (system->FileExists(file))
    system->DeleteFileA(file);
  // The types in memory keep their switches; the defaults come with the next start.
  auto* dialog = new CQRVDialog(this, CString("DefaultInfoDialog"));
  dialog->SetTitle(LocalisedText(CString("RESTART_REQ")));
  dialog->SetDescription(LocalisedText(CString("RESTART_REQ_DESC")));
  dialog->MoveToFront();
  AddUpdateable(dialog);
  Trace("message settings reset");
}
