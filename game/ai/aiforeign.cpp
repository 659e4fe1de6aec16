// The foreign minister's tick, its war target and the war evaluation. The proposals and the
// peace terms are in aiforeignpeace.cpp.
#include "game/ai/aiforeign.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "game/ai/aiexpansion.h"
#include "game/ai/aigarrison.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/empire.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

int CountryCount()
{
  return CCountryDataBase::AccessInstance()->GetNumberOfCountries();
}

int Aggressiveness()
{
  return CCurrentGameState::AccessInstance().GetGamePlaySettings().GetValue(CGamePlaySettings::AIAGGRESSIVENESS);
}

bool InEmpire(CCountry const& country)
{
  // Membership goes by the capital alone; provinces held elsewhere in the empire do not count.
  int const capital = country.GetCapital();
  return capital > 0 && CCurrentGameState::AccessInstance().GetEmpire().IsMember(capital);
}


float Opinion(CDiplomacyStatus const* status)
{
  return status != nullptr ? status->GetValue().Get() : 0.0f;
}

int MilitarySkill(CCountry const& country)
{
  return country.GetCurrentMonarch() != nullptr ? country.GetCurrentMonarch()->GetMilitarySkill() : 0;
}

bool IsRepublic(CCountry const& country)
{
  return country.GetGovernment() != nullptr && country.GetGovernment()->IsRepublicanName();
}

bool Lists(CCountryList const& list, CCountryTag const& tag)
{
  for (CCountryTag const& entry : list)
    if (entry.GetIndex() == tag.GetIndex())
      return true;
  return false;
}

// The war exhaustion above which a country goes to no war, converted once: the walks of every
// tick ask for it with each country.
CFixedPoint const& WarExhaustionBound()
{
  static CFixedPoint const bound(0.1);
  return bound;
}

// The float held to the ints a truncation can give.
int TruncatedClamped(float value)
{
  // The result is used as a divisor of the random number, so it must be at least 1. The negated
  // test also sends a NaN to 1, and the upper bound keeps the cast within int.
  if (!(value > 1.0f))
    return 1;
  if (value >= static_cast<float>(INT_MAX))
    return INT_MAX;
  return static_cast<int>(value);
}
} // namespace

CAIForeignMinister::CAIForeignMinister(CAIKing& king) : CAIMinister(king)
{
  int const count = CountryCount();
  // One slot per database index, sized once here. The accessors check the range instead of growing
  // the lists, so a country added to the database later reads 0 and its offers are not stored.
  m_DesiredPeaceLevel.SetSize(count);
  m_LastPeaceOffer.SetSize(count);
  for (int i = 0; i < count; ++i)
    m_DesiredPeaceLevel[i] = m_LastPeaceOffer[i] = 0;
}

CAIForeignMinister::~CAIForeignMinister() = default;

CCountry* CAIForeignMinister::Us() const
{
  return CountryOfTag(GetCountry());
}

float CAIForeignMinister::PowerOf(CCountry& country)
{
  // A country without a ruler (between two) weighs nothing rather than failing.
  auto read = [&country] { return country.GetCurrentMonarch() != nullptr ? country.GetMilitaryPower().Get() : 0.0f; };
  auto const index = static_cast<std::size_t>(country.GetTag().GetIndex());
  // Without a slot for the country the power is read afresh. With one, the first reading is
  // reused, so m_WalkPowerRead must be kept as long as m_WalkPowers and its flags reset whenever
  // powers may have changed.
  if (index >= m_WalkPowers.size())
    return read();
  if (!m_WalkPowerRead[index])
  {
    m_WalkPowers[index] = read();
    m_WalkPowerRead[index] = true;
  }
  return m_WalkPowers[index];
}

CDiplomacyStatus* CAIForeignMinister::RelationWith(CCountryTag const& tag) const
{
  CCountry* us = Us();
  return us != nullptr && tag.GetIndex() > 0 ? us->GetRelation(tag) : nullptr;
}

