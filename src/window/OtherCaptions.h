// SPDX-License-Identifier: MIT
#pragma once

#include "captions/CaptionSummary.h"

#include <QObject>
#include <QString>

#include <string>

class QAction;
class QPlainTextEdit;

namespace notaline {

// The photo's captions besides its comment, shown where they move nothing of
// the window: the description as the text box's placeholder while the photo
// has no comment, a sentence for the bottom bar's tip and the screen reader,
// and two entries of the text box's context menu, which the Menu key and
// Shift+F10 open too. The menu shows every item added to the text box, after
// the standard ones.
class OtherCaptions : public QObject {
    Q_OBJECT

public:
    explicit OtherCaptions(QPlainTextEdit& box);

    // Takes the description into the text box as an edit the user can undo;
    // Ctrl+Shift+D in the text box. Enabled while the photo has a description.
    QAction* UseDescription;
    // Checkable: a save writes the text into the description fields too.
    QAction* AlsoDescription;

    // Reads the captions of the photo just opened or saved, whose comment the
    // text box holds; a photo whose captions cannot be read shows none, as
    // its comment is all the window needs.
    void Read(const std::string& path);
    // No photo open: nothing to show.
    void Clear();

    // Where else the photo carries a caption and whether it agrees with the
    // comment; empty where there is no other caption.
    QString Sentence() const;

private:
    void Show(const CaptionSummary& summary);
    void OpenMenu(const QPoint& at);

    QPlainTextEdit& box_;
    CaptionSummary summary_;
    // Whether the photo had a comment when it was read.
    bool hasComment_ = false;
};

}  // namespace notaline
