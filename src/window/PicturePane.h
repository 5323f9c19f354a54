// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QWidget>

#include "core/JpegPicture.h"

namespace notaline {

// The picture pane: shows the open file's picture upright and centred, shrunk
// to fit with nearest-neighbour sampling from the decoded bitmap at every
// paint. The picture is decoded at the first paint while the pane is
// visible, once.
class PicturePane : public QWidget {
    Q_OBJECT

public:
    explicit PicturePane(QWidget* parent = nullptr);

    // Replaces the picture with the file's, once that has loaded; raises
    // notaline::Error and keeps the previous picture when it cannot.
    void LoadFromFile(const std::string& fileName);
    // Empties the pane.
    void Clear();

    // The picture held, or null when the pane is empty.
    const JpegPicture* Picture() const { return picture_ ? &*picture_ : nullptr; }

signals:
    // A decoder error, sent once after the paint that met it has finished.
    void DecodeFailed(const QString& message);
    // A double-click with the left button anywhere on the pane.
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DecodeOnce();

    std::optional<JpegPicture> picture_;
};

}  // namespace notaline
