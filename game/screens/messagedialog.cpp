/*
 * Turns a game message into a pop-up. The constructor picks one of three set-ups by the message
 * type's pop-up kind: a plain text form, a battle report for land or sea, or the form for a new
 * colony. Each set-up copies the message's named values into the layout's boxes and attaches the
 * button callbacks, which lead to closing, to one of the message's two actions or to the settings
 * of its type. Text keys are formed from the type's name and a suffix. Callbacks attached to the
 * widgets are remembered and taken off again in the destructor.
 */
#include "game/screens/messagedialog.h"

#include <algorithm>

#include "engine/foundation/text.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"
#include "game/screens/messagesettingwindow.h"
#include "game/state/gamestate.h"
#include "game/state/statecraftorders.h"

namespace
{
constexpr int SETTINGS_ABOVE_POINTER = 150;
constexpr int NUDGE_STEP = 10;
constexpr int NUDGE_DOWN = 40;

CText TextOf(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key);
}

// Every value set into the text under its name, localised when it is a key.
void SetValues(CText& text, CMessage const& message)
{
  for (CMessageValue const& value : message.GetValues())
    text.Set(value.GetName(), TextOf(value.GetValue()));
}

// Names the message types whose pop-up Stack puts in front; all others go to the back. The whole
// type name is compared, so a renamed type has to be renamed here too.
bool IsFrontType(CString const& name)
{
  return name == "WECARDINALBRIBE" || name == "WEFCARDINABRIBE" || name == "CURIACONTROLLER" ||
         name == "CARDINALBRIBE";
}

// The battle pop-ups' text boxes by value name; naval-only rows and optional boxes marked.
struct SRoute
{
  char const* value;
  char const* box;
  bool naval;     // only in the naval layout
  bool optional;  // skipped when the layout lacks the box
};
// SetupEndOfCombatMessage compares each message value with these names. Rows marked naval are
// passed over in a land battle, so a transport value there fills no box.
constexpr SRoute BATTLE_BOXES[] = {
    {"WINORLOSE", "winORLose", false, false},
    {"OURCAVSTART", "Our_unit_type_1_1_text", false, false},
    {"OURINFSTART", "Our_unit_type_2_1_text", false, false},
    {"OURARTSTART", "Our_unit_type_3_1_text", false, false},
    {"OURCAVLOST", "Our_unit_type_1_2_text", false, false},
    {"OURINFLOST", "Our_unit_type_2_2_text", false, false},
    {"OURARTLOST", "Our_unit_type_3_2_text", false, false},
    {"OURCAVEND", "Our_unit_type_1_3_text", false, false},
    {"OURINFEND", "Our_unit_type_2_3_text", false, false},
    {"OURARTEND", "Our_unit_type_3_3_text", false, false},
    {"OURTRANSSTART", "Our_unit_type_1_4_text", true, false},
    {"OURTRANSLOST", "Our_unit_type_2_4_text", true, false},
    {"OURTRANSEND", "Our_unit_type_3_4_text", true, false},
    {"OURLEADER", "OurLeader", false, false},
    {"ENEMYCAVSTART", "Enemy_unit_type_1_1_text", false, false},
    {"ENEMYINFSTART", "Enemy_unit_type_2_1_text", false, false},
    {"ENEMYARTSTART", "Enemy_unit_type_3_1_text", false, false},
    {"ENEMYCAVLOST", "Enemy_unit_type_1_2_text", false, false},
    {"ENEMYINFLOST", "Enemy_unit_type_2_2_text", false, false},
    {"ENEMYARTLOST", "Enemy_unit_type_3_2_text", false, false},
    {"ENEMYCAVEND", "Enemy_unit_type_1_3_text", false, false},
    {"ENEMYINFEND", "Enemy_unit_type_2_3_text", false, false},
    {"ENEMYARTEND", "Enemy_unit_type_3_3_text", false, false},
    {"ENEMYTRANSSTART", "Enemy_unit_type_4_1_text", true, true},
    {"ENEMYTRANSLOST", "Enemy_unit_type_4_2_text", true, true},
    {"ENEMYTRANSEND", "Enemy_unit_type_4_3_text", true, true},
    {"ENEMYLEADER", "EnemyLeader", false, false},
};
// The leaders' attribute icons: frame = value + 1.
constexpr SRoute BATTLE_ICONS[] = {
    {"OURFIRE", "our_fire_value", false, false},
    {"OURSHOCK", "our_shock_value", false, false},
    {"OURMANEUVER", "our_maneuver_value", false, false},
    {"OURSIEGE", "our_siege_value", false, false},
    {"ENEMYFIRE", "enemy_fire_value", false, false},
    {"ENEMYSHOCK", "enemy_shock_value", false, false},
    {"ENEMYMANEUVER", "enemy_maneuver_value", false, false},
    {"ENEMYSIEGE", "enemy_siege_value", false, false},
};
// The colony pop-up's facts about the province, in the sub-window "infoWidow".
constexpr std::pair<char const*, char const*> COLONY_FACTS[] = {
    {"PROVINCETEXT_GROWTH", "provincetext_growth"},
    {"PROVINCETEXT_NATIVES", "provincetext_natives"},
    {"PROVINCETEXT_AGGRESSIVENESS", "provincetext_aggressiveness"},
    {"PROVINCETEXT_FEROCITY", "provincetext_ferocity"},
    {"PROVINCETEXT_SUPPLYLIMIT_VALUE", "provincetext_supplylimit_value"},
    {"PROVINCETEXT_MAXATTRITION_VALUE", "provincetext_maxattrition_value"},
    {"PROVINCETEXT_CULTURE_VALUE", "provincetext_culture_value"},
    {"PROVINCETEXT_TAX_VALUE", "provincetext_tax_value"},
    {"PROVINCETEXT_PRODUCTION_VALUE", "provincetext_production_value"},
    {"PROVINCETEXT_TOTALINCOME_LABEL", "provincetext_totalincome_label"},
    {"PROVINCETEXT_RESOURCE_PRICE_VALUE", "provincetext_resource_price_value"},
    {"PROVINCETEXT_RESOURCE_TRADE_VALUE", "provincetext_resource_trade_value"},
};

