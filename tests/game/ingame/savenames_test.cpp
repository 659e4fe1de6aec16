// The names of the save page and what a clicked message opens: pure rules, no window.
#include <gtest/gtest.h>

#include "game/ingame/messageaction.h"
#include "game/ingame/savenames.h"
#include "game/messages/message.h"
#include "game/messages/messagetype.h"
#include "game/state/qrvdate.h"
#include "game/state/savegame.h"

// A caption ends where ".qrv" first occurs, even inside a longer run of letters: "x.qrvy.qrv"
// gives "x", not "x.qrvy", and a name without the extension is kept whole.
TEST(SaveNames, RowsAreCutAtTheFirstExtensionAndProposalsAlwaysSave)
{
  struct SRow
  {
    char const* file;
    char const* caption;
  };
  for (SRow const& row : {SRow{"a.qrv", "a"}, SRow{"b.qrv.qrv", "b"}, SRow{"B.qrv", "B"}, SRow{"x.qrvy.qrv", "x"},
                          SRow{"plain", "plain"}})
    EXPECT_EQ(SaveRowCaption(CString(row.file)).GetStdString(), row.caption) << row.file;

  struct SProposal
  {
    char const* country;
    bool multiplayer;
    char const* name;
  };
  // The month and day have one digit each here, so the expected names also pin the zero padding:
  // 1805.3.5 becomes 1805_03_05.
  CQRVDate const date(CString("1805.3.5"));
  SProposal const proposals[] = {
      {"Two Words", true, "mp_Two_Words1805_03_05"},
      {"Two Words", false, "Two_Words1805_03_05"},
      {"Three Word Name", false, "Three_Word Name1805_03_05"},  // the first blank only
      {"../Up\\Back:Drive", false, ".._Up_Back_Drive1805_03_05"},
  };
  // Each proposal must also be a confined name once the extension is on. In the last row both
  // slashes and the colon become underscores while the leading dots stay, so "../Up" turns into
  // ".._Up" and no longer has a path separator.
  for (SProposal const& p : proposals)
  {
    CString const name = ProposedSaveName(CString(p.country), date, p.multiplayer);
    EXPECT_EQ(name.GetStdString(), p.name) << p.country;
    EXPECT_TRUE(CSaveGame::IsConfinedName(CSaveGame::WithExtension(name))) << p.country;
  }

  // The typed name's extension: only ".qrv" after a first character counts, letter case too.
  struct SExtension
  {
    char const* typed;
    char const* file;
  };
  for (SExtension const& e : {SExtension{"game", "game.qrv"}, SExtension{"game.qrv", "game.qrv"},
                              SExtension{"game.QRV", "game.QRV.qrv"}, SExtension{".qrv", ".qrv.qrv"}})
    EXPECT_EQ(CSaveGame::WithExtension(CString(e.typed)).GetStdString(), e.file) << e.typed;
}

TEST(MessageActions, TheFirstMatchingRuleOpensItsScreen)
{
  struct SCase
  {
    char const* type;
    char const* text;
    // Passed beside the message, not stored in it: CARDINALBRIBE opens PAPACY with true and
    // nothing with false, while DECLWAR opens nothing even with true.
    bool catholic;
    EMessageAction action;
  };
  // ADVISOR_ARRIVED_TECH with no text expects COURT, so a type name that merely ends in TECH must
  // not be taken for a technology message.
  SCase const cases[] = {
      {"TECH", "land_tech", false, EMessageAction::VIEW_MILITARY},
      {"TECH", "naval_tech", false, EMessageAction::VIEW_MILITARY},
      {"TECH", "trade_tech", false, EMessageAction::VIEW_ECONOMY},
      {"TECH", "government_tech", false, EMessageAction::VIEW_POLICIES},
      // The extra text wins over the type's name.
      {"MERCHANTFAIL", "production_tech", false, EMessageAction::VIEW_ECONOMY},
      {"MERCHANTFAIL", "", false, EMessageAction::TRADE_CENTRE},
      {"MERCWELOOSE", "", false, EMessageAction::TRADE_CENTRE},
      {"CARDINALBRIBE", "", false, EMessageAction::NONE},
      {"CARDINALBRIBE", "", true, EMessageAction::PAPACY},
      {"CURIACONTROLLEROTHER", "", true, EMessageAction::PAPACY},
      {"ADVISOR_ARRIVED_TECH", "", false, EMessageAction::COURT},
      {"LEADER_ARRIVED", "", false, EMessageAction::LEADER},
      {"BUILDING_DONE", "", false, EMessageAction::BUILDING},
      {"DECLWAR", "", true, EMessageAction::NONE},
  };
  for (SCase const& c : cases)
  {
    // The message is given this object's address, so the type is declared first and outlives it.
    CMessageType type{CString(c.type)};
    // The value list, both country tags and the pointer are left empty or null, so the expected
    // action must follow from the type, the text and the flag alone.
    CMessage const message(&type, CList<CMessageValue>(), CCountryTag(), nullptr, CCountryTag(), CString(c.text));
    EXPECT_EQ(MessageActionOf(message, c.catholic), c.action) << c.type << " " << c.text;
  }
}
