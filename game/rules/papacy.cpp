/*
 * Runs a college of cardinals whose holders compete for control of the curia, and works out what
 * bribing a cardinal costs and how likely it is to succeed. The daily pass fills an empty college
 * or lets cardinals die and be replaced, then tallies cardinals per country and hands the curia to
 * the leader. A change of curia is recorded before the two countries concerned compute their
 * modifiers again. Cardinals are heap objects that the papacy's list owns, registered under
 * numbers from one shared counter. Loading rebuilds them with their stored change counts, and a
 * cardinal without a usable id takes the counter's next number.
 */
#include "game/rules/papacy.h"

#include <algorithm>
#include <climits>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/state/qrvidler.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/state/gamestate.h"

int CCardinal::_nHistoricalCardinalIndex = 1;

namespace
{
constexpr EDebugRandom RANDOM_PAPACY = EDebugRandom(24);
constexpr int BRIBE_CHANCE_BASE = 20;
constexpr int BRIBE_CHANCE_MIN = 1;
constexpr int BRIBE_CHANCE_MAX = 95;
// The most cardinals one day's walk handles.
constexpr int MAX_WALK = 1000;

CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// Null stands for a tag without a country, and the helpers below accept it: null takes no part in
// the papacy, has skill 0 and an empty ruler title.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? State().GetCountry(tag) : nullptr;
}

bool TakesPartInPapacy(CCountry const* country)
{
  return country != nullptr && country->GetReligion()->CanPlayWithPapacy();
}

int DiplomaticSkill(CCountry const* country)
{
  return country != nullptr ? country->GetCurrentMonarch()->GetDiplomaticSkill() : 0;
}

CCountryTag PapacyTag()
{
  return CCountryDataBase::AccessInstance()->GetTag("PAP");
}

CString RulerTitle(CCountry const* country)
{
  return country != nullptr ? country->GetGovernment()->GetRulerTitle(country->GetCurrentMonarch()->IsFemale()) : CString();
}
} // namespace

// ---- a cardinal

void CCardinal::SetNewController(CCountryTag const& tag)
{
  // The old holder is tested before it is overwritten, so a new cardinal's first controller leaves
  // the count at 0. Later changes raise it, which makes the cardinal dearer and harder to bribe.
  // The limit keeps the counter from overflowing.
  if (m_Controller.IsCountry() && m_nControllerChanges < INT32_MAX)
    ++m_nControllerChanges;
  m_Controller = tag;
}

int CCardinal::GetBribeChance(CCountryTag const& briber) const
{
  CCountry* buyer = CountryOf(briber);
  CCountry* holder = CountryOf(m_Controller);
  if (buyer == nullptr)
    return BRIBE_CHANCE_MIN;
  CModifier const& modifier = buyer->GetGlobalModifier();
  // Each product and each badboy value is truncated on its own before the sum. Say missionaries
  // 0.5, badboy 3.7 against the holder's 6.2, prestige 0.35 and skills 6 against 4: 20 + 2 - 3 + 6
  // + 3 + 6 - 4 = 30.
  int chance = BRIBE_CHANCE_BASE + (CFixedPoint(5) * modifier.GetValue(MT_missionaries)).GetTruncated() -
               buyer->GetBadboy().GetTruncated() + (holder != nullptr ? holder->GetBadboy().GetTruncated() : 0) +
               (CFixedPoint(10) * buyer->GetPrestige()).GetTruncated() + DiplomaticSkill(buyer) -
               DiplomaticSkill(holder);
  CCulture const* culture = m_pHome != nullptr ? m_pHome->GetCulture() : nullptr;
  CCulture const* primary = buyer->GetPrimaryCulture();
  if (culture != nullptr && culture->IsValid())
  {
    // The culture bonuses exclude each other: 10 for the buyer's primary culture, otherwise 5 for
    // the same group or an accepted culture, never 5 twice.
    if (culture == primary)
      chance += 10;
    else if (primary != nullptr && culture->GetGroup() != nullptr && culture->GetGroup() == primary->GetGroup())
      chance += 5;
    else if (buyer->IsAcceptedCulture(culture))
      chance += 5;
  }
  chance -= m_nControllerChanges;
  // A holder outside the papacy, or none at all, makes the bribe nearly certain: a sum of 30
  // becomes 129 and is cut to 95. Only a sum below -4 still ends under the upper limit, before the
  // home bonus.
  if (!TakesPartInPapacy(holder))
    chance += 99;
  if (m_pHome != nullptr && m_pHome->GetOwner().GetIndex() == briber.GetIndex())
    chance += 20;
  return std::clamp(chance, BRIBE_CHANCE_MIN, BRIBE_CHANCE_MAX);
}

