// Succession: when a ruler dies, who follows him (a plain heir, a regent, an heir abroad who
// inherits the realm, a foreign ruler in personal union, or two claimants who go to war), how a
// ruler is installed and announced, and what his accession does to the unions he leads.
// Every draw comes from the synchronised generator in the order written here.
#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/frame/sound.h"
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/countrytext.h"
#include "game/country/empire.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/military/unit.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/qrvidler.h"
#include "game/state/statecraftorders.h"

namespace
{
constexpr EDebugRandom RANDOM_RULER_DEATH = EDebugRandom(14);
constexpr EDebugRandom RANDOM_SUCCESSION = EDebugRandom(15);
constexpr EDebugRandom RANDOM_HEIR = EDebugRandom(16);
constexpr EDebugRandom RANDOM_UNION_INHERITANCE = EDebugRandom(17);

int RulersOption()
{
  // Zero, also the answer without a game state, is the setting under which rulers die here.
  // CheckMonarchDeath and CanConvertRuler refuse for anything above it, and FindInauguration
  // treats 1 as a case of its own.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) : 0;
}

bool IsComputer(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->IsControllerAI(tag);
}

bool IsEmperor(CCountryTag const& tag)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.GetIndex() != 0 && state->GetEmpire().GetEmperor().GetIndex() == tag.GetIndex();
}

int TruncatedDefine(CountryDefines define)
{
  return CDefines::AccessInstance()->GetValue(define).GetTruncated();
}

// The local player's country has discovered the country's capital.
bool PlayerSeesCapital(CCountry const& country)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CProvince const* capital = country.GetCapitalLocation();
  return state != nullptr && capital != nullptr && state->GetPlayer().IsCountry() &&
         capital->IsDiscoveredBy(state->GetPlayer());
}

void Send(char const* key, CList<CMessageValue> const& values, CCountry const& about, CCountry const& zoom)
{
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CMessage const message(handler->GetMessageType(key), values, zoom.GetTag(), zoom.GetCapitalLocation(), about.GetTag());
  if (zoom.GetCapitalLocation() != nullptr)
    handler->DoMessage(message, handler, &CMessageHandler::ZoomToProvince);
  else
    handler->DoMessage(message);
}

void PlayUnlessPlaying(char const* name)
{
  int const id = CSound::GetIdFromName(name, false);
  CSound* sound = CSound::AccessInstance();
  if (!sound->IsPlaying(id))
    sound->Play(id);
}

bool HasClaimant(CCountryTag const& tag)
{
  return tag.GetIndex() != 0 && tag.GetString() != "XXX";
}

// The judgement of a new ruler's skills in the announcement.
CString JudgeSkills(CMonarch const& ruler)
{
  int const adm = ruler.GetAdministrativeSkill();
  int const mil = ruler.GetMilitarySkill();
  int const dip = ruler.GetDiplomaticSkill();
  char const* key = "NEWMON_AVARAGE";
  bool named = true;
  // The first match wins, and on a tie military comes before administrative and administrative
  // before diplomatic. Administrative 6, military 6 and diplomatic 2 is GOODMIL; 6, 4 and 6 is
  // GOODADM; 5, 4 and 4 matches nothing and keeps the average text, which carries no name.
  if (adm <= 3 && mil <= 3 && dip <= 3)
  {
    key = "NEWMON_INFERIOR";
    named = false;
  }
  else if (adm > 5 && mil > 5 && dip > 5)
    key = "NEWMON_SUPERIOR";
  else if (mil > 5 && adm <= mil && dip <= mil)
    key = "NEWMON_GOODMIL";
  else if (adm > 5 && mil <= adm && dip <= adm)
    key = "NEWMON_GOODADM";
  else if (dip > 5 && adm <= dip && mil <= dip)
    key = "NEWMON_GOODDIP";
  else
    named = false;
  CText text = CCreateText(__FILE__, __LINE__)(key);
  if (named)
    text.Set("MONARCHNAME", ruler.GetName());
  return FinishText(text);
}
} // namespace

long long CCountry::YearNumber(CQRVDate const& date)
{
  // A year here is a flat 365 days with the fraction cut off, leap days not allowed for: day 729
  // is year 1 and day 730 is year 2.
  return static_cast<long long>(static_cast<double>(date.GetJulianDay()) / 365.0);
}

