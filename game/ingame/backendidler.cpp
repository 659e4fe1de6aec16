/*
 * Runs the screen that looks back on the player's country: its name, reputation and prestige, and
 * a list of its monarchs with a told paragraph for each reign. On construction it registers as
 * graphics owner of the game state and the map, and it gives that up on destruction.
 * RestoreDeviceObjects builds the window and fills it through ShowCountry and FillReigns. Idle
 * then runs the frames: application update, input, drawing. Exit resets the game, destroys the
 * windows and hands the application over to a new front end.
 */
#include "game/ingame/backendidler.h"

#include <cstdio>

#include "engine/foundation/system.h"
#include "engine/frame/clock.h"
#include "engine/frame/frameinput.h"
#include "engine/frame/keyboard.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/gui/textbuffer.h"
#include "engine/graphics/font.h"
#include "game/country/countryhistory.h"
#include "game/country/countrytext.h"
#include "game/country/monarch.h"
#include "game/map/graphicalculture.h"
#include "game/rules/government.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/frontend/frontend.h"
#include "game/ingame/qrvgui.h"
#include "game/map/map.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// The display window's projection, as the running game's.
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;

// The last year whose inaugurations the list leaves out.
constexpr int LAST_UNTOLD_YEAR = 1299;
// The rows' text is wrapped this much narrower than its box.
constexpr int WRAP_MARGIN = 40;

// The layout may define the name as an instant text box or as a plain one; the instant kind is
// tried first. A name that is neither leaves the window unchanged.
void SetText(CFixedWindow& window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window.GetInstantTextBox(CString(name)))
    box->ChangeString(text);
  else if (CTextBox* box = window.GetTextBox(CString(name)))
    box->ChangeString(text);
}
} // namespace

CBackEndIdler::CBackEndIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication* application)
  : CQRVWindowIdler(gui), m_Graphics(graphics), m_pApplication(application),
    m_pExitGlue(std::make_unique<CButtonObserverGlue<CBackEndIdler>>(*this, &CBackEndIdler::Exit, nullptr, nullptr,
                                                                     nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                     nullptr))
{
  // What the model still tells its screen reaches this one and does nothing.
  if (m_pApplication != nullptr)
    if (CMap* map = m_pApplication->GetMapModel())
      map->SetGraphicsOwner(this);
  CCurrentGameState::AccessInstance().SetGraphicsOwner(this);
  CMessageHandler::AccessInstance()->Disable();
  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  m_pClock->Start();
}

CBackEndIdler::~CBackEndIdler()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Another screen may have registered itself in the meantime, and its claim must stand. The
  // state's owner decides for the map too, as the constructor sets both together.
  if (state.GetGraphicsOwner() == this)
  {
    state.SetGraphicsOwner(nullptr);
    if (m_pApplication != nullptr)
      if (CMap* map = m_pApplication->GetMapModel())
        map->SetGraphicsOwner(nullptr);
  }
}

CGraphics* CBackEndIdler::GetGraphics()
{
  return &m_Graphics;
}

CSession* CBackEndIdler::GetSession()
{
  return m_pApplication != nullptr ? m_pApplication->GetSession() : nullptr;
}

void CBackEndIdler::RestoreDeviceObjects()
{
  CMusic::AccessInstance()->LoadSong(CString("music\\diesiraeintro.mp3"));
  // Built once and kept through later restores, unlike the layout window below, which is made anew
  // each time.
  if (m_pDisplayWindow == nullptr)
  {
    CPoint<int> const screen = m_Graphics.GetResolution();
    // The aspect ratio is divided as floats: 1024 by 768 gives 1.333, where whole numbers would
    // give 1.
    m_pDisplayWindow = m_Graphics.CreateDisplayWindow(
        CRect<unsigned short>(0, 0, static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)),
        CVector3<float>(0.0f, 0.0f, -3.0f), CVector3<float>(0.0f, 0.0f, 0.0f), CVector3<float>(0.0f, 0.0f, 1.0f),
        false, FIELD_OF_VIEW, static_cast<float>(screen.x) / static_cast<float>(screen.y), NEAR_PLANE, FAR_PLANE,
        true);
    if (m_pDisplayWindow != nullptr)
    {
      m_pDisplayWindow->GetCamera().Activate();
      m_pDisplayWindow->AddSet(&m_Set);
    }
  }
  // A restored device builds the screen again: the first window and its rows go first.
  if (m_pWindow != nullptr)
  {
    m_pWindow->KillWindow();
    m_pWindow = nullptr;
  }
  m_pWindow = GetGui().CreateFixedWindow(CString("back_end"), m_Set);
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Show();
  // Each new window brings a new Exit button, so the glue is attached on every build.
  if (TButton* exit = m_pWindow->GetButton(CString("Exit")))
    exit->Attach(m_pExitGlue.get());
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Without a player country the window still opens and can be left through Exit; it keeps the
  // layout's own texts, no reigns are added, and the log line shows "---".
  CCountry* player = state.GetPlayer().IsCountry() ? state.GetPlayer().GetCountry() : nullptr;
  if (player != nullptr)
  {
    ShowCountry(*player);
    FillReigns(*player);
  }
  if (CStandardlistbox* kings = m_pWindow->GetListbox(CString("kings")))
    kings->Show();
  std::printf("backend: shown %s\n", player != nullptr ? player->GetTag().GetTag() : "---");
  std::fflush(stdout);
  if (m_pApplication != nullptr && m_pApplication->GetLaunchOptions().positions)
    WriteShownWidgets();
}

