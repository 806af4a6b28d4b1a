// The run's log: a read-only text view of coloured lines, both scroll bars,
// no wrapping, in which the last line can be replaced.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

#include "batch/frontend.h"

namespace vellimor {

// The colour a log line of the run is shown in.
QColor LogColour(TLogColour colour);

class TLogView : public QPlainTextEdit {
  public:
    explicit TLogView(QWidget* parent);
    // Empties the log.
    void Clear();
    // Adds a line at the end and scrolls to it.
    void AddLine(const QString& text, const QColor& colour);
    // Replaces the text and colour of the last line (adds one to an empty log).
    void ReplaceLastLine(const QString& text, const QColor& colour);
    // The number of lines.
    int LineCount() const { return Lines; }
    // The text and colour of line i (0-based).
    QString LineText(int i) const;
    QColor LineColour(int i) const;

  private:
    int Lines = 0;
};

} // namespace vellimor
