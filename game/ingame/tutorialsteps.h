#pragma once
// The steps of the tutorial's actions that work on the selection alone, for any idler. The
// province numbers come from the tutorial's file: a number outside the world selects nothing.

class CQRVIdler;

namespace TutorialSteps
{
// The selection emptied, then the player's own units in the province selected in the
// province's order; foreign units stay out.
void SelectOwnUnits(CQRVIdler& idler, int province);
// The selection emptied, then the province selected.
void SelectProvince(CQRVIdler& idler, int province);
// The tutorial's chapter index (from 0) of a chapter counted from 1; 0 or less is the first.
int ChapterIndex(int chapter);
}  // namespace TutorialSteps
