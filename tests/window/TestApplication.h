// SPDX-License-Identifier: MIT
#pragma once

#include "window/Application.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace notaline::test {

// One application for a widget test program, set up as the real program sets
// up its own, made before the first test and gone before static destruction
// begins, which Qt does not survive. Register it once per program with
// ::testing::AddGlobalTestEnvironment(new TestApplication).
class TestApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        application_ = std::make_unique<QApplication>(argc_, argv_);
        SetUpApplication(*application_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[12] = "widget_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

}  // namespace notaline::test
