// The fixed-pitch face of the screens: "Courier" sets its characters in
// the whole-pixel cells of the face the screens were laid out on, so a list
// line of 105 characters stands inside the 1024-pixel design display and a
// column counted in character widths holds as many characters.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "shell/codepage.h"

namespace pxtest {
namespace {

TEST(CodePageFonts, CourierStandsInTheDesignsWholePixelCells) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96);
    const struct {
        qreal points;
        int cell;  // pixels at 96 dpi: 3/5 of the em, rounded down
    } cases[] = {{10, 8}, {11, 8}, {12, 9}, {15, 12}};
    for (const auto& c : cases) {
        QFont font = px::screen_font("Courier", c.points);
        EXPECT_EQ(font.pointSizeF(), c.points);
        EXPECT_DOUBLE_EQ(QFontMetricsF(font).horizontalAdvance(QString(105, '0')), 105.0 * c.cell) << c.points;
        font.setBold(true);  // the headings over a list
        EXPECT_DOUBLE_EQ(QFontMetricsF(font).horizontalAdvance(QString(105, 'W')), 105.0 * c.cell) << c.points;
    }
}

}  // namespace
}  // namespace pxtest
