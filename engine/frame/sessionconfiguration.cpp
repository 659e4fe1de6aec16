/*
 * Describes one game session and carries it through the persistence layer. Write puts out a list
 * of token and value pairs, and ReadMember takes one token at a time and stores its value in the
 * matching field, so the two must agree on tokens and value types. Game name, version and id-reset
 * flag are not written; after a read they keep what the object held before. Equality looks only at
 * where the session is reached.
 */
#include "engine/frame/sessionconfiguration.h"

#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

namespace {

// These numbers are part of the written data: changing one makes data written earlier unreadable
// for that field, and a new field needs a number of its own.
constexpr int TOKEN_PORT = 202;
constexpr int TOKEN_STRING_ADDRESS = 203;
constexpr int TOKEN_SESSION_NAME = 204;
constexpr int TOKEN_STATUS = 205;
constexpr int TOKEN_ADDRESS = 206;
constexpr int TOKEN_BASIC_TYPE = 207;
constexpr int TOKEN_TYPE = 218;

}  // namespace

// Gives recognisable placeholder names and the NONE values, with a local basic type, so an object
// that has not been filled in can be told from a described session.
CSessionConfiguration::CSessionConfiguration()
    : _SessionName("INVALID"),
      _GameName("NO_GAME"),
      _nAddress(0),
      _eType(SESSION_TYPE_NONE),
      _eStatus(GAME_STATUS_NONE),
      _nPort(0),
      _eBasicType(SESSION_BASIC_LOCAL),
      _Version(CString()),
      _bIdReset(false)
{
}

CSessionConfiguration::CSessionConfiguration(CString const& sessionName, CString const& addressText, int port,
                                             CString const& gameName, unsigned int address, ESessionType type,
                                             ESessionBasicType basicType, EGameStatus status, CVersion version,
                                             bool idReset)
    : _SessionName(sessionName),
      _GameName(gameName),
      _AddressText(addressText),
      _nAddress(address),
      _eType(type),
      _eStatus(status),
      _nPort(port),
      _eBasicType(basicType),
      _Version(version),
      _bIdReset(idReset)
{
}

// For a session known by its address text alone: the numeric address becomes 0 and the type
// SESSION_TYPE_NONE. Status and basic type come in the opposite order to the full constructor, so
// they change places in the call.
CSessionConfiguration::CSessionConfiguration(CString const& sessionName, CString const& addressText, int port,
                                             CString const& gameName, EGameStatus status,
                                             ESessionBasicType basicType, CVersion version, bool idReset)
    : CSessionConfiguration(sessionName, addressText, port, gameName, 0, SESSION_TYPE_NONE, basicType, status,
                            version, idReset)
{
}

CSessionConfiguration::CSessionConfiguration(CSessionConfiguration const& other)
    : CPersistent(),
      _SessionName(other._SessionName),
      _GameName(other._GameName),
      _AddressText(other._AddressText),
      _nAddress(other._nAddress),
      _eType(other._eType),
      _eStatus(other._eStatus),
      _nPort(other._nPort),
      _eBasicType(other._eBasicType),
      _Version(other._Version),
      _bIdReset(other._bIdReset)
{
}

CSessionConfiguration& CSessionConfiguration::operator=(CSessionConfiguration const& other)
{
    _SessionName = other._SessionName;
    _GameName = other._GameName;
    _AddressText = other._AddressText;
    _nAddress = other._nAddress;
    _eType = other._eType;
    _eStatus = other._eStatus;
    _nPort = other._nPort;
    _eBasicType = other._eBasicType;
    _Version = other._Version;
    _bIdReset = other._bIdReset;
    return *this;
}

CSessionConfiguration::~CSessionConfiguration() = default;

bool CSessionConfiguration::operator==(CSessionConfiguration const& other) const
{
    // Names, status and type do not count, so an entry whose status has changed still equals its
    // earlier copy. Two default-constructed objects are equal as well.
    return _AddressText == other._AddressText && _nPort == other._nPort && _nAddress == other._nAddress;
}

void CSessionConfiguration::Write(CWriter& writer)
{
    // The start and end marks enclose the fields as one list. Their order is free as far as
    // ReadMember goes, since it chooses by token.
    writer.WriteStartList();
    writer.Write(TOKEN_PORT, static_cast<int>(_nPort));
    writer.Write(TOKEN_TYPE, static_cast<int>(_eType));
    writer.Write(TOKEN_STRING_ADDRESS, _AddressText);
    writer.Write(TOKEN_STATUS, static_cast<int>(_eStatus));
    writer.Write(TOKEN_SESSION_NAME, _SessionName);
    writer.Write(TOKEN_ADDRESS, static_cast<unsigned int>(_nAddress));
    writer.Write(TOKEN_BASIC_TYPE, static_cast<int>(_eBasicType));
    writer.WriteEndList();
}

// Write does not call this, so a field added here would not appear in the list that Write
// produces.
void CSessionConfiguration::WriteMembers(CWriter& writer) { CPersistent::WriteMembers(writer); }

void CSessionConfiguration::ReadMember(CReader& reader, int token)
{
    switch (token) {
    case TOKEN_PORT: {
        // The temporary starts with the member's value, so the member is unchanged if the reader
        // leaves the temporary alone. The enum fields below work the same way.
        int value = _nPort;
        reader.Read(value);
        _nPort = value;
        break;
    }
    case TOKEN_TYPE: {
        int value = _eType;
        reader.Read(value);
        _eType = static_cast<ESessionType>(value);
        break;
    }
    case TOKEN_STRING_ADDRESS:
        reader.Read(_AddressText, false);
        break;
    case TOKEN_STATUS: {
        int value = _eStatus;
        reader.Read(value);
        _eStatus = static_cast<EGameStatus>(value);
        break;
    }
    case TOKEN_SESSION_NAME:
        reader.Read(_SessionName, false);
        break;
    case TOKEN_ADDRESS: {
        // Unsigned to match Write: an address of 2147483648 or more does not fit a 32-bit int.
        unsigned int value = _nAddress;
        reader.Read(value);
        _nAddress = value;
        break;
    }
    case TOKEN_BASIC_TYPE: {
        int value = _eBasicType;
        reader.Read(value);
        _eBasicType = static_cast<ESessionBasicType>(value);
        break;
    }
    default:
        // Tokens this class does not know go to the base class.
        CPersistent::ReadMember(reader, token);
        break;
    }
}

// No field is derived from the ones read, so nothing has to be rebuilt afterwards.
void CSessionConfiguration::InitPostRead() {}
