#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/application.h"
#include "support/app_fixture.h"
#include "support/log_lines.h"
#include "support/memory_window_operations.h"
#include "support/test_folder.h"
#include "support/test_server.h"
#include "transfer/network.h"

// Against the test server: the network of the test's transfers, and a
// fresh log.txt in a test folder.
class CServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Available()) << "run through tests/servers/with_http_server.sh";
        StartOver();
    }

    // A fresh log, as at a program start; also starts a fresh case inside
    // one test.
    virtual void StartOver() { log.Start(); }

    CNetwork network{8};
    CTestFolder folder;
    CFreshLog log;
    CTestServer server;
};

// Transfers as the program makes them: an application object of the test's
// own and the in-memory window as well.
class CTransferTest : public CServerTest, protected CTestApplication {
protected:
    CTransferTest()
    {
        app.ui = &window;
        app.network = &network;
    }

    // A fresh log, window and application, as at a program start.
    void StartOver() override
    {
        StartApplicationAnew();
        CServerTest::StartOver();
        window.statusHistory.clear();
        window.shownMessages.clear();
        window.title.clear();
        window.itemProgress = 0;
        window.DeleteAllNodes();
    }

    CMemoryWindowOperations window;
};
