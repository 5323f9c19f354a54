// SPDX-License-Identifier: MIT
#pragma once

#include "window/TForm1.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>

#include <gtest/gtest.h>

namespace notaline::test {

// The bottom bar shows every caption whole: each check box as wide as its
// caption needs, the boxes left to right without overlap, then the button,
// wide enough for its caption and a margin.
inline void ExpectBottomBarCaptionsWhole(const TForm1& form)
{
    int previousRight = 0;
    for (QCheckBox* box : {form.ShowBx, form.BackBx, form.KeepDateBx, form.Readonlybox}) {
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        EXPECT_GT(box->x(), previousRight) << box->text().toStdString();
        previousRight = box->geometry().right();
    }
    EXPECT_LT(previousRight, form.Button1->x());
    const QFontMetrics metrics(form.Button1->font());
    EXPECT_GE(form.Button1->width(), metrics.horizontalAdvance(form.Button1->text()) + 8);
}

}  // namespace notaline::test
