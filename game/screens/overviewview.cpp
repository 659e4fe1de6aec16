/*
 * Fills the player's country page: government, ruler, culture, diplomatic summary, sortable
 * relations, modifier icons and the list of vassals that can be released. Show rebuilds
 * everything, while Update compares a few remembered values with the country and rewrites only
 * what changed, falling back to Show when the number of modifiers differs. Widgets created on the
 * way are given the page's scope, and GetToolTip then finds the text by widget name and, for icons
 * and rows, by the widget itself. A requested vassal release is held as pending until the game
 * state settles it.
 */
#include "game/screens/overviewview.h"

#include <cstring>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/clipboard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbuffer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/modifier.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/triggeredmodifier.h"
#include "game/screens/hreview.h"
#include "game/screens/relationsort.h"
#include "game/screens/vassalrelease.h"
#include "game/state/gamestate.h"

namespace
{
// Has to be set again whenever rows or icons are created, since widgets made after the last
// SetScope call were not there to receive it.
CString const SCOPE("country_overview");
CString const VASSAL_WINDOW("domesticpanel_vassal_select");
CString const VASSAL_LIST("domesticpanel_vassal_select_list");
char const COLOUR_CODE = '\xA7';
// The modifier kinds whose lines the tooltips list.
constexpr ModifierType BADBOY = static_cast<ModifierType>(73);
constexpr ModifierType BADBOY_LIMIT = static_cast<ModifierType>(74);
constexpr ModifierType PRESTIGE = static_cast<ModifierType>(77);
constexpr ModifierType PRESTIGE_DECAY = static_cast<ModifierType>(78);
// A diplomatic summary row: as wide as the list, as tall as its text.
constexpr short SUMMARY_ROW_WIDTH = 180;

STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText Text(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

CString Localised(char const* key)
{
  return Text(CString(key)).GetString(Condition());
}

// The end date recorded for modifiers that do not expire. ModifierTip recognises it and leaves the
// expiry line out.
CQRVDate NoEnd()
{
  return CQRVDate(CString("-1.1.1"));
}

// Declared without a general body, so only the three widget types specialised below can be used.
// Each accepts a null window and answers null, which lets callers test the result alone.
template <class T>
T* Find(CFixedWindow* window, char const* name);
template <>
CInstantTextBox* Find(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr;
}
template <>
TButton* Find(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}
template <>
CQRIcon* Find(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetIcon(CString(name)) : nullptr;
}

void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = Find<CInstantTextBox>(window, name))
    box->ChangeString(text);
}

CString Rank(CCountry& country)
{
  return CString("#") + CString(country.CalculateCurrentRank());
}

CStaticModifier const* Role(EStaticModifierRole role)
{
  CStaticModifierDataBase* database = CStaticModifierDataBase::AccessInstance();
  return database != nullptr ? database->GetRole(role) : nullptr;
}

// Safe to ask of a tag that names no country. Update uses it to tell that a pending vassal now
// exists on the map.
bool HoldsLand(CCountryTag const& tag)
{
  CCountry* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

// The player knows a country when its capital is discovered; discovering other provinces of it is
// not enough.
bool Known(CCountry& player, CCountry& other)
{
  // A country without a capital has nothing the player could have discovered.
  CProvince const* capital = other.GetCapitalLocation();
  return capital != nullptr && capital->IsDiscovered(player.GetTag());
}
} // namespace

