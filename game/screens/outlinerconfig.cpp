// The outliner's configuration rows: one check box per kind.
#include "engine/frame/settings.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/screens/outliner.h"
#include "game/state/gamestate.h"

namespace
{
CQRVWindowIdler& ConfigIdler()
{
  return *dynamic_cast<CQRVWindowIdler*>(CCurrentGameState::AccessInstance().GetGraphicsOwner());
}

// The list belongs to the settings, so what the check boxes add or remove here outlives the
// configuration row.
CList<int>& SettingsList()
{
  return *CSettings::AccessInstance()->GetVisibleOutlinerTypes();
}
} // namespace

CConfigMember::CConfigMember(COutLiner* panel, EOutLinerMemberType kind, bool ticked)
  : CStandardlistboxItem(ConfigIdler().GetGui(), ConfigIdler().GetSet(), CString("outliner_configuration_entry")),
    m_Glue(*this, nullptr, &CConfigMember::OnDown, &CConfigMember::OnUp, nullptr), m_eKind(kind), m_pPanel(panel)
{
  if (CCheckBox* box = GetCheckBox())
  {
    // The glue is attached before the first state is set, so that state goes in without
    // notification; otherwise building the row would run OnDown or OnUp and change the panel and
    // the settings.
    box->Attach(&m_Glue);
    if (ticked)
      box->SetDownWithoutNotify();
    else
      box->SetUpWithoutNotify();
  }
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* text = window->GetInstantTextBox(CString("outliner_list_text")))
      text->ChangeString(CTitleMember::GetName(kind));
}

// The glue is a member of this row, so the box must let go of it before the row dies.
CConfigMember::~CConfigMember()
{
  if (CCheckBox* box = GetCheckBox())
    box->Detach(&m_Glue);
}

CCheckBox* CConfigMember::GetCheckBox() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString("outliner_checkbox")) : nullptr;
}

void CConfigMember::OnDown()
{
  m_pPanel->ChangeConfig(m_eKind, true);
  // The test keeps a kind from being listed twice when it is ticked while already in the list.
  if (!SettingsList().Contains(m_eKind))
    SettingsList().Append(m_eKind);
}

void CConfigMember::OnUp()
{
  m_pPanel->ChangeConfig(m_eKind, false);
  SettingsList().Remove(m_eKind);
}
