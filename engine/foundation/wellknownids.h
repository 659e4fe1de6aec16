#pragma once
// The fixed ids under which the handler objects that commands address register themselves, so
// that a command from any machine finds them. They are compile-time constants, set before any
// code of the program runs.

#include "engine/foundation/id.h"

inline constexpr CID NOID(0, 0); // no object
inline constexpr CID ALLID(65535, 0xFFFFFFFFu);
inline constexpr CID testid_kernel(21, 21);
inline constexpr CID newtestid(21, 22);
inline constexpr CID SERVER(23, 23);
inline constexpr CID CLIENT(24, 24);
inline constexpr CID META_SERVER(23, 25);
inline constexpr CID CHATBUFFER_ID(22, 26);
inline constexpr CID LARGEFILEHANDLE(26, 27);
inline constexpr CID METASERVER_CHATMESSAGEHANDLER(27, 28);
inline constexpr CID METASERVER_CHANNELHANDLER(28, 29);
inline constexpr CID METASERVER_GAMEHANDLER(28, 30);
inline constexpr CID METASERVER_GAMELAUNCHHANDLER(28, 31);
inline constexpr CID METASERVER_LOBBYHANDLER(28, 32);
inline constexpr CID METASERVER_ADMINHANDLER(28, 33);
inline constexpr CID METASERVER_SERVERHANDLER(28, 34);
inline constexpr CID METASERVER_MYGAMESHANDLER(28, 35);
inline constexpr CID METASERVER_LADDERHANDLER(28, 36);
inline constexpr CID placeholder(0, 37);
inline constexpr CID INGAMELOBBY(0, 38);
inline constexpr CID LOGIN_HANDLER(45, 39);
inline constexpr CID METACHAT(45, 40);
