#include "gui/qt/logview.h"

#include <QScrollBar>
#include <QTextBlock>

namespace vellimor {

namespace {

// The log is limited to this many characters; older lines go first.
constexpr int MaxLogCharacters = 4096000;

QTextCharFormat Coloured(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

} // namespace

QColor LogColour(TLogColour colour) {
    switch (colour) {
    case TLogColour::Navy:
        return QColor(0, 0, 128);
    case TLogColour::Black:
        return QColor(0, 0, 0);
    case TLogColour::Red:
        return QColor(255, 0, 0);
    case TLogColour::Olive:
        return QColor(128, 128, 0);
    case TLogColour::Maroon:
        return QColor(128, 0, 0);
    }
    return QColor(0, 0, 0);
}

TLogView::TLogView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
}

void TLogView::Clear() {
    clear();
    Lines = 0;
}

void TLogView::AddLine(const QString& text, const QColor& colour) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (Lines > 0)
        cursor.insertBlock();
    cursor.insertText(text, Coloured(colour));
    ++Lines;
    while (Lines > 1 && document()->characterCount() > MaxLogCharacters) {
        QTextCursor first(document()->firstBlock());
        first.select(QTextCursor::BlockUnderCursor);
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        first.removeSelectedText();
        --Lines;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TLogView::ReplaceLastLine(const QString& text, const QColor& colour) {
    if (Lines == 0) {
        AddLine(text, colour);
        return;
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text, Coloured(colour));
}

QString TLogView::LineText(int i) const {
    return document()->findBlockByNumber(i).text();
}

QColor TLogView::LineColour(int i) const {
    QTextBlock block = document()->findBlockByNumber(i);
    if (!block.isValid() || !block.begin().fragment().isValid())
        return QColor();
    return block.begin().fragment().charFormat().foreground().color();
}

} // namespace vellimor
