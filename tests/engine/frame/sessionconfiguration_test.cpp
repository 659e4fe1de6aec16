/*
 * Checks when two session configurations count as the same game, what the default and short
 * constructors fill in, and which fields survive being written and read back. The round trip goes
 * through config.txt in the working directory, which settings_fixture.h has moved to a temporary
 * folder along with a system for file access. A last test covers the plain user record from the
 * login.
 */
#include "engine/frame/sessionconfiguration.h"

#include <filesystem>

#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "engine/frame/userinfo.h"
#include "settings_fixture.h"

namespace {

// Fixes the basic type, the version and the id reset flag, so two results differ only in the
// arguments a test passes.
CSessionConfiguration Make(char const* sessionName, char const* addressText, int port, char const* gameName,
                           unsigned int address, ESessionType type, EGameStatus status)
{
    return CSessionConfiguration(sessionName, addressText, port, gameName, address, type, SESSION_BASIC_HOST, status,
                                 CVersion("v"), false);
}

}  // namespace

TEST(SessionConfiguration, SameGameMeansSameHostAndPort)
{
    CSessionConfiguration const base = Make("s", "10.0.0.1", 1632, "game", 0x0100000A, SESSION_TYPE_GAME_HOST,
                                            GAME_STATUS_OPEN);
    EXPECT_TRUE(base == Make("other", "10.0.0.1", 1632, "other game", 0x0100000A, SESSION_TYPE_GAME_JOIN,
                             GAME_STATUS_SETUP));
    EXPECT_FALSE(base == Make("s", "10.0.0.1", 1632, "game", 0x0200000A, SESSION_TYPE_GAME_HOST, GAME_STATUS_OPEN));
    EXPECT_FALSE(base == Make("s", "10.0.0.1", 1633, "game", 0x0100000A, SESSION_TYPE_GAME_HOST, GAME_STATUS_OPEN));
    // The address text counts as well: "host" makes a different game although number and port
    // agree.
    EXPECT_FALSE(base == Make("s", "host", 1632, "game", 0x0100000A, SESSION_TYPE_GAME_HOST, GAME_STATUS_OPEN));
}

TEST(SessionConfiguration, Defaults)
{
    CSessionConfiguration const config;
    EXPECT_EQ(config.GetSessionName(), CString("INVALID"));
    EXPECT_EQ(config.GetName(), CString("NO_GAME"));
    EXPECT_EQ(config.GetBasicType(), SESSION_BASIC_LOCAL);
    EXPECT_EQ(config.GetPort(), 0);
    EXPECT_EQ(config.GetAddress(), 0u);
    EXPECT_FALSE(config.AllowIdReset());

    // This constructor takes neither a session type nor a numeric address, so both keep their
    // empty values.
    CSessionConfiguration const shortForm("s", "a", 5, "g", GAME_STATUS_SETUP, SESSION_BASIC_CLIENT, CVersion("v"),
                                          true);
    EXPECT_EQ(shortForm.GetType(), SESSION_TYPE_NONE);
    EXPECT_EQ(shortForm.GetAddress(), 0u);
    EXPECT_TRUE(shortForm.AllowIdReset());
}

TEST(SessionConfiguration, ReadBackKeepsWhatDoesNotTravel)
{
    CVersion version("Game 1.0");
    version.SetDataValue(99);
    // The largest 32-bit address shows that it is written unsigned, as 4294967295 and not as -1.
    CSessionConfiguration const written("session", "192.168.1.20", 1632, "written game", 0xFFFFFFFFu,
                                        SESSION_TYPE_GAME_HOST, SESSION_BASIC_HOST, GAME_STATUS_OPEN, version, true);
    {
        // The block ends the writer's life before the file is read back.
        CWriter writer("config.txt", false, false, 0);
        writer.Write(204, const_cast<CSessionConfiguration&>(written));  // under any key
    }
    std::string const text = ReadWholeFile("config.txt");
    std::size_t const port = text.find("port=1632");
    std::size_t const basic = text.find("basic_type=1");
    ASSERT_NE(port, std::string::npos);
    ASSERT_NE(basic, std::string::npos);
    EXPECT_LT(port, text.find("type=6"));
    EXPECT_LT(text.find("session_name="), text.find("address=4294967295"));
    // The game name is not written, so the reading side keeps its own default.
    EXPECT_EQ(text.find("written game"), std::string::npos);

    CSessionConfiguration read;
    CReader reader(new CTextLexer(new CBufferedInputDiscFile("config.txt", false)), "UNNAMED_SESSION");
    // Consumes the key the block was written under, so that Read can start at the block itself
    // whatever that key was.
    reader.ReadSimpleStatement();
    read.Read(reader);
    EXPECT_TRUE(reader.IsOk());
    std::filesystem::remove("config.txt");

    EXPECT_TRUE(read == written);
    EXPECT_EQ(read.GetSessionName(), CString("session"));
    EXPECT_EQ(read.GetType(), SESSION_TYPE_GAME_HOST);
    EXPECT_EQ(read.GetStatus(), GAME_STATUS_OPEN);
    EXPECT_EQ(read.GetBasicType(), SESSION_BASIC_HOST);
    EXPECT_EQ(read.GetAddress(), 0xFFFFFFFFu);
    // From here on come the fields that do not travel: they hold a new object's defaults, not the
    // written values.
    EXPECT_EQ(read.GetName(), CString("NO_GAME"));
    EXPECT_EQ(read.GetVersion().GetName(), CString());
    EXPECT_FALSE(read.AllowIdReset());
}

TEST(UserInfo, HoldsWhatTheLoginGave)
{
    CUserInfo const user("name", "secret", 42);
    EXPECT_EQ(user.GetName(), CString("name"));
    EXPECT_EQ(user.GetPass(), CString("secret"));
    EXPECT_EQ(user.GetUserId(), 42u);
    EXPECT_EQ(CUserInfo().GetUserId(), 0u);
}