void CAIForeignMinister::Start()
{
  CAIAgent::Start();
  // The first tick comes after 1 to 3 days, the later ones after 10 to 24.
  Tick(CQRVAI::Rand() % 3 + 1);
}

void CAIForeignMinister::SetNextTick()
{
  Tick(CQRVAI::Rand() % 15 + 10);
}

int CAIForeignMinister::GetDesiredPeaceLevel(CCountryTag const& tag) const
{
  int const index = tag.GetIndex();
  return index >= 0 && index < m_DesiredPeaceLevel.GetSize() ? m_DesiredPeaceLevel[index] : 0;
}

void CAIForeignMinister::SetLastPeaceOffer(CCountryTag const& tag, int value)
{
  int const index = tag.GetIndex();
  if (index >= 0 && index < m_LastPeaceOffer.GetSize())
    m_LastPeaceOffer[index] = value;
}

int CAIForeignMinister::GetLastPeaceOffer(CCountryTag const& tag) const
{
  int const index = tag.GetIndex();
  return index >= 0 && index < m_LastPeaceOffer.GetSize() ? m_LastPeaceOffer[index] : 0;
}

void CAIForeignMinister::SetWarTarget(CCountryTag const& tag, float value)
{
  m_WarTarget = tag;
  m_fWarTargetValue = value;
}

void CAIForeignMinister::NotifyTick()
{
  CCountry* us = Us();
  CAIKing* king = GetKing();
  if (us == nullptr || king == nullptr)
    return;
  if (CCountry* target = CountryOfTag(m_WarTarget))
  {
    CDiplomacyStatus const* status = RelationWith(m_WarTarget);
    // A target without land, or one we already fight, is dropped before it could be handed to the
    // king further down.
    if (target->GetOwnedProvinces().IsEmpty() || (status != nullptr && status->GetWar() != nullptr))
      SetWarTarget(CCountryTag(), 0.0f);
  }
  // Set ahead of the return below, so a minister without a diplomat still gets its next tick.
  SetNextTick();
  ClearBestProposal();
  if (!IsStarted() || us->GetAmountOfEnvoys(ENVOY_DIPLOMAT) < CFixedPoint(1))
    return;
  RebuildAccessNeeded();
  bool const atWar = us->IsAtWar();
  if (atWar)
    GetBestWarProposal();
  else
    GetBestPeaceProposal();
  // The king is given our target only while he prepares no other war.
  if (king->GetWarTargets().IsEmpty() && m_WarTarget.GetIndex() > 0)
    king->PrepareWar(m_WarTarget, m_fWarTargetValue);
  bool declared = false;
  CAIGarrisonMinister* garrison = king->GetGarrisonMinister();
  if (!atWar && garrison != nullptr)
  {
    CList<CCountryFloat*> const targets = king->GetWarTargets();
    for (CCountryFloat const* target : targets)
    {
      // Targets not ready are passed over, and the first ready one ends the walk: one attack a
      // tick at most.
      if (!garrison->AreWeReadyForWarWith(target->tag))
        continue;
      CDiplomacyStatus const* status = RelationWith(target->tag);
      CQRVDate const today = DiplomacyToday();
      std::unique_ptr<CDiplomaticAction> attack;
      // A throne is claimed instead of war declared where a royal marriage exists, no casus belli
      // does, and more than two diplomats are in stock. Either order counts as declared and holds
      // back this tick's proposal.
      if (status != nullptr && status->HasRoyalMarriage() && !status->HasCasusBelli() &&
          us->GetAmountOfEnvoys(ENVOY_DIPLOMAT) > CFixedPoint(2))
        attack = std::make_unique<CClaimThroneAction>(GetCountry(), target->tag, today);
      else
        attack = std::make_unique<CDeclareWarAction>(GetCountry(), target->tag, false, today);
      Post(attack->CreateCommand());
      declared = true;
      break;
    }
  }
  if (!declared && m_pBest != nullptr && m_fBestValue > SEND_VALUE)
    Post(m_pBest->CreateCommand());
  ClearBestProposal();
}

