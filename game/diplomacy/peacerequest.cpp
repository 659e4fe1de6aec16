// The peace request: its validity, the computer's answer and the execution of an answer,
// which carries the terms out and takes the parties out of the war.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/session.h"
#include "game/ai/aiforeign.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/ledger.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/map/revolts.h"
#include "game/messages/messagehandler.h"
#include "game/rules/gamelog.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "game/state/qrvidler.h"

namespace
{
CDiplomacy& Registry()
{
  return CCurrentGameState::AccessInstance().GetDiplomacy();
}

// The head of a side's list is its leader. The empty test has to come first, as an empty list has
// no head.
bool Leads(CCountryList const& side, CCountryTag const& tag)
{
  return !side.IsEmpty() && side.GetHeadData() == tag;
}

bool LeadsASide(CWar const& war, CCountryTag const& tag)
{
  return Leads(war.GetAttackers(), tag) || Leads(war.GetDefenders(), tag);
}

// A tag that does not attack is taken for a defender, so ask only about parties to this war. The
// reference is to the war's own list, which changes as members leave.
CCountryList const& SideOf(CWar const& war, CCountryTag const& tag)
{
  return war.IsAttacker(tag) ? war.GetAttackers() : war.GetDefenders();
}

// A tag that names a country other than the bank.
bool NamesCountry(CCountryTag const& tag)
{
  return tag.GetIndex() != 0 && tag.GetString() != "XXX";
}

// The recipient's overlord fights the actor in this same war: its subject may not make peace.
bool OverlordInSameWar(CCountry& actor, CCountry const& recipient, CWar const* war)
{
  // Tags without a country are ruled out before the relation is fetched. Wars are compared by
  // pointer, so an overlord fighting the actor in a different war does not stand in the way.
  CCountryTag const overlord = recipient.GetOverlord();
  return NamesCountry(overlord) && actor.GetRelation(overlord)->GetWar() == war;
}

int MonthsSince(CQRVDate const& date)
{
  return DiplomacyToday().GetTotalMonths() - date.GetTotalMonths();
}

// The peace score of the last offer the country's opponent made to the enemy (0 for none, a
// white peace, or a country without an opponent on this machine).
int DesiredPeaceLevel(CCountryTag const& country, CCountryTag const& enemy)
{
  // A gap anywhere in this chain gives 0, which GetAIAcceptance reads as no known wish.
  CCountry const* own = NamesCountry(country) ? FindCountryOf(country) : nullptr;
  CQRVAI const* opponent = own != nullptr ? own->GetAI() : nullptr;
  CAIKing const* king = opponent != nullptr ? opponent->GetKing() : nullptr;
  CAIForeignMinister const* minister = king != nullptr ? king->GetForeignMinister() : nullptr;
  return minister != nullptr ? minister->GetDesiredPeaceLevel(enemy) : 0;
}

// The country released from the giver's provinces, made as the revolts make a country; it
// chooses its capital among them at once, not on its next day.
void CreateReleasedCountry(CCountryTag const& released, CList<int> const& ids)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CList<CProvince*> provinces;
  for (int id : ids)
    if (CProvince* province = state.GetProvince(id))
      provinces.Append(province);
  CRevoltManager::AccessInstance()->CreateCountry(released, provinces);
  if (CCountry* country = FindCountryOf(released))
    country->ValidateCapital();
}

// The relation gets its parties before the registry receives it and is enabled last. The registry
// keeps the pointer; nothing here deletes it. For a vassal or union, first is the dominant
// country.
template <class R>
void StartRelation(CCountryTag const& first, CCountryTag const& second, CQRVDate const& date)
{
  auto* relation = new R();
  relation->Init(first, second, date);
  Registry().AddActive(relation);
  relation->OnEnable();
}
} // namespace

int CRequestPeaceAction::GetToken() const
{
  return KW_requestpeace;
}

// The terms are nested under one key after the base members. Givers and takers are not in them, so
// the receiving side derives them again before use.
void CRequestPeaceAction::WriteMembers(CWriter& writer)
{
  CDiplomaticAction::WriteMembers(writer);
  writer.Write(KW_terms, &m_Terms);
}