// Binds the button handlers first and then attaches them to whichever buttons the window type has.
// A button the layout lacks is skipped, so different window types can use this class.
COverviewView::COverviewView(CString const& windowType, CInGameIdler& idler)
  : CCountryView(idler),
    m_EmpireGlue(*this, &COverviewView::ToggleHRE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr),
    m_NameSortGlue(*this, &COverviewView::SortByNation, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr),
    m_RelationSortGlue(*this, &COverviewView::SortByRelation, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr),
    m_VassalsGlue(*this, &COverviewView::ShowCreateVassal, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr),
    m_BackGlue(*this, &COverviewView::BackFromVassal, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr)
{
  CFixedWindow* window = MakeWindow(windowType);
  // Without a window there is nothing to attach to, and the destructor makes the same test before
  // detaching.
  if (window == nullptr)
    return;
  if (TButton* button = Find<TButton>(window, "sortby_nation_button"))
    button->Attach(&m_NameSortGlue);
  if (TButton* button = Find<TButton>(window, "sortby_relation_button"))
    button->Attach(&m_RelationSortGlue);
  if (TButton* button = Find<TButton>(window, "vassalls_button"))
    button->Attach(&m_VassalsGlue);
  if (CFixedWindow* vassals = window->GetSubWindow(VASSAL_WINDOW))
  {
    if (TButton* back = vassals->GetButton(CString("back_button")))
      back->Attach(&m_BackGlue);
    // The release list starts hidden; ShowCreateVassal opens it on request.
    vassals->Hide();
  }
  window->SetScope(SCOPE);
}

// The glues are members, so each must leave its button before the page's members are destroyed.
// The lookups mirror those of the constructor; a handler attached there needs its counterpart
// here.
COverviewView::~COverviewView()
{
  CFixedWindow* window = GetFixedWindow();
  if (window == nullptr)
    return;
  if (TButton* button = Find<TButton>(window, "sortby_nation_button"))
    button->Detach(&m_NameSortGlue);
  if (TButton* button = Find<TButton>(window, "sortby_relation_button"))
    button->Detach(&m_RelationSortGlue);
  if (TButton* button = Find<TButton>(window, "vassalls_button"))
    button->Detach(&m_VassalsGlue);
  if (CFixedWindow* vassals = window->GetSubWindow(VASSAL_WINDOW))
    if (TButton* back = vassals->GetButton(CString("back_button")))
      back->Detach(&m_BackGlue);
}