void CAIForeignMinister::ConsiderWarTarget(CCountryTag const& tag)
{
  // Our war exhaustion rules out every war before anything else is read or drawn, and the
  // peace-time walk asks for each country: most walks end here.
  if (CCountry const* us = Us(); us != nullptr && us->GetWarExhaustion() > WarExhaustionBound())
  {
    // The refusal still goes through ChooseWarTarget, because a war already being prepared with
    // this country has to be called off.
    ChooseWarTarget(tag, -1.0f);
    return;
  }
  ChooseWarTarget(tag, EvaluateWar(tag));
}

void CAIForeignMinister::ChooseWarTarget(CCountryTag const& tag, float value)
{
  CAIKing* king = GetKing();
  // The margin of 40 keeps the target from flipping on small or random differences. With nothing
  // stored (0) a value of 35 passes the first test but not the second; against a target stored at
  // 100 it takes more than 140. The same country also has to beat its own stored value to renew
  // it.
  if (value > 20.0f && value > m_fWarTargetValue + 40.0f)
    SetWarTarget(tag, value);
  else if (value < 0.0f && king != nullptr && king->IsPreparingWarWith(tag))
  {
    // Our own target is cleared along with the king's preparation; otherwise NotifyTick would hand
    // it straight back to him. Values from 0 to 20 change nothing.
    king->CancelPrepareWar(tag);
    if (m_WarTarget.GetIndex() == tag.GetIndex())
      SetWarTarget(CCountryTag(), 0.0f);
  }
}

float CAIForeignMinister::EvaluateWar(CCountryTag const& tag, char const** failed)
{
  // Without a reason asked for, the conditions that read little are tried first: any one of
  // them failing rules the war out whatever the others say.
  if (failed == nullptr && WarRuledOutCheaply(tag))
  {
#ifndef NDEBUG
    // Every cheap refusal must also be one of GetWarDesire's, so a bound changed in one has to
    // change in the other. Debug builds run the full evaluation to prove it.
    char const* named = nullptr;
    GetWarDesire(tag, &named);
    assert(named != nullptr);
#endif
    return -1.0f;
  }
  // The reason marks a refusal, not the sign: an allowed war can have a negative value too. So a
  // reason is collected even when the caller wants none.
  char const* why = nullptr;
  float result = GetWarDesire(tag, &why);
  if (why != nullptr)
  {
    if (failed != nullptr)
      *failed = why;
    return -1.0f;
  }
  // A desire of 100 gives a draw of 0 to 99 plus a fixed 20, so 20 to 119. Zero and negative
  // desires are left as they are and draw no random number.
  if (result > 0.0f)
    result = static_cast<float>(CQRVAI::Rand() % TruncatedClamped(result)) + result / 5.0f;
  // Us() cannot be null here, since GetWarDesire refuses without a country.
  CCountry* us = Us();
  // Distance beyond 50 costs 5 a point: at 80 a country that is no neighbour loses 150. This can
  // push the value below 0, which makes ChooseWarTarget cancel a preparation.
  if (!us->IsNeighbour(tag))
    result -= 5.0f * std::max(0.0f, us->GetDiplomaticDistance(tag).Get() - 50.0f);
  return result;
}