// Does nothing when the window or the box is missing, so a caller can pass the result of
// GetSubWindow straight in and layouts may leave boxes out.
void Put(CFixedWindow* window, char const* box, CString const& text)
{
  if (window != nullptr)
    if (CTextBox* target = window->GetTextBox(CString(box)))
      target->ChangeString(text);
}
} // namespace

// Each glue fills just the callback slot it needs and leaves the others null. One button can
// therefore carry several glues, such as closing and settings on "CenterOK", without one replacing
// the other's callback.
CMessageDialog::CMessageDialog(CQRVIdler* idler, CMessage* message, CString const& layout)
  : CQRVDialog(idler, layout),
    m_pMessage(message),
    m_ActionGlue(*this, &CMessageDialog::OnMessageAction, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr),
    m_SecondActionGlue(*this, &CMessageDialog::OnSecondMessageAction, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr),
    m_CloseGlue(*this, &CMessageDialog::Close, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_SettingsGlue(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   &CMessageDialog::OnSettingChange, nullptr),
    m_NameGlue(*this, nullptr, nullptr, &CMessageDialog::ProvinceNameChanged)
{
  // Without a window or a message nothing is set up. The set-up methods below rely on this test
  // and use both without checking again.
  if (GetWindow() == nullptr || m_pMessage == nullptr)
    return;
  switch (m_pMessage->GetType()->m_ePopupType)
  {
  case POPUP_DEFAULT: SetupDefaultMessage(); break;
  case POPUP_END_OF_LAND_COMBAT: SetupEndOfCombatMessage(false); break;
  case POPUP_END_OF_NAVAL_COMBAT: SetupEndOfCombatMessage(true); break;
  case POPUP_NEW_COLONY: SetupNewColonyMessage(); break;
  default: break;
  }
}

CMessageDialog::~CMessageDialog()
{
  // The colony's name is sent from here too, so the text in the title box goes out when the pop-up
  // is destroyed. It has to come first, while the window and its edit box can still be read.
  if (m_pMessage != nullptr && m_pMessage->GetType()->m_ePopupType == POPUP_NEW_COLONY)
    ProvinceNameChanged();
  // The glues are members and die with the dialog. A button that kept one would later call into a
  // destroyed object.
  for (auto const& [button, glue] : m_Attached)
    button->Detach(glue);
  if (m_pNameBuffer != nullptr)
    m_pNameBuffer->Detach(&m_NameGlue);
}

// Every button callback goes through here, because the destructor detaches only what stands in
// m_Attached. A null button is ignored, so the result of GetButton can be passed in unchecked. A
// button given two glues is listed twice, once for each.
void CMessageDialog::Attach(TButton* button, ButtonGlue* glue)
{
  if (button == nullptr)
    return;
  button->Attach(glue);
  m_Attached.emplace_back(button, glue);
}

// The flag is set in SetButtonRoles for an option message that has an action. In every other case
// declining just closes the pop-up.
void CMessageDialog::OnDecline()
{
  if (m_bDeclineRunsAction)
    OnMessageAction();
  else
    Close();
}

void CMessageDialog::OnMessageAction()
{
  RunAction(false);
}

void CMessageDialog::OnSecondMessageAction()
{
  RunAction(true);
}

void CMessageDialog::RunAction(bool second)
{
  if (IsAnswered() || m_pMessage == nullptr)
    return;
  // The message is told which button was pressed before its action runs, since RunAction takes no
  // argument of its own. The flag is written for the first button too, which clears a value left
  // by an earlier press.
  m_pMessage->SetDoSecondButtonAction(second);
  // The owner is found again by id: one that is gone answers false, and the pop-up closes.
  if (!m_pMessage->RunAction())
    Close();
}

// Gives (0, 0) when there is no window idler or no graphics. OnScreenCorner then places the window
// at the top left, since its result never falls below zero.
CPoint<int> CMessageDialog::ScreenSize() const
{
  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(GetIdler());
  CGraphics* graphics = windowIdler != nullptr ? windowIdler->GetGraphics() : nullptr;
  return graphics != nullptr ? graphics->GetResolution() : CPoint<int>(0, 0);
}

// Starts above the pointer and pulls the window back from the bottom and right edges. With the
// pointer at (900, 700), a screen of 1024 by 768 and a window of 300 by 400, the corner starts at
// (900, 550) and ends at (724, 368).
CPoint<int> CMessageDialog::SettingsCorner(CPoint<int> pointer, CPoint<int> screen, CVector2<short> window)
{
  CPoint<int> corner(pointer.x, pointer.y - SETTINGS_ABOVE_POINTER);
  if (corner.y + window.y > screen.y)
    corner.y = screen.y - window.y;
  if (corner.x + window.x > screen.x)
    corner.x = screen.x - window.x;
  return corner;
}

// The lower bound is applied last, so a window larger than the screen keeps its top left corner in
// view. For a width of 1000 on a screen of 800 the inner step gives -200 and the outer one 0.
CPoint<int> CMessageDialog::OnScreenCorner(CPoint<int> corner, CPoint<int> screen, CVector2<short> window)
{
  return CPoint<int>(std::max(0, std::min(corner.x, screen.x - window.x)),
                     std::max(0, std::min(corner.y, screen.y - window.y)));
}

void CMessageDialog::OnSettingChange(CGuiObject*)
{
  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(GetIdler());
  if (windowIdler == nullptr || m_pMessage == nullptr)
    return;
  // The window is created before it is placed, because the placing needs its size.
  auto* settings = new CMessageSettingWindow(windowIdler, CString("MessageSettingWindow"), m_pMessage->GetType());
  settings->MoveTo(SettingsCorner(windowIdler->GetMousePosition(), ScreenSize(), settings->GetSize()));
  windowIdler->AddUpdateable(settings);
}

// Looks the province up by its id on each call instead of keeping a pointer. An id of zero or less
// means that no province is known, and callers have to expect null.
CProvince* CMessageDialog::GetProvince() const
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr && m_nProvince > 0 ? state->GetProvince(m_nProvince) : nullptr;
}

