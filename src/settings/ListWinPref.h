#pragma once
// The document settings dialog "文書設定": font, size, header fill, cell borders, row
// colouring, lines per cell and highlight colour on four tabs. It keeps no settings of
// its own: a driver fills it from a DocumentLook, shows it and reads one back, so that
// the same dialog serves an open document and the defaults of new documents.
#include <array>
#include <cstdint>
#include <string>

#include "controls/ClrCanvas.h"
#include "platform/Controls.h"
#include "platform/TabPanel.h"
#include "platform/Window.h"

// What the dialog edits, in the values the document keeps.
struct DocumentLook {
  std::string font;        // pPrefS(0)
  int32_t size = 12;       // pPref(50)
  int32_t header = 0;      // pPref(20): 0 white and grey, 1 Aqua-like
  int32_t borderH = 1;     // pPref(15): 1 none .. 5 double
  int32_t borderV = 1;     // pPref(16)
  int32_t rowColour = 0;   // pPref(17): row background on
  int32_t evenRows = 0;    // pPref(18): 0 odd rows, 1 even rows
  int32_t rowClr = 0;      // pPref(19)
  int32_t lines = 0;       // pPref(3): shown, never edited
  int32_t highlight = 0;   // pPref(21)
  int32_t highClr = 0;     // pPref(22)

  static DocumentLook FromDocument(const std::array<int32_t, 51>& pref, const std::array<std::string, 21>& prefS);
  void ToDocument(std::array<int32_t, 51>& pref, std::array<std::string, 21>& prefS) const;
};

class ListWinPref : public fw::Window {
 public:
  ListWinPref();

  fw::PushButton Save;
  fw::PushButton Cancel;
  fw::TabPanel TabPanel1;
  fw::PopupMenu FontName;
  fw::Label StaticText1;
  fw::Label StaticText2;
  fw::PopupMenu FontSize;
  fw::PopupMenu PopupMenu1;
  fw::PopupMenu PopupMenu2;
  fw::GroupBox GroupBox2;
  fw::RadioButton RadioButton3;
  fw::RadioButton RadioButton4;
  fw::Label StaticText3;
  fw::Label StaticText4;
  fw::GroupBox GroupBox1;
  fw::Label StaticText5;
  ClrCanvas Canvas1;
  fw::PushButton PushButton1;
  fw::CheckBox CheckBox1;
  fw::RadioButton RadioButton1;
  fw::RadioButton RadioButton2;
  fw::GroupBox GroupBox3;
  fw::RadioButton RadioButton5;
  fw::RadioButton RadioButton6;
  fw::RadioButton RadioButton7;
  fw::CheckBox CheckBox2;
  ClrCanvas Canvas2;

  bool pReturn = false;

  void Save_Action();
  void Cancel_Action();
  void PushButton1_Action();
  void CheckBox1_Action();
  void BGColorStat(bool enable);

  // Fills every control from the values (the font list from the installed families).
  void Fill(const DocumentLook& look);
  // The values the controls show; lines per cell comes back as shown.
  DocumentLook Read() const;
};

ListWinPref& TheListWinPref();
