#include "shell/headings.h"

#include <algorithm>
#include <vector>

#include "shell/codepage.h"
#include "shell/fixed_text.h"

namespace px {

namespace {

// Where a line may end in `s`: before the blanks after a word, or (between
// characters) after any character but a blank or half of a pair.
std::vector<qsizetype> break_points(const QString& s, bool between_characters) {
    std::vector<qsizetype> at;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i - 1] == QLatin1Char(' ')) continue;
        if (between_characters ? !s[i].isLowSurrogate() : s[i] == QLatin1Char(' ')) at.push_back(i);
    }
    return at;
}

// One of the text's own lines, in as many lines as `room` allows, each as
// long as the width takes.
void lay_out(QString s, const QFontMetrics& fm, int width, int room, bool between_characters, QStringList& out) {
    s = text::rtrim(s);
    for (; room > 1 && fm.horizontalAdvance(s) > width; --room) {
        const std::vector<qsizetype> at = break_points(s, between_characters);
        if (at.empty()) break;
        qsizetype cut = at.front();  // a first word wider than the column stays whole
        for (qsizetype i : at) {
            if (fm.horizontalAdvance(s.left(i)) > width) break;
            cut = i;
        }
        out << s.left(cut);
        qsizetype next = cut;
        while (next < s.size() && s[next] == QLatin1Char(' ')) ++next;
        s = s.mid(next);
    }
    out << s;
}

}  // namespace

QString heading_of_pieces(std::initializer_list<HeadingPiece> pieces) {
    QString run;
    for (const HeadingPiece& p : pieces) {
        const int used = static_cast<int>(to_ansi(p.text).size());
        run += p.text + QString(std::max(p.bytes - used, 0), QLatin1Char(' '));
    }
    return text::rtrim(run);
}

QStringList heading_lines(const QString& text, const QFontMetrics& metrics, int width, int max_lines,
                          bool between_characters) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList own = t.split(QLatin1Char('\n'));
    QStringList out;
    for (qsizetype i = 0; i < own.size(); ++i) {
        // The text's own lines after this one keep a line each.
        const int later = static_cast<int>(own.size() - 1 - i);
        const int room = std::max(1, max_lines - static_cast<int>(out.size()) - later);
        lay_out(own[i], metrics, width, room, between_characters, out);
    }
    return out;
}

}  // namespace px
