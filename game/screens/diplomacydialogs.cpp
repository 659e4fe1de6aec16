#include "game/screens/diplomacydialogs.h"

#include <memory>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/textbox.h"
#include "engine/session/command.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/moneyactions.h"
#include "game/map/province.h"
#include "game/screens/qrvdialoggui.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"
#include "game/state/statecraftorders.h"

namespace
{
// The grown window keeps this much of the text's height for the rest of the dialog.
constexpr int FIT_KEEP = 170;
// A request lapses this many months after its date.
constexpr int ANSWER_MONTHS = 2;

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CString Localised(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key).GetString(Condition());
}

CString CountryName(CCountryTag const& tag)
{
  CCountry const* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->GetName() : CString(tag.GetTag());
}

void Post(CQRVIdler* idler, CCommand* command)
{
  std::unique_ptr<CCommand> owned(command);
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->Post(owned.release(), false);
}

bool HasLand(CCountryTag const& tag)
{
  CCountry* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}
} // namespace

// ---- the base

CDiplomacyDialog::CDiplomacyDialog(CQRVIdler* idler) : CQRVDialog(idler, CString("DefaultDialog")) {}

bool CDiplomacyDialog::PlayNotificationSound() const
{
  return PlayNotification("diplomaticoffer");
}

bool CDiplomacyDialog::PlayNotification(char const* sound)
{
  int const id = CSound::GetIdFromName(CString(sound), true);
  if (id < 0)
    return false;
  CSound* player = CSound::AccessInstance();
  if (!player->IsFading(id) && player->IsPlaying(id))
    return false;
  player->Play(id);
  return true;
}

void CDiplomacyDialog::FitToText(int limit)
{
  CQRVDialogGui* window = GetWindow();
  if (window == nullptr)
    return;
  int total = 0;
  for (char const* name : {"Title", "Description"})
    if (CTextBox* box = window->GetTextBox(CString(name)))
      total += box->GetSize().y;
  if (total <= limit)
    return;
  short const growth = static_cast<short>(total - FIT_KEEP);
  CVector2<short> const size = window->GetSize();
  window->SetSize(CVector2<short>(size.x, static_cast<short>(size.y + growth)));
  for (char const* name : {"AgreeButton", "DeclineButton"})
    if (TButton* button = window->GetButton(CString(name)))
    {
      CVector2<short> const at = button->GetPosition();
      button->MoveTo(CVector2<short>(at.x, static_cast<short>(at.y + growth)));
    }
}

void CDiplomacyDialog::SetButtonTexts(CString const& agree, CString const& decline)
{
  if (CQRVDialogGui* window = GetWindow())
  {
    window->SetAgreeButtonText(agree);
    window->SetDeclineButtonText(decline);
  }
}

// ---- request dialogs

CRequestDialog::CRequestDialog(CQRVIdler* idler, CDiplomaticAction const& request, SRequestDialogKind const& kind,
                               TValues const& values, int fitLimit)
  : CDiplomacyDialog(idler), m_pIdler(idler), m_pRequest(request.Clone())
{
  if (TButton* agree = GetAgreeButton())
    agree->ClearShortcut();
  if (!m_pRequest->IsRequest())
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << kind.error << std::endl;
    return;
  }
  SetLeftCountry(m_pRequest->GetActor());
  SetRightCountry(m_pRequest->GetRecipient());
  CText description = CCreateText(__FILE__, __LINE__)(CString(kind.description));
  description.Set(CString(kind.placeholder), CountryName(m_pRequest->GetActor()));
  for (auto const& [name, value] : values)
    description.Set(name, value);
  SetTitle(m_pRequest->GetName());
  SetDescription(description.GetString(Condition()));
  FitToText(fitLimit);
  SetButtonTexts(Localised(CString("ACCEPT")), Localised(CString("DECLINE")));
}

CRequestDialog::~CRequestDialog()
{
  delete m_pRequest;
}

void CRequestDialog::Answer(int type)
{
  m_pRequest->SetType(type);
  Post(m_pIdler, m_pRequest->CreateCommand());
}

void CRequestDialog::OnAccept()
{
  Answer(CDiplomaticAction::ACCEPTED);
  CDiplomacyDialog::OnAccept();
}

void CRequestDialog::OnDecline()
{
  Answer(CDiplomaticAction::DECLINED);
  CDiplomacyDialog::OnDecline();
}

CQRVDate CRequestDialog::GetDeadline() const
{
  CQRVDate deadline = m_pRequest->GetDate();
  deadline.AddMonths(ANSWER_MONTHS);
  return deadline;
}

bool CRequestDialog::IsValid()
{
  // Only an open request is answered here; once answered the command carries the answer.
  if (IsAnswered() || !m_pRequest->IsRequest())
    return false;
  if (DiplomacyToday() > GetDeadline() || !IsStillPossible())
  {
    OnDecline();
    return false;
  }
  return true;
}

// ---- the kinds