CCountry* CCountry::FindLesserUnionPartner() const
{
  // In such a relation this country is the lesser, so the target returned is the senior partner,
  // the same target UpdateSubjectStatus takes as overlord.
  for (CDiplomacyStatus const* status : m_Diplomacy)
    if (status->IsLesserInUnion())
      return status->GetTarget().GetCountry();
  return nullptr;
}

int CCountry::GetRulerDeathThreshold()
{
  // The accession date is looked up once and kept. While the search finds nothing the field stays
  // empty, and the next call searches again.
  if (m_AccessionDate == CQRVDate())
    m_AccessionDate = FindInauguration(m_pCurrentMonarch, GetHistory());
  int threshold = TruncatedDefine(COUNTRY_RULER_DEATH_BASE);
  if (CLeader const* leader = m_pCurrentMonarch->GetLeader())
    if (leader->GetUnit() != nullptr && leader->GetUnit()->InCombat())
      threshold += TruncatedDefine(COUNTRY_RULER_DEATH_IN_COMBAT);
  long long const years = GetToday().GetJulianDay() / CGregorianDate::nDaysInYear -
                          m_AccessionDate.GetJulianDay() / CGregorianDate::nDaysInYear;
  // The steps pile up: 20 years add nothing, 21 add 21, 31 add 31 and 100, and 51 add 51, 100 and
  // 1000, which is 1151 on top of the base.
  if (years >= 21)
    threshold += static_cast<int>(years);
  if (years >= 31)
    threshold += 100;
  if (years >= 51)
    threshold += 1000;
  return threshold;
}

// True is returned where the throne still needs a ruler. False means that the ruler lives on, or
// that this call has already settled the matter through a regent, an inheritance or a union, so no
// further ruler should be installed.
bool CCountry::CheckMonarchDeath()
{
  if (RulersOption() > 0)
    return false;
  if (m_AccessionDate == CQRVDate())
    m_AccessionDate = FindInauguration(m_pCurrentMonarch, GetHistory());
  if (m_pCurrentMonarch->IsRegent())
    return false;
  // A draw below the threshold is a death. Otherwise the ruler stays, unless the current one is an
  // invalid entry: true then asks for a replacement at once, without the checks on unions and the
  // first year.
  int const threshold = GetRulerDeathThreshold();
  // The generator's values lie below 32768: the modulo leaves the draw as it is.
  if (CRandom::GetInteger(RANDOM_RULER_DEATH) % 91250 >= threshold)
    return !m_pCurrentMonarch->IsValid();

  // The lesser partner's ruler is the senior's and changes with him.
  if (m_nUnions > 0 && FindLesserUnionPartner() != nullptr)
    return false;
  // A death within 365 days of the accession is passed over. The death draw is already spent here,
  // so moving this check above it would shift the later draws.
  CQRVDate firstYear = m_AccessionDate;
  firstYear += 365 * CGregorianDate::nMySecondsInDay;
  if (firstYear > GetToday())
    return false;
  if (m_pGovernment->IsRepublicanName())
    return true;
  // One draw from 0 to 999 picks the course: below 810 a plain heir, up to 949 a regent, 950 to
  // 952 the lottery for a computer country at peace that is not the emperor, and otherwise a
  // succession war or a union. A draw of 980 leads to the war test with two royal marriages and to
  // a union with one.
  int const draw = CRandom::GetInteger(RANDOM_SUCCESSION) % 1000;
  if (draw < 810)
    return true;
  if (m_nUnions > 0 || IsGovernmentReligious())
    return true;
  // A lucky country gets a regent for any draw that comes this far, so this method never has it
  // inherited, fought over or made the lesser partner of a union.
  if (draw < 950 || m_bLucky)
  {
    BreakOldRoyalMarriages();
    CreateRegent();
    return false;
  }
  // The answer is inverted because the lottery returns true when an heir took the realm, and then
  // no ruler is needed. When nobody qualifies, a plain heir follows.
  if (draw <= 952 && IsComputer(m_Tag) && !m_bAtWar && !IsEmperor(m_Tag))
    return !RunInheritanceLottery();
  if (m_nUnions > 0 || m_bSubject)
    return true;
  if (draw >= 970 && m_nRoyalMarriages > 1)
    return TestSuccessionWar();
  return FormPersonalUnion();
}