void CRequestPeaceAction::ReadMember(CReader& reader, int token)
{
  if (token == KW_terms)
    reader.Read(m_Terms);
  else
    CDiplomaticAction::ReadMember(reader, token);
}

// The cast holds only when other is a peace request as well, so the base comparison has to stay in
// front of it.
bool CRequestPeaceAction::HasSameTerms(CDiplomaticAction const& other) const
{
  return CDiplomaticAction::HasSameTerms(other) &&
         m_Terms.HasSameTerms(static_cast<CRequestPeaceAction const&>(other).m_Terms);
}

// Tests whether these two may make peace at all, not whether the terms are reasonable;
// GetAIAcceptance weighs those.
bool CRequestPeaceAction::IsValid()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  CWar const* war = status != nullptr ? status->GetWar() : nullptr;
  if (war == nullptr || !war->IsActive())
    return false;
  // Gold from a peer becomes a fixed-point amount, which holds whole numbers up to 2,147,483.
  if (m_Terms.GetGold() > 2147483)
    return false;
  // One of the two must lead its side. An ally may settle with the enemy leader, but two followers
  // cannot make peace with each other.
  if (!LeadsASide(*war, m_Actor) && !LeadsASide(*war, m_Recipient))
    return false;
  if (OverlordInSameWar(*actor, *recipient, war))
    return false;
  // The country whose succession is fought over can neither ask for peace nor be asked.
  if (war->IsSuccessionWar())
  {
    CCountryTag const target = war->GetSuccessionTarget();
    if (target == m_Recipient || target == m_Actor)
      return false;
  }
  return true;
}

bool CRequestPeaceAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && IsValid() && !HasDiplomatEnroute();
}

// Runs through the flat refusals first (0), then adds up points by the kind of terms, and last
// lets the recipient's own recent offer override the sum. The result is not clamped: it can fall
// below 0 or rise above 100.
int CRequestPeaceAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  CWar* war = status != nullptr ? status->GetWar() : nullptr;
  if (war == nullptr || OwnedCount(*actor) == 0)
    return 0;
  // Needed before GetPeaceScore, which prices vassalisation and releases from the givers.
  m_Terms.SetGiversAndTakers(m_Actor, m_Recipient);
  if (OverlordInSameWar(*actor, *recipient, war))
    return 0;
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  int const score = m_Terms.GetPeaceScore();
  bool const demanding = m_Terms.IsDemanding();
  // A recipient that is the revolution target refuses demands and white peace alike; only an offer
  // that gives it something is weighed.
  if (state.GetRevolutionTarget() == m_Recipient && (demanding || m_Terms.IsWhitePeace()))
    return 0;
  if (demanding && score > 100)
    return 0;
  CProvince const* capital = recipient->GetCapitalLocation();
  // Against an actor that is the revolution target, the recipient holds out until the actor
  // controls its capital.
  if (state.GetRevolutionTarget() == m_Actor && (capital == nullptr || capital->GetController() != m_Actor))
    return 0;
  // Seen from the recipient: positive when it is ahead of the actor.
  int const s = war->GetWarScore(m_Recipient, m_Actor);
  int const c = recipient->CalcCapacityForWar();
  int const q = MonthsSince(war->GetLastAction());
  // In an even war, with s from -9 to 9, nothing is accepted before a threshold of 6 months plus
  // the roll modulo 4. Outside that range no roll is drawn.
  int const sinceStart = MonthsSince(war->GetStartDate());
  // The answering opponent's own roll, never the synchronised one.
  if (s >= -9 && s <= 9 && sinceStart < 6 + CQRVAI::Rand() % 4)
    return 0;
  bool occupies = false;
  for (int id : actor->GetOwnedProvinces())
    if (CProvince const* province = state.GetProvince(id); province != nullptr && province->GetController() == m_Recipient)
      occupies = true;
  // Three cases follow: terms priced 0, demands and offers. A demand priced 20 with s = -40 and c
  // = 30 gives 100 - 80 / 3 - 30 = 44, the division being in whole numbers; a higher price, a
  // better war score or more capacity for war lowers it.
  CFixedPoint p;
  if (score == 0 && !m_Terms.IsAnnex())
  {
    // After six months each month without action adds 6 points, or 2.5 between neighbours. With q
    // = 4, c = 40 and no common border: 24 + 60 = 84.
    if (sinceStart > 6)
      p += CFixedPoint(q) * (recipient->IsNeighbour(m_Actor) ? Thousandths(2500) : CFixedPoint(6));
    // A recipient that holds none of the actor's land and has war exhaustion above 5 takes a white
    // peace outright.
    if (!occupies && recipient->GetWarExhaustion() > CFixedPoint(5))
      return 100;
    p += CFixedPoint(100 - c);
  }
  else if (demanding)
    p = CFixedPoint(100 - (score + s + 100) / 3 - c);
  else
  {
    p = CFixedPoint(score);
    CFixedPoint worth;
    // Values the actor's whole country, each province at the mean of its peace cost to its owner
    // and to the recipient.
    for (int id : actor->GetOwnedProvinces())
      if (CProvince const* province = state.GetProvince(id))
        worth += (province->GetPeaceCost(province->GetOwner()) + province->GetPeaceCost(m_Recipient)) / CFixedPoint(2);
    // An offer of at least 45% of that value counts fourfold. Only the price is multiplied, since
    // the other points are added afterwards: with a worth of 100, an offer of 45 starts at 180.
    if (score >= (worth * Thousandths(450)).GetTruncated())
      p = p * CFixedPoint(4);
    // Compares the offer with what the war score would justify, and a surplus counts double: score
    // 30 against s = 10 adds 40, while against s = 50 it takes away 20.
    int d = score - s;
    if (d > 0)
      d *= 2;
    p += CFixedPoint(d);
    p += CFixedPoint(100 - c) * Thousandths(500);
    if (!occupies)
      p += CFixedPoint(5) * recipient->GetWarExhaustion();
  }
  if (score != 0 || m_Terms.IsAnnex())
  {
    int const desired = DesiredPeaceLevel(m_Recipient, m_Actor);
    // The recipient does not refuse terms better than those it last proposed itself. If it offered
    // peace at 30, a demand of 20 or an offer of 40 returns 101. Equal terms keep the computed
    // points.
    if (desired != 0 && ((demanding && score < desired) || (!demanding && score > desired)))
      return 101;
  }
  return p.GetTruncated();
}

