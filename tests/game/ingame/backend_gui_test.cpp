// The end-of-game screen over a window of its own, on a copy of the sample data whose histories
// give Vardemark a monarch of 1250 before its others and a regent stored as "[Ulf]", whose
// culture sentence carries an empty line, a line of blanks and a one-character line, and whose
// Tirenza has a look without a picture of its own. Each game is launched and started as the
// running game starts it; the screen's header, its background, its shields and its list's rows
// are read from the window, and a second build of the screen (a restored device) leaves one
// window with one set of rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/objecttype.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/ingame/backendidler.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

std::string ReadFile(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
void WriteFile(fs::path const& path, std::string const& text)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
std::string ReplacedAll(std::string text, std::string const& from, std::string const& to)
{
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The culture sentence with more lines: an empty one, one of blanks, one of one character,
// then a last sentence.
constexpr char kCultureText[] = "The $CULTURE$ people were accepted as equals in the realm.";
constexpr char kCultureWithGaps[] =
    "The $CULTURE$ people were accepted as equals in the realm.\\n\\n   \\nx\\nThey were welcome.";

void ChangeData(fs::path const& data)
{
  WriteFile(data / "history" / "countries" / "VAR - Vardemark.txt", R"(government = monarchy
primary_culture = vardic
religion = dawnfaith
technology_group = western
capital = 1
emperor = yes
1250.1.1 = { monarch = { name = "Sven I" DIP = 3 ADM = 3 MIL = 3 } }
1400.3.1 = { monarch = { name = "Harald II" DIP = 4 ADM = 5 MIL = 6 } }
1440.1.1 = { monarch = { name = "[Ulf]" DIP = 3 ADM = 3 MIL = 3 regent = yes } }
1460.7.12 = {
	monarch = { name = "Ingrid I" DIP = 6 ADM = 4 MIL = 3 female = yes }
	add_accepted_culture = ossmeri
}
)");
  fs::path const table = data / "localisation" / "chronicle.csv";
  std::string const text = ReadFile(table);
  ASSERT_NE(text.find(kCultureText), std::string::npos);
  WriteFile(table, ReplacedAll(text, kCultureText, kCultureWithGaps));
  std::ofstream(data / "common" / "graphicalculturetype.txt", std::ios::app) << "\neastgfx\n";
  fs::path const tirenza = data / "common" / "countries" / "Tirenza.txt";
  WriteFile(tirenza, ReplacedAll(ReadFile(tirenza), "southgfx", "eastgfx"));
}

// One row of the list: its type and the texts of its boxes.
struct SRow
{
  std::string type, name, date, end, text;
};

class BackEndScreen : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // The countries' looks pick the background.
    sWin.graphicalCultures = true;
    sWin.Open("backend", ChangeData,
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/realm.gfx"},
              {"interface/backend.gui", "interface/chronicle.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void TearDown() override
  {
    sWin.gui->KillAll();
    sWin.application->ResetGame(true);
  }

  // The game of 1500.1.1 for the country, launched and then started as the running game's
  // screen starts it (the history up to the date moved into the countries' own histories).
  static CCountry* Start(char const* tag)
  {
    CString error;
    CCountryTag const country = CCountryDataBase::AccessInstance()->GetTag(CString(tag));
    EXPECT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), country, 1, error))
        << error.GetStdString();
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    CRandom::SetForBidden(false);
    state.SetUpGame(!state.IsSaveGame());
    CRandom::SetForBidden(true);
    return state.GetCountry(country);
  }

  static std::string Text(CFixedWindow* window, char const* name)
  {
    CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr;
    return box != nullptr ? box->GetString().GetStdString() : std::string("<none>");
  }
  static std::string Sprite(CFixedWindow* window, char const* name)
  {
    CQRIcon* icon = window != nullptr ? window->GetIcon(CString(name)) : nullptr;
    CGraphicalObject* sprite = icon != nullptr ? icon->GetSprite() : nullptr;
    return sprite != nullptr && sprite->GetObjectType() != nullptr ? sprite->GetObjectType()->GetName().GetStdString()
                                                                   : std::string("<none>");
  }
  static std::vector<SRow> Rows(CFixedWindow* window)
  {
    std::vector<SRow> rows;
    CStandardlistbox* kings = window != nullptr ? window->GetListbox(CString("kings")) : nullptr;
    if (kings == nullptr)
      return rows;
    for (CStandardlistboxItem* item : kings->GetItems())
    {
      CFixedWindow* row = item->GetWindow();
      if (row == nullptr)
        continue;
      SRow read;
      read.type = row->GetName().GetStdString();
      if (read.type == "king_entry")
        read.name = Text(row, "name"), read.date = Text(row, "Date"), read.end = Text(row, "EndDate");
      if (read.type == "king_entry_text")
        read.text = Text(row, "text");
      rows.push_back(read);
    }
    return rows;
  }
  // Each reign's header "NAME|START|END", in the list's order.
  static std::vector<std::string> Headers(std::vector<SRow> const& rows)
  {
    std::vector<std::string> headers;
    for (SRow const& row : rows)
      if (row.type == "king_entry")
        headers.push_back(row.name + "|" + row.date + "|" + row.end);
    return headers;
  }
  // The text rows of the reign whose header names the monarch.
  static std::vector<std::string> TextOf(std::vector<SRow> const& rows, std::string const& monarch)
  {
    std::vector<std::string> lines;
    bool inside = false;
    for (SRow const& row : rows)
    {
      if (row.type == "king_entry")
        inside = row.name == monarch;
      else if (inside && row.type == "king_entry_text")
        lines.push_back(row.text);
    }
    return lines;
  }
  static int ShownScreens()
  {
    int count = 0;
    for (CGuiObject* object : sWin.gui->GetObjects())
      if (auto* window = dynamic_cast<CFixedWindow*>(object))
        count += window->GetName() == CString("back_end") && !window->IsKilled() ? 1 : 0;
    return count;
  }

  static SLaunchedWindow sWin;
};
SLaunchedWindow BackEndScreen::sWin;
} // namespace

