/*
 * Reads a typed line, splits it into words and runs the first as a debugging command on the
 * current game. HandleInput keeps the history and refuses multiplayer games; Run then walks
 * through blocks that each handle some commands and return. Blocks above the PlayerCountry lookup
 * work without a player country, those below need one. Changes to the game are made directly on
 * its objects, except for `tag`, which posts a command to the session. Replies go through AddLine
 * to the stored lines, the shared last text and the listener.
 */
#include "game/state/console.h"

#include <charconv>
#include <cstring>
#include <memory>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/session/session.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/distributionsetting.h"
#include "game/map/province.h"
#include "game/rules/technology.h"
#include "game/script/effectoperations.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/script/eventwindow.h"
#include "game/state/controlcommands.h"
#include "game/state/gamestate.h"
#include "game/state/human.h"
#include "game/state/qrvai.h"
#include "game/state/qrvidler.h"

// Static, so all consoles share it: it holds the line added last by whichever console spoke.
CString CConsole::s_LastText;

namespace
{
constexpr int CASH = 5000;
constexpr int STABILITY = 6;
constexpr int PRESTIGE_RAW = 175;  // 0.175
constexpr int ENVOYS = 5;
constexpr int REVOLT_SIZE = 3;
constexpr double DEFAULT_INVESTMENT = 500.0;

CCurrentGameState* State()
{
  return CCurrentGameState::GetInstance();
}

// The leading whole number of the word; 0 when it does not start with one.
int WholeNumber(CString const& word)
{
  // from_chars skips no blanks and stops at the first character that doesn't fit: "12abc" gives
  // 12, "-5" gives -5 and "abc" leaves the 0. A number too large for an int also leaves 0.
  char const* text = word.GetCharPtr();
  int value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

CCountryTag TagOf(CString const& word)
{
  return CCountryDataBase::AccessInstance()->GetTag(word);
}

bool IsValidTag(CCountryTag const& tag)
{
  // Two kinds of tag are refused: the one with index 0 and the one spelled "XXX".
  return tag.GetIndex() != 0 && std::strcmp(tag.GetTag(), "XXX") != 0;
}

CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState* state = State();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries()
             ? state->GetCountry(tag)
             : nullptr;
}

// A province of the game state; none for a number outside the world.
CProvince* ProvinceOf(CString const& word)
{
  CCurrentGameState* state = State();
  int const id = WholeNumber(word);
  return state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

CCountry* PlayerCountry()
{
  return State() != nullptr ? CountryOf(State()->GetPlayer()) : nullptr;
}

// The two money pools of a computer opponent: what it may spend now and its long-term
// savings, as its king keeps them.
struct SMoneyPools
{
  // The zeros are what `view` prints for an opponent without a king.
  float spendable = 0.0f;
  float savings = 0.0f;
};
SMoneyPools MoneyPoolsOf(CQRVAI const& opponent)
{
  CAIKing const* king = opponent.GetKing();
  return king != nullptr ? SMoneyPools{king->GetSpendableMoney(), king->GetLongtermMoney()} : SMoneyPools{};
}

CQRVAI const* OpponentOf(CCountryTag const& tag)
{
  CCurrentGameState* state = State();
  // The state is tested in the loop condition, so without a game the loop body never runs. Empty
  // slots in the opponent list are skipped.
  for (int i = 0; state != nullptr && i < state->GetNumberOfComputerOpponents(); ++i)
    if (CQRVAI const* opponent = state->GetComputerOpponent(i); opponent != nullptr && opponent->GetCountry() == tag)
      return opponent;
  return nullptr;
}
} // namespace

CConsole::CConsole(CQRVIdler* idler, CConsoleScreen* screen) : m_pIdler(idler), m_pScreen(screen) {}

void CConsole::AddLine(CString const& text)
{
  m_Lines.push_back(text);
  // One line goes in per call, so removing one from the front is enough to hold the limit.
  if (static_cast<int>(m_Lines.size()) > MAXIMUM_LINES)
    m_Lines.pop_front();
  // Set before the listener is called, so a listener that reads the shared text finds the new
  // line.
  s_LastText = text;
  if (m_Listener)
    m_Listener(text);
}

void CConsole::HandleInput(CString const& typed)
{
  // The line enters the history before the multiplayer test, so a refused command can still be
  // recalled.
  CString const line = typed.Trim();
  m_History.Insert(line);
  if (m_History.GetSize() > MAXIMUM_LINES)
    m_History.RemoveTail();
  m_nHistoryPosition = -1;
  // Without a screen the test can't be made, and the command runs.
  if (m_pScreen != nullptr && m_pScreen->IsMultiplayer())
  {
    AddLine("No cheats in MP");
    return;
  }
  Run(line.Split(' '));
}

// Expects at least the command word, as words[0] is read without a check. Without a game state
// nothing happens, not even for the window commands.
void CConsole::Run(CArray<CString> const& words)
{
  CCurrentGameState* state = State();
  if (state == nullptr)
    return;
  CString const& command = words[0];
  int const count = words.GetSize();
  CString const none;
  // Binds to an empty string when there is no argument, so word1 can be compared without testing
  // the count first.
  CString const& word1 = count > 1 ? words[1] : none;

  if (command == "window")
  {
    // `window open` without a name fails the test for more than two words and ends in the last
    // branch, which prints the full usage.
    if (count < 2)
      AddLine("Valid commands are: open  close");
    else if (word1 == "open" && count > 2)
    {
      // A missing screen gets the same reply as an unknown window name.
      if (m_pScreen == nullptr || !m_pScreen->OpenWindow(words[2]))
        AddLine("Couldn't find that window.");
    }
    else if (word1 == "close")
    {
      if (m_pScreen != nullptr)
        m_pScreen->CloseWindow();
    }
    else
      AddLine("Valid commands are: open <windowName> close");
    return;
  }
  if (command == "reload")
  {
    if (count < 2)
    {
      AddLine("Valid arguments are: file.gui");
      return;
    }
    // Only files below the interface folder can be named: `reload main.gui` looks for
    // interface\main.gui. The file is looked for before the screen is asked to reload it.
    CString const path = CString("interface\\") + word1;
    CSystem* system = CSystem::AccessInstance();
    if (system == nullptr || !system->FileExists(path))
      AddLine("File " + path + " doesn't exist.");
    else if (m_pScreen != nullptr)
      m_pScreen->ReloadInterfaceFile(path);
    return;
  }
  if (command == "fullscreen")
  {
    if (m_pScreen != nullptr)
      m_pScreen->ToggleFullscreen();
    return;
  }
  if (command == "event")
  {
    if (count < 2)
      return;
    // With no third word the event goes to the player, as the idler knows him or, without an
    // idler, the game state.
    CCountryTag target = m_pIdler != nullptr ? m_pIdler->GetPlayer() : state->GetPlayer();
    int province = 0;
    if (count > 2)
    {
      // The same word is read as a number and as a tag. `event 100 250` gives province 250; `event
      // 100 FRA` gives province 0, which here means that no province was named, and the target
      // FRA.
      province = WholeNumber(words[2]);
      target = TagOf(words[2]);
    }
    int const id = WholeNumber(word1);
    // The manager's events: the object registry is emptied between games.
    CEvent* event = CEventManager::HasInstance() ? CEventManager::AccessInstance()->FindEvent(id) : nullptr;
    if (event == nullptr)
    {
      AddLine("There is no event with ID #" + CString(id));
      return;
    }
    // Without a province number the tag has to be valid; with one, the number has to lie inside
    // the world, whatever the tag lookup gave.
    if ((!IsValidTag(target) && province == 0) || (province != 0 && ProvinceOf(words[2]) == nullptr))
    {
      AddLine("Target tag is invalid.");
      return;
    }
    CEventManager* manager = CEventManager::AccessInstance();
    CEventScope scope;
    scope.SetDate(state->GetDate());
    // A country event takes the target country. A province event takes the province named, or else
    // the capital of the target country.
    if (!manager->IsProvinceEvent(event))
      scope.SetCountry(target);
    else if (province != 0)
      scope.SetProvince(province);
    else if (CCountry const* country = CountryOf(target))
      scope.SetProvince(country->GetCapital());
    // The trigger is only printed, line by line, to show its conditions for this scope. Its
    // outcome isn't tested, so the event goes ahead even if the conditions fail.
    CArray<CString> const lines = event->GetTrigger().BuildToolTip(scope, false, 0).Split('\n');
    for (int i = 0; i < lines.GetSize(); ++i)
      AddLine(lines[i]);
    // A country the computer runs answers as for any firing; a player gets the test window,
    // whose answer the recorded firing lets through.
    CCountry const* country = CountryOf(scope.GetParentTargetCountry());
    // No country in the scope leads to the window as well, since only a country run by the
    // computer can answer by itself.
    if (country != nullptr && country->IsAI())
      manager->TriggerEvent(event, scope);
    else
    {
      manager->RecordFiring(*event, scope);
      // Ownership passes on in both cases: release gives the raw pointer to the screen, and
      // without a screen the manager keeps the window.
      auto window = std::make_unique<CEventWindow>(event, scope, state->GetDate());
      if (m_pScreen != nullptr)
        m_pScreen->AddEventWindow(window.release());
      else
        manager->KeepEventWindow(std::move(window));
    }
    AddLine("Executed #" + CString(id));
    return;
  }
  if (command == "tag" || command == "die" || command == "view")
  {
    // A missing argument gives a default tag, and `view` without one answers "Which?".
    CCountryTag const tag = count > 1 ? TagOf(word1) : CCountryTag();
    if (command == "view")
    {
      // Only computer opponents have money pools to show, so a tag played by a human also ends in
      // "Which?".
      CQRVAI const* opponent = IsValidTag(tag) ? OpponentOf(tag) : nullptr;
      if (opponent == nullptr)
      {
        AddLine("Which?");
        return;
      }
      SMoneyPools const pools = MoneyPoolsOf(*opponent);
      AddLine("Spendable: " + CString(pools.spendable));
      AddLine("Savings: " + CString(pools.savings));
      return;
    }
    if (!IsValidTag(tag))
      return;
    if (command == "tag")
    {
      CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr;
      // The change of country is posted as a command with this machine's id instead of being
      // applied here; without a session nothing is posted.
      if (session != nullptr)
        session->Post(new CSetCountryControllerCommand(tag, state->GetPlayer(), static_cast<int>(session->GetMachineID())));
      AddLine("Now Playing - " + tag.GetName());
    }
    else if (CCountry* country = CountryOf(tag); country != nullptr && country->GetCurrentMonarch() != nullptr)
    {
      // The old ruler must be filed before the new one is made, while GetCurrentMonarch still
      // returns him. A country without a ruler is left alone.
      country->AddPreviousMonarch(country->GetCurrentMonarch());
      country->CreateNewMonarch(nullptr);
    }
    return;
  }
  if (command == "native" || command == "pirate" || command == "fow" || command == "discover" ||
      command == "undiscover" || command == "revolt")
  {
    // These six commands share one argument, a province number, which is checked here once for all
    // of them.
    CProvince* province = count > 1 ? ProvinceOf(word1) : nullptr;
    if (province == nullptr)
      return;  // no argument, or a province outside the world
    CCountryTag const player = state->GetPlayer();
    if (command == "native")
    {
      CEffectOperations::Access().CreateNativeUprising(*province, 1);
      AddLine("Natives are now attacking " + province->GetName());
    }
    else if (command == "pirate")
    {
      CEffectOperations::Access().CreatePirate(*province);
      AddLine("Pirates now roam " + province->GetName());
    }
    else if (command == "fow")
    {
      // The fog is read before it is switched, because the reply depends on the former state: a
      // fogged province is cleared and reported as turned off.
      bool const fogged = province->HasFogOfWar();
      province->FOW(!fogged);
      AddLine(fogged ? "Fog Of War turned off." : "Fog Of War turned on.");
    }
    else if (command == "discover")
    {
      if (IsValidTag(player))
        province->Discover(player, state->GetDate(), false, false);
      AddLine("Province discovered.");
    }
    else if (command == "undiscover")
    {
      if (IsValidTag(player))
        province->UnDiscover(player);
      AddLine("Province undiscovered.");
    }
    else
    {
      CEffectOperations::Access().CreateRevolt(*province, REVOLT_SIZE);
      AddLine("Revolt created.");
    }
    return;
  }
  if (command == "invest")
  {
    if (count < 2)
      return;
    CTechnologyTable const* table =
        CTechnologyDataBase::HasInstance() ? CTechnologyDataBase::AccessInstance()->GetTable(word1) : nullptr;
    CCountry* country = PlayerCountry();
    CDistributionSetting* slider = nullptr;
    // The word names a technology table, and the slider wanted is the one in the player's
    // distribution whose tag equals that table's key.
    if (table != nullptr && country != nullptr)
      for (CDistributionSetting* setting : country->GetDistribution())
        if (setting->GetTag() == table->GetKey())
          slider = setting;
    if (slider == nullptr)
    {
      AddLine("Invalid technology.");  // also without that slider
      return;
    }
    // `invest` with a technology alone uses this default. Once an amount is typed the default no
    // longer counts: a word that isn't a number invests 0.
    double amount = DEFAULT_INVESTMENT;
    if (count > 2)
    {
      char const* text = words[2].GetCharPtr();
      amount = 0.0;
      std::from_chars(text, text + std::strlen(text), amount);
    }
    // The raw value counts thousandths, and the cast cuts off the rest, so half a thousandth is
    // added first to round. 1.2347 becomes 1.2352, then 1235.2, and is stored as 1235, that is
    // 1.235.
    slider->Apply(CFixedPoint::FromRaw(static_cast<int>((amount + 0.0005) * 1000)));
    AddLine("Invested " + CString(static_cast<float>(amount)) + " in " + word1);
    return;
  }
  if (command == "morehumans")
  {
    // `morehumans 3` adds humans named 0, 1 and 2 with the second argument 10, 11 and 12. A
    // missing, zero or negative number adds none.
    int const humans = count > 1 ? WholeNumber(word1) : 0;
    for (int i = 0; i < humans; ++i)
      state->AddHuman(CHuman(CString(i), i + 10));
    return;
  }
  // From here on the commands act on the player's country, so an observer without one gets no
  // reply to them.
  CCountry* country = PlayerCountry();
  if (country == nullptr)
    return;
  if (command == "cash")
  {
    country->AddIncome(INCOME_DIRECT_TAX, CFixedPoint(CASH));
    AddLine("Now we have cash!");
  }
  else if (command == "stability")
  {
    country->IncreaseStability(CFixedPoint(STABILITY));
    AddLine("Stability for the people!");
  }
  else if (command == "prestige")
  {
    country->AddPrestige(CFixedPoint::FromRaw(PRESTIGE_RAW));
    AddLine("Glory to us!");
  }
  else
  {
    struct SEnvoyCommand
    {
      char const* word;
      EnvoyType kind;
      char const* line;
    };
    // A new envoy command needs only a row here: the word typed, the kind added and the reply. A
    // word that matches no row falls through the loop without a reply.
    static SEnvoyCommand const envoys[] = {{"spy", ENVOY_SPY, "Spies added!"},
                                           {"diplomat", ENVOY_DIPLOMAT, "Diplomats added!"},
                                           {"missionary", ENVOY_MISSIONARY, "Missionaries added!"},
                                           {"merchant", ENVOY_MERCHANT, "Merchants added!"},
                                           {"colonist", ENVOY_COLONIST, "Colonists added!"}};
    for (SEnvoyCommand const& envoy : envoys)
      if (command == envoy.word)
      {
        country->AddEnvoy(envoy.kind, CFixedPoint(ENVOYS));
        AddLine(envoy.line);
      }
  }
  // `crash` and every other word: nothing.
}
