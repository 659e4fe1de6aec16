/*
 * Follows a text from its table cell to the finished string: loading parses the cell, CText
 * collects named values, and GetString fills them in under a condition. The cells use $NAME$ for a
 * value, $NAME:format$ for a printf-like one, $KEY#NAME$ for a text that adapts to a value,
 * @word|attributes@ for a word with grammar, and ~ between alternatives. The fixture installs a
 * capturing logger before any database, since malformed cells are reported during parsing. Simple
 * cells form one parameterised table; alternatives, dependent texts and recursion have tests of
 * their own.
 */
#include "engine/foundation/textformat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/foundation/file.h"
#include "engine/foundation/localisationtable.h"
#include "engine/foundation/textdatabase.h"
#include "textlogcapture.h"

namespace
{
// Selects the "TEXT ERROR: " lines in Count; failed look-ups of values are counted under 0.
constexpr int nTextWarnings = 61453;

// Only the number varies between callers; the other fields stay fixed, so that a change of
// alternative can be put down to it.
STextFormatCondition English(STextFormatCondition::ENumerus numerus = STextFormatCondition::SINGULAR)
{
    return STextFormatCondition(numerus, STextFormatCondition::SUBJECT, STextFormatCondition::MASCULINE,
                                STextFormatCondition::ENGLISH);
}

class TextFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ownership passes to CLogger as far as the fixture is concerned: it keeps the pointer for
        // counting and never deletes it.
        m_pLog = new CTextLogCapture;
        CLogger::SetInstance(m_pLog);
    }
    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        CLogger::SetInstance(nullptr);
    }
    // Installs a database of the table; its cells are parsed (and reported) here.
    CTextDatabase& Load(std::string const& table, int language = 1)
    {
        CTextDatabase::SetInstance(new CTextDatabase(CTable(table, language), language));
        return *CTextDatabase::AccessInstance();
    }

    CTextLogCapture* m_pLog = nullptr;
};

// One row of the table test. The two counts are exact, so an unexpected extra message fails the
// case as much as a missing one.
struct SFillCase
{
    // Becomes part of the name of the test, so it must be unique and use only letters, digits and
    // underscores.
    char const* name;
    // Pasted into the table as it stands, so it cannot contain a semicolon or a line break.
    char const* cell;
    // Runs after the text is created and before it is filled.
    std::function<void(CText&)> set;
    char const* expected;
    int kernelDebugLines; // "Failed to find text key"
    int textErrorLines;   // "TEXT ERROR: "
};

class FillCases : public TextFormatTest, public ::testing::WithParamInterface<SFillCase>
{
};

TEST_P(FillCases, Output)
{
    SFillCase const& c = GetParam();
    CTextDatabase& database = Load(std::string("T;") + c.cell + "\n");
    CText text = database.CreateText("T");
    c.set(text);
    EXPECT_EQ(text.GetString(English()).GetString(), std::string(c.expected));
    // The logger has been listening since before Load, so the counts cover parsing as well as
    // filling.
    EXPECT_EQ(m_pLog->Count(0, "Failed to find text key "), c.kernelDebugLines);
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "TEXT ERROR: "), c.textErrorLines);
}

// For cells without names, and for those that show what happens when a value is absent.
auto const None = [](CText&) {};