bool CCountry::RunInheritanceLottery()
{
  // A lucky country is entered twice: with three candidates, one of them lucky, there are four
  // entries and two of them are his. Heirs must be bound by a royal marriage, be at peace, have
  // neither regent nor overlord, and own at least as many provinces as this country.
  CArray<CCountry*> entries;
  for (CDiplomacyStatus const* status : m_Diplomacy)
  {
    CCountry* candidate = status->GetTarget().GetCountry();
    if (candidate == nullptr || candidate == this || !status->HasRoyalMarriage())
      continue;
    if (candidate->GetCurrentMonarch()->IsRegent() || candidate->IsAtWar() || candidate->IsSubject())
      continue;
    if (candidate->m_OwnedProvinces.GetSize() < m_OwnedProvinces.GetSize())
      continue;
    entries.Add(candidate);
    if (candidate->IsLucky())
      entries.Add(candidate);
  }
  if (entries.GetSize() == 0)
    return false;
  CCountry* heir = entries[CRandom::GetInteger(RANDOM_HEIR) % entries.GetSize()];
  GetInheritedBy(heir->GetTag());
  return true;
}

bool CCountry::TestSuccessionWar()
{
  CList<CCountry*> candidates;
  for (CDiplomacyStatus const* status : m_Diplomacy)
  {
    CCountry* candidate = status->GetTarget().GetCountry();
    if (candidate == nullptr || candidate == this || !status->HasRoyalMarriage() || status->GetWar() != nullptr)
      continue;
    if (candidate->GetCurrentMonarch()->IsRegent() || candidate->IsLesserInUnion() || candidate->IsSubject())
      continue;
    candidates.Append(candidate);
  }
  if (candidates.GetSize() < 2)
    return true;
  // Prestige weighs 200 to 1 against tax income, and each part is cut to a whole number by itself:
  // prestige 0.5 and income 12.7 score 100 + 12 = 112.
  auto score = [](CCountry* country) {
    return (country->GetPrestige() * CFixedPoint(200)).GetTruncated() + country->GetTaxIncome().GetTruncated();
  };
  // Strictly higher scores replace the best: on a tie the first in index order stays.
  auto best = [&](CCountry const* excluded) {
    CCountryTag found;
    int bestScore = -999999;
    for (CCountry* candidate : candidates)
    {
      if (candidate == excluded)
        continue;
      // The second search passes the first claimant as excluded, which drops that country and any
      // already at war with it, since the two are to start a new war over this throne.
      if (excluded != nullptr && excluded->GetRelation(candidate->GetTag())->GetWar() != nullptr)
        continue;
      int const value = score(candidate);
      if (value > bestScore)
      {
        bestScore = value;
        found = candidate->GetTag();
      }
    }
    return found;
  };
  CCountryTag const first = best(nullptr);
  if (!HasClaimant(first))
    return true;
  CCountryTag const second = best(first.GetCountry());
  if (!HasClaimant(second))
    return true;
  // From here on the throne is filled by a regent while the claim is open, hence the false below;
  // the earlier returns of true leave it to a plain heir.
  CreateRegent();
  Log(__FILE__, __LINE__, LOG_GAME) << m_Tag.GetTag() << ": claimants " << first.GetTag() << " and " << second.GetTag()
                                    << " to the throne" << std::endl;
  if (IsLocalPlayer())
  {
    if (m_pGraphicsOwner != nullptr)
      m_pGraphicsOwner->OfferSuccessionWar(first, second);
  }
  else if (m_pAI != nullptr)
    // Only the machine that runs the opponent posts: every machine then fights the same war.
    PostOrder(new CCreateSuccessionWarCommand(m_Tag, first, second));
  return false;
}

