#include "support/FreshGlobals.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>

#include "controls/ReusedDialog.h"
#include "platform/FolderItem.h"
#include "platform/KeyCodes.h"
#include "platform/Printing.h"
#include "platform/System.h"
#include "platform/TextDecoder.h"
#include "transfer/AddonLocation.h"
#include "transfer/TextImportReader.h"
#include "util/DebugConsole.h"
#include "util/Encodings.h"
#include "util/Globals.h"

namespace zelvotest {

namespace {

// The program's globals, as copies.
struct Globals {
  decltype(gPref) pref = gPref;
  decltype(gPrefS) prefS = gPrefS;
  decltype(gClr) clr = gClr;
  decltype(gClrTxt) clrTxt = gClrTxt;
  decltype(gKeyItem) keyItem = gKeyItem;
  decltype(gKeyCode) keyCode = gKeyCode;
  decltype(gIwinS) iwinS = gIwinS;
  decltype(gMenuStat) menuStat = gMenuStat;
  std::string usep1 = gUsep1, usep2 = gUsep2, cr = gCR, sp = gSp, listCre = gListCre, prefName = gPrefName;
  int32_t yy = gYY, mm = gMM, dd = gDD, tic = gTic, ticDbg = gTicDbg, osVer = gOSver, icntS = gIcntS;
  std::string pgSet = gPgSet;
  bool findNext = gFindNext;
  bool dcRelease = gDCRelease;
  uint64_t importPieceBytes = gImportPieceBytes;
  size_t lineBlockSize = fw::TextLineReader::BlockSize;
  std::shared_ptr<fw::TextConverter> sjisUtf8 = gTc_SJISUTF8, utf16Utf8 = gTc_UTF16UTF8, utf8Sjis = gTc_UTF8SJIS,
                                     utf16Sjis = gTc_UTF16SJIS, utf8Utf16 = gTc_UTF8UTF16, eucUtf8 = gTc_EUCUTF8,
                                     jisUtf8 = gTc_JISUTF8;
  AddonTimeouts addonTimeouts = gAddonTimeouts();

  void Restore() const {
    // Dialogs and a console left open belong to the test that opened them; the find
    // window keeps its search text, for one.
    CloseReusedDialogs();
    if (gDebugConsole) gDebugConsole->Close();
    gDebugConsole.reset();
    gPref = pref;
    gPrefS = prefS;
    gClr = clr;
    gClrTxt = clrTxt;
    gKeyItem = keyItem;
    gKeyCode = keyCode;
    gIwinS = iwinS;
    gMenuStat = menuStat;
    gUsep1 = usep1;
    gUsep2 = usep2;
    gCR = cr;
    gSp = sp;
    gListCre = listCre;
    gPrefName = prefName;
    gYY = yy;
    gMM = mm;
    gDD = dd;
    gTic = tic;
    gTicDbg = ticDbg;
    gOSver = osVer;
    gIcntS = icntS;
    gPgSet = pgSet;
    gFindNext = findNext;
    gDCRelease = dcRelease;
    gImportPieceBytes = importPieceBytes;
    fw::TextLineReader::BlockSize = lineBlockSize;
    gTc_SJISUTF8 = sjisUtf8;
    gTc_UTF16UTF8 = utf16Utf8;
    gTc_UTF8SJIS = utf8Sjis;
    gTc_UTF16SJIS = utf16Sjis;
    gTc_UTF8UTF16 = utf8Utf16;
    gTc_EUCUTF8 = eucUtf8;
    gTc_JISUTF8 = jisUtf8;
    gAddonTimeouts() = addonTimeouts;
    // Hooks a test installs: none is installed in a fresh process.
    fw::PrintJob::CancelHook() = nullptr;
    fw::Keyboard::SetKeyStateHook(nullptr);
    fw::SetLaunchHook(nullptr);
    fw::SetUrlOpener(nullptr);
    // What a test copied, or marked as a block of cells, is not on the next one's clipboard.
    QGuiApplication::clipboard()->clear();
  }
};

class FreshGlobals : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { initial_.Restore(); }
  const Globals initial_{};
};

}  // namespace

testing::TestEventListener* FreshGlobalsListener() { return new FreshGlobals; }

}  // namespace zelvotest
