/*
 * Builds the dialogs that put a diplomatic request before the player and turns the answer into an
 * order for the session. A request dialog keeps its own clone of the action, checks that it is an
 * open request and fills its texts through Fill. Accepting or declining sets the clone's type and
 * posts the command made from it. IsValid also ends a dialog: it declines a request that has
 * lapsed or is no longer possible. The succession war dialog shares the base helpers but has no
 * request, and both its buttons post a choice of side.
 */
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
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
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

// Guards against tags without a country as well, so a true result also means that GetCountry can
// be followed.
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
  // An unknown sound name gives a negative id, and nothing is played.
  int const id = CSound::GetIdFromName(CString(sound), true);
  if (id < 0)
    return false;
  CSound* player = CSound::AccessInstance();
  // A sound still playing at full is left alone, so several offers at once do not restart it. One
  // that is fading out is started again.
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
  // Measures the boxes as they stand, so the texts must be set before this is called.
  int total = 0;
  for (char const* name : {"Title", "Description"})
    if (CTextBox* box = window->GetTextBox(CString(name)))
      total += box->GetSize().y;
  if (total <= limit)
    return;
  // The growth is measured from FIT_KEEP and not from the limit, so the window jumps once the
  // limit is passed. With a limit of 200, a total of 200 changes nothing, while 201 grows the
  // window by 31.
  short const growth = static_cast<short>(total - FIT_KEEP);
  CVector2<short> const size = window->GetSize();
  window->SetSize(CVector2<short>(size.x, static_cast<short>(size.y + growth)));
  for (char const* name : {"AgreeButton", "DeclineButton"})
    if (TButton* button = window->GetButton(CString(name)))
    {
      // Moved down by the same amount as the window grew, so the buttons keep their distance from
      // its lower edge.
      CVector2<short> const at = button->GetPosition();
      button->MoveTo(CVector2<short>(at.x, static_cast<short>(at.y + growth)));
    }
}

CString CDiplomacyDialog::Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(Condition());
}

CString CDiplomacyDialog::Formatted(CText const& text)
{
  return text.GetString(Condition());
}

CString CDiplomacyDialog::CountryName(CCountryTag const& tag)
{
  // A tag without a country is shown as the bare tag text.
  CCountry const* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->GetName() : CString(tag.GetTag());
}

