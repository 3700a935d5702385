#pragma once

// A fresh window registry and empty dialog seams (message boxes, input boxes, file dialogs):
// tests that make real windows start from nothing and leave nothing for the next test.

#include "CommonDialog.h"
#include "Forms.h"
#include "Prompts.h"
#include "ToolTestSupport.h"

// Drops every window of the registry with its registrations, and every queued or recorded
// answer of the dialog seams.
inline void resetFormsAndDialogs()
{
    Forms::reset();
    Prompts::reset();
    CommonDialog::reset();
}

// A temporary program folder for tests that start tools from real windows: fresh windows and
// dialog seams before and after each test.
class FormsToolTest : public ToolTestBase
{
protected:
    void SetUp() override
    {
        ToolTestBase::SetUp();
        resetFormsAndDialogs();
    }
    void TearDown() override
    {
        resetFormsAndDialogs();
        ToolTestBase::TearDown();
    }
};
