/*
 * Checks a shown screen for layout faults and returns each one as a line of text naming the form,
 * the control and its rectangle, or an empty list when it finds none. layout_faults holds the
 * window's frame to the design size and the form to its layout's minimum size, then walks the
 * containers for controls with no size, controls outside their parent, and controls that overlap.
 * list_faults looks at every visible grid and list on the form: grid headings must be broken well
 * and fit their columns, and columns and values must fit the view. Neither function changes the
 * form, and hidden controls are not checked.
 */
#include "support/layout_check.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include "shell/codepage.h"
#include "shell/column_heads.h"
#include "shell/form.h"
#include "shell/grid.h"

namespace pxtest {

namespace {

// An unnamed control is shown by its class in parentheses, such as "(QLabel)", so every fault
// still points at something.
std::string name_of(const QWidget* w) {
    std::string n = w->objectName().toStdString();
    if (n.empty()) n = std::string("(") + w->metaObject()->className() + ")";
    return n;
}

// Gives "x,y wxh", for example "10,20 80x24".
std::string rect_text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// A control built of parts of its own (a list, an entry box, an up-down) is
// one control: its parts are the toolkit's business.
bool holds_controls(const QWidget* w) {
    // The toolkit's own "qt_" parts are never entered. A plain QWidget, a plain QFrame (exact
    // class names) or a form is entered. A scroll area or any other subclass counts as a single
    // control.
    if (w->objectName().startsWith("qt_")) return false;
    const char* cls = w->metaObject()->className();
    if (qobject_cast<const QGroupBox*>(w) != nullptr) return true;
    if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr) return false;
    return std::string(cls) == "QWidget" || std::string(cls) == "QFrame" || dynamic_cast<const px::Form*>(w) != nullptr;
}

// A line of a drawn box: lines meet at the box's corners.
bool is_line(const QWidget* w) {
    // A one-pixel-thick frame, wide or tall.
    return qobject_cast<const QFrame*>(w) != nullptr && (w->width() == 1 || w->height() == 1);
}

// A picture frame clips the picture it holds: the picture may be larger
// and move under it.
bool clips_its_content(const QWidget* w) { return w->objectName().startsWith("pic_"); }

// Looks at a parent's visible child controls. One with zero width or height is reported and left
// out of the later checks. Each remaining pair is compared once (j starts past i), and containers
// are checked in turn under the same form name.
void check_children(const std::string& form, const QWidget* parent, std::vector<std::string>& faults) {
    std::vector<const QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (w == nullptr || w->isWindow() || !w->isVisible() || w->objectName().startsWith("qt_")) continue;
        if (w->width() <= 0 || w->height() <= 0) {
            faults.push_back(form + ": " + name_of(w) + " has no size (" + rect_text(w->geometry()) + ")");
            continue;
        }
        shown.push_back(w);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const QWidget* w = shown[i];
        // Both rectangles are in the parent's coordinates, since rect() starts at 0,0 and the
        // child's geometry is relative to its parent.
        if (!clips_its_content(parent) && !parent->rect().contains(w->geometry()))
            faults.push_back(form + ": " + name_of(w) + " " + rect_text(w->geometry()) + " outside " + name_of(parent) +
                             " " + rect_text(parent->rect()));
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget* v = shown[j];
            if (w->geometry().intersects(v->geometry()) && !(is_line(w) && is_line(v)))
                faults.push_back(form + ": " + name_of(w) + " " + rect_text(w->geometry()) + " and " + name_of(v) + " " +
                                 rect_text(v->geometry()) + " overlap");
        }
        if (holds_controls(w)) check_children(form, w, faults);
    }
}

std::string quoted(const QString& s) { return "\"" + s.toStdString() + "\""; }

// Twips per pixel and a column's width in pixels, as the grid rounds it.
int twips_per_px(const px::Grid& g) { return std::max(g.width_twips() / std::max(g.width(), 1), 1); }
// Rounded to the nearest pixel: 1000 twips at 15 per pixel gives (1000+7)/15 = 67.
int col_px(const px::Grid& g, int col) { return (g.col_width(col) + twips_per_px(g) / 2) / twips_per_px(g); }