void CBackEndIdler::ShowCountry(CCountry& country)
{
  if (CQRIcon* background = m_pWindow->GetIcon(CString("Background")))
  {
    // A look without a picture of its own keeps the layout's.
    if (CGraphicalCultureType const* look = country.GetGraphicalCulture())
      background->ChangeSprite(CString("BG_") + look->GetKey());
    background->Show();
    // The picture goes to the back and the shields below are brought to the front, so that it
    // covers neither them nor the texts.
    background->MoveToBack();
  }
  for (char const* name : {"player_shield", "player_shield_right"})
    if (CQRIcon* shield = m_pWindow->GetIcon(CString(name)))
    {
      shield->SetCustomValue(country.GetTag().GetIndex());
      shield->MoveToFront();
    }
  SetText(*m_pWindow, "country_value", country.GetName());
  // The band is a word the country screen shows beside its own label; here it stands alone.
  SetText(*m_pWindow, "reputation_value",
          GetLocalisedText("DOMESTIC_REPUTATION") + CString(": ") + country.GetBadboyDescription());
  SetText(*m_pWindow, "prestige_value", country.GetPrestigeDescription());
}

// Adds for each monarch told a king_entry row with name and dates, a king_entry2 row, and one
// king_entry_text row for each line of the paragraph that is kept. A paragraph that wraps to three
// such lines therefore makes five rows.
void CBackEndIdler::FillReigns(CCountry& country)
{
  CStandardlistbox* kings = m_pWindow->GetListbox(CString("kings"));
  if (kings == nullptr)
    return;
  // The records are merged here, before the loop reads them; each is looked up by its monarch's id
  // number.
  CChronicle chronicle = BuildKingData();
  for (auto& [id, record] : chronicle)
    record.MergeData();
  CArray<CMonarch*> const monarchs = country.GetAllMonarchs();
  CGovernment const* government = country.GetGovernment();
  // With --trace each row added is printed, for the window tests.
  bool const trace = m_pApplication != nullptr && m_pApplication->GetLaunchOptions().trace;
  for (int i = 0; i < monarchs.GetSize(); ++i)
  {
    CMonarch* monarch = monarchs[i];
    CQRVDate const start = country.FindInauguration(monarch, country.GetHistory());
    // No inauguration found, or one before 1300: no rows.
    if (start.GetYear() <= LAST_UNTOLD_YEAR)
      continue;
    auto* header = new CStandardlistboxItem(GetGui(), m_Set, CString("king_entry"));
    CString name = monarch->GetName();
    // A regent's name is shown without its first character, and the size test keeps the cut away
    // from names too short for it. Only the row uses the shortened name: the paragraph below gets
    // the full one together with the regent flag.
    if (monarch->IsRegent() && name.GetSize() >= 2)
      name = name.GetSubstring(1, name.GetSize() - 1);
    // A reign ends where the next monarch's begins, so the array has to be in order of reign. With
    // inaugurations in 1450 and 1470, the first row ends at the 1470 date and the last has an
    // empty end.
    CString const end = i + 1 < monarchs.GetSize()
                            ? country.FindInauguration(monarchs[i + 1], country.GetHistory()).GetLongQRVString()
                            : CString();
    if (CFixedWindow* row = header->GetWindow())
    {
      SetText(*row, "name", name);
      SetText(*row, "Date", start.GetLongQRVString());
      // The reigning monarch's row keeps the layout's text.
      if (!end.IsEmpty())
        SetText(*row, "EndDate", end);
    }
    if (trace)
      std::printf("backend: row king_entry %s|%s|%s\n", name.GetCharPtr(), start.GetLongQRVString().GetCharPtr(),
                  end.IsEmpty() ? "-" : end.GetCharPtr());
    // A country without a government still gets its paragraphs, with an empty title.
    CString const title = government != nullptr ? government->GetRulerTitle(monarch->IsFemale()) : CString();
    CString const paragraph = chronicle[monarch->GetID().GetNumber()].GetString(monarch->GetName(), title,
                                                                               monarch->IsFemale(), monarch->IsRegent());
    kings->Add(header, true);
    kings->Add(new CStandardlistboxItem(GetGui(), m_Set, CString("king_entry2")), true);
    if (trace)
      std::printf("backend: row king_entry2\n");
    for (CString const& line : WrapParagraph(paragraph))
    {
      auto* row = new CStandardlistboxItem(GetGui(), m_Set, CString("king_entry_text"));
      // Trimmed before the test, so a line of one letter between spaces counts as a one-character
      // line and is dropped.
      CString const piece = line.Trim();
      if (row->GetWindow() != nullptr)
        SetText(*row->GetWindow(), "text", piece);
      // Empty, blank and one-character lines make no row.
      if (piece.IsSpaceOnly() || piece.GetSize() == 1)
      {
        // This row was never added to the list, so it has to be destroyed here.
        row->KillObject();
        delete row;
        continue;
      }
      kings->Add(row, true);
      if (trace)
        std::printf("backend: row text %s\n", piece.GetCharPtr());
    }
  }
}

