#pragma once
// The number of every log category, named once. Every Log call passes one of these; the
// category objects that give them their names are made from them (the engine's in log.cpp,
// the text database's in textdatabase.cpp, the game's at start-up), and start-up routes four
// of them to their own files. Numbers are what the log files and routes know a category by,
// so they never change.

namespace LogCategory
{
// The engine's.
constexpr int KERNEL_DEBUG = 0;         // "Kernel Debug": engine warnings (a missing text key, an early lock)
constexpr int KERNEL_COARSE = 1;        // "Kernel Coarse"
constexpr int KERNEL_FINE = 2;          // "Kernel Fine"
constexpr int KERNEL_RELEASE = 3;       // "Kernel Release": start-up progress
constexpr int METASERVER = 4;           // "Metaserver": the online lobby
constexpr int RANDOM = 5;               // "Random": the synchronised generator's trace
constexpr int SYSTEM_DEBUG = 257;       // "System Debug": bitmaps
constexpr int SYSTEM_COARSE = 258;      // "System Coarse"
constexpr int CLOCK_DEBUG = 260;        // "Clock Debug"
constexpr int CLOCK_COARSE = 261;       // "Clock Coarse": the high-resolution clock
constexpr int CLOCK_FINE = 262;         // "Clock Fine"
constexpr int SYSTEM_INTERFACE = 263;   // "System Interface": the widget name tree
constexpr int I18N_TEST = 513;          // "Internationalization Test"
constexpr int MESSAGING_DEBUG = 769;    // "Messaging debug": sessions, game setup, large transfers
constexpr int APPLICATION_DEBUG = 770;  // "Application debug": graphics device and textures
constexpr int SESSION_TIMING = 771;     // "Session timing": when each command passes each stage
constexpr int KELDANE_ERROR = 4096;     // "Keldane Error": engine errors
constexpr int TEXT_WARNINGS = 61453;    // "Text warnings" (0xF00D): the text database

// The game's, from 65536 up.
constexpr int SETUP = 65536;            // "Setup"
constexpr int AI = 65537;               // "AI"
constexpr int GAME = 65538;             // "Game"
constexpr int GAME_ERROR = 65539;       // "Error"
constexpr int MEMORY = 65540;           // "Memory"
constexpr int TIMING = 65541;           // "Timing"
constexpr int UNITS = 65542;            // "Units": orders posted for units, arrivals, attrition, reinforcement
}
