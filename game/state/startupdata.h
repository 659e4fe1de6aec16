#pragma once
// The game's data in start-up order, one sequence for the game and for every headless driver,
// so that they cannot drift apart: before the countries the game constants (defines.txt), the
// rule databases (ruledatabases.cpp) and the graphical culture types; after the countries the
// world map with its native types, and then the rules whose conditions name provinces and
// countries (triggered modifiers). Files are taken from the base game or the active mod; the
// graphical culture types, the native types and the triggered modifiers are optional (a small
// data folder plays without them), every other file is required.

#include <memory>

class CMap;

// Throws CFileException (logged) when a required rule file cannot be opened.
// LoadDefines(), LoadStartupRuleDataBases() and LoadGraphicalCultureTypes() in turn; the
// game's start runs the three steps apart, with its devices and loading screen between them.
void LoadStartupRules();
void LoadStartupRuleDataBases();
void LoadGraphicalCultureTypes();
// The countries of "countries.txt" and their colours ("country_colors.txt", optional); the
// caller releases them (CCountryDataBase::ReleaseCountries).
void LoadStartupCountries();
// The world map of map/default.map and (unless told not to) its native types; throws
// CException when the map does not load. The game reads the native types later, when its
// drawn map is made (LoadNativeTypes). A game that draws nothing keeps no pixel lists and
// no drawing bitmaps.
std::unique_ptr<CMap> LoadStartupMap(bool withNatives = true, bool pixelLists = true, bool drawingBitmaps = true);
// The native peoples of "natives.txt" (optional).
void LoadNativeTypes();
// The rules read once the provinces and countries stand; with no rules loaded, nothing.
void LoadStartupRulesAfterWorld();
// Releases what LoadStartupRules and LoadStartupRulesAfterWorld read.
void UnloadStartupRules();
