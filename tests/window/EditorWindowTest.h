// SPDX-License-Identifier: MIT
#pragma once

#include "TestApplication.h"
#include "core/Settings.h"
#include "support/JpegFixture.h"
#include "support/MinimalJpeg.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "window/EditorWindow.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QRect>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Failure messages show texts as text rather than as arrays of code units.
// (Found by argument lookup, so it lives beside QString.)
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace notaline {

// A real picture with a comment segment holding `payload` right after the
// start of image, where a save puts it.
inline std::string JpegWithComment(std::string_view payload, const test::JpegFixture& picture = {})
{
    return test::JpegWithComment(payload, test::MakeJpeg(picture).substr(2));
}

// The window with recorders and fixed answers in place of every box and
// dialog it would show, on a screen of 1280 x 1024 unless a test says
// otherwise.
class EditorWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<EditorWindow> Start(const std::vector<std::string>& arguments = {}, bool ctrlHeld = false,
                                        std::optional<ShellVerbChange> entryChange = std::nullopt)
    {
        return std::make_unique<EditorWindow>(
            arguments,
            WindowServices{.ShowError = [this](QWidget*, const QString& text) { shown.push_back(text); },
                           .ShowReport = [this](QWidget*, const QString& text) { reported.push_back(text); },
                           .CtrlKeyHeld = [ctrlHeld] { return ctrlHeld; },
                           .AskToSave =
                               [this](QWidget*, const QString& photoName) {
                                   asked.push_back(photoName);
                                   return answer;
                               },
                           .ChoosePhoto =
                               [this](QWidget*, const std::string& folder) {
                                   chooserFolders.push_back(folder);
                                   return chosen;
                               },
                           .AvailableArea = [this] { return screenArea; }},
            entryChange);
    }

    std::unique_ptr<EditorWindow> StartShown(const std::vector<std::string>& arguments = {})
    {
        auto form = Start(arguments);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    test::TempDir dir;
    // Every test gets its own settings folder, so no test sees another's file
    // nor the user's.
    test::ScopedEnvironment configHome{"XDG_CONFIG_HOME", dir.path().string()};
    test::ScopedEnvironment dataHome{"XDG_DATA_HOME", dir.file("data")};
    std::string settingsPath = SettingsFilePath();
    std::vector<QString> shown;     // what the error display was given
    std::vector<QString> reported;  // what the report box was given
    std::vector<QString> asked;     // the photos the question to save named
    LeaveAnswer answer = LeaveAnswer::Discard;
    std::vector<std::string> chooserFolders;  // where the file dialog started
    std::optional<std::string> chosen;        // what the file dialog answers
    QRect screenArea{0, 0, 1280, 1024};
};

// Drags `data` onto `target` at `at` (in its own coordinates) and drops it
// there, as the window system delivers a drop: to the window, which hands it
// to the widget at that place that takes drops. Then lets the window act.
inline void DropOn(QWidget* target, QPoint at, const QMimeData& data)
{
    QWidget* window = target->window();
    const QPoint inWindow = target->mapTo(window, at);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(inWindow, actions, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent drop(QPointF(inWindow), actions, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window->windowHandle(), &drop);
    QCoreApplication::processEvents();
}

inline void DropOn(QWidget* target, const QMimeData& data)
{
    DropOn(target, target->rect().center(), data);
}

// What a file manager puts on the clipboard for a drag of these files.
inline std::unique_ptr<QMimeData> DraggedFiles(const std::vector<std::string>& paths)
{
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

}  // namespace notaline
