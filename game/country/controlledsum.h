#pragma once
// The modifiers of the provinces a country controls, summed once and kept: the country's
// modifier adds them every month, and a province's modifier changes far less often than that.
// The sum lists the province modifiers as its sources, in the order of the controlled list.
//
// Kept exact by telling it of every change to what it sums: a province's modifier rebuilt or
// cleared (ProvinceChanged), a country's controlled list changed (ListChanged), and provinces,
// countries or the game state made or gone (ForgetAll).

class CCountry;
class CModifier;
class CProvince;

namespace ControlledSum
{
// The sum of the country's controlled provinces' modifiers; summed again when not known.
CModifier const& Of(CCountry& country);
// The same summed now, kept nowhere (to check the kept one).
CModifier Fresh(CCountry& country);
void ProvinceChanged(CProvince const& province);
void ListChanged(CCountry const& country);
void ForgetAll();
} // namespace ControlledSum