void CDiplomacyDialog::PostOrder(CCommand* command) const
{
  // Takes ownership of the command. Without an idler or a session it is deleted here; otherwise
  // release hands it to the session, and the caller must not touch it again.
  std::unique_ptr<CCommand> owned(command);
  CQRVIdler* idler = GetIdler();
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->Post(owned.release(), false);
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

CRequestDialog::CRequestDialog(CQRVIdler* idler, CDiplomaticAction const& request)
  : CDiplomacyDialog(idler), m_pRequest(request.Clone())
{
  // With the shortcut gone, the key bound to this button no longer accepts a request.
  if (TButton* agree = GetAgreeButton())
    agree->ClearShortcut();
}

CRequestDialog::CRequestDialog(CQRVIdler* idler, CDiplomaticAction const& request, SRequestDialogKind const& kind,
                               TValues const& values, int fitLimit)
  : CRequestDialog(idler, request)
{
  // The dialog stays unfilled in this case. IsValid then returns false at its first test, without
  // posting an answer.
  if (!m_pRequest->IsRequest())
  {
    LogNotAProposal(kind);
    return;
  }
  Fill(kind, values, CString(), fitLimit);
}

void CRequestDialog::LogNotAProposal(SRequestDialogKind const& kind)
{
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << kind.error << std::endl;
}

void CRequestDialog::Fill(SRequestDialogKind const& kind, TValues const& values, CString const& appended, int fitLimit)
{
  // The order matters below: the placeholders are set before the description is formatted, and the
  // window is fitted last, when title and description hold their final texts.
  m_nFitLimit = fitLimit;
  SetLeftCountry(m_pRequest->GetActor());
  SetRightCountry(m_pRequest->GetRecipient());
  CText description = CCreateText(__FILE__, __LINE__)(CString(kind.description));
  // The asking country goes into the placeholder the kind names; further values, such as a
  // province and its price, follow.
  description.Set(CString(kind.placeholder), CountryName(m_pRequest->GetActor()));
  for (auto const& [name, value] : values)
    description.Set(name, value);
  SetTitle(m_pRequest->GetName());
  // Joined on after formatting, so the appended text is not searched for placeholders.
  SetDescription(Formatted(description) + appended);
  SetButtonTexts(Localised("ACCEPT"), Localised("DECLINE"));
  FitToText(fitLimit);
}

CRequestDialog::~CRequestDialog()
{
  // The clone made in the constructor belongs to the dialog.
  delete m_pRequest;
}

void CRequestDialog::Answer(int type)
{
  // The type has to be set before the command is created, since the command is what carries the
  // answer. Only the clone changes, not the action the dialog was made from.
  m_pRequest->SetType(type);
  PostOrder(m_pRequest->CreateCommand());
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
  // Works on a copy of the date. A request of 1 March has its deadline on 1 May.
  CQRVDate deadline = m_pRequest->GetDate();
  deadline.AddMonths(ANSWER_MONTHS);
  return deadline;
}

bool CRequestDialog::IsValid()
{
  // Only an open request is answered here; once answered the command carries the answer.
  if (IsAnswered() || !m_pRequest->IsRequest())
    return false;
  // The deadline day itself still counts: with a deadline of 1 May the request is declined from 2
  // May on. Letting it lapse sends the same order as the decline button, so this check is not free
  // of side effects.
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
// Each kind holds the key of its description, the placeholder in that text which takes the asking
// country's name, and the line logged when the action is no request. The placeholder differs
// between kinds and must match the localised text.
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
  // A province that cannot be found leaves the name empty; the price is still shown.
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
  // No relation on record means neither an alliance nor a war, so the request stays possible. An
  // alliance or a war between the two that arises while the dialog is open makes IsValid decline
  // it.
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

// ---- calls to arms and peace offers

namespace
{
SRequestDialogKind const JOIN_WAR{"CALLREQDESC", "COUNTRY",
                                  "Atempted to open call to arms screen when not actually a proposal"};
SRequestDialogKind const PEACE{"PEACEOFFERDESC", "COUNTRY",
                               "Atempted to open peace offer screen when not actually a proposal"};

CWar const* WarBetween(CCountryTag const& one, CCountryTag const& other)
{
  // Reads the relation as the first country holds it. Null covers a tag without a country, no
  // relation and no war alike.
  CCountry const* country = one.IsCountry() ? one.GetCountry() : nullptr;
  CDiplomacyStatus const* status = country != nullptr ? country->GetRelation(other) : nullptr;
  return status != nullptr ? status->GetWar() : nullptr;
}

bool LeadsASide(CWar const& war, CCountryTag const& tag)
{
  // The head of each list is taken as that side's leader. With attackers A, B and defenders C,
  // both A and C lead while B does not.
  for (CCountryList const* side : {&war.GetAttackers(), &war.GetDefenders()})
    if (!side->IsEmpty() && side->GetHeadData() == tag)
      return true;
  return false;
}
} // namespace

CAskJoinWar::CAskJoinWar(CQRVIdler* idler, CDiplomaticAction const& request) : CRequestDialog(idler, request)
{
  // The shorter base constructor is used because the texts depend on the call's own data; Fill
  // runs at the end, once they are known. The pointer leads into the dialog's clone.
  auto const* call = dynamic_cast<CCallAllyAction const*>(&GetRequest());
  if (call == nullptr || !call->IsRequest())
  {
    LogNotAProposal(JOIN_WAR);
    return;
  }
  CCountryTag const caller = call->GetActor(), player = call->GetRecipient(), enemy = call->GetVersus();
  // The maker shows the dialog only while the caller fights the enemy; a caller in neither
  // list counts as attacking.
  CWar const* war = WarBetween(caller, enemy);
  // Without a war that lists the caller, no enemy list is set and the caller passes for the
  // attacker.
  TValues values;
  bool attacking = true;
  if (war != nullptr && (war->IsAttacker(caller) || war->IsDefender(caller)))
  {
    attacking = war->IsAttacker(caller);
    CCountryList const& enemies = attacking ? war->GetDefenders() : war->GetAttackers();
    values.emplace_back(CString("LIST"), CCountry::GetCountryList(enemies, CList<CCountryTag>()));
  }
  CString appended;
  if (attacking)
  {
    // What declaring on the enemy would cost the player, less the cost of having no casus belli.
    CDeclareWarAction const declaration(player, enemy, false, DiplomacyToday());
    CString reason;
    // Only the text written into reason is wanted; the returned value is dropped. The declaration
    // is a local object and is never posted.
    declaration.GetStabilityHit(reason, true);
    appended = Localised("WCRD_ATT") + "\n" + reason;
  }
  else
  {
    // This branch is reached only when WarBetween found a war through the caller's country, so
    // GetCountry needs no test here. The ties are tried in order and the first wins: an ally who
    // is also guaranteed gets the alliance text.
    CDiplomacyStatus const* tie = caller.GetCountry()->GetRelation(player);
    if (tie != nullptr && tie->GetAlliance() != nullptr)
      appended = Localised("WCRD_DEF");
    else if (tie != nullptr && tie->IsLesserInVassal())
      appended = Localised("WCRD_VAS");
    else if (tie != nullptr && tie->IsGuaranteed())
      appended = Localised("WCRD_GUA");
    else
    {
      CText warning = CCreateText(__FILE__, __LINE__)(CString("WCRD_WARNING"));
      warning.Set(CString("WHO"), enemy.GetName());
      appended = Formatted(warning);
    }
  }
  Fill(JOIN_WAR, values, appended, FIT_LIMIT);
}

bool CAskJoinWar::PlayNotificationSound() const
{
  return PlayNotification("call_to_arms");
}

CAskPeaceOffer::CAskPeaceOffer(CQRVIdler* idler, CDiplomaticAction const& request) : CRequestDialog(idler, request)
{
  auto const* offer = dynamic_cast<CRequestPeaceAction const*>(&GetRequest());
  CCountryTag const sender = GetRequest().GetActor(), player = GetRequest().GetRecipient();
  CWar const* war = WarBetween(sender, player);
  // The war is dereferenced below, so it must be there and active. If only the war is missing, the
  // request is still open and the next IsValid declines it through IsStillPossible.
  if (offer == nullptr || !offer->IsRequest() || war == nullptr || !war->IsActive())
  {
    LogNotAProposal(PEACE);
    return;
  }
  // Demanded terms are read as the sender's, offered ones as the player's. The mark of milder
  // terms is worked out on a copy: the answer carries the terms exactly as they were sent.
  CPeaceOffer terms = offer->GetPeaceTerms();
  terms.DetermineBetter(sender, player);
  // Decides the order of the two countries in the description further down.
  bool const demanding = terms.IsDemanding();
  CString appended = "\n";
  // The first line is about the player's own standing in the war, the second about the sender's.
  appended += Localised(LeadsASide(*war, player) ? "PO_WELEAD" : "PO_WENOTLEAD");
  appended += Localised(LeadsASide(*war, sender) ? "PO_THEYLEAD" : "PO_THEYNOTLEAD");
  appended += "\n";
  appended += demanding ? terms.CreateDescription(sender, player) : terms.CreateDescription(player, sender);
  if (terms.IsBetter())
    appended += Localised("PEACEBETTER");
  Fill(PEACE, TValues(), appended, PEACE_FIT_LIMIT);
}

bool CAskPeaceOffer::IsStillPossible() const
{
  // Unlike the alliance request, a missing relation ends this one: without an active war between
  // the two there is no peace to make.
  CWar const* war = WarBetween(GetRequest().GetActor(), GetRequest().GetRecipient());
  return war != nullptr && war->IsActive();
}

// ---- the succession war

CSetupSuccessionWar::CSetupSuccessionWar(CQRVIdler* idler, CCountryTag const& first, CCountryTag const& second)
  : CDiplomacyDialog(idler), m_pIdler(idler), m_First(first), m_Second(second)
{
  // Both buttons lose their shortcuts here, since each of them commits the player to a side.
  if (CQRVDialogGui* window = GetWindow())
    for (char const* name : {"AgreeButton", "DeclineButton"})
      if (TButton* button = window->GetButton(CString(name)))
        button->ClearShortcut();
  SetLeftCountry(m_Second);
  SetRightCountry(m_First);
  SetTitle(Localised("SUCCWAR_TITLE"));
  SetDescription(Localised("SUCCWAR_DESC"));
  // The buttons carry the names of the two claimants: agreeing backs the first, declining the
  // second, and neither is a refusal.
  SetButtonTexts(m_First.GetName(), m_Second.GetName());
  FitToText(FIT_LIMIT);
}

void CSetupSuccessionWar::Back(CCountryTag const& first, CCountryTag const& second)
{
  // The country to back comes first, its rival second; the two handlers differ only in that order.
  // Without an idler the player is an empty tag, but PostOrder then finds no session and drops the
  // command.
  CCountryTag const player = m_pIdler != nullptr ? m_pIdler->GetPlayer() : CCountryTag();
  PostOrder(new CCreateSuccessionWarCommand(player, first, second));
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
  // Tested first because the next step follows the first tag's country. The dialog also ends when
  // either claimant has lost its last province.
  if (!HasLand(m_First) || !HasLand(m_Second))
    return false;
  CDiplomacyStatus const* status = m_First.GetCountry()->GetRelation(m_Second);
  // No relation on record counts as no war yet, so the dialog stays open. Nothing is posted when
  // it ends this way.
  return status == nullptr || status->GetWar() == nullptr;
}
