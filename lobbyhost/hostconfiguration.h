#pragma once
// Reading the lobby host's configuration file and checking what the host relies on: the game
// identifier names tables, so it must be one short lower-case word; the port must be a port;
// the database must be named.

#include <string>

class CMetaserverConfiguration;

// False with one line naming the cause (the key at fault) in the error.
bool LoadHostConfiguration(std::string const& path, CMetaserverConfiguration& configuration, std::string& error);
// What reading left at the program's end: the channels nobody took, the host's dynamic keys.
void ReleaseHostConfiguration(CMetaserverConfiguration& configuration);
