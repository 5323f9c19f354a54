// SPDX-License-Identifier: MIT
#include "window/OpenWithDesktop.h"

#include "UrlRecorder.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

namespace notaline {
namespace {

// Puts a recorder in place of the desktop's handler for file URLs, so nothing really opens and the
// URLs can be read back. An empty name must send nothing, a space and a # must survive as part of
// the path, and a relative name must arrive resolved against the current folder. The handler is
// removed before the checks, because a failed ASSERT leaves the test at once.
TEST(OpenWithDesktop, HandsTheFileToTheDesktopAndNothingForAnEmptyName)
{
    int argc = 1;
    char name[] = "OpenWithDesktop_test";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    test::UrlRecorder desktop;
    QDesktopServices::setUrlHandler("file", &desktop, "Open");

    OpenWithDesktop("");
    OpenWithDesktop("/photos/a b#1.jpg");
    OpenWithDesktop("photo.jpg");  // as in "notaline photo.jpg"

    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), "/photos/a b#1.jpg");
    EXPECT_EQ(desktop.opened[1].toString(QUrl::FullyEncoded),
              QUrl::fromLocalFile(QDir::currentPath() + "/photo.jpg").toString(QUrl::FullyEncoded));
    EXPECT_TRUE(desktop.opened[1].toString().startsWith("file:///"));
}

}  // namespace
}  // namespace notaline