// Breaks the paragraph into lines that fit a list row. A temporary row supplies the font and the
// width of its text box, so a change to the layout carries over: a box 400 wide wraps at 360. When
// the box or the font is not found, the text is split only at the line breaks it already has.
std::vector<CString> CBackEndIdler::WrapParagraph(CString const& paragraph)
{
  CString wrapped = paragraph;
  {
    // The inner block ends the measuring row's life before the lines are split; it is never added
    // to the list.
    CStandardlistboxItem measure(GetGui(), m_Set, CString("king_entry_text"));
    CInstantTextBox* text = measure.GetWindow() != nullptr ? measure.GetWindow()->GetInstantTextBox(CString("text")) : nullptr;
    if (text != nullptr)
    {
      text->ChangeString(CString());
      if (CFont* font = m_Graphics.GetFont(text->GetFontName()))
        wrapped = CTextBuffer::WrapWords(*font, paragraph, text->GetMaxWidth() - WRAP_MARGIN);
    }
  }
  std::vector<CString> lines;
  for (CString const& piece : wrapped.Split('\n'))
    lines.push_back(piece);
  return lines;
}

void CBackEndIdler::Idle()
{
  if (m_pApplication != nullptr)
    m_pApplication->Update();
  // The front end's input pass: the mouse's events of the frame and an empty key event.
  if (CMouse* mouse = GetMouse())
    AppendFrameInputEvents(*mouse, m_InputQueue);
  else
    m_InputQueue.Append(CInputEvent(CKeyEvent()));
  // A click on Exit is handled in here, so the window may be gone when this returns. The rest of
  // the frame must not use m_pWindow.
  GetGui().HandelInput(GetMouse(), GetKeyBoard(), m_InputQueue);
  // Emptied each frame, or the same events would be handled again in the next one.
  m_InputQueue.RemoveAll();
  if (CKeyBoard* keyboard = GetKeyBoard())
  {
    keyboard->Refresh();
    keyboard->Refresh();
  }
  // While the device is not usable only the drawing is skipped; the application and the input go
  // on.
  if (m_Graphics.CheckDevice())
  {
    m_Graphics.BeginScene(false);
    m_Graphics.ClearScene();
    m_Graphics.Render2dObjectsToScreen(false);
    // Drawn after the other 2D objects, so that these end up on top of them.
    m_Graphics.RenderAlwaysInFrontObjectsToScreen(false);
    m_Graphics.EndScene();
    m_Graphics.PresentScene();
  }
}

CChronicle CBackEndIdler::BuildKingData()
{
  return BuildChronicle();
}

void CBackEndIdler::Exit()
{
  CMouse* mouse = GetMouse();
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_BUSY);
  if (m_pApplication != nullptr)
    m_pApplication->ResetGame(true);
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  // The window created in RestoreDeviceObjects goes with the rest, so the pointer is cleared right
  // after; a later restore would otherwise kill a window that no longer exists.
  GetGui().KillAll();
  m_pWindow = nullptr;
  // The main menu takes over at the end of the frame.
  if (m_pApplication != nullptr)
    m_pApplication->SetIdler(std::unique_ptr<CIdler>(CreateFrontEnd(*m_pApplication)));
}