bool CAIForeignMinister::WarRuledOutCheaply(CCountryTag const& tag)
{
  CCountry* us = Us();
  CCountry* them = CountryOfTag(tag);
  CAIKing* king = GetKing();
  if (us == nullptr || them == nullptr || king == nullptr)
    return true;
  if (us->GetWarExhaustion() > WarExhaustionBound())
    return true;
  bool const neighbour = us->IsNeighbour(tag);
  if (!neighbour && (us->GetNumOfPorts() < 1 || them->GetNumOfPorts() < 1))
    return true;
  // The quarter is rounded down: with 10 provinces owned, controlling 0 or 1 rules the war out,
  // while a country with 3 or fewer is never ruled out here.
  if (them->GetControlledProvinces().GetSize() < them->GetOwnedProvinces().GetSize() / 4)
    return true;
  if (!neighbour && them->GetTechnologyGroup() != us->GetTechnologyGroup())
  {
    CAIExpansionMinister* expansion = king->GetExpansionMinister();
    bool const plans = expansion != nullptr && expansion->GetNumberOfChildren() > 0;
    if (!plans || them->GetReligion() == nullptr || !them->GetReligion()->CanBeAnnexed())
      return true;
  }
  CCountryTag const& revolutionTarget = CCurrentGameState::AccessInstance().GetRevolutionTarget();
  // While a real revolution target exists, a country that is no republic may only fight that one.
  // GetWarDesire asks this last, here it saves the whole evaluation.
  return revolutionTarget.GetIndex() > 0 && revolutionTarget.IsReal() && revolutionTarget.GetIndex() != tag.GetIndex() &&
         !IsRepublic(*us);
}

float CAIForeignMinister::GetStrengthRatio(CCountryTag const& tag)
{
  CCountry* us = Us();
  CCountry* them = CountryOfTag(tag);
  if (us == nullptr || them == nullptr)
    return 0.0f;
  int const aggressiveness = Aggressiveness();
  // The 1 added on both sides keeps powerless countries comparable. Powers of 30 with an ally of
  // 20 against 24 give 51 / 25 = 2.04.
  float ours = PowerOf(*us) + 1.0f;
  // Doubled before the allies are added, so their power counts once.
  if (aggressiveness == 2)
    ours *= 2.0f;
  for (CCountryTag const& ally : us->GetAllies())
  {
    CCountry* friendCountry = CountryOfTag(ally);
    CDiplomacyStatus const* towards = friendCountry != nullptr ? friendCountry->GetRelation(tag) : nullptr;
    // An ally counts only if it could join: no truce with the target, no war of its own, low
    // exhaustion and stability of 0 or more. Having no relation with the target is no obstacle.
    if (friendCountry != nullptr && (towards == nullptr || !towards->HasTruce()) && !friendCountry->IsAtWar() &&
        !(friendCountry->GetWarExhaustion() > WarExhaustionBound()) && !(friendCountry->GetStability() < CFixedPoint()))
      ours += PowerOf(*friendCountry);
  }
  float theirs = PowerOf(*them) + 1.0f;
  if (them->IsVassal())
    if (CCountry* overlord = CountryOfTag(them->GetOverlord()))
      theirs += PowerOf(*overlord);
  // Their helpers are added without the tests ours must pass, so the ratio leans towards caution.
  for (CCountryTag const& ally : them->GetAllies())
    if (CCountry* other = CountryOfTag(ally))
      theirs += PowerOf(*other);
  // A guarantor that is also an ally was added above and must not count twice.
  for (CCountryTag const& guarantor : them->GetGuarantees())
    if (CCountry* other = CountryOfTag(guarantor); other != nullptr && !Lists(them->GetAllies(), guarantor))
      theirs += PowerOf(*other);
  return ours / std::max(theirs, 0.01f);
}