bool CCountry::FormPersonalUnion()
{
  CArray<CCountry*> candidates;
  for (CDiplomacyStatus const* status : m_Diplomacy)
  {
    CCountry* candidate = status->GetTarget().GetCountry();
    if (candidate == nullptr || candidate == this || !status->HasRoyalMarriage())
      continue;
    if (candidate->GetCurrentMonarch()->IsRegent() || candidate->GetNumOfUnions() > 0 || candidate->IsSubject())
      continue;
    if (candidate->GetRelation(m_Tag)->GetWar() != nullptr)
      continue;
    candidates.Add(candidate);
  }
  if (candidates.GetSize() == 0)
    return true;
  CCountry* partner = candidates[CRandom::GetInteger(RANDOM_HEIR) % candidates.GetSize()];
  CQRVDate const today = GetToday();
  CDiplomacy& registry = CCurrentGameState::AccessInstance().GetDiplomacy();
  CUnion* personalUnion = new CUnion();
  personalUnion->Init(partner->GetTag(), m_Tag, today);
  registry.AddActive(personalUnion, true);
  personalUnion->OnEnable();
  CAlliance* alliance = new CAlliance();
  alliance->Init(partner->GetTag(), m_Tag, today);
  registry.AddActive(alliance, true);
  alliance->OnEnable();

  CMonarch* shared = partner->GetCurrentMonarch();
  // The order matters. RemoveOldMonarch works on m_pCurrentMonarch, so after SetCurrentMonarch it
  // would retire the shared ruler instead. The marriages end before the change too, as their
  // message takes the ruler's name, and after the candidates were picked by those same marriages.
  RemoveOldMonarch();
  BreakOldRoyalMarriages();
  SetCurrentMonarch(shared, false);
  // The accession is recorded as a union change that carries the ruler's ID, which is what
  // FindAccession compares for a ruler shared from abroad.
  CUnionMonarchChange* change = new CUnionMonarchChange(*this);
  change->AssignMember(shared->GetID());
  AddHistory(change, today);
  RefreshKnowledge();
  // Must follow the registering of the union, since the subject flags and the overlord are derived
  // from the relations.
  UpdateSubjectStatus();
  partner->RefreshKnowledge();

  CString const title = partner->GetGovernment()->GetRulerTitle(shared->IsFemale());
  CList<CMessageValue> values;
  values.Append(CMessageValue("MONARCHTITLE", GetLocalisedText("MY") + " " + title));
  values.Append(CMessageValue("TITLE", title));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_CHAN")));
  values.Append(CMessageValue("INHERITED", GetName()));
  values.Append(CMessageValue("COUNTRY", partner->GetName()));
  if (partner->IsLocalPlayer())
    Send("UNIONWEMASTER", values, *partner, *this);
  else if (IsLocalPlayer())
    Send("UNIONWELESSER", values, *this, *partner);
  else if (PlayerSeesCapital(*this) || PlayerSeesCapital(*partner))
    Send("UNIONOTHER", values, *partner, *this);
  return false;
}

void CCountry::CreateNewMonarch(CMonarch* monarch)
{
  InstallMonarch(monarch, false);
}

void CCountry::InstallMonarch(CMonarch* monarch, bool unionRuler)
{
  int const option = RulersOption();
  CQRVDate const today = GetToday();
  bool unionsContinue = false;
  // Unions are settled first, while the old ruler is still in place. Each partner is absorbed,
  // kept for the new ruler, or let go with a ruler of its own when the relation's value is below
  // zero.
  if (m_nUnions > 0 && option == 0)
    for (int index = 0; index < m_Diplomacy.GetSize(); ++index)
    {
      CDiplomacyStatus* status = m_Diplomacy[index];
      CCountry* lesser = status->GetTarget().GetCountry();
      if (lesser == nullptr || lesser == this || !status->IsLeadingUnion())
        continue;
      bool inherit = false;
      if (IsComputer(lesser->GetTag()) && m_OwnedProvinces.GetSize() > lesser->m_OwnedProvinces.GetSize())
      {
        // Stability 2 gives 20, a shared culture group 25 more and luck 10 more, 55 in all, so
        // draws 0 to 54 let the partner be absorbed. Negative stability counts as 0.
        int chance = std::max(0, 10 * m_Stability.GetTruncated());
        CCulture const* own = m_pPrimaryCulture;
        CCulture const* theirs = lesser->GetPrimaryCulture();
        if (own != nullptr && theirs != nullptr && own->GetGroup() != nullptr && own->GetGroup() == theirs->GetGroup())
          chance += 25;
        if (m_bLucky)
          chance += 10;
        inherit = chance > CRandom::GetInteger(RANDOM_UNION_INHERITANCE) % 100;
      }
      // War is tested after the draw, so it blocks the inheritance without changing how many
      // numbers are drawn.
      if (m_bAtWar || lesser->IsAtWar())
        inherit = false;
      bool const friendly = status->GetValue() >= CFixedPoint();
      if (friendly && inherit)
      {
        lesser->GetInheritedBy(m_Tag);
        continue;
      }
      if (friendly)
      {
        unionsContinue = true;
        continue;
      }
      EndUnionWith(*lesser);
    }

  bool const generated = monarch == nullptr;
  if (generated)
  {
    monarch = new CMonarch();
    m_MadeRulers.Append(monarch);
    CString const name = m_pGovernment->IsRepublicanName() ? GetNewRepublicName(false) : GetNewMonarchName(monarch);
    monarch->SetHistoricalID();
    monarch->GenerateStats(name, m_bLucky ? 2 : 0);
  }
  if (option == 0)
    BreakOldRoyalMarriages();
  m_bForceConverted = false;
  // The regent flag and the name are taken before the ruler is removed, as the announcement needs
  // them afterwards.
  CMonarch const* leaving = m_pCurrentMonarch;
  bool const leavingRegent = leaving->IsRegent();
  CString const leavingName = leaving->GetName();
  RemoveOldMonarch();
  if (unionRuler)
  {
    SetCurrentMonarch(monarch, false);
    if (option == 0)
    {
      CUnionMonarchChange* change = new CUnionMonarchChange(*this);
      change->AssignMember(monarch->GetID());
      AddHistory(change, today);
    }
  }
  else
    SetCurrentMonarch(monarch, option == 0);
  AnnounceNewMonarch(leavingRegent, leavingName);

  // The partners that stay get the same ruler object through this same method, so a partner that
  // leads unions of its own can pass him on in turn.
  if (unionsContinue)
    for (CDiplomacyStatus* status : m_Diplomacy)
    {
      CCountry* lesser = status->GetTarget().GetCountry();
      if (lesser != nullptr && lesser != this && status->IsLeadingUnion())
        lesser->InstallMonarch(monarch, true);
    }
}