void CRequestPeaceAction::CreateDiplomaticDialog(CQRVIdler& idler)
{
  if (m_nType != REQUEST)
    return;
  CCountry* recipient = GetRecipientCountry();
  // Landless means that the recipient controls no province, even if it still owns some.
  bool const landless = recipient != nullptr && recipient->GetControlledProvinces().IsEmpty();
  if (landless && (IsComputerControlled(m_Actor) || (m_Terms.IsDemanding() && m_Terms.GetPeaceScore() <= 100)))
  {
    // The acceptance is a copy of the request with its type changed, sent as a game order instead
    // of being executed here. The copy is freed on leaving the block; no dialog opens in this
    // case.
    std::unique_ptr<CDiplomaticAction> answer(Clone());
    answer->SetType(ACCEPTED);
    if (CSession* session = idler.GetSession())
      CQRVAI::PostGameOrder(session, answer->CreateCommand());
    return;
  }
  idler.AddDiploIcon(*this, DIPLODIALOG_PEACE, m_Actor);
}

// ---- the answer

void CRequestPeaceAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus const* status = ActorStatus();
  CDiplomacyStatus const* back = RecipientStatus();
  // An answer after the two have left the war does nothing.
  if (status == nullptr || back == nullptr || status->GetWar() == nullptr || back->GetWar() == nullptr)
    return;
  CList<CMessageValue> values = StandardValues(LocalPlayer());
  values.Append(CMessageValue("ACTOR", actor->GetName()));
  values.Append(CMessageValue("RECIPIENT", recipient->GetName()));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  if (m_nType == ACCEPTED)
  {
    // ExecuteAccepted copies the givers from the terms, so they must be derived first, while both
    // parties are still in the war.
    m_Terms.SetGiversAndTakers(m_Actor, m_Recipient);
    // Winner means the one who takes under the terms, whatever the war score: the actor for a
    // demand, the recipient for an offer.
    CCountry& winner = m_Terms.IsDemanding() ? *actor : *recipient;
    CCountry& loser = m_Terms.IsDemanding() ? *recipient : *actor;
    values.Append(CMessageValue("TERMS", m_Terms.CreateDescription(winner.GetTag(), loser.GetTag())));
    // Told before the terms are carried out, because afterwards the loser may be annexed and its
    // capital in other hands.
    TellAnswer(true, values);
    ExecuteAccepted(winner, loser);
    if (COpponentStats::IsComputer(m_Actor) || COpponentStats::IsComputer(m_Recipient))
      ++COpponentStats::Access().warsEnded;
  }
  else if (m_nType == DECLINED)
  {
    TellAnswer(false, values);
    // Only the recipient pays for refusing better terms, and the flag is the one carried in the
    // terms, not worked out again here.
    if (m_Terms.IsBetter())
    {
      recipient->DecreaseStability(CFixedPoint(1));
      recipient->DoRevoltCheck(5);
    }
  }
}

