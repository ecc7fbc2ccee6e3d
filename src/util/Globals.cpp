/*
 * Storage for the globals declared in the header, each starting zeroed or empty: gIwinS holds its
 * one empty slot and gMenuStat its 101 rows. InitVal then fills the fixed texts and the start-up
 * values.
 */
#include "util/Globals.h"

#include "platform/System.h"

std::array<int32_t, 51> gPref{};
std::array<std::string, 21> gPrefS{};
std::array<Color, 21> gClr{};
std::array<Color, 17> gClrTxt{};
std::array<std::string, 11> gKeyItem{};
std::array<int32_t, 11> gKeyCode{};
std::vector<std::shared_ptr<ListWin>> gIwinS(1);
std::vector<std::array<int32_t, 2>> gMenuStat(101);

std::string gUsep1;
std::string gUsep2;
std::string gCR;
std::string gSp;
std::string gListCre;
std::string gPrefName;

int32_t gYY = 0, gMM = 0, gDD = 0;
int32_t gTic = 0;
int32_t gTicDbg = 0;
int32_t gOSver = 0;
int32_t gIcntS = 0;
std::string gPgSet;
bool gFindNext = false;

void InitVal() {
  gListCre = "vJq5";
  gPrefName = "Zelvo初期設定";
  gCR = std::string(1, '\r');
  gSp = ":";
  // One reading of the clock, so the three parts always name the same day.
  const fw::Date today = fw::Date::Now();
  gYY = today.Year;
  gMM = today.Month;
  gDD = today.Day;
  gTic = fw::Ticks();
  // Zero means no window has been appended yet, matching the empty slot at gIwinS[0].
  gIcntS = 0;
  gUsep1 = std::string(1, '\x0B');
  gUsep2 = std::string(1, '\t');
}
