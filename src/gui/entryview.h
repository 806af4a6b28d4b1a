// The view of one entry of the last run: the figures the command line tells
// in its detail line, and the picture of the trimmed drawing with the
// deleted entities in the deletion colour.
#pragma once

#include <QDialog>
#include <string>

#include "batch/entryreport.h"

class QLabel;
class QSvgWidget;

namespace vellimor {

class TEntryView : public QDialog {
    Q_OBJECT

  public:
    // Shows report with picture (SVG text; empty when the drawing was not
    // trimmed, and then no picture is shown).
    TEntryView(const TEntryReport& report, const std::string& picture, QWidget* parent = nullptr);

    QLabel* Figures;     // the detail line
    QSvgWidget* Picture; // the picture, hidden when there is none
};

} // namespace vellimor
