/*
 * Drives the window that shows one siege: strengths, morale bars, garrison, fort level and town
 * picture, with a button that orders the assault. The constructor makes, fills and shows the
 * window and attaches the two button glues, which the destructor detaches before it kills the
 * window. Update is the heartbeat: it returns false once the siege is over or the view is closed,
 * and otherwise sets the assault button, plays noises and calls UpdateValues. The assault itself
 * is not carried out here; Assault only posts a command to the session. The looped battle sound is
 * shared by Assault, PlayNoises and the destructor.
 */
#include "game/screens/siegeview.h"

#include <algorithm>
#include <cstdlib>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/military/combatant.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// Less than 10 men of infantry cannot storm the walls, nor besiegers below half morale.
constexpr float MIN_INFANTRY = 0.010f;
constexpr float MIN_MORALE = 0.5f;
// Caps the frame of "siege_town", so a high siege result stays on this picture.
constexpr int LAST_TOWN_FRAME = 8;

CString const BACKGROUND("battle_background");

// The tag is asked for its country only when it names one, so callers need to test just for null.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// The first country in the attacker's list stands for the whole besieging side, both on the shield
// and when deciding whether the player may order the assault. The result points at the list's own
// tag, so fetch it afresh instead of keeping it.
CCountryTag const* FirstBesieger(CSiegeCombat const& siege)
{
  CCombatant const* attacker = siege.GetAttacker();
  if (attacker == nullptr || attacker->GetParticipatingCountries().IsEmpty())
    return nullptr;
  return &attacker->GetParticipatingCountries().GetHeadData();
}

CUnitList const* Besiegers(CSiegeCombat const& siege)
{
  return siege.GetAttacker() != nullptr ? &siege.GetAttacker()->GetUnits() : nullptr;
}

// A null window or a text box the window lacks is passed over silently, so a misspelt name shows
// up only as text that never changes.
void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

CQRIcon* Icon(CFixedWindow* window, char const* name)
{
  return window != nullptr ? window->GetIcon(CString(name)) : nullptr;
}

void ShowIf(CQRIcon* icon, bool shown)
{
  if (icon != nullptr)
    shown ? icon->Show() : icon->Hide();
}

// Men as the regiment rows write them.
CString Men(CFixedPoint thousands)
{
  return CRegiment::GetVisualStrength(thousands);
}

void PlayBackground()
{
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(BACKGROUND, false);
  // Update gets here repeatedly during an assault, so a loop already playing is left alone. One
  // that is fading counts as stopped and is started again.
  if (id != -1 && (sound->IsFading(id) || !sound->IsPlaying(id)))
    sound->Play(id, CSound::PLAY_LOOP);
}

void FadeBackground(bool onlyWhenPlaying)
{
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(BACKGROUND, false);
  if (id != -1 && (!onlyWhenPlaying || sound->IsPlaying(id)))
    sound->Fadeout(id);
}
} // namespace