// Asked anew on each use, so nothing on the page holds a country pointer between frames. Null when
// the player's tag names no country.
CCountry* COverviewView::Player() const
{
  CCountryTag const player = GetIdler().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

CStandardlistbox* COverviewView::List(char const* name) const
{
  CFixedWindow* window = GetFixedWindow();
  return window != nullptr ? window->GetListbox(CString(name)) : nullptr;
}

void COverviewView::Show()
{
  // Opening the page starts the relation list in its default direction. The direction for names is
  // not touched here and carries over from the last click.
  m_bRelationDirection = true;
  CFixedWindow* window = GetFixedWindow();
  if (window != nullptr)
    window->MoveToFront();
  CCountryView::Show();
  CCountry* country = Player();
  // The page is already on screen at this point; without a country its fields are left as they
  // were.
  if (window == nullptr || country == nullptr)
    return;

  CText government = Text(CString("CV_GOVTTYPE"));
  government.Set(CString("COUNTRY"), country->GetName());
  government.Set(CString("GOVT"),
                 Text(country->GetGovernment() != nullptr ? country->GetGovernment()->GetName() : CString()));
  Write(window, "domestictext_typeofgov", government.GetString(Condition()));
  CText ruler = Text(CString("CV_RULEDBY"));
  CMonarch const* monarch = country->GetCurrentMonarch();
  ruler.Set(CString("NAME"), Text(monarch != nullptr ? monarch->GetName() : CString()));
  Write(window, "domestictext_ruler", ruler.GetString(Condition()));
  Write(window, "domestictext_culture",
        country->GetPrimaryCulture() != nullptr ? country->GetPrimaryCulture()->GetName() : CString());
  FillSummary(*country);
  // A country without a religion falls back to frame 0.
  if (CQRIcon* religion = Find<CQRIcon>(window, "overview_religion_icon"))
    religion->SetFrame(country->GetReligion() != nullptr ? country->GetReligion()->GetIndex() : 0);
  WriteValues(*country);
  FillRelations(false);
  // Show is also the way back from the release list, so the list has to be closed here.
  if (CFixedWindow* vassals = window->GetSubWindow(VASSAL_WINDOW))
    vassals->Hide();

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Both shields compare tag indices, so each is visible only while the player's country holds
  // that office.
  int const index = country->GetTag().GetIndex();
  if (CQRIcon* shield = Find<CQRIcon>(window, "shield_hre"))
    state.GetEmpire().GetEmperor().GetIndex() == index ? shield->Show() : shield->Hide();
  if (CQRIcon* shield = Find<CQRIcon>(window, "shield_vatican"))
    state.GetPapacy().GetCuriaController().GetIndex() == index ? shield->Show() : shield->Hide();
  MakeModifierIcons(*country);
  // Comes last because the summary rows, relation rows and modifier icons were all created above.
  window->SetScope(SCOPE);
}

void COverviewView::WriteValues(CCountry& country)
{
  CFixedWindow* window = GetFixedWindow();
  // The values are stored before they are written, so that Update compares the country with
  // exactly what the page shows.
  m_fShownPrestige = country.GetPrestige().Get();
  m_nShownRank = country.CalculateCurrentRank();
  m_ShownReputation = country.GetBadboyDescription();
  // Prestige is held as a fraction: 0.25 is written as 25.
  Write(window, "domestictext_victorypoints", CString(m_fShownPrestige * 100.0f, 0));
  Write(window, "domestictext_ranking", CString("#") + CString(m_nShownRank));
  Write(window, "domestictext_reputation", m_ShownReputation);
}

// Splits wrapped text at its line breaks and repeats the running colour, because each line goes
// into a text box of its own and would otherwise lose a colour opened further up. With yellow
// opened before "Austria" and the lines "Bohemia" and "Saxony" after it without codes, both later
// lines get the yellow code put in front. Lines before the first code stay unchanged.
std::vector<CString> COverviewView::CarryColours(CString const& wrapped)
{
  std::vector<CString> lines;
  CString carry;
  std::string const text = wrapped.GetStdString();
  size_t start = 0;
  // Runs at least once, so even an empty text gives one line. A text ending in a line break gives
  // a final empty line.
  while (true)
  {
    size_t const end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.find(COLOUR_CODE) == std::string::npos)
      line = carry.GetStdString() + line;
    else
      carry = CString(line.find("\xA7Y") != std::string::npos ? "\xA7Y" : "\xA7W");
    lines.emplace_back(line.c_str());
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return lines;
}

void COverviewView::FillSummary(CCountry& country)
{
  if (CStandardlistbox* list = List("domestictext_textlist"))
    FillTies(GetIdler(), *list, country);
}

// Rebuilds the list with one row per wrapped line of the country's diplomatic description. It
// works on the idler and list passed in, not on the page's own widgets.
void COverviewView::FillTies(CInGameIdler& idler, CStandardlistbox& list, CCountry& country)
{
  list.DeleteAndRemoveAll();
  CString const summary = country.GetDiplomaticDescription();
  // Makes a row, blanks the layout's own text and adds it to the list at once. The list's rows are
  // disposed of by DeleteAndRemoveAll on the next fill.
  auto row = [&]() {
    auto* entry = new CStandardlistboxItem(idler.GetGui(), idler.GetSet(), CString("domestic_entry"));
    if (CInstantTextBox* text = Find<CInstantTextBox>(entry->GetWindow(), "text"))
      text->ChangeString(CString());
    list.Add(entry, true);
    return entry;
  };
  // The first row is needed before any text is ready, because its text box supplies the font and
  // the width to wrap to.
  CStandardlistboxItem* current = row();
  CInstantTextBox* box = Find<CInstantTextBox>(current->GetWindow(), "text");
  CString wrapped = summary;
  CGraphics* graphics = idler.GetGraphics();
  // If the box, the graphics or the font is missing, the summary stays unwrapped and is split only
  // at the line breaks it already has.
  if (CFont* font = box != nullptr && graphics != nullptr ? graphics->GetFont(box->GetFontName()) : nullptr)
  {
    CClipboard clipboard;
    CTextBuffer buffer(clipboard, font);
    buffer.SetPixelSize(box->GetMaxWidth(), 2000);
    buffer.SetString(summary);
    wrapped = buffer.GetWrappedString();
  }
  std::vector<CString> const lines = CarryColours(wrapped);
  for (size_t i = 0; i < lines.size(); ++i)
  {
    if (i > 0)
      current = row();
    if (CInstantTextBox* text = Find<CInstantTextBox>(current->GetWindow(), "text"))
    {
      text->ChangeString(lines[i]);
      // The height is read after ChangeString, so the row grows with the text it now holds.
      if (CFixedWindow* rowWindow = current->GetWindow())
        rowWindow->SetSize(CVector2<short>(SUMMARY_ROW_WIDTH, text->GetSize().y));
    }
  }
}

// Rebuilds the relation list from scratch. byName chooses both what the rows are ordered by and
// which of the two direction flags applies, so the flags can be flipped independently.
void COverviewView::FillRelations(bool byName)
{
  CStandardlistbox* list = List("domestictext_relationlist");
  CCountry* player = Player();
  if (list == nullptr || player == nullptr)
    return;
  list->DeleteAndRemoveAll();
  CRelationCompare const compare{byName ? m_bNameDirection : m_bRelationDirection, byName};
  CList<CRelationSort> records;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const self = player->GetTag();
  // Goes through all country ids and keeps those that own land, are not the player and have a
  // discovered capital.
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->IDToTag(i);
    CCountry* other = tag.IsCountry() ? tag.GetCountry() : nullptr;
    // The null test has to stand first, since the later conditions read the country.
    if (other == nullptr || other->GetOwnedProvinces().IsEmpty() || tag.GetIndex() == self.GetIndex() ||
        !Known(*player, *other))
      continue;
    CDiplomacyStatus const* relation = player->GetRelation(tag);
    // A country the player has no relation record with is sorted as 0. Each record goes straight
    // to its place, so no separate sort follows.
    records.InsertSorted(CRelationSort{tag, relation != nullptr ? relation->GetValue().Get() : 0.0f}, compare);
  }
  for (CRelationSort const& record : records)
    list->Add(new CRelationEntry(&GetIdler(), record.country, self), true);
  // Makes the list visible again after the sort handlers have hidden it for the rebuild.
  list->Show();
}

