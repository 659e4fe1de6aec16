#pragma once
// The rows of the message lists of the running game: a line of the message log, which owns a
// copy of its message (with its action, when the sender gave one), and a row of the message
// settings page, whose four check boxes set the switches of one message type.

#include <memory>

#include "engine/gui/checkbox.h"
#include "engine/gui/standardlistbox.h"
#include "game/state/tooltip.h"

class CGuiObject;
class CMessage;
class CMessageType;
class TButton;

class CMessageListboxItem : public CStandardlistboxItem
{
public:
  // A row of the layout holding the message, which it owns from now on.
  CMessageListboxItem(CGui& gui, CGraphicsSet& set, CString const& layout, CMessage* message);
  ~CMessageListboxItem() override;

  CMessage const* GetMessage() const { return m_pMessage.get(); }
  // The line's button, "messagelogbutton"; null without one.
  TButton* GetButton() const;

private:
  std::unique_ptr<CMessage> m_pMessage;
};

class CMessageSettingsItem : public CStandardlistboxItem
{
public:
  // The row's boxes show the type's switches (a ticked box, down, is a switch that is on) and
  // set them when the player moves one; the row's window takes the scope
  // "message_setting_item".
  CMessageSettingsItem(CGui& gui, CGraphicsSet& set, CString const& layout, CMessageType* type);
  ~CMessageSettingsItem() override;

  // Either box moved: the type's four switches follow the four boxes.
  void OnDown();
  void OnUp();
  // "MESSAGE_IS_LOG", "MESSAGE_IS_POPUP" or "MESSAGE_IS_ONMAP" with "TRUTH" the text of
  // "MESSAGE_SETTING_TRUE" or "MESSAGE_SETTING_FALSE" for the log, pop-up and map boxes; empty
  // for anything else.
  CToolTip GetTooltip(CGuiObject* object) const;
  bool HasGuiObject(CGuiObject* object) const;

  CMessageType* GetType() const { return m_pType; }
  TButton* GetButton() const;

private:
  CCheckBox* Box(char const* name) const;
  void TakeSwitches();

  CMessageType* m_pType;  // the handler's
  CCheckBoxObserverGlue<CMessageSettingsItem> m_Glue;
};
