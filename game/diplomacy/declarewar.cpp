// The declaration of war: its stability cost, its execution and the calls to arms it issues.
#include <memory>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/session/command.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"

namespace
{
// Null entries in the idea list are skipped, and a country without ideas yields false.
bool AnyIdea(CCountry& country, bool (CIdea::*flag)() const)
{
  for (CIdea const* idea : country.GetIdeas())
    if (idea != nullptr && (idea->*flag)())
      return true;
  return false;
}

bool IsRepublican(CCountry const& country)
{
  // A country without a government counts as not republican.
  return country.GetGovernment() != nullptr && country.GetGovernment()->IsRepublicanName();
}

// A declaration's actor needs no casus belli against a religious or a governmental enemy
// when one of its ideas allows it.
bool CasusBelliWaived(CCountry& actor, CCountry const& recipient)
{
  if (actor.GetReligion() != recipient.GetReligion() && AnyIdea(actor, &CIdea::MayAttackReligiousEnemies))
    return true;
  // The inequality holds when exactly one of the two is republican; two republics, or two
  // countries that are not, are never governmental enemies.
  return IsRepublican(actor) != IsRepublican(recipient) && AnyIdea(actor, &CIdea::MayAttackGovernmentEnemies);
}
} // namespace

// ---- the stability cost

CFixedPoint CDeclareWarAction::GetStabilityHit(CString& reason, bool joiningAlly) const
{
  if (m_bNoStabilityCost)
    return CFixedPoint();
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  if (actor == nullptr || recipient == nullptr || status == nullptr)
    return CFixedPoint();
  int total = 0;
  // Adds up the rules that hold and appends one line of text for each, so the total and its
  // explanation stay in step. With a truce, a value of 120 and neither claim nor waiver the cost
  // is 5 + 1 + 2 = 8, plus whatever the later rules add.
  auto rule = [&](bool holds, int amount, char const* key) {
    if (!holds)
      return;
    total += amount;
    reason += CString("\xA7R-") + CString(amount) + ": \xA7W" + Localised(key) + "\n";
  };
  bool const great = status->GetValue() > CFixedPoint(150);
  rule(status->HasTruce(), 5, "STABHIT_FROM_TRUCE");
  rule(great, 2, "STABHIT_FROM_GREAT_RELATION");
  // Excludes the great relation so that only one of the two is charged: 160 costs 2, not 3. Both
  // limits are strict, so 150 still costs 1 and 100 costs nothing.
  rule(!great && status->GetValue() > CFixedPoint(100), 1, "STABHIT_FROM_GOOD_RELATION");
  rule(status->HasMilitaryAccess(), 5, "STABHIT_FROM_MIL_ACCESS");
  // An ally that joins is spared this rule alone; the others apply to it as to the declarer.
  rule(!joiningAlly && !CasusBelliWaived(*actor, *recipient) && !status->HasCasusBelli(), 2, "STABHIT_FROM_NO_CB");
  rule(!AnyIdea(*actor, &CIdea::NoReligionPenalty) && actor->GetReligion() == recipient->GetReligion(), 1,
       "STABHIT_FROM_SAME_RELIGION_GROUP");
  rule(status->HasRoyalMarriage(), 1, "STABHIT_FROM_ROYAL_MARRIAGE");
  rule(status->IsLeadingVassal(), 3, "STABHIT_FROM_OUR_VASSAL");
  rule(status->IsLesserInVassal(), 3, "STABHIT_FROM_SUBJECT");
  return CFixedPoint(total);
}

int CDeclareWarAction::ChargeStability(CCountry& country, CFixedPoint cost)
{
  // Computed before the stability is lowered, or the cost would count twice. The result is the
  // distance left above -3, and what falls below is the overflow: stability 1 at cost 5 leaves -1,
  // hence overflow 1; stability 3 at cost 2 leaves 4, hence 0.
  int const left = (country.GetStability() - cost + CFixedPoint(3)).GetTruncated();
  int const overflow = left <= 0 ? -left : 0;
  if (cost > Thousandths(900))
    country.DecreaseStability(cost);
  country.DoRevoltCheck(overflow);
  return overflow;
}