TEST_F(BackEndScreen, VardemarksHeaderAndReignsAndASecondBuild)
{
  CCountry* country = Start("VAR");
  ASSERT_NE(country, nullptr);
  CBackEndIdler screen(*sWin.graphics, *sWin.gui, sWin.application);
  screen.RestoreDeviceObjects();
  CFixedWindow* window = screen.GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Text(window, "country_value"), "Vardemark");
  EXPECT_EQ(Text(window, "reputation_value"), "Reputation: " + country->GetBadboyDescription().GetStdString());
  EXPECT_EQ(Text(window, "prestige_value"), country->GetPrestigeDescription().GetStdString());
  EXPECT_EQ(Sprite(window, "Background"), "BG_northgfx");
  for (char const* name : {"player_shield", "player_shield_right"})
  {
    CQRIcon* shield = window->GetIcon(CString(name));
    ASSERT_NE(shield, nullptr) << name;
    EXPECT_EQ(shield->GetCustomValue(), country->GetTag().GetIndex()) << name;
  }

  // Sven (1250) has no rows; the regent's name loses its brackets; the reigning queen's row
  // keeps the layout's text.
  std::string const reigning = GetLocalisedText(CString("bg_reigning")).GetStdString();
  ASSERT_FALSE(reigning.empty());
  std::vector<SRow> const rows = Rows(window);
  EXPECT_EQ(Headers(rows), (std::vector<std::string>{"Harald II|1 March, 1400|1 January, 1440",
                                                     "Ulf|1 January, 1440|12 July, 1460",
                                                     "Ingrid I|12 July, 1460|" + reigning}));
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].type == "king_entry")
    {
      ASSERT_LT(i + 2, rows.size());
      EXPECT_EQ(rows[i + 1].type, "king_entry2") << rows[i].name;
      EXPECT_EQ(rows[i + 2].type, "king_entry_text") << rows[i].name;
    }

  // The regent's paragraph (the war that ended in his reign, the culture accepted on its last
  // day, the province gained): its empty, blank and one-character lines make no row, the
  // sentence after them does.
  std::vector<std::string> const ulf = TextOf(rows, "Ulf");
  std::string joined;
  for (std::string const& line : ulf)
  {
    joined += line + " ";
    EXPECT_GT(line.size(), 1u) << "a row of one character or none";
    EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "a blank row";
  }
  for (char const* phrase : {"Ulf saw the end of The Border War", "Ossmeri people were accepted", "They were welcome.",
                             "Eastmarch"})
    EXPECT_NE(joined.find(phrase), std::string::npos) << phrase << " in: " << joined;
  EXPECT_EQ(joined.find("[Ulf"), std::string::npos) << joined;
  // Wrapped in the text box's font to its width less 40: no row wider, and no row that the
  // next row's first word would still have fitted on (but where the text itself breaks).
  CInstantTextBox* measure = nullptr;
  for (CStandardlistboxItem* item : window->GetListbox(CString("kings"))->GetItems())
    if (item->GetWindow() != nullptr && item->GetWindow()->GetName() == CString("king_entry_text"))
      measure = item->GetWindow()->GetInstantTextBox(CString("text"));
  ASSERT_NE(measure, nullptr);
  CFont* font = sWin.graphics->GetFont(measure->GetFontName());
  ASSERT_NE(font, nullptr);
  int const width = measure->GetMaxWidth() - 40;
  ASSERT_GE(ulf.size(), 3u);
  for (std::size_t i = 0; i < ulf.size(); ++i)
  {
    EXPECT_LE(font->GetWidthOfString(CString(ulf[i].c_str())), width) << ulf[i];
    if (i + 1 < ulf.size() && ulf[i + 1].rfind("They were welcome", 0) != 0)
    {
      std::string const next = ulf[i + 1].substr(0, ulf[i + 1].find(' '));
      EXPECT_GT(font->GetWidthOfString(CString((ulf[i] + " " + next).c_str())), width) << ulf[i];
    }
  }

  // A restored device builds the screen again: one window, one set of rows.
  screen.RestoreDeviceObjects();
  EXPECT_EQ(ShownScreens(), 1);
  ASSERT_NE(screen.GetWindow(), nullptr);
  EXPECT_NE(screen.GetWindow(), window) << "built anew";
  EXPECT_EQ(Text(screen.GetWindow(), "country_value"), "Vardemark");
  // (The idle sentences are drawn anew; the regent's paragraph is not one.)
  std::vector<SRow> const again = Rows(screen.GetWindow());
  EXPECT_EQ(Headers(again), Headers(rows));
  EXPECT_EQ(TextOf(again, "Ulf"), ulf);
}