// The two counts tell two kinds of trouble apart. A name without a value prints NO_TEXT_FOR_KEY
// and the name, and logs one debug line. A sign that is never closed keeps the rest as plain text
// and logs one text error, as "Hello $NAME" gives "Hello NAME". A lone sign at the very end just
// disappears.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillCases,
    ::testing::Values(
        SFillCase{"int_value", "A$X$B", [](CText& t) { t.Set("X", 5); }, "A5B", 0, 0},
        SFillCase{"missing_value_names_itself", "A$X$B", None, "ANO_TEXT_FOR_KEY XB", 1, 0},
        SFillCase{"negative_int", "$X$", [](CText& t) { t.Set("X", -12); }, "-12", 0, 0},
        SFillCase{"classic_d_of_string", "Cost: $C:%d gold$", [](CText& t) { t.Set("C", CString("12")); },
                  "Cost: 12 gold", 0, 0},
        SFillCase{"classic_s", "$C:%s items$", [](CText& t) { t.Set("C", CString("ab")); }, "ab items", 0, 0},
        SFillCase{"classic_width_is_unknown", "$C:%5d$", [](CText& t) { t.Set("C", 1); }, "Unknown format: %5d", 0,
                  0},
        SFillCase{"classic_without_percent", "$C:x$", [](CText& t) { t.Set("C", 1); }, "UNKNOWN TEXT FORMAT", 0, 0},
        SFillCase{"classic_doubled_percent", "$C:%d%%$", [](CText& t) { t.Set("C", 50); }, "50%", 0, 0},
        // Further conversions of a modder's format never reach printf: they show as written.
        SFillCase{"classic_extra_conversions_literal", "$C:%d %s %n %x$", [](CText& t) { t.Set("C", 7); },
                  "7 %s %n %x", 0, 0},
        SFillCase{"classic_missing_value", "$C:%d$", None, "NO_TEXT_FOR_KEY C", 1, 0},
        SFillCase{"escaped_signs", "\\$a\\@b\\x", None, "$a@bx", 0, 0},
        SFillCase{"escaped_backslash", "a\\\\b", None, "a\\b", 0, 0},
        SFillCase{"trailing_backslash_dropped", "ab\\", None, "ab", 0, 0},
        SFillCase{"unclosed_dollar", "Hello $NAME", None, "Hello NAME", 0, 1},
        SFillCase{"lone_dollar_at_end", "Hello $", None, "Hello ", 0, 0},
        SFillCase{"two_dollars_add_nothing", "a$$b", None, "ab", 0, 0},
        SFillCase{"unclosed_at", "x@abc", None, "xabc", 0, 1},
        SFillCase{"attributed", "@Herr|MASCULINE@", None, "Herr", 0, 0},
        SFillCase{"attributed_without_words", "@Herr@", None, "Herr", 0, 0},
        SFillCase{"attributed_bar_before_close", "@Herr|MASCULINE|@", None, "", 0, 0},
        SFillCase{"star_is_empty", "*", None, "", 0, 0},
        SFillCase{"newest_value_wins", "[$N$]",
                  [](CText& t) {
                      t.Set("N", CString("x"));
                      t.Set("N", CString("y"));
                  },
                  "[y]", 0, 0}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(TextFormatTest, LongClassicOutputIsCut)
{
    CTextDatabase& database = Load("T;$C:%s$\n");
    CText text = database.CreateText("T");
    // Has to be longer than nMaxOutput, or nothing would be cut and the size would be that of the
    // value.
    text.Set("C", CString(std::string(5000, 'x')));
    EXPECT_EQ(text.GetString(English()).GetSize(), CClassicTextFormatPart::nMaxOutput);
}

TEST_F(TextFormatTest, AlternativesByCondition)
{
    CTextDatabase& database = Load("T;a~b\xA3PLURAL\nSAME;first~second\nDOLLAR;$A~B$\n");
    CText text = database.CreateText("T");
    // 1000 + 100 + 10 + 2 for a against 1000 + 10 + 2 for b.
    EXPECT_EQ(text.GetString(English()), CString("a"));
    // With PLURAL the 100 for the number moves from a to b, so b wins with 1112 against 1012.
    EXPECT_EQ(text.GetString(English(STextFormatCondition::PLURAL)), CString("b"));
    EXPECT_EQ(database.AccessFormat("T").GetNoOfAlternatives(), 2);
    // Neither alternative carries a condition, so they score the same and the first one is kept.
    EXPECT_EQ(database.CreateText("SAME").GetString(English(STextFormatCondition::PLURAL)), CString("first"));
    // A tilde between dollar signs belongs to the name and does not separate alternatives.
    EXPECT_EQ(database.AccessFormat("DOLLAR").GetNoOfAlternatives(), 1);
}

TEST_F(TextFormatTest, DependentPartFollowsCountAndGender)
{
    // $SHIPS_WORD#COUNT$ looks up the text SHIPS_WORD under the number given by COUNT: 1 selects
    // "ship" and 3 selects "ships".
    CTextDatabase& database = Load("SHIPS_WORD;ship~ships\xA3PLURAL\nFLEET;$COUNT$ $SHIPS_WORD#COUNT$\n");
    CText text = database.CreateText("FLEET");
    text.Set("COUNT", 1);
    EXPECT_EQ(text.GetString(English()), CString("1 ship"));
    CText three = database.CreateText("FLEET");
    three.Set("COUNT", 3);
    EXPECT_EQ(three.GetString(English()), CString("3 ships"));

    // German: the article takes the gender of the noun it is combined with.
    CTextDatabase& german = Load("ARTICLE;;;ein~eine\xA3" "FEMININE\nFLEET_NOUN;;;@Flotte|FEMININE@\n"
                                 "T;;;$ARTICLE#N$ $N$\n",
                                 3);
    // The literal of the table is broken before FEMININE because F is a hex digit and would be
    // drawn into the escape for A3. The German texts stand in column 3, hence the empty cells
    // before them.
    CText phrase = german.CreateText("T");
    phrase.Set("N", german.CreateText("FLEET_NOUN"));
    // Asks for MASCULINE, so the feminine article can only come from the attribute of the noun set
    // as N.
    STextFormatCondition const condition(STextFormatCondition::SINGULAR, STextFormatCondition::SUBJECT,
                                         STextFormatCondition::MASCULINE, STextFormatCondition::GERMAN);
    EXPECT_EQ(phrase.GetString(condition), CString("eine Flotte"));
}

// A fills in B and B fills in A again, so the output opens with "<(<(" and would never end without
// a limit.
TEST_F(TextFormatTest, DependentCycleEnds)
{
    CTextDatabase& database = Load("A;<$B#N$>\nB;($A#N$)\n");
    CText text = database.CreateText("A");
    text.Set("N", 2);
    CString const result = text.GetString(English());
    // Compares only the beginning, so the depth at which the nesting stops can change without
    // touching this test.
    EXPECT_EQ(result.GetSubstring(0, 4), CString("<(<("));
    EXPECT_GE(m_pLog->Count(nTextWarnings, "TEXT ERROR: "), 1);
}

TEST_F(TextFormatTest, TextNamingItselfTwiceStaysBounded)
{
    // Each level doubles the look-ups: 2^32 of them without a bound on the total.
    CTextDatabase& database = Load("T;[$T#N$|$T#N$]\n");
    CText text = database.CreateText("T");
    text.Set("N", 1);
    CString const result = text.GetString(English());
    EXPECT_EQ(result.GetSubstring(0, 3), CString("[[["));
    // Bounds the total size as well, since a limit on depth alone would still let the doubling at
    // every level produce a huge text.
    EXPECT_LT(result.GetSize(), 8192);
    EXPECT_GE(m_pLog->Count(nTextWarnings, "TEXT ERROR: "), 1);
}

TEST_F(TextFormatTest, KeyReachedThroughDependentPartIsHeldEmpty)
{
    CTextDatabase& database = Load("T;x$UNHELD#N$y\n");
    CText text = database.CreateText("T");
    text.Set("N", 1);
    EXPECT_EQ(text.GetString(English()), CString("xy"));
    // Filling the dependent part has added UNHELD to the database with an empty text.
    EXPECT_TRUE(database.GetFormat("UNHELD"));
    s_LastFile = "interface/topbar.gui";
    // The key now counts as held, so the result is empty and not the name of the key. Nothing is
    // logged, although s_LastFile names a .gui file.
    EXPECT_EQ(CCreateText("caller.cpp", 1)("UNHELD").GetString(English()), CString());
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "Missing text-key"), 0);
    // TearDown of this fixture does not reset the name, so it has to be cleared here for the tests
    // that follow.
    s_LastFile = CString();
}