// A column's heading: its own lines as the grid lays them out, each a piece
// of the text in order, broken only where blanks stand (under 932 between
// any characters), on one line where it fits one, none wider than the column.
void check_heading(const std::string& where, const px::Grid& g, int row, int col, std::vector<std::string>& faults) {
    // A blank heading has nothing to check.
    const QString text = g.text(row, col);
    if (text.trimmed().isEmpty()) return;
    const std::string what = where + " heading " + quoted(text) + " (column " + std::to_string(col) + ")";
    if (text.contains('\r') || text.contains('\n')) {
        faults.push_back(what + " holds a line break of its own");
        return;
    }
    const QFontMetrics fm(g.font());
    const int width = col_px(g, col);
    const QStringList lines = g.cell_lines(row, col);
    const bool between_characters = px::ansi_code_page() == 932;
    // at is where the next line must start in the heading's text. For "Part Name" laid out as
    // {"Part","Name"}: after "Part", at is 4, text[4] is a blank, at is skipped on to 5, and
    // "Name" matches there.
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!text.mid(at).startsWith(lines[i])) {
            faults.push_back(what + " shows " + quoted(lines.join('|')) + ", not its own text");
            return;
        }
        at += lines[i].size();
        // Only a break between two lines is checked, so the last line needs no blank after it.
        if (i + 1 == lines.size()) break;
        if (!between_characters && (at >= text.size() || text[at] != ' '))
            faults.push_back(what + " is broken inside a word: " + quoted(lines.join('|')));
        while (at < text.size() && text[at] == ' ') ++at;
    }
    QString whole = text;
    while (whole.endsWith(' ')) whole.chop(1);
    // Trailing blanks are dropped first, because padding that fills a field does not make a
    // heading need a second line.
    if (lines.size() > 1 && fm.horizontalAdvance(whole) <= width)
        faults.push_back(what + " stands on " + std::to_string(lines.size()) + " lines though it fits one");
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line) > width)
            faults.push_back(what + " is cut by its column: " + quoted(line) + " " +
                             std::to_string(fm.horizontalAdvance(line)) + " px in " + std::to_string(width));
}

void check_grid(const std::string& form, const px::Grid& g, std::vector<std::string>& faults) {
    const std::string where = form + ": " + name_of(&g);
    // Column positions come in twips and are divided by tw to compare them with pixel edges.
    const int tw = twips_per_px(g);
    for (int r = 0; r < g.fixed_rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) check_heading(where, g, r, c, faults);
    // A longer list shows the vertical scroll bar the grid asks for: the
    // columns stand beside it.
    int right = g.frameWidth() + g.viewport()->width();
    // The grid asks for a vertical bar but does not show it for a short list. The columns must
    // still fit beside where the bar would stand.
    if ((g.scroll_bars() & px::Grid::kVertical) != 0 && !g.verticalScrollBar()->isVisible())
        right -= g.verticalScrollBar()->sizeHint().width();
    // The columns in view: the fixed ones, then from the left column on
    // while they begin inside the view.
    std::vector<int> cols;
    for (int c = 0; c < g.fixed_cols(); ++c) cols.push_back(c);
    // A column that begins at or past the right edge is out of view and is not checked.
    for (int c = g.left_col(); c < g.cols() && g.cell_left(0, c) / tw < right; ++c) cols.push_back(c);
    const QFontMetrics fm(g.font());
    for (int c : cols) {
        const int width = col_px(g, c);
        // A column that runs past the edge only counts as cut when no horizontal scroll bar lets
        // the clerk reach it.
        if (g.cell_left(0, c) / tw + width > right && !g.horizontalScrollBar()->isVisible())
            faults.push_back(where + " column " + std::to_string(c) + " is cut by the grid's right edge (" +
                             std::to_string(g.cell_left(0, c) / tw + width - right) + " px)");
        // The widest value of the column in view.
        QString widest;
        int widest_px = 0;
        // Only the rows in view are measured: visible_rows of them from top_row, never past the
        // last row.
        for (int r = g.top_row(), n = g.visible_rows(); r < g.rows() && n > 0; ++r, --n)
            for (QString line : g.cell_lines(r, c)) {
                while (line.endsWith(' ')) line.chop(1);  // blanks that pad a field do not show
                if (fm.horizontalAdvance(line) > widest_px) {
                    widest_px = fm.horizontalAdvance(line);
                    widest = line;
                }
            }
        if (widest_px > width)
            faults.push_back(where + " value " + quoted(widest) + " (column " + std::to_string(c) +
                             ") is cut by its column: " + std::to_string(widest_px) + " px in " + std::to_string(width));
    }
}

