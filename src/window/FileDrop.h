// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace notaline {

// The first URL of a drag's data as a local path in the file system's
// encoding, taken whole whatever its length; nothing when the data carries no
// URL or its first URL is not a local file.
std::optional<std::string> FirstDroppedFile(const QMimeData& data);

// Takes drops of files off the widgets it watches and hands the first file's
// path on. Every other drag (plain text, links to the web) goes on to the
// widget as if nothing were watching, so text dragged within the text box
// still moves as an edit.
class FileDropFilter : public QObject {
    Q_OBJECT

public:
    using DropHandler = std::function<void(const std::string& firstFile)>;

    FileDropFilter(DropHandler onDrop, QObject* parent);

    // From now on `widget` takes drops, and drops of files on it come here.
    void Watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropHandler onDrop_;
};

}  // namespace notaline
