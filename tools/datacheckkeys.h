// The text keys a data folder and the game's sources name, each with the places that name it,
// for the data check's test that every key has a text.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Key -> the places that use it ("common/governments.txt:6", "game/rules/spies.cpp:51"), in the
// order found.
using TKeyUses = std::map<std::string, std::vector<std::string>>;

// The keys the folder's rule, map, event and layout files name, by the rules the game reads
// them with: a message type's log, settings, map and pop-up texts, each province's "PROV<id>",
// each country's name and adjective, the names (and descriptions) of governments, religions,
// cultures, modifiers, ideas, policies, buildings, units, trade goods, technologies, advisor
// types, spy actions, continents, terrains, events and their options, bookmarks, and the
// texts of the layouts.
void CollectDataKeys(std::filesystem::path const& data, TKeyUses& uses);

// The keys the sources below the folder (engine/ and game/) ask for by a literal: a literal
// key in the first argument of a function that looks a key up.
void CollectCodeKeys(std::filesystem::path const& sources, TKeyUses& uses);

// The display names of the modifier kinds, which every list of effects shows before a value:
// the built-in kinds (game/rules/modifiertypes.h below the sources) and the two of each
// technology table of the data folder.
void CollectModifierKeys(std::filesystem::path const& data, std::filesystem::path const& sources, TKeyUses& uses);