CCardinal::SBribeTerms CCardinal::GetBribeTerms(CCountryTag const& briber)
{
  CDefines const* defines = CDefines::AccessInstance();
  SBribeTerms terms;
  terms.state = &State();
  terms.briber = briber;
  terms.price = defines->GetValue(DIPLOMACY_BRIBE_BASE_PRICE);
  terms.homePrice = terms.price - defines->GetValue(DIPLOMACY_BRIBE_HOME_DISCOUNT);
  terms.perChange = defines->GetValue(DIPLOMACY_BRIBE_PRICE_PER_CHANGE);
  CCountry* buyer = CountryOf(briber);
  // The modifier shifts a factor of 1, so a missionary cost of -0.2 gives 0.8 and a cheaper bribe.
  // A briber without a country pays the plain price.
  terms.factor = CFixedPoint(1) + (buyer != nullptr ? buyer->GetGlobalModifier().GetValue(MT_missionary_cost) : CFixedPoint());
  return terms;
}

// The surcharge for past changes is added before the factor, so the factor scales it too. With a
// price of 50, 5 per change, 3 changes and a factor of 1.2, the result is (50 + 15) x 1.2 = 78. A
// holder outside the papacy then brings it down to 78 / 25 = 3.12.
CFixedPoint CCardinal::GetBribePrice(SBribeTerms const& terms) const
{
  bool const home = m_pHome != nullptr && m_pHome->GetOwner().GetIndex() == terms.briber.GetIndex();
  CFixedPoint price = home ? terms.homePrice : terms.price;
  if (m_nControllerChanges != 0)  // else the product adds 0
    price += terms.perChange * CFixedPoint(m_nControllerChanges);
  price = price * terms.factor;
  if (!TakesPartInPapacy(m_Controller.IsCountry() ? terms.state->GetCountry(m_Controller) : nullptr))
    price = price / CFixedPoint(25);
  return price;
}

bool CCardinal::CanBeBribedBy(CCountryTag const& briber) const
{
  if (briber.GetIndex() == m_Controller.GetIndex())
    return false;
  CCountry* buyer = CountryOf(briber);
  // A treasury exactly equal to the price is enough. The null test comes first because the
  // treasury is read through the pointer.
  return buyer != nullptr && !(buyer->GetTreasury() < GetBribePrice(briber));
}

void CCardinal::SetHistoricalID()
{
  // A number a file gave to another object is passed over: two objects never share an id.
  while (_nHistoricalCardinalIndex < INT32_MAX &&
         GetObjectFromID(CID(ID_TYPE, static_cast<uint32_t>(_nHistoricalCardinalIndex))) != nullptr)
    ++_nHistoricalCardinalIndex;
  // With the counter at 5 and ids 5 and 6 already taken, the cardinal gets 7 and the counter moves
  // on to 8.
  Create(CID(ID_TYPE, static_cast<uint32_t>(_nHistoricalCardinalIndex)), "");
  if (_nHistoricalCardinalIndex < INT32_MAX)
    ++_nHistoricalCardinalIndex;
}

void CCardinal::WriteMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
  // Province 0 stands for no home, and ReadMember turns it back into a null pointer.
  writer.Write(KW_location, m_pHome != nullptr ? m_pHome->GetID() : 0);
  // The change count is stored under the badboy key; when the key is absent, the member keeps its
  // initial 0.
  if (m_nControllerChanges != 0)
    writer.Write(KW_badboy, m_nControllerChanges);
  writer.Write(KW_controller, CString(m_Controller.GetTag()));
  if (IsCreated())
    CReferenceObject::WriteMembers(writer);
}

