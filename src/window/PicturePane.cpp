// SPDX-License-Identifier: MIT
#include "window/PicturePane.h"

#include <cmath>
#include <exception>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "core/PictureGeometry.h"
#include "core/WindowLayout.h"

namespace notaline {

PicturePane::PicturePane(QWidget* parent) : QWidget(parent)
{
    setMaximumSize(PaneMaxWidth, PaneMaxHeight);
}

void PicturePane::LoadFromFile(const std::string& fileName)
{
    picture_ = JpegPicture::Load(fileName);  // on an error the old picture stays
    update();
}

void PicturePane::Clear()
{
    picture_.reset();
    update();
}

void PicturePane::DecodeOnce()
{
    if (picture_->Decoded())
        return;
    // The most the pane can ever show, in the screen's own pixels: a picture
    // too large for memory at full size is decoded reduced to no less.
    const double density = devicePixelRatioF();
    const Size shown{static_cast<int>(std::ceil(PaneMaxWidth * density)),
                     static_cast<int>(std::ceil(PaneMaxHeight * density))};
    try {
        picture_->Decode(shown);
    } catch (const std::exception& error) {  // nothing may leave a paint event
        // Reported from the event loop, once the paint is over: a message box
        // opened inside a paint would nest event loops in the middle of it.
        const QString message = QString::fromStdString(error.what());
        QTimer::singleShot(0, this, [this, message] { emit DecodeFailed(message); });
    }
}

void PicturePane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A hidden pane is never decoded, even when rendered on purpose.
    if (!picture_ || !isVisible())
        return;
    DecodeOnce();
    const Rect drawn = PictureDestination(picture_->Width(), picture_->Height(), width(), height());
    if (picture_->Pixels() == nullptr || drawn.Width == 0 || drawn.Height == 0)
        return;
    // Wraps the bitmap without copying it; every paint scales it anew by
    // dropping rows and columns, so no reduced copy is ever kept. The painter
    // maps the rectangle to device pixels and samples the bitmap for each of
    // them, so a dense screen shows the detail its pixels can.
    const QImage bitmap(picture_->Pixels(), picture_->Width(), picture_->Height(),
                        static_cast<qsizetype>(picture_->BytesPerLine()), QImage::Format_RGB888);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(drawn.Left, drawn.Top, drawn.Width, drawn.Height), bitmap);
}

void PicturePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

}  // namespace notaline
