// Headings of the lists and grids: the text of a heading written in pieces,
// and the lines a heading takes in its column.
//
// A heading stands whole on one line where it fits its column's width, else
// it is broken between words (under code page 932 between characters, as
// Japanese is written without blanks), never into more lines than its row
// holds (the last line then takes the rest). A word wider than the column
// stays whole: a heading is never broken inside a word. So screens hand a
// heading over whole and leave its lines to the kit.
#pragma once

#include <initializer_list>

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace px {

// A screen text in its field of `bytes` bytes (a Japanese character takes two).
struct HeadingPiece {
    QString text;
    int bytes = 0;
};

// A heading written in pieces of fixed fields, as their run: a piece that
// fills its field runs on into the next (a word longer than a field: "Qt"
// and "y" read "Qty"), the blanks that pad a shorter one end its word.
// Blanks at the end are dropped.
QString heading_of_pieces(std::initializer_list<HeadingPiece> pieces);

// The lines of a heading in a column `width` pixels of `metrics`' font wide
// and a row of `max_lines` lines (at least 1). The blanks that pad a screen
// text to its field are no part of a line; a line break of the text itself
// stands.
QStringList heading_lines(const QString& text, const QFontMetrics& metrics, int width, int max_lines,
                          bool between_characters);

}  // namespace px