void CCardinal::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); return;
  case KW_location:
  {
    int id = 0;
    reader.Read(id);
    // The range is checked before the province is asked for. A null home here makes
    // CPapacy::ReadMember drop the cardinal.
    m_pHome = id > 0 && id < State().GetMaxNumberOfProvinces() ? State().GetProvince(id) : nullptr;
    return;
  }
  case KW_badboy: reader.Read(m_nControllerChanges); return;
  case KW_controller:
  {
    CString letters;
    reader.Read(letters);
    // Assigned directly and not through SetNewController, so loading does not add to the change
    // count read from the file.
    m_Controller = CCountryDataBase::AccessInstance()->GetTag(letters);
    return;
  }
  case KW_id:
  {
    CReferenceObject::ReadMember(reader, token);
    CID const id = GetID();
    // The class counter is a signed int, so numbers from INT32_MAX upwards are refused. Returning
    // before Create leaves the cardinal unregistered, and CPapacy::ReadMember then numbers it with
    // SetHistoricalID.
    if (id.GetNumber() >= static_cast<uint32_t>(INT32_MAX))
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Cardinal " << m_Name << ": id " << id.GetNumber()
                                         << " out of range in " << reader.GetFileName() << ", a new one is taken"
                                         << std::endl;
      return;
    }
    if (!IsCreated())
      Create(id, "");
    return;
  }
  default: CReferenceObject::ReadMember(reader, token); return;
  }
}

// ---- the papacy

CPapacy::~CPapacy()
{
  Clear();
}

// With no controller left, the next DailyUpdate takes its filling branch and builds a new college.
// The pointers are deleted before the list is emptied, since the list is the owner.
void CPapacy::Clear()
{
  m_CuriaController = CCountryTag();
  for (CCardinal* cardinal : m_Cardinals)
    delete cardinal;
  m_Cardinals.RemoveAll();
}

bool CPapacy::MakeNewCardinal()
{
  // Each candidate's stretch of the list: once, plus trunc(base tax x "missionaries") more
  // times under an owner of a papacy religion.
  std::vector<CProvince*> provinces;
  // Running totals, parallel to `provinces`: an entry holds the end of that province's stretch,
  // and the previous entry is its start.
  std::vector<long long> ends;
  long long total = 0;
  for (int id = 0; id < State().GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = State().GetProvince(id);
    if (province == nullptr || !province->GetOwner().IsCountry() || !province->GetReligion()->CanPlayWithPapacy())
      continue;
    CCountry* owner = State().GetCountry(province->GetOwner());
    CProvince const* capital = owner != nullptr ? owner->GetCapitalLocation() : nullptr;
    // Only provinces on the continent of their owner's capital qualify; an owner without a capital
    // supplies none.
    if (owner == nullptr || capital == nullptr || capital->GetContinent() != province->GetContinent())
      continue;
    long long weight = 1;
    // The province's religion has already been checked; this asks about the owner's. Base tax 5
    // with missionaries 0.5 gives 2.5, truncated to 2, so the weight is 3. A negative product adds
    // nothing.
    if (TakesPartInPapacy(owner))
      weight += std::max(0, (province->GetBaseTax() * owner->GetGlobalModifier().GetValue(MT_missionaries)).GetTruncated());
    total = std::min<long long>(total + weight, INT_MAX);
    provinces.push_back(province);
    ends.push_back(total);
  }
  if (provinces.empty())
    return false;
  long long const position = CRandom::GetInteger(RANDOM_PAPACY) % total;
  // Finds the first end greater than the position. With weights 3, 1 and 2 the ends are 3, 4 and
  // 6: positions 0 to 2 pick the first province, 3 the second, 4 and 5 the third.
  size_t const at = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), position) - ends.begin());
  CProvince* home = provinces[at];
  // Not tested for null: the loop above kept only provinces whose owner was found.
  CCountry* owner = State().GetCountry(home->GetOwner());
  CCardinal* cardinal = new CCardinal(CString(), home);
  cardinal->SetHistoricalID();
  // A home whose owner is outside the papacy still yields a cardinal, but the PAP tag controls it.
  cardinal->SetNewController(TakesPartInPapacy(owner) ? owner->GetTag() : PapacyTag());
  CArray<CString*>& names = owner->GetLeaderNames();
  // The tag's letters serve as the name when the country has no leader names; in that case no
  // second random number is drawn.
  CString name = owner->GetTag().GetTag();
  if (names.GetSize() > 0)
    name = *names[CRandom::GetInteger(RANDOM_PAPACY) % names.GetSize()];
  cardinal->SetName(name);
  m_Cardinals.Append(cardinal);
  return true;
}