void COverviewView::SortByRelation()
{
  if (CStandardlistbox* list = List("domestictext_relationlist"))
    list->Hide();
  // Flipped before the refill, which reads the flag. Show sets it to true, so the first click
  // after opening the page orders the list with false.
  m_bRelationDirection = !m_bRelationDirection;
  FillRelations(false);
  // The new rows answer their tooltips through the page too.
  if (CFixedWindow* window = GetFixedWindow())
    window->SetScope(SCOPE);
}

void COverviewView::SortByNation()
{
  if (CStandardlistbox* list = List("domestictext_relationlist"))
    list->Hide();
  // Only clicks on this button change the name direction in these methods, so the list alternates
  // even across reopenings of the page.
  m_bNameDirection = !m_bNameDirection;
  FillRelations(true);
  if (CFixedWindow* window = GetFixedWindow())
    window->SetScope(SCOPE);
}

// Reads the countries back from the rows, so the result has the order currently on screen. Items
// that are not relation rows are skipped.
std::vector<CCountryTag> COverviewView::GetListedCountries() const
{
  std::vector<CCountryTag> countries;
  if (CStandardlistbox* list = List("domestictext_relationlist"))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CRelationEntry*>(item))
        countries.push_back(row->GetCountry());
  return countries;
}

// Centres the row of icons on startX. Three icons with start 100 and offset 20 begin at 100 - 40 /
// 2 = 80 and stand at 80, 100 and 120. The halving is in integers, so two icons with offset 15
// begin at 93. One icon or none stays at startX.
int COverviewView::FirstIconX(int startX, int offsetX, int count)
{
  return count > 1 ? startX - ((count - 1) * offsetX) / 2 : startX;
}

