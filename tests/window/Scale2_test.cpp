// SPDX-License-Identifier: MIT
// The window on a screen of twice the usual density (QT_SCALE_FACTOR=2, set
// before the test application starts): the layout scales as a whole, every
// caption stays whole, and the picture is drawn from its bitmap at device
// pixels.
#include "window/EditorWindow.h"

#include "BottomBar.h"
#include "TestApplication.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "window/PicturePane.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace notaline {
namespace {

const bool scaledBy2 = setenv("QT_SCALE_FACTOR", "2", 1) == 0;
const auto* const applicationEnvironment = ::testing::AddGlobalTestEnvironment(new test::TestApplication);

class Scale2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scaledBy2);
        form = std::make_unique<EditorWindow>(std::vector<std::string>{},
                                              WindowServices{.ShowError = [](QWidget*, const QString&) {},
                                                             .ShowReport = [](QWidget*, const QString&) {},
                                                             .CtrlKeyHeld = [] { return false; }});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_EQ(form->devicePixelRatio(), 2);
    }

    test::TempDir dir;
    test::ScopedEnvironment configHome{"XDG_CONFIG_HOME", dir.path().string()};
    std::unique_ptr<EditorWindow> form;
};

TEST_F(Scale2Test, LayoutScalesAsAWholeAndEveryCaptionIsWhole)
{
    EXPECT_EQ(form->size(), QSize(376, 383));
    EXPECT_EQ(form->grab().toImage().size(), QSize(752, 766));
    EXPECT_EQ(form->Picture->geometry(), QRect(0, 48, 363, 272));
    test::ExpectBottomBarCaptionsWhole(*form);
}

TEST_F(Scale2Test, PictureIsDrawnAtDevicePixels)
{
    // One-pixel stripes across a picture of exactly the pane's size in device
    // pixels: drawn at device pixels every stripe shows; drawn at logical
    // pixels and enlarged, neighbouring device pixels would be alike.
    QImage stripes(726, 544, QImage::Format_Grayscale8);
    for (int y = 0; y < stripes.height(); ++y) {
        uchar* row = stripes.scanLine(y);
        for (int x = 0; x < stripes.width(); ++x)
            row[x] = x % 2 == 0 ? 0 : 255;
    }
    const std::string photo = dir.file("stripes.jpg");
    ASSERT_TRUE(stripes.save(QString::fromStdString(photo), "JPG", 100));

    form->OpenFile(photo);
    const QImage shown = form->Picture->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(726, 544));
    for (int x = 100; x < 110; ++x) {
        const int grey = qGray(shown.pixel(x, 272));
        if (x % 2 == 0)
            EXPECT_LT(grey, 64) << x;
        else
            EXPECT_GT(grey, 192) << x;
    }
}

}  // namespace
}  // namespace notaline
