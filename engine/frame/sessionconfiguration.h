#pragma once
// The description of one session: what a session is created from (to host, join, play
// alone or run the lobby host), what it keeps as its own description, and what a
// local-network scan reports for each game it finds. Two configurations are the same
// game when they point to the same host and port; names, types, status and version do
// not count. Game name, version and the id-reset flag never travel.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/frame/version.h"

class CReader;
class CWriter;

// A number the application chooses for the kind of session (2 client, 3 host, 4 lobby
// host, 5 local when opened without a configuration; the game uses 6 for a hosted game
// and 7 for a joined one). A host reports it to peers that ask.
enum ESessionType : int32_t {
    SESSION_TYPE_NONE = 0,
    SESSION_TYPE_CLIENT = 2,
    SESSION_TYPE_HOST = 3,
    SESSION_TYPE_LOBBY_HOST = 4,
    SESSION_TYPE_LOCAL = 5,
    SESSION_TYPE_GAME_HOST = 6,
    SESSION_TYPE_GAME_JOIN = 7
};

// The transport a session creates from the configuration.
enum ESessionBasicType : int32_t {
    SESSION_BASIC_CLIENT = 0,      // a client proxy
    SESSION_BASIC_HOST = 1,        // a network host
    SESSION_BASIC_LOCAL = 2,       // a local server
    SESSION_BASIC_LOBBY_HOST = 3   // the lobby host server
};

// The state of the game a session carries, as the lobby's game records number it; a
// scan lists only games whose status is 1 or 2.
enum EGameStatus : int32_t {
    GAME_STATUS_NONE = 0,
    GAME_STATUS_OPEN = 1,
    GAME_STATUS_SETUP = 2
};

class CSessionConfiguration : public CPersistent {
public:
    CSessionConfiguration();
    CSessionConfiguration(CString const& sessionName, CString const& addressText, int port, CString const& gameName,
                          unsigned int address, ESessionType type, ESessionBasicType basicType, EGameStatus status,
                          CVersion version, bool idReset);
    CSessionConfiguration(CString const& sessionName, CString const& addressText, int port, CString const& gameName,
                          EGameStatus status, ESessionBasicType basicType, CVersion version, bool idReset);
    CSessionConfiguration(CSessionConfiguration const& other);
    CSessionConfiguration& operator=(CSessionConfiguration const& other);
    ~CSessionConfiguration() override;

    // Same address text, port and address.
    bool operator==(CSessionConfiguration const& other) const;
    bool operator!=(CSessionConfiguration const& other) const { return !(*this == other); }

    CString const& GetSessionName() const { return _SessionName; }
    void SetSessionName(CString const& name) { _SessionName = name; }
    CString const& GetName() const { return _GameName; }
    CString const& GetAddressAsString() const { return _AddressText; }
    uint32_t GetAddress() const { return _nAddress; }
    ESessionType GetType() const { return _eType; }
    ESessionBasicType GetBasicType() const { return _eBasicType; }
    EGameStatus GetStatus() const { return _eStatus; }
    int GetPort() const { return _nPort; }
    void SetConnectionPort(int port) { _nPort = port; }
    CVersion const& GetVersion() const { return _Version; }
    bool AllowIdReset() const { return _bIdReset; }

    // The seven persisted statements, in a block.
    void Write(CWriter& writer) override;
    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;
    void InitPostRead() override;

private:
    CString _SessionName;
    CString _GameName;
    CString _AddressText;  // dotted address or host name
    uint32_t _nAddress;    // IPv4 as the socket layer gives it
    ESessionType _eType;
    EGameStatus _eStatus;
    int32_t _nPort;
    ESessionBasicType _eBasicType;
    CVersion _Version;
    bool _bIdReset;
};