void COverviewView::MakeModifierIcons(CCountry& country)
{
  CFixedWindow* window = GetFixedWindow();
  // The old icons leave the window together with their records, as the records point at them.
  window->RemoveAttachedObjects();
  m_ModifierIcons.RemoveAll();
  CGui& gui = GetIdler().GetGui();
  // The layout supplies the starting point and the step as position types. A missing one counts as
  // 0, and without a step the icons lie on top of each other.
  auto* start = dynamic_cast<CPositionType*>(gui.GetGuiType(CString("modifier_icon_start")));
  auto* offset = dynamic_cast<CPositionType*>(gui.GetGuiType(CString("modifier_icon_offset")));
  int const step = offset != nullptr ? offset->GetPosition().x : 0;
  // Counts the list entries, null ones included, because each of them takes a place in the row
  // below.
  int const count = country.GetTemporaryModifiers().GetSize() + country.GetTriggeredModifiers().GetSize();
  int x = FirstIconX(start != nullptr ? start->GetPosition().x : 0, step, count);
  int const y = start != nullptr ? start->GetPosition().y : 0;
  int k = 0;
  // Places one icon and advances, even when the icon could not be made or the modifier is null.
  // The record is appended in those cases too: Update compares the number of records with the
  // country's modifier count, and a skipped record would make it call Show again on every pass.
  auto add = [&](CStaticModifier const* modifier, CQRVDate const& end) {
    CQRIcon* icon = gui.CreateIcon(CString("modifier_icon"), GetIdler().GetSet());
    if (icon != nullptr)
    {
      icon->Show();
      icon->MoveTo(CVector2<short>(static_cast<short>(x), static_cast<short>(y)));
      icon->SetFrame(modifier != nullptr ? modifier->GetIcon() : 0);
      // The running number gives each attachment its own name: "modifier_icon0", "modifier_icon1"
      // and so on.
      window->AttachObject(CString("modifier_icon") + CString(k), icon);
    }
    x += step;
    ++k;
    m_ModifierIcons.Append(SStaticModifierContainer{icon, modifier, end});
  };
  // Timed modifiers come first and carry their end date; the triggered ones follow with the mark
  // for no end.
  for (CTimedModifier* timed : country.GetTemporaryModifiers())
    add(timed != nullptr ? timed->GetModifier() : nullptr, timed != nullptr ? timed->GetEndDate() : NoEnd());
  for (CTriggeredModifier* triggered : country.GetTriggeredModifiers())
    add(triggered, NoEnd());
}

// Returns copies of the records, but their icon pointers still refer to the icons of the current
// build.
std::vector<SStaticModifierContainer> COverviewView::GetModifierIcons() const
{
  std::vector<SStaticModifierContainer> icons;
  for (SStaticModifierContainer const& record : m_ModifierIcons)
    icons.push_back(record);
  return icons;
}

// Two forms of tag count as no vassal: index 0 and the letters "XXX". Update ends the wait by
// assigning a default tag, so such a tag has to read as nothing pending here.
bool COverviewView::HasPendingVassal() const
{
  return m_PendingVassal.GetIndex() != 0 && std::strcmp(m_PendingVassal.GetTag(), "XXX") != 0;
}

