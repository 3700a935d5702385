#include "ReadAtMost.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A device that is not a plain file: it hands out what it holds a few bytes at a time.
class Trickle : public QIODevice
{
public:
    explicit Trickle(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min<qint64>({max, 7, m_data.size() - m_at});
        std::copy_n(m_data.constData() + m_at, n, out);
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
};

} // namespace

TEST(ReadAtMost, AFileIsReadWholeUpToTheLimitWithoutSettingTheLimitAside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray text = "[Settings]\r\nDir=/\r\n";
    const struct
    {
        qint64 limit;
        qint64 expected;
    } cases[] = {{64LL * 1024 * 1024, text.size()}, {text.size() + 1, text.size()}, {text.size(), text.size()},
                 {5, 5}, {0, 0}};
    QFile out(dir.filePath(QStringLiteral("Opt.ini")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    for (const auto &c : cases) {
        QFile f(out.fileName());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = readAtMost(f, c.limit);
        EXPECT_EQ(bytes, text.left(c.expected)) << c.limit;
        // What the file holds is set aside, not the limit (64 MiB for the first case).
        EXPECT_LT(bytes.capacity(), 4096) << c.limit;
    }

    // From where the file stands; an empty file is empty.
    QFile f(out.fileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.seek(12));
    EXPECT_EQ(readAtMost(f, 100), text.mid(12));
    QFile empty(dir.filePath(QStringLiteral("empty")));
    ASSERT_TRUE(empty.open(QIODevice::ReadWrite));
    EXPECT_TRUE(readAtMost(empty, 100).isEmpty());
}

TEST(ReadAtMost, AStreamIsReadInPiecesToItsEndOrTheLimit)
{
    QByteArray data(200 * 1024, 'x');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char('a' + i % 26);
    Trickle whole(data);
    EXPECT_EQ(readAtMost(whole, 1024 * 1024), data);
    Trickle cut(data);
    EXPECT_EQ(readAtMost(cut, 100 * 1024 + 1), data.left(100 * 1024 + 1));
    // A device with no end: the limit ends it.
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    EXPECT_EQ(readAtMost(zero, 300 * 1024 + 1), QByteArray(300 * 1024 + 1, '\0'));
}