CSiegeView::CSiegeView(CSiegeCombat* siege, CQRVIdler* idler)
  : m_pSiege(siege),
    m_AssaultGlue(*this, &CSiegeView::Assault, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_CloseGlue(*this, &CSiegeView::Close, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_pIdler(idler)
{
  m_pLocation = siege != nullptr ? siege->GetLocation() : nullptr;
  // With any other kind of idler no window is made. The other methods therefore test m_pWindow,
  // and Update still judges the siege and plays its noises.
  if (auto* windows = dynamic_cast<CQRVWindowIdler*>(idler))
    m_pWindow = windows->GetGui().CreateFixedWindow(CString("siege"), windows->GetSet());
  if (m_pWindow != nullptr)
  {
    // The name is written only here; UpdateValues does not refresh it.
    if (siege != nullptr)
      Write(m_pWindow, "label_siegename", siege->GetName());
    m_pWindow->Show();
    UpdateValues();
  }
  m_Random.Seed();
  if (m_pWindow != nullptr)
  {
    if (TButton* assault = m_pWindow->GetButton(CString("assault_button")))
      assault->Attach(&m_AssaultGlue);
    if (TButton* close = m_pWindow->GetButton(CString("closebutton")))
      close->Attach(&m_CloseGlue);
  }
}

CSiegeView::~CSiegeView()
{
  // Comes before the window test so that the loop fades even when there was no window.
  FadeBackground(true);
  if (m_pWindow == nullptr)
    return;
  // The buttons hold the addresses of glues that are members of this object, so they must let go
  // of them before the members are destroyed, and while the window can still be asked for its
  // buttons.
  if (TButton* assault = m_pWindow->GetButton(CString("assault_button")))
    assault->Detach(&m_AssaultGlue);
  if (TButton* close = m_pWindow->GetButton(CString("closebutton")))
    close->Detach(&m_CloseGlue);
  m_pWindow->KillWindow();
}

bool CSiegeView::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CSiegeView::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CSiegeView::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

// The highest land morale among the controller of the province and all besieging countries, or 0
// when there is none. UpdateValues uses it as the full length of both morale bars.
float CSiegeView::GetMaxMorale() const
{
  float best = 0.0f;
  if (m_pLocation != nullptr)
    if (CCountry* defender = CountryOf(m_pLocation->GetController()))
      best = defender->GetLandMorale().Get();
  if (m_pSiege != nullptr && m_pSiege->GetAttacker() != nullptr)
    for (CCountryTag const& tag : m_pSiege->GetAttacker()->GetParticipatingCountries())
      if (CCountry* besieger = CountryOf(tag); besieger != nullptr && besieger->GetLandMorale().Get() > best)
        best = besieger->GetLandMorale().Get();
  return best;
}

void CSiegeView::UpdateValues()
{
  if (m_pWindow == nullptr || m_pSiege == nullptr || m_pLocation == nullptr)
    return;
  CSiegeCombat const& siege = *m_pSiege;
  CUnitList const* besiegers = Besiegers(siege);
  if (CCountryTag const* first = FirstBesieger(siege))
    if (CQRIcon* shield = Icon(m_pWindow, "attacker_shield"))
      shield->SetCustomValue(first->GetIndex());
  if (CQRIcon* shield = Icon(m_pWindow, "defender_shield"))
    shield->SetCustomValue(m_pLocation->GetController().GetIndex());
  // The attrition shown is that of the first unit, not an average over all besiegers.
  if (besiegers != nullptr && !besiegers->IsEmpty())
    Write(m_pWindow, "attacker_attrition_value", CString(besiegers->GetHeadData()->GetAttritionLevel()) + "%");
  Write(m_pWindow, "wall_size", CString(m_pLocation->GetFortLevel()));
  CString const morale =
    CCreateText(__FILE__, __LINE__)(CString("MORALE")).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  Write(m_pWindow, "attacker_morale_text", morale);
  Write(m_pWindow, "defender_morale_text", morale);

  float const average = besiegers != nullptr ? besiegers->GetAverageMorale().Get() : 0.0f;
  // Taking the average into the maximum keeps the attacker's bar at 100 or below. With an average
  // of 1.5 and a reference of 3.0 the bar gets frame 50; a defender's morale of 2.0 gets 66, since
  // the fraction is cut off.
  float const reference = std::max(GetMaxMorale(), average);
  // With no morale on either side the bars keep their frames, which avoids a division by zero.
  if (reference > 0.0f)
  {
    if (CQRIcon* bar = Icon(m_pWindow, "attacker_morale"))
      bar->SetFrame(static_cast<int>(average * 100.0f / reference));
    if (CQRIcon* bar = Icon(m_pWindow, "defender_morale"))
      bar->SetFrame(static_cast<int>(siege.GetDefenderMorale().Get() / reference * 100.0f));
  }
  // The icons' order must match the three values written below: cavalry, infantry, artillery.
  int const frames[] = {2, 1, 3};
  char const* const types[] = {"unit_type_1", "unit_type_2", "unit_type_3"};
  for (int i = 0; i < 3; ++i)
    if (CQRIcon* icon = Icon(m_pWindow, types[i]))
      icon->SetFrame(frames[i]);
  if (besiegers != nullptr)
  {
    Write(m_pWindow, "attacker_unit1_value", Men(besiegers->GetTotal(SUBUNIT_CAVALRY)));
    Write(m_pWindow, "attacker_unit2_value", Men(besiegers->GetTotal(SUBUNIT_INFANTRY)));
    Write(m_pWindow, "attacker_unit3_value", Men(besiegers->GetTotal(SUBUNIT_ARTILLERY)));
  }
  Write(m_pWindow, "garrison_value", Men(CFixedPoint::FromRaw(siege.GetGarrison())));
  ShowIf(Icon(m_pWindow, "has_assault"), siege.IsAssault());
  ShowIf(Icon(m_pWindow, "has_breach"), siege.HasBreach());
  Write(m_pWindow, "defender_status", siege.GetSiegeStatus());
}

// Gives 1 to 50, both included, the range on which the bounds in AssaultNoise and CannonNoise
// rest.
int CSiegeView::Draw()
{
  return std::abs(m_Random.GetInteger()) % 50 + 1;
}

// Of 50 draws 14 give a cannon, 20 a sword hit and 15 a musket; 50 stays silent. The remainder
// picks the variant: 20 gives "battle_event_swordhit_2", 35 gives "battle_event_musket_5".
CString CSiegeView::AssaultNoise(int r)
{
  if (r >= 1 && r <= 14)
    return CString("battle_event_cannon_") + CString(r % 2);
  if (r >= 15 && r <= 34)
    return CString("battle_event_swordhit_") + CString(r % 6);
  if (r >= 35 && r <= 49)
    return CString("battle_event_musket_") + CString(r % 6);
  return CString();
}

// Outside an assault only 4 draws in 50 sound, so the guns fire now and then.
CString CSiegeView::CannonNoise(int r)
{
  return r >= 1 && r <= 4 ? CString("battle_event_cannon_") + CString(r % 2) : CString();
}

void CSiegeView::PlayNoises(bool assault)
{
  CSound* sound = CSound::AccessInstance();
  if (assault)
  {
    PlayBackground();
    // One noise at a time: none is drawn while the last still sounds.
    if (m_nEventSound != -1 && sound->IsPlaying(m_nEventSound))
      return;
    CString const name = AssaultNoise(Draw());
    if (name.IsEmpty())
      return;
    m_nEventSound = CSound::GetIdFromName(name, false);
    if (m_nEventSound != -1)
      sound->Play(m_nEventSound, CSound::PLAY_ONCE);
    return;
  }
  // Unlike in an assault, the last noise is not waited for, so two shots may overlap.
  CString const name = CannonNoise(Draw());
  if (!name.IsEmpty())
  {
    m_nEventSound = CSound::GetIdFromName(name, false);
    if (m_nEventSound != -1)
      sound->Play(m_nEventSound, CSound::PLAY_ONCE);
  }
  FadeBackground(true);
}

bool CSiegeView::Update()
{
  // The order matters: the province must still hold this very siege before m_pSiege is
  // dereferenced by FirstBesieger.
  if (m_pSiege == nullptr || m_pLocation == nullptr || m_pLocation->GetSiege().get() != m_pSiege ||
      FirstBesieger(*m_pSiege) == nullptr)
    return false;
  if (m_bClosed)
    return false;
  CSiegeCombat const& siege = *m_pSiege;
  CUnitList const* besiegers = Besiegers(siege);
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  // The player must lead the besiegers and not control the province, and no assault may be
  // running. Infantry is counted in thousands, so 0.009, or 9 men, leaves the button disabled,
  // while an average morale of exactly 0.5 is enough.
  bool const enabled = !siege.IsAssault() && besiegers != nullptr && !besiegers->IsEmpty() &&
                       !(besiegers->GetTotal(SUBUNIT_INFANTRY).Get() < MIN_INFANTRY) &&
                       m_pLocation->GetController().GetIndex() != player.GetIndex() &&
                       FirstBesieger(siege)->GetIndex() == player.GetIndex() &&
                       !(besiegers->GetAverageMorale().Get() < MIN_MORALE);
  if (m_pWindow != nullptr)
  {
    if (TButton* assault = m_pWindow->GetButton(CString("assault_button")))
      enabled ? assault->Enable() : assault->Disable();
    // A result of 3 shows frame 4; from 7 upwards it stays at 8.
    if (CQRIcon* town = Icon(m_pWindow, "siege_town"))
      town->SetFrame(std::min(siege.GetSiegeResult() + 1, LAST_TOWN_FRAME));
  }
  PlayNoises(siege.IsAssault());
  UpdateValues();
  return true;
}

void CSiegeView::Assault()
{
  CUnitList const* besiegers = m_pSiege != nullptr ? Besiegers(*m_pSiege) : nullptr;
  CSession* session = m_pIdler != nullptr ? m_pIdler->GetSession() : nullptr;
  // Besiegers without a unit have nobody to send.
  if (besiegers == nullptr || besiegers->IsEmpty() || session == nullptr)
    return;
  // The command carries the first unit only. Whether the button can be pressed at all is settled
  // in Update.
  session->Post(new CAssaultCommand(besiegers->GetHeadData()), false);
  // Starts the loop at once; later Updates keep it going while the siege reports an assault and
  // fade it otherwise.
  PlayBackground();
}