void COverviewView::Update()
{
  CCountry* country = Player();
  CFixedWindow* window = GetFixedWindow();
  if (country == nullptr || window == nullptr)
    return;
  // The button follows the country's rule only while nothing is pending; during the wait it stays
  // as SetVassalPending left it, disabled.
  if (!HasPendingVassal())
  {
    if (TButton* button = Find<TButton>(window, "vassalls_button"))
      country->MayReleaseVassals() ? button->Enable() : button->Disable();
  }
  // Released, or refused when it executed: the button follows the rule again from next frame.
  else if (HoldsLand(m_PendingVassal) || !country->GetPossibleVassals().Contains(m_PendingVassal))
    m_PendingVassal = CCountryTag();

  // The stored prestige came from this same call, so an exact comparison is enough to notice a
  // change. One difference rewrites all three texts.
  if (country->GetPrestige().Get() != m_fShownPrestige || country->CalculateCurrentRank() != m_nShownRank ||
      country->GetBadboyDescription() != m_ShownReputation)
    WriteValues(*country);
  // A modifier gained or lost shifts the whole centred row of icons, so the page is rebuilt
  // through Show. That also closes the release list and puts the relation list back in its default
  // order.
  if (country->GetTemporaryModifiers().GetSize() + country->GetTriggeredModifiers().GetSize() !=
      m_ModifierIcons.GetSize())
    Show();
}

// Opens the release list with one row for each country the player could release now. It does
// nothing when the layout has no such list window or the player has no country.
void COverviewView::ShowCreateVassal()
{
  CFixedWindow* window = GetFixedWindow();
  CCountry* country = Player();
  CFixedWindow* vassals = window != nullptr ? window->GetSubWindow(VASSAL_WINDOW) : nullptr;
  if (vassals == nullptr || country == nullptr)
    return;
  window->Hide();
  vassals->Show();
  if (CStandardlistbox* list = vassals->GetListbox(VASSAL_LIST))
  {
    list->Hide();
    // The candidates are read again at every opening, so rows from an earlier visit do not linger.
    list->DeleteAndRemoveAll();
    for (CCountryTag const& tag : country->GetPossibleVassals())
      list->Add(new CVassalEntry(&GetIdler(), tag, this), true);
    list->Show();
  }
  // The vassal rows have just been created and need the scope for their tooltips to reach this
  // page.
  window->SetScope(SCOPE);
  vassals->Show();
  window->MoveToFront();
}

// The full Show both closes the release list and brings the page up to date with whatever changed
// meanwhile.
void COverviewView::BackFromVassal()
{
  Show();
}

void COverviewView::ToggleHRE()
{
  if (CHREView* empire = GetIdler().GetHREView())
    empire->IsShown() ? empire->Hide() : empire->Show();
}

// Marks a release as under way. The button is disabled at once, because Update leaves it alone
// while a vassal is pending. The wait ends in Update when the country holds land or is no longer
// among the possible vassals.
void COverviewView::SetVassalPending(CCountryTag const& vassal)
{
  m_PendingVassal = vassal;
  if (TButton* button = Find<TButton>(GetFixedWindow(), "vassalls_button"))
    button->Disable();
}

// ---- tooltips

CToolTip COverviewView::VassalsTip(CCountry& country) const
{
  CToolTip tooltip;
  // The pending state is tested before the rule, since the button is disabled during the wait even
  // if the rule would allow another release.
  if (HasPendingVassal())
    tooltip.m_Instant = Localised("VASSALPENDING");
  else
    tooltip.m_Instant = Localised(country.MayReleaseVassals() ? "LIBERATE_VASSAL" : "NOVASSALS");
  return tooltip;
}