TEST_F(BackEndScreen, ACountryOfOneMonarchAndOneWithoutAny)
{
  // Solmarine: Maren alone, reigning to this day; its look the one its definition is given.
  {
    ASSERT_NE(Start("SOL"), nullptr);
    CBackEndIdler screen(*sWin.graphics, *sWin.gui, sWin.application);
    screen.RestoreDeviceObjects();
    std::vector<SRow> const rows = Rows(screen.GetWindow());
    EXPECT_EQ(Headers(rows), (std::vector<std::string>{"Maren I|1 January, 1450|" +
                                                       GetLocalisedText(CString("bg_reigning")).GetStdString()}));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1].type, "king_entry2");
    for (std::size_t i = 2; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].type, "king_entry_text");
    EXPECT_EQ(Sprite(screen.GetWindow(), "Background"), "BG_latingfx");
  }
  sWin.gui->KillAll();
  // Tirenza: no monarch in its history, a look without a picture: the header alone, the layout's
  // picture.
  CCountry* tirenza = Start("TIR");
  ASSERT_NE(tirenza, nullptr);
  CBackEndIdler screen(*sWin.graphics, *sWin.gui, sWin.application);
  screen.RestoreDeviceObjects();
  EXPECT_EQ(Text(screen.GetWindow(), "country_value"), "Tirenza");
  EXPECT_EQ(Text(screen.GetWindow(), "prestige_value"), tirenza->GetPrestigeDescription().GetStdString());
  EXPECT_TRUE(Rows(screen.GetWindow()).empty());
  EXPECT_NE(tirenza->GetGraphicalCulture(), nullptr) << "a look without a picture of its own";
  EXPECT_EQ(Sprite(screen.GetWindow(), "Background"), "BG_default");
}