void CCountry::EndUnionWith(CCountry& lesser)
{
  // InstallMonarch calls this before it removes the old ruler, so m_pCurrentMonarch is still the
  // shared one; he joins the lesser's former rulers and is named in the message.
  CString const leavingName = m_pCurrentMonarch->GetName();
  lesser.AddPreviousMonarch(m_pCurrentMonarch);
  lesser.CreateNewMonarch(nullptr);
  // The dependency ends before the flags are refreshed below, because UpdateSubjectStatus derives
  // them from the relations.
  if (CDependency* dependency = GetRelation(lesser.GetTag())->GetDependency())
    CCurrentGameState::AccessInstance().GetDiplomacy().EndRelation(dependency);
  RefreshKnowledge();
  lesser.RefreshKnowledge();
  lesser.UpdateSubjectStatus();
  if (lesser.IsLocalPlayer())
  {
    CList<CMessageValue> values = lesser.GetStandardMessageList();
    values.Append(CMessageValue("COUNTRY", GetName()));
    values.Append(CMessageValue("KING", leavingName));
    Send("PUEND", values, lesser, *this);
  }
}

void CCountry::AnnounceNewMonarch(bool leavingRegent, CString const& leavingName)
{
  bool const own = IsLocalPlayer();
  if (!PlayerSeesCapital(*this))
    return;
  CList<CMessageValue> values = GetStandardMessageList();
  values.Append(CMessageValue("TITLE", GetRulerTitle()));
  if (m_pGovernment->IsRepublicanName())
  {
    values.Append(CMessageValue("RISE", GetLocalisedText("MONARCH_HOW_PRES")));
    values.Append(CMessageValue("ACTION", GetLocalisedText("MONARCH_ACTION_PRES")));
    values.Append(CMessageValue("MOURN", CString()));
  }
  else
  {
    values.Append(CMessageValue("RISE", GetLocalisedText("MONARCH_HOW_KING")));
    values.Append(CMessageValue("ACTION", GetLocalisedText("MONARCH_ACTION_KING")));
    CString mourn;
    // A leaving regent is not mourned. MOURN is still appended, but empty, as it is for a
    // republic.
    if (!leavingRegent)
    {
      CText text = CCreateText(__FILE__, __LINE__)("NEWMON_MOURN");
      text.Set("OLD", leavingName);
      mourn = FinishText(text);
    }
    values.Append(CMessageValue("MOURN", mourn));
  }
  if (!own)
  {
    Send("NEWMONOTHER", values, *this, *this);
    return;
  }
  PlayUnlessPlaying("newmonarch");
  values.Append(CMessageValue("ADM", CString(m_pCurrentMonarch->GetAdministrativeSkill())));
  values.Append(CMessageValue("MIL", CString(m_pCurrentMonarch->GetMilitarySkill())));
  values.Append(CMessageValue("DIP", CString(m_pCurrentMonarch->GetDiplomaticSkill())));
  values.Append(CMessageValue("STAT", JudgeSkills(*m_pCurrentMonarch)));
  Send("NEWMON", values, *this, *this);
}

