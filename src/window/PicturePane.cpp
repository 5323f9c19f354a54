// SPDX-License-Identifier: MIT
#include "window/PicturePane.h"

#include <cmath>
#include <exception>
#include <utility>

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
    // On an error the old picture stays.
    ShowPicture(std::make_shared<JpegPicture>(JpegPicture::Load(fileName)));
}

void PicturePane::ShowPicture(std::shared_ptr<JpegPicture> picture)
{
    picture_ = std::move(picture);
    take_ = nullptr;
    standIn_ = nullptr;
    errorReported_ = false;
    update();
}

void PicturePane::ShowWhenTaken(std::function<std::shared_ptr<JpegPicture>()> take, StandInSource standIn)
{
    picture_.reset();
    take_ = std::move(take);
    standIn_ = std::move(standIn);
    errorReported_ = false;
    update();
}

void PicturePane::Clear()
{
    picture_.reset();
    take_ = nullptr;
    standIn_ = nullptr;
    update();
}

std::shared_ptr<JpegPicture> PicturePane::SharedPicture()
{
    Take();
    return picture_;
}

void PicturePane::Take()
{
    if (!take_)
        return;
    const auto take = std::exchange(take_, nullptr);
    standIn_ = nullptr;
    try {
        picture_ = take();
    } catch (const std::exception& error) {  // asked for inside a paint too, which nothing may leave
        ReportDecodeError(error.what());
    }
}

Size PicturePane::LargestShown() const
{
    const double density = devicePixelRatioF();
    return {static_cast<int>(std::ceil(PaneMaxWidth * density)), static_cast<int>(std::ceil(PaneMaxHeight * density))};
}

void PicturePane::DecodeOnce()
{
    if (!picture_->Decoded()) {
        try {
            picture_->Decode(LargestShown());
        } catch (const std::exception&) {  // nothing may leave a paint event; the picture keeps the message
        }
    }
    if (!picture_->DecodeError().empty())
        ReportDecodeError(picture_->DecodeError());
}

void PicturePane::ReportDecodeError(const std::string& message)
{
    if (errorReported_)
        return;
    errorReported_ = true;
    // Reported from the event loop, once the paint is over: a message box
    // opened inside a paint would nest event loops in the middle of it.
    QTimer::singleShot(0, this, [this, text = QString::fromStdString(message)] { emit DecodeFailed(text); });
}

namespace {

// The part of a stand-in of `width` x `height` pixels in the picture's own
// proportions, centred: a camera may fit a picture of another shape into a
// thumbnail of fixed size, between bands of black.
QRectF PartInProportion(int width, int height, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QRectF(0, 0, width, height);
    const double proportion = static_cast<double>(pictureWidth) / pictureHeight;
    if (width > height * proportion) {
        const double across = height * proportion;
        return QRectF((width - across) / 2, 0, across, height);
    }
    const double down = width / proportion;
    return QRectF(0, (height - down) / 2, width, down);
}

}  // namespace

// While the picture being decoded elsewhere is not ready, its stand-in is
// drawn where the picture will be, so that the paint never waits for it.
bool PicturePane::DrawStandIn(QPainter& painter)
{
    if (!take_ || !standIn_)
        return false;
    const std::shared_ptr<const PictureStandIn> standIn = standIn_();
    if (!standIn)
        return false;
    const Rect drawn = PictureDestination(standIn->FullWidth, standIn->FullHeight, width(), height());
    const RgbBitmap& bitmap = standIn->Bitmap;
    const int bitmapWidth = static_cast<int>(bitmap.Width);
    const int bitmapHeight = static_cast<int>(bitmap.Height);
    const QImage image(bitmap.Pixels.data(), bitmapWidth, bitmapHeight, qsizetype{bitmapWidth} * 3,
                       QImage::Format_RGB888);
    // Drawn larger than it is: smoothed, it looks like a blur of the picture
    // rather than a mosaic, and it is small enough to cost nothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(drawn.Left, drawn.Top, drawn.Width, drawn.Height), image,
                      PartInProportion(bitmapWidth, bitmapHeight, standIn->FullWidth, standIn->FullHeight));
    return true;
}

void PicturePane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A hidden pane is never decoded, even when rendered on purpose.
    if (!isVisible() || DrawStandIn(painter))
        return;
    Take();
    if (!picture_)
        return;
    DecodeOnce();
    // Laid out by the picture's own size, whatever size it was decoded at.
    const Rect drawn = PictureDestination(picture_->FullWidth(), picture_->FullHeight(), width(), height());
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