TEST_F(TextFormatTest, PartsWriteBackTheirSyntax)
{
    CTextDatabase& database = Load("");
    // Parsed directly, without a table, into six parts: plain text, attributed word, value,
    // classic value, dependent text and a word without attributes.
    CTextFormat const format(database, "a@Herr|FEMININE|PLURAL|INDIRECT_OBJECT@$N$$C:%d x$$K#N$@Bare@");
    std::string written;
    for (int i = 0; i < format.GetNoOfParts(); ++i)
        written += format.GetPart(i).GetFormatString().GetString();
    // The syntax comes back in a normal form: the attributes in the order number, gender, clause,
    // however they were written, and @Bare@ without its signs.
    EXPECT_EQ(written, "a@Herr|PLURAL|FEMININE|INDIRECT_OBJECT@$N$$C:%d x$$K#N$Bare");
    EXPECT_EQ(format.GetPart(2).GetKeyNames().GetSize(), 1);
    // A dependent part reports no key names, although it refers to K and N; the plain value at
    // index 2 reports one.
    EXPECT_EQ(format.GetPart(4).GetKeyNames().GetSize(), 0);
}

TEST(TextFormatCondition, WordsAndNames)
{
    // An unknown word does not end the reading, as DIRECT_OBJECT behind it is still taken. No word
    // names a language, so that stays CODE.
    STextFormatCondition const condition("PLURAL|FEMININE|bogus|plural|DIRECT_OBJECT");
    EXPECT_EQ(condition.language, STextFormatCondition::CODE);
    EXPECT_EQ(condition.numerus, STextFormatCondition::PLURAL);
    EXPECT_EQ(condition.gender, STextFormatCondition::FEMININE);
    EXPECT_EQ(condition.clause, STextFormatCondition::DIRECT_OBJECT);
    EXPECT_EQ(STextFormatCondition::GetLanguageString(11), CString("PORTUGESE"));
    // Numbers outside the range, above or below, give an empty name.
    EXPECT_EQ(STextFormatCondition::GetLanguageString(14), CString());
    EXPECT_EQ(STextFormatCondition::GetClauseString(-1), CString());
    EXPECT_EQ(STextFormatCondition().GetFormatString(), CString());
}
} // namespace
