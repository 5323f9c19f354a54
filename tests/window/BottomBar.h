// SPDX-License-Identifier: MIT
#pragma once

#include "window/EditorWindow.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>

#include <gtest/gtest.h>

namespace notaline::test {

// The bottom bar shows every caption whole: each check box as wide as its
// caption needs, the boxes left to right without overlap, then the button,
// wide enough for its caption and a margin, all of it inside the bar, which
// spans the window.
inline void ExpectBottomBarCaptionsWhole(const EditorWindow& form)
{
    int previousRight = 0;
    for (QCheckBox* box : {form.ShowImageBox, form.BackupBox, form.KeepDateBox, form.ReadOnlyBox}) {
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        EXPECT_GT(box->x(), previousRight) << box->text().toStdString();
        previousRight = box->geometry().right();
    }
    EXPECT_LT(previousRight, form.SaveButton->x());
    const QFontMetrics metrics(form.SaveButton->font());
    EXPECT_GE(form.SaveButton->width(), metrics.horizontalAdvance(form.SaveButton->text()) + 8);
    EXPECT_LT(form.SaveButton->geometry().right(), form.BottomBar->width());
    EXPECT_EQ(form.BottomBar->width(), form.ClientArea->width());
    EXPECT_LE(form.ClientArea->geometry().right(), form.width());
}

}  // namespace notaline::test
