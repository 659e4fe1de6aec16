#pragma once
// The request dialogs the program opens on its first frame for the window tests (--dialog): a
// plain "DefaultDialog" between the player and another country that prints where its buttons
// and shields stand, each answer it takes and its end.

#include <string>

class CCountryTag;
class CQRVWindowIdler;

// The n-th such dialog stands n times 40 pixels right and down of the layout's place.
void OpenSmokeDialog(CQRVWindowIdler& idler, CCountryTag const& player, std::string const& other, int n);