// The instant part gives the value and what raises or lowers it; the delayed part explains
// prestige and lists its present effects.
CToolTip COverviewView::PrestigeTip(CCountry& country) const
{
  CToolTip tooltip;
  CText value = Text(CString("CVIEW_PRESTIGE"));
  // Shows two decimals where the page shows none, so a prestige of 0.1234 reads 12.34 here.
  value.Set(CString("VALUE"), CString(country.GetPrestige() * CFixedPoint(100), 2));
  tooltip.m_Instant = value.GetString(Condition());
  CModifier const& global = country.GetGlobalModifier();
  CString const gain = global.GetDescriptionFor(PRESTIGE, CFixedPoint(1));
  // The heading is added only together with its lines; with no contributions both are left out.
  // The decay part below follows the same rule.
  if (!gain.IsEmpty())
    tooltip.m_Instant = tooltip.m_Instant + "\n" + Localised("CVIEW_PRESTIGE_GAIN") + "\n" + gain;
  CString const decay = global.GetDescriptionFor(PRESTIGE_DECAY, CFixedPoint(1));
  if (!decay.IsEmpty())
    tooltip.m_Instant = tooltip.m_Instant + "\n" + Localised("CVIEW_PRESTIGE_DECAY") + "\n" + decay;
  tooltip.m_Delayed = Localised("CVIEW_PRESTIGE_DESC") + "\n" + Localised("CVIEW_PRESTIGE_AFFECTS") + "\n" +
                      country.GetPrestigeModifier().GetFullDescription();
  return tooltip;
}

// The instant part names the primary culture and its group. The delayed part lists the other
// cultures of the group and then the accepted ones. Without a primary culture the tooltip is
// empty, accepted cultures included.
CToolTip COverviewView::CultureTip(CCountry& country) const
{
  CToolTip tooltip;
  CCulture const* primary = country.GetPrimaryCulture();
  if (primary == nullptr)
    return tooltip;
  CText instant = Text(CString("PRIMARYCULTURE"));
  instant.Set(CString("CULTURE"), Text(primary->GetName()));
  CCultureGroup const* group = primary->GetGroup();
  instant.Set(CString("GROUP"), Text(group != nullptr ? group->GetName() : CString()));
  tooltip.m_Instant = instant.GetString(Condition());
  // Collected before the heading is written, so a group with no other culture gets no heading.
  CString others;
  if (group != nullptr)
    for (CCulture const* culture : group->GetCultures())
      if (culture != primary)
        others = others + "\n  " + culture->GetName();
  CString second;
  if (!others.IsEmpty())
    second = Localised("same_culture_group") + others;
  CString accepted;
  for (CCulture const* culture : country.GetAcceptedCultures())
    if (culture != nullptr)
      accepted = accepted + "\n  " + culture->GetName();
  if (!accepted.IsEmpty())
    second = second + "\n" + Localised("SECONDARYCULTURE") + accepted;
  tooltip.m_Delayed = second;
  return tooltip;
}

// All modifier icons arrive under the same widget name, so the record is found by comparing the
// icon pointer.
CToolTip COverviewView::ModifierTip(CGuiObject* widget) const
{
  CToolTip tooltip;
  for (SStaticModifierContainer const& record : m_ModifierIcons)
  {
    // A record without a modifier has nothing to describe, so its icon gives an empty tooltip.
    if (record.icon != widget || record.modifier == nullptr)
      continue;
    tooltip.m_Instant = record.modifier->GetName() + "\n" + record.modifier->GetFullDescription();
    tooltip.m_Delayed = record.modifier->GetHistoricalExplanationText();
    // The dates are compared in their text form. Triggered modifiers carry the no-end mark and so
    // get no expiry line.
    if (record.endDate.GetQrvString() != NoEnd().GetQrvString())
    {
      CText expires = Text(CString("EXPIRES_ON"));
      expires.Set(CString("DATE"), record.endDate.GetLongQRVString());
      tooltip.m_Delayed = tooltip.m_Delayed + "\n" + expires.GetString(Condition());
    }
    break;
  }
  return tooltip;
}

// Lets the rows themselves say whether they hold the widget, as widgets of different rows share
// their names. An unclaimed widget leaves the tooltip empty, which GetToolTip uses to go on
// searching.
CToolTip COverviewView::RelationTip(CGuiObject* widget) const
{
  CToolTip tooltip;
  if (CStandardlistbox* list = List("domestictext_relationlist"))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CRelationEntry*>(item); row != nullptr && row->HasGuiObject(widget))
        tooltip = row->GetToolTip();
  return tooltip;
}

