// SPDX-License-Identifier: MIT
#include "window/PicturePane.h"

#include "TestApplication.h"
#include "platform/Error.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

namespace notaline {
namespace {

using test::JpegFixture;
using test::MakeJpeg;
using test::TempDir;

// Checks when the picture pane decodes, what it draws and what it signals, by painting it and
// reading pixels back. Loading and decoding are separate steps: a load can fail at once by
// throwing, while a decode waits for a paint of the visible pane and reports its failure by a
// signal. A picture can also be handed over through callbacks, with its thumbnail drawn until it
// is ready. The fixture leaves the pane hidden, so a test calls Show when it wants real paints.
const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new test::TestApplication);

class PicturePaneTest : public testing::Test {
protected:
    // The rectangles expected in the tests are worked out from this size; changing it means
    // working them all out again.
    PicturePaneTest() { pane_.resize(363, 233); }

    // ASSERT needs a function returning void, and a failure here leaves only this helper, not the
    // test that called it.
    void Show()
    {
        pane_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane_));
    }

    // Declared before the pane, so the pane is destroyed first and the files outlive it.
    TempDir dir_;
    PicturePane pane_;
};

// The same pane is painted hidden and then visible. Only the second may decode, so that a picture
// nobody sees costs no decoding.
TEST_F(PicturePaneTest, DecodesOnlyWhenFirstPaintedWhileVisible)
{
    pane_.LoadFromFile(dir_.write("a.jpg", MakeJpeg({})));
    pane_.repaint();
    (void)pane_.grab();  // rendering a hidden pane must not decode it either
    EXPECT_FALSE(pane_.Picture()->Decoded());

    Show();
    pane_.repaint();
    EXPECT_TRUE(pane_.Picture()->Decoded());
}

TEST_F(PicturePaneTest, DecodeErrorIsReportedOnceAfterThePaint)
{
    const QSignalSpy failures(&pane_, &PicturePane::DecodeFailed);
    // An empty file passes the load without an exception, which makes it fit for a failure that
    // appears only in decoding.
    pane_.LoadFromFile(dir_.write("empty.jpg", ""));
    Show();
    pane_.repaint();
    EXPECT_EQ(failures.count(), 0) << "reported while painting";

    // The signal is delivered from the event loop, outside the paint. Hiding and showing the pane
    // then causes another paint of the same broken picture, which must not add a second report.
    QCoreApplication::processEvents();
    pane_.hide();
    pane_.show();
    pane_.repaint();
    QCoreApplication::processEvents();
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), "JPEG error #42");
}

TEST_F(PicturePaneTest, FailedLoadKeepsThePreviousPicture)
{
    pane_.LoadFromFile(dir_.write("a.jpg", MakeJpeg({.width = 20, .height = 10})));
    // One file has the wrong content and the other does not exist. Both loads must throw before
    // the pane gives up the picture it has, which the width of 20 identifies.
    EXPECT_THROW(pane_.LoadFromFile(dir_.write("png.jpg", test::Hex("89 50 4E 47 0D 0A 1A 0A"))), Error);
    EXPECT_THROW(pane_.LoadFromFile(dir_.file("missing.jpg")), Error);
    ASSERT_NE(pane_.Picture(), nullptr);
    EXPECT_EQ(pane_.Picture()->Width(), 20);

    pane_.Clear();
    EXPECT_EQ(pane_.Picture(), nullptr);
}

// A picture smaller than the pane keeps its size: 100 x 80 in 363 x 233 leaves 263 and 153 pixels,
// and half of each, rounded down, is 131 and 76. A larger one shrinks to fit: 1024 x 768 at 233
// high is 310 wide, starting at (363 - 310) / 2 = 26.
TEST_F(PicturePaneTest, DrawsThePictureCentredAndShrunkOnTheWindowColour)
{
    const struct {
        int width, height;
        QRect drawn;
    } cases[] = {
        {100, 80, {131, 76, 100, 80}},
        {1024, 768, {26, 0, 310, 233}},
    };
    Show();
    const QColor background = pane_.palette().color(QPalette::Window);
    const QColor red(220, 20, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        pane_.LoadFromFile(
            dir_.write("red.jpg", MakeJpeg({.width = c.width, .height = c.height, .sample = {220, 20, 30}})));
        const QImage shown = pane_.grab().toImage();
        const QRect inside = c.drawn;
        // One pixel further out on each side. Only the left and right columns are looked at,
        // because the shrunk picture fills the pane's height and has no background above or below
        // it.
        const QRect outside = c.drawn.adjusted(-1, -1, 1, 1);
        for (const QPoint p : {inside.topLeft(), inside.bottomRight(), inside.center()}) {
            const QColor colour = shown.pixelColor(p);
            // JPEG is lossy, so the colours are compared with a tolerance; the background below is
            // drawn directly and must match exactly.
            EXPECT_NEAR(colour.red(), red.red(), 6) << p.x() << "," << p.y();
            EXPECT_NEAR(colour.green(), red.green(), 6);
            EXPECT_NEAR(colour.blue(), red.blue(), 6);
        }
        for (const QPoint p :
             {QPoint(outside.left(), inside.center().y()), QPoint(outside.right(), inside.center().y())})
            EXPECT_EQ(shown.pixelColor(p), background) << p.x() << "," << p.y();
    }
}