// Called by the title's edit box and by the destructor. It gives up silently when the province is
// unknown or has no owner, or when the window or the box is missing. The province is not renamed
// here: the name is posted as a command, and without a session nothing is sent.
void CMessageDialog::ProvinceNameChanged()
{
  CProvince* province = GetProvince();
  if (province == nullptr || !CMessage::IsSetTag(province->GetOwner()) || GetWindow() == nullptr)
    return;
  CEditBox* box = GetWindow()->GetEditBox(CString("Title"));
  if (box == nullptr)
    return;
  CString const name = box->GetString();
  // A name that would break the save files is refused here and again on receipt.
  if (!CChangeProvinceNameCommand::IsAcceptableName(name))
    return;
  if (CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr)
    session->Post(new CChangeProvinceNameCommand(name, province));
}

// Reads a distance or place that the interface files define under a name. An unknown name gives
// (0, 0), so a missing entry turns into no spacing rather than a failure.
CPoint<int> CMessageDialog::Position(char const* name) const
{
  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(GetIdler());
  auto* type = windowIdler != nullptr ? dynamic_cast<CPositionType*>(windowIdler->GetGui().GetGuiType(CString(name)))
                                      : nullptr;
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

// The drag bar opens the settings in every pop-up that calls this. The buttons do so only when
// asked for; the colony form passes false.
void CMessageDialog::BindSettings(bool buttons)
{
  CFixedWindow* window = GetWindow();
  Attach(window->GetDragBar(), &m_SettingsGlue);
  if (!buttons)
    return;
  for (char const* name : {"AgreeButton", "DeclineButton", "CenterOK"})
    Attach(window->GetButton(CString(name)), &m_SettingsGlue);
}

// Moves the buttons vertically only and keeps each one's x. The offset is measured up from the
// bottom edge: a height of 300 and an offset of 40 put the row at 260.
void CMessageDialog::PlaceButtonRow(int height)
{
  int const y = height - Position("popup_bottom_button_pos").y;
  for (char const* name : {"CenterOK", "AgreeButton", "DeclineButton"})
    if (TButton* button = GetWindow()->GetButton(CString(name)))
      button->MoveTo(CVector2<short>(button->GetPosition().x, static_cast<short>(y)));
}

// Builds captions from the type's name, so "CURIACONTROLLER" looks up "CURIACONTROLLER_BTN1". An
// option message shows the two outer buttons with the second and third captions, any other message
// the centre button with the first. The message's values are set into the captions as well.
void CMessageDialog::SetButtonRoles()
{
  CFixedWindow* window = GetWindow();
  CString const& type = m_pMessage->GetType()->GetName();
  auto caption = [&](char const* name, char const* suffix) {
    if (TButton* button = window->GetButton(CString(name)))
    {
      CText text = TextOf(type + suffix);
      SetValues(text, *m_pMessage);
      button->SetText(FinishText(text), nullptr);
    }
  };
  TButton* center = window->GetButton(CString("CenterOK"));
  if (m_pMessage->GetType()->IsOption())
  {
    if (center != nullptr)
      center->Hide();
    caption("AgreeButton", "_BTN2");
    caption("DeclineButton", "_BTN3");
    // "DeclineButton" runs the action; "AgreeButton" only closes.
    m_bDeclineRunsAction = m_pMessage->HasAction();
    return;
  }
  for (char const* name : {"AgreeButton", "DeclineButton"})
    if (TButton* button = window->GetButton(CString(name)))
      button->Hide();
  // Attached only for plain messages; an option message has this button hidden and answers through
  // the other two.
  Attach(center, &m_CloseGlue);
  caption("CenterOK", "_BTN1");
}

// Shifts the pop-up by a step from the message handler, so that pop-ups need not cover each other
// exactly. A nudge of 2 gives a step of 20, which moves the window 20 to the right and 60 down
// before it is kept on the screen. The window's size counts here, so this runs after the size is
// final.
void CMessageDialog::Place()
{
  int const step = NUDGE_STEP * CMessageHandler::AccessInstance()->GetNextNudge();
  CVector2<short> const at = GetPosition();
  CPoint<int> const corner =
      OnScreenCorner(CPoint<int>(at.x + step, at.y + step + NUDGE_DOWN), ScreenSize(), GetWindow()->GetSize());
  MoveTo(CVector2<short>(static_cast<short>(corner.x), static_cast<short>(corner.y)));
}

void CMessageDialog::Stack()
{
  if (IsFrontType(m_pMessage->GetType()->GetName()))
    MoveToFront();
  else
    MoveToBack();
}

// Works in a fixed order: texts first, since empty lines take no room, then the line positions,
// the window's height from the last line, and the button row from that height. The shields and the
// place on the screen come last.
void CMessageDialog::SetupDefaultMessage()
{
  BindSettings(true);
  CFixedWindow* window = GetWindow();
  CString const& type = m_pMessage->GetType()->GetName();
  // The two arrays run in parallel: entry k of one is the text for entry k of the other. Entry 0
  // is the header, which the stacking loop below leaves out.
  static char const* const SUFFIXES[] = {"_HEADER", "_1", "_2", "_3", "_4", "_5", "_6"};
  static char const* const BOXES[] = {"Header", "Line1", "Line2", "Line3", "Line4", "Line5", "Line6"};
  for (int k = 0; k < 7; ++k)
  {
    CText text = TextOf(type + SUFFIXES[k]);
    SetValues(text, *m_pMessage);
    Put(window, BOXES[k], FinishText(text));
  }

  // The lines that hold text stand one under another below the header.
  int y = 0;
  if (CTextBox* header = window->GetTextBox(CString("Header")))
    y = header->GetPosition().y + header->GetSize().y;
  int const gap = Position("popup_textline_dist").y, secondGap = Position("popup_textline_dist_two").y;
  for (int k = 1; k <= 6; ++k)
  {
    CTextBox* line = window->GetTextBox(CString(BOXES[k]));
    if (line == nullptr || line->GetText().IsEmpty())
      continue;
    y += k == 2 ? secondGap : gap;
    line->MoveTo(CVector2<short>(line->GetPosition().x, static_cast<short>(y)));
    y += line->GetSize().y;
  }
  // The x of "popup_textline_dist" serves as the space between the last line and the buttons.
  // PlaceButtonRow takes the same bottom offset off again: with the lines ending at 127, an offset
  // of 40 and a space of 10, the height is 177 and the buttons stand at 137.
  short const height =
      static_cast<short>(y + Position("popup_bottom_button_pos").y + Position("popup_textline_dist").x);
  window->SetSize(CVector2<short>(window->GetSize().x, height));
  PlaceButtonRow(height);
  SetButtonRoles();

  CCountryTag const one = m_pMessage->GetTagOne(), two = m_pMessage->GetTagTwo();
  bool const oneSet = CMessage::IsSetTag(one), twoSet = CMessage::IsSetTag(two);
  // When only one country is set it fills both shields; with none, the shields are left alone.
  if (oneSet || twoSet)
  {
    SetLeftCountry(oneSet ? one : two);
    SetRightCountry(twoSet ? two : one);
  }
  Place();
  Stack();
}

// A message may hold several values of the same name, one for each country on that side, and each
// gets a flag 20 further to the right. The offset is also part of the attached object's name,
// which keeps the names apart: "OURFLAG0", "OURFLAG20" and so on.
void CMessageDialog::AddFlags(char const* name, int left)
{
  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(GetIdler());
  if (windowIdler == nullptr)
    return;
  int offset = 0;
  for (CMessageValue const& value : m_pMessage->GetValues())
  {
    if (value.GetName() != name)
      continue;
    CQRIcon* flag = windowIdler->GetGui().CreateIcon(CString("MarketShield"), windowIdler->GetSet());
    if (flag == nullptr)
      return;
    flag->Show();
    flag->SetCustomValue(value.GetValue().GetInt());
    GetWindow()->AttachObject(CString(name) + CString(offset), flag);
    flag->MoveTo(CPoint<int>(left + offset, 45));
    offset += 20;
  }
}

// Serves both battle forms. Each value is compared with the text boxes, then the leader icons,
// then the captured ships. The sentence in "Line1" is given all the values beforehand, so it can
// use ones that have no box of their own.
void CMessageDialog::SetupEndOfCombatMessage(bool naval)
{
  BindSettings(true);
  CFixedWindow* window = GetWindow();
  AddFlags("OURFLAG", 25);
  AddFlags("ENEMYFLAG", 255);
  CText line = TextOf(m_pMessage->GetType()->GetName() + "_1");
  SetValues(line, *m_pMessage);

  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(GetIdler());
  for (CMessageValue const& value : m_pMessage->GetValues())
  {
    CString const& name = value.GetName();
    for (SRoute const& route : BATTLE_BOXES)
      if (name == route.value && (naval || !route.naval))
      {
        CTextBox* box = window->GetTextBox(CString(route.box));
        if (box != nullptr)
          box->ChangeString(value.GetValue());
      }
    for (SRoute const& route : BATTLE_ICONS)
      if (name == route.value)
        if (CQRIcon* icon = window->GetIcon(CString(route.box)))
          icon->SetFrame(value.GetValue().GetInt() + 1);
    // The value may occur several times, and each one that is not empty becomes a row of the list.
    // Land battles skip it.
    if (naval && name == "CAPTURE" && !value.GetValue().IsEmpty() && windowIdler != nullptr)
      if (CStandardlistbox* list = window->GetListbox(CString("captured_ships")))
      {
        auto* row = new CStandardlistboxItem(windowIdler->GetGui(), windowIdler->GetSet(), CString("capture_ship_entry"));
        if (CFixedWindow* rowWindow = row->GetWindow())
          if (CInstantTextBox* text = rowWindow->GetInstantTextBox(CString("text")))
            text->ChangeString(value.GetValue());
        list->Add(row, true);
      }
  }
  Put(window, "Line1", FinishText(line));
  // The form keeps its layout's height: one set of row positions cannot give both the default
  // pop-up's bottom margin and a whole battle form.
  PlaceButtonRow(window->GetSize().y);
  SetButtonRoles();
  Place();
  Stack();
}

// Fills the colony form from the message's values, then works out which province is meant, and
// last decides whether a colonist can be sent. The province has to be settled before that
// decision, since GetProvince reads m_nProvince. "GotoButton" runs the message's first action and
// "NewColSendButton" its second.
void CMessageDialog::SetupNewColonyMessage()
{
  BindSettings(false);
  CFixedWindow* window = GetWindow();
  Attach(window->GetButton(CString("GotoButton")), &m_ActionGlue);
  TButton* send = window->GetButton(CString("NewColSendButton"));
  Attach(send, &m_SecondActionGlue);
  CEditBox* title = window->GetEditBox(CString("Title"));
  if (title != nullptr)
  {
    // Kept apart from the buttons in m_Attached because the edit box has a glue of another kind;
    // the destructor detaches it separately.
    m_pNameBuffer = title;
    title->Attach(&m_NameGlue);
  }

  CString name;
  int provinceId = 0;
  for (CMessageValue const& value : m_pMessage->GetValues())
  {
    CString const& key = value.GetName();
    if (key == "COST")
      Put(window, "Cost_Text_Value", value.GetValue());
    else if (key == "TIME")
      Put(window, "Days_Text_Value", value.GetValue());
    else if (key == "CHANCE")
      Put(window, "Chance_Text_Value", value.GetValue());
    else if (key == "PROVINCE_ID")
    {
      // The id is also given as scope to three value boxes and the send button. Zero or a negative
      // id clears their scope.
      provinceId = value.GetValue().GetInt();
      for (char const* box : {"Chance_Text_Value", "Days_Text_Value", "Cost_Text_Value", "NewColSendButton"})
        if (CGuiObject* object = window->GetGuiObject(CString(box)))
          object->SetScope(provinceId > 0 ? value.GetValue() : CString());
    }
    else if (key == "RESOURCE_ICON")
    {
      // The value is the frame itself, without the 1 added for the leaders' icons.
      if (CFixedWindow* info = window->GetSubWindow(CString("infoWidow")))
        if (CQRIcon* icon = info->GetIcon(CString("resource_icon")))
          icon->SetFrame(value.GetValue().GetInt());
    }
    else if (key == "TITLE")
    {
      // Remembered beyond the title box, because the search by name further down may need it.
      name = value.GetValue();
      if (title != nullptr)
      {
        title->SetString(name);
        title->UpdateEditSprite();
      }
    }
    else if (key == "FAILED")
      Put(window, "failed", value.GetValue());
    else
      for (auto const& [fact, box] : COLONY_FACTS)
        if (key == fact)
          Put(window->GetSubWindow(CString("infoWidow")), box, value.GetValue());
  }

  // The province by id (the value, else the message's own); by name only when neither names
  // one, since names repeat.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state != nullptr)
  {
    // An id that matches no province is treated like a missing one, and the message's own province
    // is tried next.
    if (provinceId > 0 && state->GetProvince(provinceId) != nullptr)
      m_nProvince = provinceId;
    else if (m_pMessage->GetProvince() != nullptr)
      m_nProvince = m_pMessage->GetProvince()->GetID();
    else
    {
      // Takes its argument by value, so the province's own name keeps its capitals.
      auto lower = [](CString text) {
        text.ToLower();
        return text;
      };
      CString const wanted = lower(name);
      // Ids are tried from 1 upwards and the first match wins, so of two provinces with the same
      // name the lower id is taken. Without a match m_nProvince stays as it was.
      for (int id = 1; id < state->GetMaxNumberOfProvinces(); ++id)
        if (CProvince* province = state->GetProvince(id); province != nullptr && lower(province->GetName()) == wanted)
        {
          m_nProvince = id;
          break;
        }
    }
  }

  if (send != nullptr)
  {
    // Enabled first and disabled again when there is no player country, no province, or the
    // country cannot place a colonist there. This is settled once, while the pop-up is being
    // built.
    send->Enable();
    CCountry const* player = state != nullptr && state->GetPlayer().IsCountry() ? state->GetPlayer().GetCountry() : nullptr;
    if (player == nullptr || GetProvince() == nullptr || !player->CanPlaceColonist(GetProvince()))
      send->Disable();
  }
}
