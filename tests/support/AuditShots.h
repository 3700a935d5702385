#pragma once

#include "LookTestSupport.h"
#include "WindowAudit.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>

// Audits a shown window in one state, prints its figures (the note quotes them), saves a picture
// of it when QUORVANE_SHOTS names a folder, and expects it clean.
inline WindowAudit auditWindow(QWidget *window, const QString &state)
{
    QApplication::processEvents();
    const WindowAudit audit = WindowAudit::run(window);
    std::cout << "[audit] " << state.toStdString() << ": " << audit.report().toStdString() << std::endl;
    if (!qEnvironmentVariableIsEmpty("QUORVANE_SHOTS"))
        LookTest::shoot(window, state + QStringLiteral(".png"));
    EXPECT_EQ(audit.unnamed, 0) << state.toStdString() << ": " << audit.report().toStdString();
    EXPECT_EQ(audit.unreachable, 0) << state.toStdString() << ": " << audit.report().toStdString();
    EXPECT_EQ(audit.contrast, 0) << state.toStdString() << ": " << audit.report().toStdString();
    EXPECT_EQ(audit.clipped, 0) << state.toStdString() << ": " << audit.report().toStdString();
    return audit;
}