TEST_F(PicturePaneTest, PortraitPhonePhotoIsDrawnUprightAndFillsThePaneHeight)
{
    // Stored lying on its side, 400 x 300 with the top-left quarter red, as a
    // phone held upright writes it, with EXIF orientation 6: upright it is
    // 300 x 400, drawn 174 x 233 with the red quarter at the top right.
    pane_.LoadFromFile(dir_.write("portrait.jpg", MakeJpeg({.width = 400,
                                                            .height = 300,
                                                            .sample = {20, 40, 220},
                                                            .topLeftQuarter = std::array<unsigned char, 4>{220, 20, 30},
                                                            .app1 = test::ExifWithOrientation(6)})));
    Show();
    const QImage shown = pane_.grab().toImage();
    // 233 * 300 / 400 gives 174 wide, and (363 - 174) / 2 gives 94. Were the orientation ignored,
    // the picture would lie on its side and be wider than this.
    const QRect drawn(94, 0, 174, 233);
    const auto red = [&](QPoint p) { return shown.pixelColor(p).red() > 150 && shown.pixelColor(p).blue() < 100; };
    const auto blue = [&](QPoint p) { return shown.pixelColor(p).blue() > 150 && shown.pixelColor(p).red() < 100; };
    // Three pixels in from each corner keeps clear of colours blended at the edges when the
    // picture is shrunk.
    EXPECT_TRUE(red(drawn.topRight() + QPoint(-3, 3)));
    EXPECT_TRUE(blue(drawn.topLeft() + QPoint(3, 3)));
    EXPECT_TRUE(blue(drawn.bottomRight() + QPoint(-3, -3)));
    EXPECT_TRUE(blue(drawn.bottomLeft() + QPoint(3, -3)));
    const QColor background = pane_.palette().color(QPalette::Window);
    EXPECT_EQ(shown.pixelColor(drawn.left() - 1, 100), background);
    EXPECT_EQ(shown.pixelColor(drawn.right() + 1, 100), background);
}

// A 160 x 120 thumbnail as a camera makes one of a 3:2 picture: green
// between bands of black above and below.
std::string LetterboxedThumbnail()
{
    // At 160 wide a 3:2 picture is 106 high, which leaves 14 rows of black: 7 above and 7 below.
    QImage thumbnail(160, 120, QImage::Format_RGB888);
    thumbnail.fill(Qt::black);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is saved.
    QPainter(&thumbnail).fillRect(0, 7, 160, 106, QColor(20, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    thumbnail.save(&buffer, "JPEG", 95);
    return bytes.toStdString();
}

TEST_F(PicturePaneTest, TheThumbnailStandsInAtTheFirstPaintUntilThePictureIsDecoded)
{
    // A red 300 x 200 photo, drawn as it is in the middle of the pane, whose
    // thumbnail is green.
    auto picture = std::make_shared<JpegPicture>(JpegPicture::Load(
        dir_.write("red.jpg", MakeJpeg({.width = 300,
                                        .height = 200,
                                        .sample = {220, 20, 30},
                                        .app1 = test::ExifWithThumbnail(1, LetterboxedThumbnail())}))));
    const std::shared_ptr<const PictureStandIn> standIn = picture->DecodeThumbnail();
    ASSERT_NE(standIn, nullptr);
    bool decoded = false;
    int taken = 0;
    pane_.ShowWhenTaken(
        [&] {
            ++taken;
            return picture;
        },
        [&] { return decoded ? nullptr : standIn; });
    Show();

    const QRect drawn(31, 16, 300, 200);
    const auto colourAt = [](const QImage& shown, QPoint p) {
        const QColor colour = shown.pixelColor(p);
        const bool green = colour.green() > 150 && colour.red() < 100;
        const bool red = colour.red() > 150 && colour.green() < 100;
        return green ? "green" : red ? "red" : "other";
    };
    QImage shown = pane_.grab().toImage();
    EXPECT_EQ(taken, 0) << "the paint waited for the decode";
    EXPECT_TRUE(pane_.Taking());
    // The black bands are left out: the green reaches the top and bottom.
    for (const QPoint p : {drawn.center(), drawn.topLeft() + QPoint(2, 1), drawn.bottomRight() - QPoint(2, 1)})
        EXPECT_STREQ(colourAt(shown, p), "green") << p.x() << "," << p.y();
    EXPECT_EQ(shown.pixelColor(drawn.left() - 1, 100), pane_.palette().color(QPalette::Window));

    decoded = true;
    shown = pane_.grab().toImage();
    EXPECT_EQ(taken, 1);
    for (const QPoint p : {drawn.center(), drawn.topLeft() + QPoint(2, 1)})
        EXPECT_STREQ(colourAt(shown, p), "red") << p.x() << "," << p.y();
}

// The right button is tried first and must leave the count at 0, so the final count of 1 comes
// from the left button alone. No picture is loaded, and the point lies near a corner.
TEST_F(PicturePaneTest, LeftDoubleClickAnywhereOnThePaneIsSignalled)
{
    const QSignalSpy clicks(&pane_, &PicturePane::DoubleClicked);
    Show();
    QTest::mouseDClick(&pane_, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseDClick(&pane_, Qt::LeftButton, {}, QPoint(3, 3));  // on the empty pane
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace notaline
