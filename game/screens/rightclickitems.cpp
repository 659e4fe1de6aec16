/*
 * Builds the rows of the map's right-click menu and turns a chosen row into a command on the
 * idler's session. A button click reaches Select through the glue; Select checks IsValid, lets the
 * row's Perform post its command, and sets the flag that KillTheListBox reports. The ordering
 * rows' Perform dereferences the player country without a test of its own, so it must run only
 * behind IsValid. Refresh applies the same IsValid to the button's enabled state.
 */
#include "game/screens/rightclickitems.h"

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/mercenarypool.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/screens/mercenaryhire.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/colonyorders.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"

namespace
{
CString const ROW_LAYOUT("right_click_entry");

// The cast is to a reference, so an idler that is no CQRVWindowIdler throws std::bad_cast here
// instead of handing the row a null interface.
CQRVWindowIdler& WindowIdler(CQRVIdler* idler)
{
  return dynamic_cast<CQRVWindowIdler&>(*idler);
}

// Without a text database the key itself becomes the label.
CString Localised(char const* key)
{
  CTextDatabase* texts = CTextDatabase::AccessInstance();
  if (texts == nullptr)
    return CString(key);
  return texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// Null while the player's tag stands for no country; the ordering rows' IsValid turns that into a
// disabled button.
CCountry* PlayerCountry()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

CTechnologyGroup const* PlayerGroup()
{
  CCountry const* player = PlayerCountry();
  return player != nullptr ? player->GetTechnologyGroup() : nullptr;
}
} // namespace

// ---- every row

CRightClickRow::CRightClickRow(CQRVIdler* idler, CString const& label)
  : CStandardlistboxItem(WindowIdler(idler).GetGui(), WindowIdler(idler).GetSet(), ROW_LAYOUT), m_pIdler(idler),
    m_Glue(*this, &CRightClickRow::OnClick, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
  if (TButton* button = GetButton())
  {
    button->SetText(label, nullptr);
    button->Attach(&m_Glue);
  }
}

// m_Glue is a member and goes with the row, so the button must let go of it first.
CRightClickRow::~CRightClickRow()
{
  if (TButton* button = GetButton())
    button->Detach(&m_Glue);
}

TButton* CRightClickRow::GetButton() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetButton(CString("button")) : nullptr;
}

void CRightClickRow::Refresh()
{
  if (TButton* button = GetButton())
    IsValid() ? button->Enable() : button->Disable();
}

void CRightClickRow::Select()
{
  // A disabled button takes no click, but the list box may still select the row.
  if (IsValid())
    Perform();
  // Set even when the row was not valid, so a choice closes the menu whether or not a command was
  // posted.
  m_bClose = true;
}

// Takes over the command: the session receives it, or it is deleted here when the idler has none.
// A caller must not touch it afterwards.
void CRightClickRow::Post(CCommand* command) const
{
  CSession* session = m_pIdler->GetSession();
  if (session == nullptr)
  {
    delete command;
    return;
  }
  session->Post(command, false);
}

// ---- recruiting

CRightClickBuildUnitsItem::CRightClickBuildUnitsItem(CQRVIdler* idler, CSubUnitDefinition const* type,
                                                     CProvince* province)
  : CRightClickRow(idler, type != nullptr ? type->GetName() : CString()), m_pType(type), m_pProvince(province)
{
}

bool CRightClickBuildUnitsItem::IsValid()
{
  CCountry* player = PlayerCountry();
  return player != nullptr && m_pType != nullptr && m_pProvince != nullptr && player->CanBuild(m_pProvince, m_pType);
}

void CRightClickBuildUnitsItem::Perform()
{
  // Two ids are drawn, one for the unit and one for the sub-unit in it, and both travel in the
  // command.
  CID const unit = CReferenceObject::GetUniqueID();
  CID const regiment = CReferenceObject::GetUniqueID();
  Post(new CConstructUnitCommand(PlayerCountry()->GetTag(), m_pType, unit, regiment, m_pProvince->GetID(), -1));
}

// ---- colonists

CRightClickSendColonistItem::CRightClickSendColonistItem(CQRVIdler* idler, CProvince* province)
  : CRightClickRow(idler, CString("Send Colonist")), m_pProvince(province)
{
}

bool CRightClickSendColonistItem::IsValid()
{
  CCountry const* player = PlayerCountry();
  return player != nullptr && m_pProvince != nullptr && player->CanPlaceColonist(m_pProvince);
}

void CRightClickSendColonistItem::Perform()
{
  Post(new CSendColonistCommand(PlayerCountry()->GetTag(), m_pProvince));
}

// ---- mercenaries

CRightClickMercenaryItem::CRightClickMercenaryItem(CQRVIdler* idler, CSubUnitDefinition const* type,
                                                   CProvince* province)
  : CRightClickRow(idler, Localised(type != nullptr && type->GetType() == SUBUNIT_INFANTRY ? "MERC_INF" : "MERC_CAV")),
    m_pProvince(province), m_pType(type)
{
}

bool CRightClickMercenaryItem::IsValid()
{
  CCountry* player = PlayerCountry();
  if (player == nullptr || m_pType == nullptr || m_pProvince == nullptr)
    return false;
  CMercenaryGenerator const* pool = CMercenaryGenerator::AccessInstance();
  if (!mercenaryhire::IsOffered(pool->GetBuildableSubUnit(PlayerGroup(), m_pType->GetType())))
    return false;
  // A treasury equal to the cost is enough: at a cost of 20, a treasury of 20 passes and 19 fails.
  return !(player->GetBuildCost(m_pType->GetType(), true) > player->GetTreasury());
}

void CRightClickMercenaryItem::Perform()
{
  mercenaryhire::PostHire(m_pIdler, *PlayerCountry(), m_pType, *m_pProvince);
}

// ---- closing

CRightClickCloseItem::CRightClickCloseItem(CQRVIdler* idler) : CRightClickRow(idler, Localised("CLOSE")) {}