// ---- calls to arms

void CDeclareWarAction::Call(CCountryTag const& caller, CCountryTag const& called, CCountryTag const& enemy)
{
  CCallAllyAction call(caller, called, enemy, DiplomacyToday());
  std::unique_ptr<CCommand> command(call.CreateCommand());
  command->Execute();
}

void CDeclareWarAction::CallAllies(CCountryTag const& caller, CCountryTag const& enemy)
{
  CCountry* callerCountry = caller.GetIndex() > 0 ? FindCountryOf(caller) : nullptr;
  if (callerCountry == nullptr)
    return;
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  for (int index = 0; index < database->GetNumberOfCountries(); ++index)
  {
    CCountryTag const tag = database->IDToTag(index);
    CCountry* country = FindCountryOf(tag);
    // The list of countries already called belongs to the recipient's side, so it filters only the
    // recipient's allies.
    if (country == nullptr || (caller == m_Recipient && m_Called.Contains(tag)))
      continue;
    // The alliance is read from the caller's side, the war from the ally's side towards the enemy:
    // an ally already fighting that enemy is not called.
    CDiplomacyStatus const* bond = callerCountry->GetRelation(tag);
    CDiplomacyStatus const* front = country->GetRelation(enemy);
    if (bond == nullptr || !bond->HasAlliance() || front == nullptr || front->GetWar() != nullptr)
      continue;
    Call(caller, tag, enemy);
  }
}

// ---- the declaration

void CDeclareWarAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus* status = ActorStatus();
  CDiplomacyStatus* back = RecipientStatus();
  // Scripts and revolts execute declarations without the command's check: a country never
  // goes to war with itself, nor twice with the same enemy.
  if (actor == nullptr || recipient == nullptr || status == nullptr || back == nullptr || actor == recipient ||
      status->GetWar() != nullptr || back->GetWar() != nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CString reason;
  // Has to come before the war and the drop in relations: HasTruce denies a truce once a war is
  // set, and the cost depends on the value.
  int const overflow = ChargeStability(*actor, GetStabilityHit(reason, false));
  // Remembered here because UseCasusBelli empties the timed claims further down. A waiver through
  // ideas is not a claim: it spares the stability cost, yet the badboy below is that of a war
  // without one.
  bool const casusBelli = status->HasCasusBelli();
  // The liking the declaration betrays is the one it began with, before the war's -100.
  bool const liked = status->GetValue() > CFixedPoint(100);
  bool const computer = state.IsControllerAI(m_Actor);
  // True only when the actor also has a claim, so a human who attacks another human without one is
  // treated like any other human declarer.
  bool const twoHumans = !computer && !state.IsControllerAI(m_Recipient) && casusBelli;
  if (!computer && !twoHumans)
    actor->AddBadboy(CFixedPoint(overflow));
  if (COpponentStats::IsComputer(m_Actor))
    ++COpponentStats::Access().warsDeclared;

  auto* war = new CWar();
  state.GetCurrentWars().Append(war);
  war->AddAttacker(m_Actor, true, false);
  war->AddDefender(m_Recipient, true, false);
  war->SetLastAction(DiplomacyToday());
  war->GenerateName(false, false, casusBelli);

  actor->ChangeRelation(m_Recipient, CFixedPoint(-100));
  m_Called.RemoveAll();

  CFixedPoint badboy(1);
  if (casusBelli)
    actor->AddPrestige(Thousandths(10));
  else
  {
    // Only a war without a claim is made cheaper for the computer: 4 becomes 4/3 and 2 becomes
    // 2/3, while with a claim it pays the full 1.
    badboy = CFixedPoint(liked ? 4 : 2);
    if (computer)
      badboy = badboy / CFixedPoint(3);
  }
  if (twoHumans)
    badboy = CFixedPoint();
  if (recipient->GetReligion() == nullptr || !recipient->GetReligion()->CanBeAnnexed())
    actor->AddBadboy(badboy);
  status->UseCasusBelli();

  // Seen from the recipient, this asks whether the actor is its vassal. It must precede the end of
  // the dependency below, which the query reads.
  if (back->IsLeadingVassal())
    recipient->AddCasusBelli(m_Actor);
  if (recipient->GetReligion() != nullptr && recipient->GetReligion()->HasDefender())
    if (CCountry* defender = FindCountryOf(recipient->GetReligion()->GetDefender()))
      defender->AddCasusBelli(m_Actor);

  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  for (int index = 0; index < database->GetNumberOfCountries(); ++index)
  {
    CCountryTag const tag = database->IDToTag(index);
    CCountry* other = FindCountryOf(tag);
    if (other == nullptr || tag == m_Actor)
      continue;
    CDiplomacyStatus const* towardsOther = recipient->GetRelation(tag);
    if (towardsOther->HasRoyalMarriage())
      actor->ChangeRelation(tag, CFixedPoint(-25));
    if (towardsOther->HasDependency())
      actor->ChangeRelation(tag, CFixedPoint(-100));
    // Vassals are offended like the others, but gain no claim here and are not called for a
    // guarantee or warning.
    if (other->IsVassal())
      continue;
    // The guarantee is read from the recipient's side, the warning from the other country's side
    // towards the actor.
    bool const guarantor = towardsOther->IsGuaranteed();
    bool const warner = other->GetRelation(m_Actor)->IsWarning();
    // A guarantor that also warned gains two claims but is called once.
    for (bool const bound : {guarantor, warner})
    {
      if (!bound)
        continue;
      other->AddCasusBelli(m_Actor);
      // The claim is granted in any case; the call is left out for a country that is itself at war
      // with the recipient.
      if (!m_Called.Contains(tag) && other->GetRelation(m_Recipient)->GetWar() == nullptr)
      {
        Call(m_Recipient, tag, m_Actor);
        m_Called.Append(tag);
      }
    }
  }

  // Ended as every other relation is, so that nothing is left behind.
  state.GetDiplomacy().EndRelation(status->GetDependency());
  actor->CancelAllLoansFrom(m_Recipient);
  recipient->CancelAllLoansFrom(m_Actor);
  // The stability cost counted this access earlier, so clearing it must not move ahead of that
  // step.
  status->SetMilitaryAccess(false);
  back->SetMilitaryAccess(false);
  actor->AtWarStatusChange();
  recipient->AtWarStatusChange();
  TellDeclaration();

  CCountryTag const overlord = recipient->GetOverlord();
  if (recipient->IsVassal() && !m_Called.Contains(overlord))
    Call(m_Recipient, overlord, m_Actor);
  CallAllies(m_Actor, m_Recipient);
  CallAllies(m_Recipient, m_Actor);
  AskRefresh();
}

void CDeclareWarAction::TellDeclaration() const
{
  EAudience const audience = LocalAudience();
  if (audience == AUDIENCE_NONE)
    return;
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  static char const* const kBadWords[] = {"MESS_BADWORDS1", "MESS_BADWORDS2", "MESS_BADWORDS3", "MESS_BADWORDS4"};
  CList<CMessageValue> values = StandardValues(LocalPlayer());
  values.Append(CMessageValue("AGRESSOR", actor->GetName()));
  values.Append(CMessageValue("DEFENDER", recipient->GetName()));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  // The actor's index picks the phrase, so one country uses the same one each time: index 6 gives
  // 6 % 4 = 2, the third entry.
  values.Append(CMessageValue("BADWORD", Localised(kBadWords[m_Actor.GetIndex() % 4])));
  if (audience == AUDIENCE_ACTOR)
  {
    PlayOnce("declarewar");
    Tell("WEDECLWAR", values, m_Actor, recipient->GetCapitalLocation(), m_Recipient);
  }
  else if (audience == AUDIENCE_RECIPIENT)
  {
    PlayOnce("declarewar_onus");
    Tell("DECLWAR", values, m_Actor, actor->GetCapitalLocation(), m_Recipient);
  }
  else
    Tell("DECLWAROTHER", values, m_Actor, actor->GetCapitalLocation(), m_Recipient);
}