CCountryTag CPapacy::GetHighestAmount() const
{
  int const countries = CCountryDataBase::AccessInstance()->GetNumberOfCountries();
  std::vector<CFixedPoint> amounts(static_cast<size_t>(std::max(countries, 0)));
  // Maps a tag to its slot in the tally; an index outside the table gives null, and such a
  // controller is not counted.
  auto entry = [&](CCountryTag const& tag) -> CFixedPoint* {
    int const index = tag.GetIndex();
    return index >= 0 && index < countries ? &amounts[static_cast<size_t>(index)] : nullptr;
  };
  // This assigns and does not add, so it must come before the cardinals are counted. A holder with
  // 2 cardinals stands at 2.25, ahead of a rival with 2 but behind one with 3.
  if (CFixedPoint* holder = entry(m_CuriaController))
    *holder = CFixedPoint(0.25f);
  for (CCardinal const* cardinal : m_Cardinals)
    if (CFixedPoint* amount = entry(cardinal->GetController()))
      *amount += CFixedPoint(1);
  CCountryTag result = m_CuriaController;
  CFixedPoint best;
  // `best` starts at 0 and the comparison is strict, so a country with no cardinals cannot
  // displace the present holder.
  for (int index = 0; index < countries; ++index)
    if (amounts[static_cast<size_t>(index)] > best)
    {
      best = amounts[static_cast<size_t>(index)];
      result = CCountryDataBase::AccessInstance()->IDToTag(index);
    }
  return result;
}

void CPapacy::CountCardinals() const
{
  CGameState& state = State();
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      country->CountCardinals();
}

void CPapacy::DetermineController()
{
  // The countries' counts follow every change of the college (their modifiers read them).
  CountCardinals();
  CCountryTag const chosen = GetHighestAmount();
  // The early return comes after the count, so the countries' counts are renewed even when the
  // curia stays where it is.
  if (chosen.GetIndex() == m_CuriaController.GetIndex())
    return;
  CCountryTag const old = m_CuriaController;
  m_CuriaController = chosen;
  CCountry* controller = CountryOf(chosen);
  CCountryTag const& player = State().GetPlayer();
  CCountry* playerRecord = CountryOf(player);
  CList<CMessageValue> values;
  values.Append(CMessageValue("CONTROLLER", controller != nullptr ? controller->GetName() : chosen.GetName()));
  values.Append(CMessageValue("PLAYERTITLE", RulerTitle(playerRecord)));
  values.Append(CMessageValue("MONARCHTITLE", RulerTitle(controller)));
  CStaticModifier const* effect = CStaticModifierDataBase::HasInstance()
                                      ? CStaticModifierDataBase::AccessInstance()->GetStaticModifier("curia_controller")
                                      : nullptr;
  values.Append(CMessageValue("EFFECT", effect != nullptr ? effect->GetFullDescription() : CString()));
  // The player is told of gaining the curia, or of another country gaining it if its capital is
  // discovered by the player. Otherwise the type stays null and the change passes without a
  // message.
  char const* type = nullptr;
  if (controller != nullptr && chosen.GetIndex() == player.GetIndex())
    type = "CURIACONTROLLER";
  else if (controller != nullptr && controller->GetCapitalLocation() != nullptr &&
           controller->GetCapitalLocation()->IsDiscovered(player))
    type = "CURIACONTROLLEROTHER";
  if (type != nullptr)
  {
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    // Acting on it (its log line, its pop-up) is the game screen's: it opens the papacy.
    handler->DoMessage(CMessage(handler->GetMessageType(type), values, chosen, nullptr, PapacyTag()),
                       GetCurrentMessageIdler(), &CQRVIdler::OnMessageAction);
  }
  // Runs after m_CuriaController is set, so the recalculation sees the new holder. A tag without a
  // country is skipped.
  for (CCountryTag const& tag : {old, chosen})
    if (CCountry* country = CountryOf(tag))
    {
      country->CalculateModifier();
      country->CalcMaxManpower();
    }
}

// Must be called between appending the replacement and deleting the dying cardinal: it takes the
// list's tail as the successor and still reads the dying one's name and controller.
void CPapacy::AnnounceDeath(CCardinal const& dying) const
{
  CCountryTag const& player = State().GetPlayer();
  CCountry* playerRecord = CountryOf(player);
  if (!TakesPartInPapacy(playerRecord) || m_Cardinals.IsEmpty())
    return;
  CCardinal const* successor = m_Cardinals.GetTailData();
  CList<CMessageValue> values = playerRecord->GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_BISH")));
  values.Append(CMessageValue("NAME", dying.GetName()));
  if (dying.GetController().GetIndex() == player.GetIndex())
    values.Append(CMessageValue("EXPLANATION", GetLocalisedText("NEW_CARDINAL_EXPL_OURS")));
  else
  {
    CCountry* old = CountryOf(dying.GetController());
    CText text = CCreateText(__FILE__, __LINE__)("NEW_CARDINAL_EXPL");
    text.Set("OLD", old != nullptr ? old->GetName() : dying.GetController().GetName());
    values.Append(CMessageValue("EXPLANATION", FinishText(text)));
  }
  values.Append(CMessageValue("ORIGIN", successor->GetHome() != nullptr ? successor->GetHome()->GetName() : CString()));
  values.Append(CMessageValue("NEWNAME", successor->GetName()));
  CCountry* newController = CountryOf(successor->GetController());
  values.Append(CMessageValue("CONTROLLER", newController != nullptr ? newController->GetName()
                                                                     : successor->GetController().GetName()));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  // Acting on it opens the papacy, as for the curia's messages.
  handler->DoMessage(CMessage(handler->GetMessageType("CARDINALDEATH"), values, PapacyTag(), nullptr, CCountryTag()),
                       GetCurrentMessageIdler(), &CQRVIdler::OnMessageAction);
}

