#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/application.h"
#include "core/log.h"
#include "support/app_fixture.h"
#include "support/log_lines.h"
#include "support/memory_window_operations.h"
#include "support/test_folder.h"
#include "support/test_server.h"
#include "transfer/network.h"

// Transfers against the test server: an application object of the test's
// own, a fresh log.txt in a test folder, and the in-memory window.
class CTransferTest : public CApplicationTest {
protected:
    CTransferTest()
    {
        app.ui = &window;
        app.network = &network;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server.Available()) << "run through tests/servers/with_http_server.sh";
        StartOver();
    }

    void TearDown() override
    {
        theLog.Close();
    }

    // A fresh log, window and application, as at a program start; also
    // starts a fresh case inside one test.
    virtual void StartOver()
    {
        StartApplicationAnew();
        theLog.Close();
        theLog.Open();
        window.statusHistory.clear();
        window.shownMessages.clear();
        window.title.clear();
        window.itemProgress = 0;
        window.DeleteAllNodes();
    }

    CNetwork network{8};
    CTestFolder folder;
    CMemoryWindowOperations window;
    CTestServer server;
};