namespace
{
SRequestDialogKind const MARRIAGE{"MARREQDESC", "ACTOR",
                                  "Atempted to open marriage proposal screen when not actually a proposal"};
SRequestDialogKind const ALLIANCE{"ALLIANCEREQDESC", "ACTOR",
                                  "Atempted to alliance proposal screen when not actually a proposal"};
SRequestDialogKind const TRADE{"TRADEREQDESC", "COUNTRY",
                               "Atempted to open trade agreement proposal screen when not actually a proposal"};
SRequestDialogKind const ANNEXATION{"ANNEXREQDESC", "COUNTRY",
                                    "Atempted to open annexation proposal screen when not actually a proposal"};
SRequestDialogKind const VASSAL{"VASSALREQDESC", "COUNTRY",
                                "Atempted to open vassalisation proposal screen when not actually a proposal"};
SRequestDialogKind const ACCESS{"MILACCREQDESC", "COUNTRY",
                                "Atempted to open military access proposal screen when not actually a proposal"};
SRequestDialogKind const MARKET{"OPENEDMARKETREQ", "ACTOR",
                                "Atempted to open Open market proposal screen when not actually a proposal"};
SRequestDialogKind const SALE{"SELLPROV_REQDESC", "ACTOR", "Atempted to open sellprov screen when not actually a proposal"};

CRequestDialog::TValues SaleValues(CSellProvince const& request)
{
  CProvince const* province = CCurrentGameState::AccessInstance().GetProvince(request.GetProvince());
  return {{CString("PROV"), province != nullptr ? province->GetName() : CString()},
          {CString("PRICE"), CString(request.GetPrice())}};
}
} // namespace

CAskRoyalMarriage::CAskRoyalMarriage(CQRVIdler* idler, CDiplomaticAction const& request)
  : CRequestDialog(idler, request, MARRIAGE)
{
}

CAskAlliance::CAskAlliance(CQRVIdler* idler, CDiplomaticAction const& request) : CRequestDialog(idler, request, ALLIANCE)
{
}

bool CAskAlliance::IsStillPossible() const
{
  CCountry const* sender = GetRequest().GetActor().IsCountry() ? GetRequest().GetActor().GetCountry() : nullptr;
  CDiplomacyStatus const* status = sender != nullptr ? sender->GetRelation(GetRequest().GetRecipient()) : nullptr;
  return status == nullptr || (status->GetAlliance() == nullptr && status->GetWar() == nullptr);
}

CAskTradeAgreement::CAskTradeAgreement(CQRVIdler* idler, CDiplomaticAction const& request)
  : CRequestDialog(idler, request, TRADE)
{
}

CAskAnnexation::CAskAnnexation(CQRVIdler* idler, CDiplomaticAction const& request)
  : CRequestDialog(idler, request, ANNEXATION)
{
}

CAskVassal::CAskVassal(CQRVIdler* idler, CDiplomaticAction const& request) : CRequestDialog(idler, request, VASSAL) {}

CAskMilitaryAccess::CAskMilitaryAccess(CQRVIdler* idler, CDiplomaticAction const& request)
  : CRequestDialog(idler, request, ACCESS)
{
}

CAskOpenMarket::CAskOpenMarket(CQRVIdler* idler, CDiplomaticAction const& request)
  : CRequestDialog(idler, request, MARKET)
{
}

CSellProvinceRequest::CSellProvinceRequest(CQRVIdler* idler, CSellProvince const& request)
  : CRequestDialog(idler, request, SALE, SaleValues(request))
{
}

// ---- the succession war

CSetupSuccessionWar::CSetupSuccessionWar(CQRVIdler* idler, CCountryTag const& first, CCountryTag const& second)
  : CDiplomacyDialog(idler), m_pIdler(idler), m_First(first), m_Second(second)
{
  if (CQRVDialogGui* window = GetWindow())
    for (char const* name : {"AgreeButton", "DeclineButton"})
      if (TButton* button = window->GetButton(CString(name)))
        button->ClearShortcut();
  SetLeftCountry(m_Second);
  SetRightCountry(m_First);
  SetTitle(Localised(CString("SUCCWAR_TITLE")));
  SetDescription(Localised(CString("SUCCWAR_DESC")));
  SetButtonTexts(m_First.GetName(), m_Second.GetName());
  FitToText(FIT_LIMIT);
}

void CSetupSuccessionWar::Back(CCountryTag const& first, CCountryTag const& second)
{
  CCountryTag const player = m_pIdler != nullptr ? m_pIdler->GetPlayer() : CCountryTag();
  Post(m_pIdler, new CCreateSuccessionWarCommand(player, first, second));
}

// Neither answer ends the dialog: the war, once it exists, does.
void CSetupSuccessionWar::OnAccept()
{
  Back(m_First, m_Second);
}

void CSetupSuccessionWar::OnDecline()
{
  Back(m_Second, m_First);
}

bool CSetupSuccessionWar::IsValid()
{
  if (!HasLand(m_First) || !HasLand(m_Second))
    return false;
  CDiplomacyStatus const* status = m_First.GetCountry()->GetRelation(m_Second);
  return status == nullptr || status->GetWar() == nullptr;
}