// Works in three stages: conditions that refuse outright, a sum of bonuses steered by the strength
// ratio, and a final scaling by faith. Refusals can still come from the later stages, so a caller
// must look at the reason and not only at the result.
float CAIForeignMinister::GetWarDesire(CCountryTag const& tag, char const** failed)
{
  auto fail = [failed](char const* why) {
    if (failed != nullptr)
      *failed = why;
    return -1.0f;
  };
  CCountry* us = Us();
  CCountry* them = CountryOfTag(tag);
  CAIKing* king = GetKing();
  CDiplomacyStatus* status = RelationWith(tag);
  if (us == nullptr || them == nullptr || king == nullptr || status == nullptr || tag.GetIndex() == GetCountry().GetIndex())
    return fail("no country");

  // --- conditions (most candidates fail one of the first, before the rest is read)
  if (us->GetWarExhaustion() > WarExhaustionBound())
    return fail("war exhaustion");
  bool const superBadboy = them->IsSuperBadboy();
  // Below -2 nobody goes to war; from -2 up to 0 only a country over the badboy limit may be
  // attacked.
  if (us->GetStability() < CFixedPoint(-2) || (us->GetStability() < CFixedPoint() && !superBadboy))
    return fail("stability");
  if (them->GetOverlord().GetIndex() == GetCountry().GetIndex())
    return fail("our vassal");
  if (status->HasTruce())
    return fail("truce");
  // The action is built only to ask whether it is allowed; nothing is posted.
  if (!CDeclareWarAction(GetCountry(), tag, false, DiplomacyToday()).IsSelecable())
    return fail("declaration not selectable");
  bool const neighbour = us->IsNeighbour(tag);
  if (!neighbour && (us->GetNumOfPorts() < 1 || them->GetNumOfPorts() < 1))
    return fail("no ports");
  if (them->IsVassal())
    if (CCountry* overlord = CountryOfTag(them->GetOverlord()); overlord != nullptr && overlord->GetTag().IsReal())
      if (CDiplomacyStatus const* bond = RelationWith(overlord->GetTag()); bond != nullptr && bond->HasAlliance())
        return fail("vassal of an ally");
  int const aggressiveness = Aggressiveness();
  if (aggressiveness == 1 && (status->HasRoyalMarriage() || Opinion(status) > 100.0f))
    return fail("friendly");
  if (them->GetControlledProvinces().GetSize() < them->GetOwnedProvinces().GetSize() / 4)
    return fail("mostly occupied");
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CEmpire const& empire = state.GetEmpire();
  // The index test keeps a vacant throne from matching a null country.
  bool const emperor = empire.GetEmperor().GetIndex() == GetCountry().GetIndex() && GetCountry().GetIndex() > 0;
  bool const theyInEmpire = InEmpire(*them);
  // An emperor needs a permanent casus belli against a member, while two ordinary members need
  // just any. Being over the badboy limit waives both rules.
  if (!superBadboy && emperor && theyInEmpire && !status->HasPermanentCasusBelli())
    return fail("imperial prince");
  if (!superBadboy && theyInEmpire && InEmpire(*us) && !status->HasCasusBelli())
    return fail("empire without casus belli");
  if (!neighbour && them->GetTechnologyGroup() != us->GetTechnologyGroup())
  {
    CAIExpansionMinister* expansion = king->GetExpansionMinister();
    bool const plans = expansion != nullptr && expansion->GetNumberOfChildren() > 0;
    if (!plans || them->GetReligion() == nullptr || !them->GetReligion()->CanBeAnnexed())
      return fail("not a colonial war");
  }

  // --- value
  CCountryTag const& revolutionTarget = state.GetRevolutionTarget();
  bool const isRevolutionTarget = revolutionTarget.GetIndex() > 0 && revolutionTarget.GetIndex() == tag.GetIndex();
  float bonus = 0.0f;
  // An emperor gains 50 for each empire member an outsider is fighting: two such wars give 100.
  if (!superBadboy && emperor && !theyInEmpire)
    for (CCountryTag const& enemy : them->GetCurrentAtWarWith())
      if (CCountry const* other = CountryOfTag(enemy); other != nullptr && InEmpire(*other))
        bonus += 50.0f;
  if (isRevolutionTarget)
    bonus += 1.0f;
  // Opinion counts a twentieth, inverted: -100 adds 5 and +100 takes 5 off.
  float value = them->GetBadboy().Get() + bonus - 0.05f * Opinion(status);
  if (status->HasCasusBelli())
    value += 10.0f;

  float const ratio = GetStrengthRatio(tag);

  // --- the ladder
  if (neighbour)
  {
    // Adds to the next step instead of replacing it: a neighbour at ratio 3.5 gets 50 here and 40
    // below, 90 in all.
    if (ratio > 6.0f)
      value += 100.0f;
    else if (ratio > 5.0f)
      value += 70.0f;
    else if (ratio > 4.0f)
      value += 60.0f;
    else if (ratio > 3.0f)
      value += 50.0f;
  }
  // From above 0.75 up to 1 the value stays as it is, and above 0.5 it loses 5. At 0.5 or less the
  // war survives only against the revolution target (above 0.33), a neighbour already at war, or a
  // country over the badboy limit.
  if (ratio > 1.0f)
  {
    value += ratio > 2.0f ? 40.0f : ratio > 1.5f ? 25.0f : ratio > 1.25f ? 10.0f : 5.0f;
    if (status->HasPermanentCasusBelli())
      value += 100.0f;
    if (Lists(king->GetThreatList(), tag))
      value += 100.0f;
  }
  else if (ratio > 0.75f)
  {
  }
  else if (ratio > 0.5f)
    value -= 5.0f;
  else if (ratio > 0.33f && isRevolutionTarget)
    value -= 10.0f;
  else if (neighbour && them->IsAtWar())
    value -= 10.0f;
  else if (!superBadboy)
    return fail("too strong");
  if (ratio > 0.25f && Lists(king->GetEnemyList(), tag))
    value += 10.0f;
  // Between two large countries strength and skill dominate: ratio 2 with a casus belli and rulers
  // of skill 6 against 4 add 400 + 200.
  if (us->GetOwnedProvinces().GetSize() > 15 && them->GetOwnedProvinces().GetSize() > 15)
  {
    if (ratio > 1.0f && status->HasCasusBelli())
    {
      int const skill = MilitarySkill(*us) - MilitarySkill(*them);
      if (skill > 0)
        value += 200.0f * static_cast<float>(skill);
      value += 100.0f * ratio;
    }
    if (superBadboy)
      value += 800.0f;
  }
  CCulture const* ourCulture = us->GetPrimaryCulture();
  CCulture const* theirCulture = them->GetPrimaryCulture();
  if (ratio > 1.5f && ourCulture != nullptr && theirCulture != nullptr && theirCulture->GetGroup() == ourCulture->GetGroup())
    value += 200.0f;
  if (ratio > 0.33f && !IsRepublic(*us) && isRevolutionTarget)
  {
    // With skill 3 and 20 provinces this adds 600 + 200, and a ratio of 1.5 another 150.
    value += 200.0f * static_cast<float>(MilitarySkill(*us)) + 10.0f * static_cast<float>(us->GetOwnedProvinces().GetSize());
    if (ratio > 1.0f)
      value += 100.0f * ratio;
  }
  // The ladder lets a neighbour already at war through at any ratio; this second floor stops it
  // below 0.33.
  if (ratio < 0.33f && !superBadboy)
    return fail("too strong");
  // Ties only lower the value here: an ally we are also married to costs 30.
  if (status->HasAlliance())
    value -= 20.0f;
  if (status->HasRoyalMarriage())
    value -= 10.0f;
  if (status->HasDependency())
    value -= 30.0f;
  if (superBadboy)
    value += 100.0f;

  // --- the final value
  float result = value + 2.0f * them->GetWarExhaustion().Get();
  CReligion const* ourFaith = us->GetReligion();
  CReligion const* theirFaith = them->GetReligion();
  // Faith scales the whole sum, their war exhaustion included: 70 becomes 35 for the same religion
  // and 140 for another group. A negative sum is scaled as well, so -10 doubles to -20.
  if (ourFaith != nullptr && ourFaith == theirFaith)
    result *= 0.5f;
  else if (ourFaith != nullptr && theirFaith != nullptr && ourFaith->GetGroup() != theirFaith->GetGroup())
    result *= 2.0f;
  // Standing last, this reason is reported only when no other condition has failed.
  if (revolutionTarget.GetIndex() > 0 && revolutionTarget.IsReal() && !IsRepublic(*us) && !isRevolutionTarget)
    return fail("revolution target elsewhere");
  return result;
}
