// SPDX-License-Identifier: MIT
#include "window/Divider.h"

#include "core/WindowLayout.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>

namespace notaline {

// Turns a drag into requests for a text box height: a press notes the grab point, moves emit the
// signal, and whoever receives it moves the bar.
Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SplitVCursor);
    setFocusPolicy(Qt::NoFocus);
}

void Divider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    grabOffset_ = event->position().toPoint().y();
}

void Divider::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    // Measured in the parent, which stays put while the bar itself moves.
    const int pointerY = mapToParent(event->position().toPoint()).y();
    // Grabbed 3 pixels down with the pointer at 203, it asks for 200, if the limits allow.
    const int height = ClampTextBoxHeight(pointerY - grabOffset_);
    // Once the bar is at a limit, dragging further past it emits nothing.
    if (height != y())
        emit TextBoxHeightRequested(height);
}

void Divider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
}

}  // namespace notaline