// Searches the release list in the same way as the relation list and stops at the first row that
// holds the widget. The result is empty when the layout has no such list or no row claims the
// widget.
CToolTip COverviewView::VassalRowTip(CGuiObject* widget) const
{
  CFixedWindow* window = GetFixedWindow();
  CFixedWindow* vassals = window != nullptr ? window->GetSubWindow(VASSAL_WINDOW) : nullptr;
  if (CStandardlistbox* list = vassals != nullptr ? vassals->GetListbox(VASSAL_LIST) : nullptr)
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CVassalEntry*>(item); row != nullptr && row->HasGuiObject(widget))
        return row->GetToolTip();
  return CToolTip();
}

// Chooses the tooltip by widget name, with fixed widgets first and list rows last. The texts are
// built from the country as it stands at the time of asking, not from the values stored for the
// page.
CToolTip COverviewView::GetToolTip(CGuiObject* widget)
{
  CCountry* country = Player();
  if (widget == nullptr || country == nullptr)
    return CToolTip();
  std::string const name = widget->GetName().GetStdString();
  CToolTip tooltip;
  if (name == "vassalls_button")
    return VassalsTip(*country);
  if (name == "domestictext_reputation" || name == "label_reputation")
  {
    tooltip.m_Instant = CString(country->GetBadboy(), 2) + "/" + CString(country->GetBadboyLimit(), 2);
    // The label and the number share the instant text of current value and limit; only the number
    // adds the breakdown of what changes each of them.
    if (name == "domestictext_reputation")
    {
      CModifier const& global = country->GetGlobalModifier();
      tooltip.m_Delayed = Localised("BADBOY_DRO_1") + "\xA7Y" + global.GetDescriptionFor(BADBOY, CFixedPoint(1)) +
                          "\xA7W" + Localised("BADBOY_DRO_2") + "\xA7Y" +
                          global.GetDescriptionFor(BADBOY_LIMIT, CFixedPoint(1)) + "\xA7W";
    }
    return tooltip;
  }
  if (name == "domestictext_victorypoints")
    return PrestigeTip(*country);
  if (name == "domestictext_ranking")
  {
    CText rank = Text(CString("CVIEW_RANK"));
    rank.Set(CString("VALUE"), Rank(*country));
    tooltip.m_Instant = rank.GetString(Condition());
    return tooltip;
  }
  if (name == "domestictext_culture")
    return CultureTip(*country);
  if (name == "modifier_icon")
    return ModifierTip(widget);
  if (name == "domestictext_typeofgov")
  {
    if (CGovernment const* government = country->GetGovernment())
      tooltip.m_Instant = government->GetName() + "\n" + government->GetFullDescription();
    return tooltip;
  }
  if (name == "shield_hre" || name == "shield_vatican")
  {
    // Both offices are described alike, so one flag picks the title text and the static modifier's
    // role.
    bool const empire = name == "shield_hre";
    CText title = Text(CString(empire ? "HRE_EMPEROR" : "IS_PAPAL_CONTROLLER"));
    title.Set(CString("NAME"), country->GetName());
    tooltip.m_Instant = title.GetString(Condition());
    // If no modifier is found for the role, the title still appears, without a delayed part.
    if (CStaticModifier const* modifier = Role(empire ? SM_emperor : SM_curia_controller))
      tooltip.m_Delayed = modifier->GetFullDescription();
    return tooltip;
  }
  // A vassal row's "name" shares its name with the relation rows' texts: a widget no relation
  // row holds is looked for among the vassal rows.
  if (name == "name" || name == "value")
    if (CToolTip relation = RelationTip(widget); !relation.m_Instant.IsEmpty() || name == "value")
      return relation;
  // Names not handled above also end here, and a widget outside the vassal rows gets an empty
  // tooltip.
  return VassalRowTip(widget);
}