void CCountry::CreateRegent()
{
  CMonarch* regent = new CMonarch();
  m_MadeRulers.Append(regent);
  regent->SetHistoricalID();
  regent->GenerateStats(GetLocalisedText("REGENT"), m_bLucky ? 1 : -1);
  // This flag makes CheckMonarchDeath spare the regent, and it keeps the country out of the
  // candidate lists that other countries draw up for a lottery, a succession war or a union.
  regent->SetRegent(true);
  RemoveOldMonarch();
  SetCurrentMonarch(regent, true);
  CList<CMessageValue> values = GetStandardMessageList();
  values.Append(CMessageValue("ACTOR", GetName()));
  if (!PlayerSeesCapital(*this))
    return;
  Send(IsLocalPlayer() ? "REGENT" : "REGENTOTHER", values, *this, *this);
}

void CCountry::RemoveOldMonarch()
{
  if (m_pCurrentMonarch->IsValid())
    AddPreviousMonarch(m_pCurrentMonarch);
  CLeader* leader = m_pCurrentMonarch->GetLeader();
  if (leader == nullptr)
    return;
  if (CUnit* unit = leader->GetUnit())
  {
    // Losing a ruler whose unit is in a battle or a siege costs one point of stability; with an
    // idle unit it costs nothing.
    if (unit->InCombat() || unit->InSiege())
      DecreaseStability(CFixedPoint(1));
    // The unit gets the null leader before RemoveLeader runs, so that it does not go on pointing
    // at the leader being removed.
    unit->SetLeader(CNullLeader::GetNullLeader());
  }
  RemoveLeader(leader);
}

namespace
{
// The date of the first change below the entry that put the ruler on the throne.
bool FindAccession(CHistoryEntry* entry, CMonarch const* monarch, CQRVDate& found)
{
  // The search goes depth first in entry order, so a match nested in an earlier entry wins over a
  // later direct one. Ruler changes are compared but not searched inside. A plain change is
  // matched by the ruler object, a union change by his ID, and a null ID matches nothing.
  for (CHistoryEntry* child : entry->GetEntries())
  {
    int const token = child->GetToken();
    if (token == KW_monarch)
    {
      if (CMonarchChange const* change = dynamic_cast<CMonarchChange const*>(child))
        if (change->GetMonarch() == monarch)
        {
          found = child->GetDate();
          return true;
        }
      continue;
    }
    if (token == KW_union)
    {
      if (CUnionMonarchChange const* change = dynamic_cast<CUnionMonarchChange const*>(child))
        if (!monarch->GetID().IsNull() && change->GetMonarchID() == monarch->GetID())
        {
          found = child->GetDate();
          return true;
        }
      continue;
    }
    CQRVDate inner;
    // A nested match counts only if its date lies beyond year 1; with a date in year 0 or 1 the
    // search goes on to the next entry.
    if (FindAccession(child, monarch, inner) && inner.GetJulianDay() / CGregorianDate::nDaysInYear > 1)
    {
      found = inner;
      return true;
    }
  }
  return false;
}
} // namespace

CQRVDate CCountry::FindInauguration(CMonarch const* monarch, CHistoryEntry* history)
{
  if (history == nullptr || monarch == nullptr)
    return CQRVDate();
  // Under setting 1 the country's own history is swapped for the one in the history database, if
  // there is one. Any other history passed in is searched as given.
  if (RulersOption() == 1 && history == m_pHistory)
    if (CHistoryDataBase* database = CHistoryDataBase::GetInstance())
      if (CCountryHistory* own = database->GetCountry(m_Tag))
        history = own;
  CQRVDate found;
  return FindAccession(history, monarch, found) ? found : CQRVDate();
}

bool CCountry::CanConvertRuler()
{
  if (RulersOption() > 0)
    return false;
  // The ruler of a lesser partner is the senior country's, so he cannot be converted from here.
  CMonarch const* ruler = m_pCurrentMonarch;
  return ruler->IsValid() && !ruler->IsMilitaryLeader() && !ruler->IsFemale() && !ruler->IsRegent() &&
         !m_bLesserInUnion;
}