// Carries the terms out while the war still stands, then takes the parties out of it, and annexes
// only after that. The order matters: the eligible lists are derived through the war, and they
// come back empty once it is gone.
void CRequestPeaceAction::ExecuteAccepted(CCountry& winner, CCountry& loser)
{
  CCountryTag const a = winner.GetTag();
  CCountryTag const b = loser.GetTag();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CQRVDate const today = DiplomacyToday();
  CWar* war = winner.GetRelation(b)->GetWar();
  if (war == nullptr)
    return;
  // These refer to the war's live lists; winners and losers below are copies that stay whole while
  // members leave.
  CCountryList const& winnerSide = SideOf(*war, a);
  CCountryList const& loserSide = SideOf(*war, b);
  bool const winnerLeads = Leads(winnerSide, a);
  bool const loserLeads = Leads(loserSide, b);
  CCountryList winners;
  CCountryList losers;
  // A leader makes peace for its whole side, a follower only for itself.
  if (winnerLeads)
    winners = winnerSide;
  else
    winners.Append(a);
  if (loserLeads)
    losers = loserSide;
  else
    losers.Append(b);
  bool const bothLead = winnerLeads && loserLeads;
  // The givers as the terms were priced: a province whose owner left them stays where it is.
  CCountryList const givers = m_Terms.GetGivers();

  // The gold passes between the two negotiating countries only; their allies neither pay nor
  // receive. IsValid has bounded the amount to what a fixed-point number holds.
  winner.AddIncome(INCOME_SPOILS, CFixedPoint(m_Terms.GetGold()));
  loser.AddExpense(EXPENSE_PEACE, CFixedPoint(m_Terms.GetGold()));

  if (m_Terms.GetForceReligiousConversion())
  {
    loser.SetReligion(winner.GetReligion(), true);
    loser.SetForceConverted();
  }

  if (m_Terms.GetBecomeVassal())
  {
    StartRelation<CVassal>(a, b, today);
    // Cuts the new vassal's ties to other landed countries: a former overlord's bond, alliances,
    // warnings and guarantees. The winner is skipped, or the bond just made would be ended too.
    for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    {
      CCountry* other = state.GetCountryAt(index);
      if (other == nullptr || other == &winner || other->GetOwnedProvinces().IsEmpty())
        continue;
      CDiplomacyStatus* bond = other->GetRelation(b);
      if (bond->IsLeadingVassal())
        Registry().EndRelation(bond->GetDependency());
      Registry().EndRelation(bond->GetAlliance());
      Registry().EndRelation(bond->GetWarning());
      Registry().EndRelation(bond->GetGuarantee());
    }
    winner.ChangeRelation(b, CFixedPoint(300));
    RefreshBoth();
  }

  // A union takes effect only in a war of succession. If both leaders settle such a war without
  // one, the winner loses 0.5 prestige.
  if (war->IsSuccessionWar())
  {
    if (m_Terms.GetUnion())
    {
      // The union joins the winner to the country fought over, which need not be the loser.
      CCountryTag const targetTag = war->GetSuccessionTarget();
      if (CCountry* target = FindCountryOf(targetTag))
      {
        StartRelation<CUnion>(a, targetTag, today);
        // Both countries share one ruler from now on; the one who made him frees him.
        if (target->GetCurrentMonarch()->IsValid())
          target->AddPreviousMonarch(target->GetCurrentMonarch());
        target->SetCurrentMonarch(winner.GetCurrentMonarch(), true);
        winner.AddPrestige(Thousandths(400));
      }
    }
    else if (bothLead)
      winner.AddPrestige(Thousandths(-500));
  }

  for (CProvince* province : m_Terms.GetProvinces())
  {
    if (!givers.Contains(province->GetOwner()))
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Peace: province " << province->GetID()
                                         << " no longer belongs to a giver" << std::endl;
      continue;
    }
    // The receiver can be an ally of the winner, for example one that occupies the province. That
    // ally then takes the badboy and any prestige, not the winner.
    CCountryTag const taker = m_Terms.GetProvinceTaker(province);
    CCountry* country = FindCountryOf(taker);
    if (country == nullptr)
      continue;
    province->Conquer(taker, today, true);
    // Each ceded province moves one point of badboy from the loser to its new owner: three
    // provinces relieve the loser by 3.
    loser.AddBadboy(CFixedPoint(-1));
    country->AddBadboy(CFixedPoint(1));
    if (province->IsCore(taker))
      country->AddPrestige(Thousandths(10));
    if (!province->IsDiscoveredBy(taker))
      province->Discover(taker, today, false, false);
  }

  for (CProvince* province : m_Terms.GetCoreClaims())
  {
    // The core may have gone since the terms were drawn up; such an entry costs no prestige.
    if (!province->IsCore(b))
      continue;
    province->RemoveAsCore(b, true);
    loser.AddPrestige(Thousandths(-10));
  }

  // The terms may name tags that are no vassals of the giver, so they are held against a fresh
  // list. The arguments are requester and enemy, not winner and loser: the demanding flag is
  // applied inside, and for an offer the latter pair would swap givers and takers.
  CCountryList eligibleVassals;
  m_Terms.BuildEligibleVassals(m_Actor, m_Recipient, eligibleVassals);
  for (CCountryTag const& vassal : m_Terms.GetVassalsToCancel())
  {
    CDiplomacyStatus* bond = loser.GetRelation(vassal);
    if (!eligibleVassals.Contains(vassal) || bond == nullptr || !bond->IsLeadingVassal())
      continue;
    Registry().EndRelation(bond->GetDependency());
    loser.AddPrestige(Thousandths(-50));
  }

  CCountryList eligibleNations;
  m_Terms.BuildEligibleNations(m_Actor, m_Recipient, eligibleNations);
  for (CCountryTag const& released : m_Terms.GetCountriesToRelease())
  {
    CCountry* country = FindCountryOf(released);
    if (country == nullptr || !eligibleNations.Contains(released))
      continue;
    CList<int> provinces;
    // Only cores the loser still owns go to the new country; provinces ceded above already have
    // another owner. If none are left, the release is skipped without any effect.
    for (int id : country->GetCoreProvinces())
      if (CProvince const* province = state.GetProvince(id); province != nullptr && province->GetOwner() == b)
        provinces.Append(id);
    int const n = provinces.GetSize();
    if (n == 0)
      continue;
    // The added 0.0005 turns the floor below into rounding to the nearest thousandth. For n = 3:
    // -0.06 + 0.0005 = -0.0595, times 1000 is -59.5, floored to -60, so -0.060 prestige.
    float const change = static_cast<float>(n) * -0.02f + 0.0005f;
    GetActorCountry()->AddPrestige(Thousandths(static_cast<int>(std::floor(change * 1000.0f))));
    // Releasing n provinces lowers the loser's badboy by n, unless the released country's religion
    // is one that can be annexed. A country without a religion counts as one that cannot.
    if (country->GetReligion() == nullptr || !country->GetReligion()->CanBeAnnexed())
      loser.AddBadboy(CFixedPoint(-n));
    CreateReleasedCountry(released, provinces);
    // The country has to exist with its provinces before it can be allied to the winner.
    StartRelation<CAlliance>(a, released, m_Date);
    winner.AddPrestige(Thousandths(50));
    winner.ChangeRelation(released, CFixedPoint(300));
  }

  // Settles every pair of a loser and a winner: two losers and three winners make six pairs. A
  // beaten country also gives up being defender of its religion.
  for (CCountryTag const& y : losers)
  {
    CCountry* beaten = FindCountryOf(y);
    if (beaten == nullptr)
      continue;
    if (CReligion* religion = beaten->GetReligion(); religion != nullptr && religion->GetDefender() == y)
      religion->SetDefender(CCountryTag());
    for (CCountryTag const& z : winners)
    {
      CCountry* victor = FindCountryOf(z);
      if (victor == nullptr)
        continue;
      CDiplomacyStatus* bond = beaten->GetRelation(z);
      bond->SetEmbargoing(false);
      if (!bond->HasOpenMarket())
        StartRelation<COpenMarket>(y, z, m_Date);
      // Occupied land goes back in both directions. This has to follow the cessions above, where
      // ceded provinces changed owner, so that only land not ceded is returned.
      beaten->GiveBackOccupiedProvinces(z);
      victor->GiveBackOccupiedProvinces(y);
    }
  }

  auto leave = [war](CCountryList const& members) {
    // Walks a copy, so removing members cannot disturb the loop whichever list was passed.
    CCountryList const copy = members;
    for (CCountryTag const& member : copy)
    {
      if (war->IsAttacker(member))
        war->RemoveAttacker(member, true);
      else
        war->RemoveDefender(member, true);
    }
  };
  // Each side leaves if the other one's leader made the peace. With two leaders both sides go. If
  // a follower settles with the enemy leader, only the follower leaves and the leader fights on
  // against the rest.
  if (loserLeads)
    leave(winners);
  if (winnerLeads)
    leave(losers);
  else if (m_Terms.IsAnnex())
  {
    // An annexed loser must be out of the war before it disappears, even when the winner is no
    // leader.
    CCountryList annexed;
    annexed.Append(b);
    leave(annexed);
  }

  if (m_Terms.IsAnnex())
  {
    CProvince const* capital = loser.GetCapitalLocation();
    // Annexing costs 2 badboy if the loser's capital is a core of the winner and 5 otherwise, also
    // when there is no capital. In a revolutionary war it costs nothing.
    CFixedPoint badboy(capital != nullptr && capital->IsCore(a) ? 2 : 5);
    if (war->IsRevolutionaryWar())
      badboy = CFixedPoint();
    winner.AddBadboy(badboy);
    winner.Annex(b);
  }

  // Comes last, when war membership and annexation are settled. Countries are looked up by tag
  // again, because the loser may have been annexed just above.
  for (CCountryTag const& party : winners)
    if (CCountry* country = FindCountryOf(party))
      country->AtWarStatusChange();
  for (CCountryTag const& party : losers)
    if (CCountry* country = FindCountryOf(party))
      country->AtWarStatusChange();
}

// Each party is shown the other's capital, and onlookers the recipient's. The sound is played for
// the actor alone, and an audience that is none of the three gets no message.
void CRequestPeaceAction::TellAnswer(bool accepted, CList<CMessageValue> const& values) const
{
  EAudience const audience = LocalAudience();
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (audience == AUDIENCE_ACTOR)
  {
    PlayOnce(accepted ? "diplomaticsuccess" : "diplomaticfailure");
    Tell(accepted ? "PEACEACCEPT" : "PEACEREJECT", values, m_Actor, recipient->GetCapitalLocation(), m_Recipient);
  }
  else if (audience == AUDIENCE_RECIPIENT)
    Tell(accepted ? "PEACEWEACCEPT" : "PEACEWEREJECT", values, m_Actor, actor->GetCapitalLocation(), m_Recipient);
  else if (audience == AUDIENCE_OTHER)
    Tell(accepted ? "PEACEACCEPTOTHER" : "PEACEREJECTOTHER", values, m_Actor, recipient->GetCapitalLocation(),
         m_Recipient);
}
