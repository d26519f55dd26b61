#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "core/application.h"

// An application object of the test's own, made as the program makes it;
// the test gives it the window operations it works through.
class CTestApplication {
protected:
    // A fresh object in the same place, as at a program start, so whatever
    // holds `app` goes on holding it; the window operations and the network stay.
    void StartApplicationAnew()
    {
        CWindowOperations* ui = app.ui;
        CNetwork* network = app.network;
        made.emplace();
        app.ui = ui;
        app.network = network;
    }

private:
    std::optional<CApplication> made{std::in_place};

protected:
    CApplication& app = *made;
};

class CApplicationTest : public ::testing::Test, protected CTestApplication {};
