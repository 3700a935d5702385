/*
 * Checks how a bag of named control properties is stored and read. A write keeps a value only when
 * it differs from the given default, a read falls back to the default and converts the stored
 * value to the default's type, and keys match regardless of case. toBytes and fromBytes carry
 * pictures, fonts and numbers through unchanged.
 */
#include "PropertyBag.h"

#include "AppError.h"

#include <QFont>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

// Each write except Caption passes a value equal to its default, so Caption is the only key kept.
TEST(PropertyBag, DefaultsAreLeftOutAndAnsweredForAbsentKeys)
{
    PropertyBag bag;
    bag.write(QStringLiteral("Caption"), QStringLiteral("&Save"), QStringLiteral("ButtonEx1"));
    bag.write(QStringLiteral("Appearance"), 1, 1);
    bag.write<quint32>(QStringLiteral("BackColor"), 0x8000000Fu, 0x8000000Fu);
    bag.write(QStringLiteral("Enabled"), true, true);
    bag.write(QStringLiteral("Picture"), QPixmap(), QPixmap());
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("Caption")});

    // A later write of the default removes what an earlier write stored.
    bag.write(QStringLiteral("Value"), 0, 1);
    EXPECT_TRUE(bag.contains(QStringLiteral("Value")));
    bag.write(QStringLiteral("Value"), 1, 1);
    EXPECT_FALSE(bag.contains(QStringLiteral("Value")));

    EXPECT_EQ(bag.read(QStringLiteral("Appearance"), 1), 1);
    // The lower-case "caption" finds the stored "Caption" key.
    EXPECT_EQ(bag.read(QStringLiteral("caption"), QStringLiteral("x")), QStringLiteral("&Save"));
}

TEST(PropertyBag, KeysMatchWithoutCaseAndValuesConvertToTheDefaultsType)
{
    PropertyBag bag;
    // set stores a value with no default to compare against. The text "2" is later read back as
    // the int 2.
    bag.set(QStringLiteral("appearance"), QStringLiteral("2"));
    bag.set(QStringLiteral("RAILSTYLE"), 99);
    EXPECT_EQ(bag.read(QStringLiteral("Appearance"), 1), 2);
    EXPECT_EQ(bag.read(QStringLiteral("RailStyle"), 0), 99);
    // Writing under another case replaces the stored key's value.
    bag.write(QStringLiteral("Appearance"), 0, 1);
    EXPECT_EQ(bag.count(), 2);
    EXPECT_EQ(bag.read(QStringLiteral("APPEARANCE"), 1), 0);

    // Colour numbers from text, system colours written as signed numbers included.
    bag.set(QStringLiteral("BackColor"), QStringLiteral("-2147483633"));
    EXPECT_EQ(bag.read<quint32>(QStringLiteral("BackColor"), 0), 0x8000000Fu);

    // Text that is not a number makes the read throw AppException with TypeMismatch instead of
    // returning a value.
    bag.set(QStringLiteral("Min"), QStringLiteral("ten"));
    try {
        bag.read(QStringLiteral("Min"), 0);
        FAIL() << "a value that is no number must not read as one";
    } catch (const AppException &e) {
        EXPECT_EQ(e.error().number, AppError::TypeMismatch);
    }
}

TEST(PropertyBag, PicturesCompareByPixelsAndSurviveTheByteForm)
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    img.setPixel(1, 1, qRgb(10, 20, 30));
    const QPixmap pic = QPixmap::fromImage(img);
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setBold(true);

    PropertyBag bag;
    bag.write(QStringLiteral("SkinUp"), pic, QPixmap());
    bag.write(QStringLiteral("Font"), font, QFont(QStringLiteral("DejaVu Sans"), 8));
    bag.write<quint32>(QStringLiteral("ForeColor"), 0xFFFFFFu, 0x80000012u);
    bag.write<short>(QStringLiteral("BorderStyle"), 0, 1);

    const PropertyBag back = PropertyBag::fromBytes(bag.toBytes());
    EXPECT_EQ(back.keys(), bag.keys());
    // The round-tripped pixmap is converted to RGB32 before the comparison, so only its pixels
    // count and not its stored format.
    EXPECT_EQ(back.read(QStringLiteral("SkinUp"), QPixmap()).toImage().convertToFormat(QImage::Format_RGB32),
              img);
    EXPECT_EQ(back.read(QStringLiteral("Font"), QFont()), font);
    EXPECT_EQ(back.read<quint32>(QStringLiteral("ForeColor"), 0), 0xFFFFFFu);
    EXPECT_EQ(back.read<short>(QStringLiteral("BorderStyle"), 1), 0);
    EXPECT_TRUE(PropertyBag::sameValue(QVariant::fromValue(pic), QVariant::fromValue(QPixmap::fromImage(img))));

    // Bytes that do not parse give an empty bag rather than an exception.
    EXPECT_TRUE(PropertyBag::fromBytes(QByteArray("damaged")).isEmpty());
}
