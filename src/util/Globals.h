#pragma once
// The program's global state: preferences, the colour and key tables, the window
// registry, the text separators and the values fixed at start-up. Callers read and
// write these directly; each has one owner that writes it (see the comments).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/Color.h"

class ListWin;

// Application preferences, one setting per index; the preferences subsystem owns them.
extern std::array<int32_t, 51> gPref;
extern std::array<std::string, 21> gPrefS;

// Fixed colours set up at start-up in entries 1 to 20; entry 0 stays black.
extern std::array<Color, 21> gClr;
// A second colour table, entries 0 to 15 set up at start-up; entry 16 stays black.
extern std::array<Color, 17> gClrTxt;

// Names and key codes of the assignable cell-navigation actions (entries 0 to 7 used).
extern std::array<std::string, 11> gKeyItem;
extern std::array<int32_t, 11> gKeyCode;

// Every document window ever opened in this run, closed ones included. Element 0 stays
// empty, so the first window is at index 1; the array only grows.
extern std::vector<std::shared_ptr<ListWin>> gIwinS;

// Per Window-menu slot: [slot][0] the window's index in gIwinS, [slot][1] its kind
// (1 list document, 0 closed). Rows 0 to 100 exist from the start; the registry adds
// rows when a session registers more windows than that.
extern std::vector<std::array<int32_t, 2>> gMenuStat;

// Separators and fixed texts, set once by InitVal.
extern std::string gUsep1;     // character 11: between the fields of an undo record
extern std::string gUsep2;     // character 9: between the values of a row or column string
extern std::string gCR;        // character 13: line separator of clipboard text
extern std::string gSp;        // ":": separator of the stored start-up document path
extern std::string gListCre;   // creator code of list documents
extern std::string gPrefName;  // the preferences folder's name

// The date the program started; it does not follow the clock past midnight.
extern int32_t gYY, gMM, gDD;
extern int32_t gTic;     // tick count of the last column-header click
extern int32_t gTicDbg;  // tick count when start-up began: base of the timing labels
extern int32_t gOSver;   // system version number that picks the information-bar greys
extern int32_t gIcntS;   // index in gIwinS of the window appended last
extern std::string gPgSet;  // printer settings of the last page set-up, kept in memory only
extern bool gFindNext;      // a further find hit may follow

// The start-up value set-up: fixed texts, the start date, gTic, gIcntS and the
// separators, in that order. The application's own InitVal calls it and then resets
// its window counter and prepares the text converters.
void InitVal();
