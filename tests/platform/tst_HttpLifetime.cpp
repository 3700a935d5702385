// The web fetch library's network manager and the application object: the manager ends with
// the application object. Its own program, with an application object of the test's making.
#include "HttpBackend.h"
#include "HttpPlugin.h"
#include "LoopbackHttp.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(HttpPlugin, TheNetworkManagerEndsWithTheApplicationObject)
{
    int argc = 1;
    char name[] = "test_http_lifetime";
    char *argv[] = {name, nullptr};
    QPointer<QObject> net;
    {
        QCoreApplication app(argc, argv);
        LoopbackHttp http;
        QString problem;
        HttpBackend::Factory *factory = HttpPlugin::factory(&problem);
        ASSERT_TRUE(factory) << qPrintable(problem);
        bool done = false;
        HttpBackend::Events events;
        events.finished = [&](const HttpBackend::Result &) { done = true; };
        std::unique_ptr<HttpBackend::Fetch> fetch(factory->get(http.url(QStringLiteral("/a")), 5000, events));
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        fetch.reset();
        for (QObject *child : dynamic_cast<QObject *>(factory)->children())
            if (child->inherits("QNetworkAccessManager"))
                net = child;
        ASSERT_TRUE(net);
    }
    // Not left for the library's unloading at the exit, after the network module's own objects.
    EXPECT_TRUE(net.isNull());
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
