// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace notaline {

// The bar between the text box and the picture pane. Dragging it with the
// left button resizes the text box live, held to the heights the window
// allows; it sits directly below the text box, so its own top is the text
// box's height.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent);

signals:
    // The text box's new height, already within its limits.
    void TextBoxHeightRequested(int height);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool dragging_ = false;
    // Where in the bar the button went down, so the bar keeps its place
    // under the pointer while it moves.
    int grabOffset_ = 0;
};

}  // namespace notaline
