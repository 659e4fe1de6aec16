/*
 * Builds list box rows around a message or a message type and keeps a type's switches in step with
 * check boxes. The settings row copies the switches into its boxes once, at construction; after
 * that data flows the other way, from a moved box through the glue to OnUp or OnDown and on to
 * TakeSwitches. Boxes are looked up by name in the row's window at each use, so a missing window
 * or box yields null and is tolerated.
 */
#include "game/ingame/messagerows.h"

#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "game/messages/message.h"
#include "game/messages/messagetype.h"

namespace
{
char const* const LOG_BOX = "messageicon_log";
char const* const POPUP_BOX = "messageicon_dialog";
char const* const MAP_BOX = "messageicon_map";
char const* const PAUSE_BOX = "messageicon_pause";
} // namespace

CMessageListboxItem::CMessageListboxItem(CGui& gui, CGraphicsSet& set, CString const& layout, CMessage* message)
  : CStandardlistboxItem(gui, set, layout), m_pMessage(message)
{
}

// The message goes before the row's window.
CMessageListboxItem::~CMessageListboxItem() { m_pMessage.reset(); }

TButton* CMessageListboxItem::GetButton() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(CString("messagelogbutton")) : nullptr;
}

CMessageSettingsItem::CMessageSettingsItem(CGui& gui, CGraphicsSet& set, CString const& layout, CMessageType* type)
  : CStandardlistboxItem(gui, set, layout), m_pType(type),
    m_Glue(*this, nullptr, &CMessageSettingsItem::OnUp, &CMessageSettingsItem::OnDown, nullptr)
{
  // Same order as the names below: log, pop-up, map, pause. A row without a type shows four
  // switches that are off.
  bool const on[] = {type != nullptr && type->IsLog(), type != nullptr && type->IsPopup(),
                     type != nullptr && type->IsOnMap(), type != nullptr && type->IsPausePopup()};
  char const* const names[] = {LOG_BOX, POPUP_BOX, MAP_BOX, PAUSE_BOX};
  for (int i = 0; i < 4; ++i)
    if (CCheckBox* box = Box(names[i]))
    {
      box->Attach(&m_Glue);
      // A notifying setter would run TakeSwitches while later boxes are still unset and write
      // their state into the type.
      on[i] ? box->SetDownWithoutNotify() : box->SetUpWithoutNotify();
    }
  if (CFixedWindow* window = GetWindow())
    window->SetScope(CString("message_setting_item"));
}

CMessageSettingsItem::~CMessageSettingsItem()
{
  // The glue is a member and dies with this row, so the boxes must let go of it while the window
  // can still be reached.
  for (char const* name : {LOG_BOX, POPUP_BOX, MAP_BOX, PAUSE_BOX})
    if (CCheckBox* box = Box(name))
      box->Detach(&m_Glue);
}

CCheckBox* CMessageSettingsItem::Box(char const* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString(name)) : nullptr;
}

TButton* CMessageSettingsItem::GetButton() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(CString("message")) : nullptr;
}

void CMessageSettingsItem::TakeSwitches()
{
  if (m_pType == nullptr)
    return;
  auto on = [this](char const* name) {
    // A box the layout lacks counts as off.
    CCheckBox const* box = Box(name);
    return box != nullptr && box->IsDown();
  };
  // SetSwitches takes the map before the pop-up, unlike the arrays in the constructor; all are
  // bool, so a swap would compile unnoticed.
  m_pType->SetSwitches(on(LOG_BOX), on(MAP_BOX), on(POPUP_BOX), on(PAUSE_BOX));
}

void CMessageSettingsItem::OnDown() { TakeSwitches(); }

void CMessageSettingsItem::OnUp() { TakeSwitches(); }

bool CMessageSettingsItem::HasGuiObject(CGuiObject* object) const
{
  // Without the null test, a null object would equal the null that Box returns for a missing box.
  return object != nullptr && (object == Box(LOG_BOX) || object == Box(POPUP_BOX) || object == Box(MAP_BOX));
}

CToolTip CMessageSettingsItem::GetTooltip(CGuiObject* object) const
{
  CToolTip tip;
  if (object == nullptr || m_pType == nullptr || !HasGuiObject(object))
    return tip;
  // HasGuiObject has already limited the object to three boxes, so what is neither pop-up nor map
  // below is the log box.
  char const* key = "MESSAGE_IS_LOG";
  bool on = m_pType->IsLog();
  if (object == Box(POPUP_BOX))
  {
    key = "MESSAGE_IS_POPUP";
    on = m_pType->IsPopup();
  }
  else if (object == Box(MAP_BOX))
  {
    key = "MESSAGE_IS_ONMAP";
    on = m_pType->IsOnMap();
  }
  CTextDatabase* texts = CTextDatabase::AccessInstance();
  if (texts == nullptr)
    return tip;
  STextFormatCondition const condition = CSettings::AccessInstance()->GetTextFormatCondition();
  CText text = texts->CreateText(CString(key));
  text.Set(CString("TRUTH"), texts->CreateText(CString(on ? "MESSAGE_SETTING_TRUE" : "MESSAGE_SETTING_FALSE")));
  tip.m_Instant = text.GetString(condition);
  return tip;
}