void CPapacy::DailyUpdate()
{
  if (!m_CuriaController.IsCountry())
  {
    // Stops at a full college or at the first failure, so a map without a qualifying province
    // cannot keep the loop running.
    while (m_Cardinals.GetSize() < COLLEGE_SIZE && MakeNewCardinal())
    {
    }
    m_CuriaController = GetHighestAmount();
    // DetermineController is not called on this path, so the counts are renewed here.
    CountCardinals();
    return;
  }
  int const roll = CDefines::AccessInstance()->GetValue(DIPLOMACY_CARDINAL_DEATH_ROLL).GetTruncated();
  // The next cardinal is taken before one is handled: a replacement appended meanwhile is
  // reached in this pass. With a roll below 3 every cardinal dies and each replacement would
  // be followed by the next: the walk ends after MAX_WALK cardinals.
  int walked = 0;
  for (CList<CCardinal*>::Iterator it = m_Cardinals.GetHead(); it.IsValid() && walked < MAX_WALK; ++walked)
  {
    CList<CCardinal*>::Iterator const at = it++;
    // Remainders 0 and 1 mean death, so a roll of 100 gives 2 chances in 100 per cardinal and day.
    // Raising the divisor to at least 1 prevents a division by zero.
    if (CRandom::GetInteger(RANDOM_PAPACY) % std::max(roll, 1) > 1)
      continue;
    // The replacement comes first: if none can be made, the old cardinal lives on and the college
    // does not shrink.
    if (!MakeNewCardinal())
      continue;
    CCardinal* dying = *at;
    AnnounceDeath(*dying);
    m_Cardinals.Remove(at);
    delete dying;
  }
  DetermineController();
}

void CPapacy::TransferCardinals(CCountryTag const& from, CCountryTag const& to)
{
  if (!from.IsCountry())
    return;
  // Each transfer goes through SetNewController and counts as a change, so the cardinal's later
  // bribes cost more and succeed less often.
  for (CCardinal* cardinal : m_Cardinals)
    if (cardinal->GetController().GetIndex() == from.GetIndex())
      cardinal->SetNewController(to);
  // The old holder still has its 0.25 in this tally but no cardinals. If it passed 3 to a country
  // that had 1, the new owner stands at 4 and still loses the curia to a third country with 5.
  if (m_CuriaController.GetIndex() == from.GetIndex())
    DetermineController();
}

void CPapacy::WriteMembers(CWriter& writer)
{
  writer.Write(KW_controller, CString(m_CuriaController.GetTag()));
  for (CCardinal* cardinal : m_Cardinals)
    writer.Write(KW_cardinal, *cardinal);
}

void CPapacy::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_controller:
  {
    CString letters;
    reader.Read(letters);
    m_CuriaController = CCountryDataBase::AccessInstance()->GetTag(letters);
    return;
  }
  case KW_cardinal:
  {
    // A cardinal must be a braced block; any other value is skipped without creating an object.
    if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      return;
    }
    // Until Append hands it to the list, nothing else owns this object, so the path that drops it
    // has to delete it.
    CCardinal* cardinal = new CCardinal();
    reader.Read(*cardinal);
    if (cardinal->GetHome() == nullptr)
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Cardinal " << cardinal->GetName()
                                         << " has no province for its location; dropped, in " << reader.GetFileName()
                                         << std::endl;
      delete cardinal;
      return;
    }
    if (!cardinal->IsCreated())
      cardinal->SetHistoricalID();
    m_Cardinals.Append(cardinal);
    return;
  }
  default: reader.SkipToken(); return;
  }
}
