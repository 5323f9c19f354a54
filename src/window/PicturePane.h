// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QWidget>

#include "core/JpegPicture.h"

namespace notaline {

// The picture pane: shows the open file's picture upright and centred, shrunk
// to fit with nearest-neighbour sampling from the decoded bitmap at every
// paint. A picture not decoded yet is decoded at the first paint while the
// pane is visible, once.
class PicturePane : public QWidget {
    Q_OBJECT

public:
    explicit PicturePane(QWidget* parent = nullptr);

    // Replaces the picture with the file's, once that has loaded; raises
    // notaline::Error and keeps the previous picture when it cannot.
    void LoadFromFile(const std::string& fileName);
    // Replaces the picture with one loaded already, decoded or not.
    void ShowPicture(std::shared_ptr<JpegPicture> picture);
    // Replaces the picture with one being decoded elsewhere: `take` hands it
    // over, waiting for its decode, when the picture is first asked for (at
    // the latest by a paint), or raises what loading it raised. Paints draw
    // what `standIn` gives in its place, without waiting, until it gives
    // null: the decode has ended (the pane is then to be updated), or there
    // is nothing to stand in.
    using StandInSource = std::function<std::shared_ptr<const PictureStandIn>()>;
    void ShowWhenTaken(std::function<std::shared_ptr<JpegPicture>()> take, StandInSource standIn = {});
    // Empties the pane.
    void Clear();

    // The picture held, or null when the pane is empty.
    const JpegPicture* Picture() { return SharedPicture().get(); }
    std::shared_ptr<JpegPicture> SharedPicture();
    // Whether a picture being decoded elsewhere is still to be taken.
    bool Taking() const { return static_cast<bool>(take_); }

    // The most the pane can ever show, in the screen's own pixels: what a
    // picture is decoded to cover.
    Size LargestShown() const;

signals:
    // A decoder error, sent once for each picture shown, after the paint that
    // met it has finished.
    void DecodeFailed(const QString& message);
    // A double-click with the left button anywhere on the pane.
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Take();
    bool DrawStandIn(QPainter& painter);
    void ReportDecodeError(const std::string& message);
    void DecodeOnce();

    std::shared_ptr<JpegPicture> picture_;
    std::function<std::shared_ptr<JpegPicture>()> take_;
    StandInSource standIn_;
    bool errorReported_ = false;
};

}  // namespace notaline