void check_list(const std::string& form, const QListWidget& list, std::vector<std::string>& faults) {
    const QFontMetrics fm(list.font());
    // Lines stand beside the vertical scroll bar a longer list shows.
    int right = list.frameWidth() + list.viewport()->width();
    // A list whose bar is always off has the whole viewport for its lines.
    if (list.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !list.verticalScrollBar()->isVisible())
        right -= list.verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < list.count(); ++i) {
        QString line = list.item(i)->text();
        while (line.endsWith(' ')) line.chop(1);
        // Each line starts at the list's cell x, so the end includes that inset.
        const int end = px::list_cell_x(list, 0) + fm.horizontalAdvance(line);
        if (end > right) {
            faults.push_back(form + ": " + name_of(&list) + " line " + std::to_string(i) + " " + quoted(line) +
                             " runs " + std::to_string(end - right) + " px past the list's right edge");
            // Only the first line that runs past the edge is reported, so a list gives at most one
            // fault.
            return;
        }
    }
}

}  // namespace

std::vector<std::string> list_faults(const QWidget& form) {
    std::vector<std::string> faults;
    const std::string name = name_of(&form);
    // findChildren searches every level of the form, so grids and lists inside group boxes or
    // frames are found too.
    for (const QWidget* w : form.findChildren<const QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* g = dynamic_cast<const px::Grid*>(w)) check_grid(name, *g, faults);
        if (auto* l = qobject_cast<const QListWidget*>(w)) check_list(name, *l, faults);
    }
    return faults;
}

std::vector<std::string> layout_faults(const QWidget& form) {
    std::vector<std::string> faults;
    const std::string name = name_of(&form);
    const QSize frame = form.frameGeometry().size();
    // The frame size includes the window's title bar and borders, not just the form's client area.
    if (frame.width() > px::kDesignWidth || frame.height() > px::kDesignHeight)
        faults.push_back(name + ": frame " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                         " over " + std::to_string(px::kDesignWidth) + "x" + std::to_string(px::kDesignHeight));
    // The same condition as above, so faults.back() is the oversize fault just pushed. The largest
    // visible controls are added to it to show where the room goes.
    if (frame.width() > px::kDesignWidth || frame.height() > px::kDesignHeight) {
        // The controls that ask for the most room, to say where it goes.
        const QWidget* widest = nullptr;
        const QWidget* tallest = nullptr;
        for (const QWidget* w : form.findChildren<const QWidget*>()) {
            if (!w->isVisible() || w->isWindow()) continue;
            if (widest == nullptr || w->width() > widest->width()) widest = w;
            if (tallest == nullptr || w->height() > tallest->height()) tallest = w;
        }
        if (widest != nullptr)
            faults.back() += "; widest " + name_of(widest) + " " + rect_text(widest->geometry()) + " min " +
                             std::to_string(widest->minimumSizeHint().width()) + ", tallest " + name_of(tallest) + " " +
                             rect_text(tallest->geometry());
    }
    const QSize need = form.minimumSizeHint();
    // Only a form with a layout has a minimum size to fall short of. A form with fixed placement
    // is checked through its children alone.
    if (form.layout() != nullptr && (need.width() > form.width() || need.height() > form.height()))
        faults.push_back(name + ": its layout needs " + std::to_string(need.width()) + "x" +
                         std::to_string(need.height()) + ", it has " + std::to_string(form.width()) + "x" +
                         std::to_string(form.height()));
    check_children(name, &form, faults);
    return faults;
}

}  // namespace pxtest
