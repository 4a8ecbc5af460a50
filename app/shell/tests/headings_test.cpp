// Headings: a heading written in pieces of fixed fields reads as the words
// they make, and a heading's lines in its column are whole where it fits,
// else broken between words (between characters under code page 932).
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

#include "shell/codepage.h"
#include "shell/headings.h"

namespace pxtest {
namespace {

struct PiecesCase {
    int code_page;
    px::HeadingPiece first, second;
    QString heading;
};

TEST(HeadingsTest, PiecesThatFillTheirFieldsRunOnAndShorterOnesEndAWord) {
    const PiecesCase cases[] = {
        {1252, {"Qt", 2}, {"y", 2}, "Qty"},
        {1252, {"Part", 4}, {"No", 3}, "PartNo"},
        {1252, {"PNC", 5}, {"", 6}, "PNC"},
        {1252, {"A", 2}, {"B", 2}, "A B"},
        // A Japanese character takes two bytes of its field.
        {932, {QString::fromUtf8("数"), 2}, {QString::fromUtf8("量"), 2}, QString::fromUtf8("数量")},
        {932, {QString::fromUtf8("数"), 4}, {QString::fromUtf8("量"), 2}, QString::fromUtf8("数  量")},
    };
    for (const PiecesCase& c : cases) {
        px::set_ansi_code_page(c.code_page);
        EXPECT_EQ(px::heading_of_pieces({c.first, c.second}), c.heading) << c.heading.toStdString();
    }
    px::set_ansi_code_page(1252);
}

struct LinesCase {
    const char* what;
    QString text;
    int cells;      // the column's width in characters
    int max_lines;  // that its row holds
    QStringList lines;
};

// In the fixed-pitch face of code page 1252, one cell a character.
TEST(HeadingsTest, AHeadingIsWholeWhereItFitsElseBrokenBetweenWords) {
    const LinesCase cases[] = {
        {"fits its column exactly", "Qty", 3, 2, {"Qty"}},
        {"two words in a narrow column", "Part Name", 5, 2, {"Part", "Name"}},
        {"as many words a line as fit", "Part Number Of Kit", 11, 2, {"Part Number", "Of Kit"}},
        {"a word wider than its column", "Catalogue", 5, 2, {"Catalogue"}},
        {"a row of one line", "Part Name", 5, 1, {"Part Name"}},
        {"the rest on the last line", "A B C", 1, 2, {"A", "B C"}},
        {"the blanks at a break go", "Part   Name", 5, 2, {"Part", "Name"}},
        {"the padding of its field goes", "No   ", 2, 2, {"No"}},
        {"a line break of its own stands", "PNC\r\nCode", 20, 2, {"PNC", "Code"}},
    };
    const QFontMetrics fm(px::screen_font("Courier", 12));
    const int cell = fm.horizontalAdvance(QStringLiteral("0"));
    for (const LinesCase& c : cases)
        EXPECT_EQ(px::heading_lines(c.text, fm, c.cells * cell, c.max_lines, false), c.lines) << c.what;
}

// Under code page 932 a heading breaks between any characters; a Japanese
// character takes two cells of the face.
TEST(HeadingsTest, UnderCodePage932AHeadingBreaksBetweenCharacters) {
    const LinesCase cases[] = {
        {"fits its column", QString::fromUtf8("部品番号"), 8, 2, {QString::fromUtf8("部品番号")}},
        {"half a column a line", QString::fromUtf8("部品番号"), 4, 2, {QString::fromUtf8("部品"), QString::fromUtf8("番号")}},
        {"as many characters as fit", QString::fromUtf8("部品番号"), 7, 2, {QString::fromUtf8("部品番"), QString::fromUtf8("号")}},
        {"a blank at the break goes", QString::fromUtf8("数 量"), 2, 2, {QString::fromUtf8("数"), QString::fromUtf8("量")}},
    };
    const QFontMetrics fm(px::screen_font(QString::fromUtf8("ＭＳ 明朝"), 12));
    const int cell = fm.horizontalAdvance(QStringLiteral("0"));
    ASSERT_EQ(fm.horizontalAdvance(QString::fromUtf8("部")), 2 * cell) << "not a Japanese fixed-pitch face";
    for (const LinesCase& c : cases)
        EXPECT_EQ(px::heading_lines(c.text, fm, c.cells * cell, c.max_lines, true), c.lines) << c.what;
}

}  // namespace
}  // namespace pxtest
