// Texts and paths between Qt and the window model, which takes UTF-8 and
// absolute paths with the system's separators.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <string>

namespace vellimor {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string S(const QString& text) {
    return text.toStdString();
}

// A path as the model takes it: absolute, with the system's separators;
// an empty path stays empty.
inline std::string CorePath(const QString& path) {
    if (path.isEmpty())
        return {};
    return S(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

} // namespace vellimor
