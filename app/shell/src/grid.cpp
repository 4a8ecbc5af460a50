/*
 * Shows a scrolling table of text cells in a QAbstractScrollArea, with leading fixed rows and
 * columns that stay in place as headings while the rest scrolls. Texts are kept in one row-major
 * vector, and per-cell colours in maps keyed by the same flat index. Column widths and row heights
 * are kept in twips and turned into pixels through display_twips() for layout, painting and hit
 * tests. The current cell (row_, col_) and the selection's far corner (row_sel_, col_sel_) bound
 * the selection, while top_row_ and left_col_ name the first scrolling row and column shown, kept
 * in step with the scroll bars. Size changes go through changed(), which does nothing while
 * redraw_ is off, and set_redraw(true) catches up; keys, clicks, moves and scrolls reach the
 * screen through the on_ callbacks.
 */
#include "shell/grid.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "shell/codepage.h"
#include "shell/headings.h"
#include "shell/keys.h"
#include "shell/messages.h"

namespace px {

namespace {

// A new column's width, and the width a negative set_col_width() restores: 64 pixels at 15 twips
// per pixel.
constexpr int kDefaultColTwips = 960;
// The pixels kept clear on each side of a cell's text, and added on both sides when
// widen_to_headings() widens a column.
constexpr int kCellMarginPx = 2;

// Never below 1, so the divisions in px_of_x() and px_of_y() cannot divide by zero.
int tw_x() { return std::max(1, display_twips().x); }
int tw_y() { return std::max(1, display_twips().y); }
// Rounds to the nearest pixel: 960 twips at 15 gives 64, and 970 gives 64.67, so 65.
int px_of_x(int twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / tw_x())); }
int px_of_y(int twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / tw_y())); }

}  // namespace

// The vectors are sized from the rows_ and cols_ the object starts with. A row height of -1 means
// the row follows the font (see row_height()).
Grid::Grid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets mouseMoveEvent() keep mouse_row_ and mouse_col_ current with no button held.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::Box);
    cells_.resize(static_cast<size_t>(rows_ * cols_));
    col_twips_.assign(static_cast<size_t>(cols_), kDefaultColTwips);
    row_twips_.assign(static_cast<size_t>(rows_), -1);
    align_.assign(static_cast<size_t>(cols_), Align::Left);
    update_bars();
}

// --- shape --------------------------------------------------------------------

void Grid::set_rows(int n) {
    // There are never fewer rows than fixed rows.
    n = std::max(n, fixed_rows_);
    if (n == rows_) return;
    // The column count is unchanged, so in this row-major layout cutting or extending the tail
    // drops or adds whole rows at the bottom.
    cells_.resize(static_cast<size_t>(n) * static_cast<size_t>(cols_));
    // Colours keyed at or past the new end belong to rows just dropped; erasing them keeps them
    // from reappearing if the grid grows again.
    if (n < rows_) {
        size_t end = cells_.size();
        for (auto it = back_.lower_bound(end); it != back_.end();) it = back_.erase(it);
        for (auto it = fore_.lower_bound(end); it != fore_.end();) it = fore_.erase(it);
    }
    // New rows take the height of the last existing row, or follow the font if there was none.
    row_twips_.resize(static_cast<size_t>(n), row_twips_.empty() ? -1 : row_twips_.back());
    rows_ = n;
    int last = std::max(rows_ - 1, 0);
    row_ = std::min(row_, last);
    row_sel_ = std::min(row_sel_, last);
    // last_top_row() already counts the new rows_, so the top row cannot stay past the new end.
    top_row_ = std::clamp(top_row_, std::min(fixed_rows_, last), std::max(last_top_row(), fixed_rows_));
    changed();
}

void Grid::set_cols(int n) {
    n = std::max(n, fixed_cols_);
    if (n == cols_) return;
    // The flat index strides by the column count, so the texts are moved into a vector laid out
    // with the new stride rather than resized in place.
    std::vector<QString> cells(static_cast<size_t>(rows_) * static_cast<size_t>(n));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(n, cols_); ++c)
            cells[static_cast<size_t>(r) * n + c] = std::move(cells_[index(r, c)]);
    cells_ = std::move(cells);
    // All cell colours are dropped, because their flat indices no longer match the new stride.
    back_.clear();
    fore_.clear();
    col_twips_.resize(static_cast<size_t>(n), kDefaultColTwips);
    align_.resize(static_cast<size_t>(n), Align::Left);
    cols_ = n;
    int last = std::max(cols_ - 1, 0);
    col_ = std::min(col_, last);
    col_sel_ = std::min(col_sel_, last);
    left_col_ = std::clamp(left_col_, std::min(fixed_cols_, last), std::max(last_left_col(), fixed_cols_));
    changed();
}

// A grid not scrolled stays so: its first scrolling row or column follows
// the fixed ones, fewer as well as more.
void Grid::set_fixed_rows(int n) {
    // Example: with 1 fixed row and top_row_ 1, set_fixed_rows(2) makes top_row_ 2; with top_row_
    // 5, it stays 5, and set_fixed_rows(7) raises it to 7.
    const bool at_start = top_row_ <= fixed_rows_;
    // At most rows_ - 1, so a grid with rows keeps at least one scrolling row.
    fixed_rows_ = std::clamp(n, 0, std::max(rows_ - 1, 0));
    top_row_ = at_start ? fixed_rows_ : std::max(top_row_, fixed_rows_);
    changed();
}

void Grid::set_fixed_cols(int n) {
    const bool at_start = left_col_ <= fixed_cols_;
    fixed_cols_ = std::clamp(n, 0, std::max(cols_ - 1, 0));
    left_col_ = at_start ? fixed_cols_ : std::max(left_col_, fixed_cols_);
    changed();
}

// --- contents -----------------------------------------------------------------

QString Grid::text(int row, int col) const { return inside(row, col) ? cells_[index(row, col)] : QString(); }

// Only the text changes, not any size, so the scroll bars need no update.
bool Grid::set_text(int row, int col, const QString& text) {
    if (!inside(row, col)) return false;
    cells_[index(row, col)] = text;
    if (redraw_) viewport()->update();
    return true;
}

// Texts past the last column are ignored, and columns past the last text keep what they had.
void Grid::set_row_texts(int row, const std::vector<QString>& texts) {
    if (row < 0 || row >= rows_) return;
    for (int c = 0; c < cols_ && c < static_cast<int>(texts.size()); ++c) cells_[index(row, c)] = texts[c];
    if (redraw_) viewport()->update();
}

// Colours, sizes and alignment stay as they were.
void Grid::clear_texts() {
    for (QString& s : cells_) s.clear();
    changed();
}

// A cell outside the grid gets no colour, but the view still repaints.
void Grid::set_cell_back_color(int row, int col, const QColor& color) {
    if (inside(row, col)) back_[index(row, col)] = color;
    if (redraw_) viewport()->update();
}

void Grid::set_cell_fore_color(int row, int col, const QColor& color) {
    if (inside(row, col)) fore_[index(row, col)] = color;
    if (redraw_) viewport()->update();
}

void Grid::clear_cell_colors() {
    back_.clear();
    fore_.clear();
    changed();
}

// --- layout -------------------------------------------------------------------

int Grid::col_width(int col) const { return col >= 0 && col < cols_ ? col_twips_[col] : 0; }

void Grid::set_col_width(int col, int twips) {
    if (col < 0 || col >= cols_) return;
    // A negative width restores the default of 960 twips.
    col_twips_[col] = twips < 0 ? kDefaultColTwips : twips;
    changed();
}

// Heading lines are measured as cell_lines() wraps them to the column's present width. Columns are
// only ever widened here, never narrowed.
void Grid::widen_to_headings() {
    const QFontMetrics fm(font());
    for (int c = 0; c < cols_; ++c) {
        int need = 0;
        for (int r = 0; r < fixed_rows_ && r < rows_; ++r)
            for (const QString& line : cell_lines(r, c)) need = std::max(need, fm.horizontalAdvance(line));
        // Only a heading its column cuts widens it, and then with its margins.
        if (need > col_px(c)) col_twips_[c] = (need + 2 * kCellMarginPx) * tw_x();
    }
    changed();
}

// Gives the width in twips that column col needs for all columns, each with its one-pixel line, to
// fill the grid inside its frame. Example: width 500 with a 1-pixel frame leaves 498; two other
// columns of 64 and three lines leave 367 pixels, so 5505 twips at 15.
int Grid::fill_width(int col) const {
    int room = width() - 2 * frameWidth();
    // The vertical bar's width is deducted whenever vertical bars are on, whether the bar shows at
    // that moment or not.
    if (bars_ & kVertical) room -= verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < cols_; ++c) room -= (c == col ? 0 : col_px(c)) + line_px();
    return std::max(room, 0) * tw_x();
}

int Grid::row_height(int row) const {
    if (row < 0 || row >= rows_) return 0;
    // A row that follows the font gets the text height plus 4 pixels: a 16-pixel font at 15 twips
    // gives 240 + 60 = 300 twips, so 20 pixels.
    return row_twips_[row] >= 0 ? row_twips_[row] : text_height() + 4 * tw_y();
}

void Grid::set_row_height(int row, int twips) {
    if (row < 0 || row >= rows_) return;
    // Negative heights become 0, and such a row takes only its grid line.
    row_twips_[row] = std::max(twips, 0);
    changed();
}

void Grid::set_row_heights(int twips) {
    // Fixed rows are included, and rows added later by set_rows() copy the last row's height.
    std::fill(row_twips_.begin(), row_twips_.end(), std::max(twips, 0));
    changed();
}

Grid::Align Grid::col_alignment(int col) const { return col >= 0 && col < cols_ ? align_[col] : Align::Left; }

void Grid::set_col_alignment(int col, Align align) {
    if (col < 0 || col >= cols_) return;
    align_[col] = align;
    if (redraw_) viewport()->update();
}

// One pixel's worth of twips, matching the one-pixel lines of line_px().
int Grid::grid_line_width() const { return tw_x(); }

int Grid::char_width() const {
    // Ten digits are measured together and converted to twips before dividing, so little is lost
    // to rounding: 80 pixels at 15 gives 1200, so 120 twips per character.
    int w = QFontMetrics(font()).horizontalAdvance(QStringLiteral("1234567890")) * tw_x();
    return w / 10;
}

int Grid::text_height() const { return QFontMetrics(font()).height() * tw_y(); }

void Grid::set_font_name(const QString& family, int points) {
    // The system's names ("Courier", "ＭＳ 明朝") are served by installed faces.
    setFont(screen_font(family, points));
    changed();
}

// The pixels are rounded, so reading back may not give the same twips: 1000 twips gives 67 pixels,
// read back as 1005.
void Grid::set_geometry_twips(int left, int top, int width, int height) {
    setGeometry(px_of_x(left), px_of_y(top), px_of_x(width), px_of_y(height));
}

int Grid::left_twips() const { return x() * tw_x(); }
int Grid::top_twips() const { return y() * tw_y(); }
int Grid::width_twips() const { return width() * tw_x(); }
int Grid::height_twips() const { return height() * tw_y(); }

int Grid::col_px(int col) const { return std::max(px_of_x(col_width(col)), 0); }
int Grid::row_px(int row) const { return std::max(px_of_y(row_height(row)), 0); }
// Every grid line is one pixel wide in layout, hit tests and painting alike.
int Grid::line_px() const { return 1; }

int Grid::fixed_height_px() const {
    int h = 0;
    for (int r = 0; r < fixed_rows_ && r < rows_; ++r) h += row_px(r) + line_px();
    return h;
}

int Grid::fixed_width_px() const {
    int w = 0;
    for (int c = 0; c < fixed_cols_ && c < cols_; ++c) w += col_px(c) + line_px();
    return w;
}

// Returns the cell's left edge in twips from the widget's outer edge, frame included. A scrolling
// column is counted from left_col_, just right of the fixed columns.
int Grid::cell_left(int row, int col) const {
    int x = frameWidth();
    if (col < fixed_cols_) {
        for (int c = 0; c < col; ++c) x += col_px(c) + line_px();
    } else {
        x += fixed_width_px();
        for (int c = left_col_; c < col; ++c) x += col_px(c) + line_px();
    }
    return x * tw_x();
}

int Grid::cell_top(int row, int col) const {
    int y = frameWidth();
    if (row < fixed_rows_) {
        for (int r = 0; r < row; ++r) y += row_px(r) + line_px();
    } else {
        y += fixed_height_px();
        for (int r = top_row_; r < row; ++r) y += row_px(r) + line_px();
    }
    return y * tw_y();
}

// --- current cell and selection -------------------------------------------------

void Grid::set_row(int row) {
    // Moving the row collapses the selection onto the current cell, and on_row_col_change fires
    // only when the row actually changes.
    if (row < 0 || row >= rows_) return;
    bool moved = row != row_;
    row_ = row_sel_ = row;
    col_sel_ = col_;
    if (redraw_) viewport()->update();
    if (moved && on_row_col_change) on_row_col_change();
}

void Grid::set_col(int col) {
    if (col < 0 || col >= cols_) return;
    bool moved = col != col_;
    col_ = col_sel_ = col;
    row_sel_ = row_;
    if (redraw_) viewport()->update();
    if (moved && on_row_col_change) on_row_col_change();
}

void Grid::set_row_sel(int row) {
    if (row < 0 || row >= rows_) return;
    row_sel_ = row;
    if (redraw_) viewport()->update();
}

void Grid::set_col_sel(int col) {
    if (col < 0 || col >= cols_) return;
    col_sel_ = col;
    if (redraw_) viewport()->update();
}

// set_row() and set_col() collapse the selection, so its far corner has to be set after them.
// on_row_col_change may fire once for each of the two.
void Grid::select(int row, int col, int row_sel, int col_sel) {
    set_row(row);
    set_col(col);
    set_row_sel(row_sel);
    set_col_sel(col_sel);
}

bool Grid::is_selected(int row, int col) const {
    // Fixed cells are never selected. The rectangle spans from the current cell to the far corner
    // in either direction.
    if (row < fixed_rows_ || col < fixed_cols_) return false;
    return row >= std::min(row_, row_sel_) && row <= std::max(row_, row_sel_) && col >= std::min(col_, col_sel_) &&
           col <= std::max(col_, col_sel_);
}

void Grid::set_highlight_always(bool on) {
    highlight_always_ = on;
    // Repaints even while redraw_ is off, where paintEvent() draws nothing.
    viewport()->update();
}

// --- scrolling ------------------------------------------------------------------

int Grid::visible_rows() const {
    // Only rows that fit whole with their line are counted. Example: viewport 100, fixed height 21
    // and rows of 20+1 leave 79, which holds 3 rows, since a fourth needs 84.
    int avail = viewport()->height() - fixed_height_px();
    int n = 0;
    for (int r = top_row_; r < rows_; ++r) {
        avail -= row_px(r) + line_px();
        if (avail < 0) break;
        ++n;
    }
    return n;
}

int Grid::visible_cols() const {
    int avail = viewport()->width() - fixed_width_px();
    int n = 0;
    for (int c = left_col_; c < cols_; ++c) {
        avail -= col_px(c) + line_px();
        if (avail < 0) break;
        ++n;
    }
    return n;
}

bool Grid::row_is_visible(int row) const {
    if (row < fixed_rows_) return row >= 0 && row < rows_;
    return row >= top_row_ && row < top_row_ + visible_rows();
}

// The last top row that still fills the view.
int Grid::last_top_row() const {
    // Walks up from the last row while rows still fit. Example: 10 rows, 1 fixed row, 79 pixels
    // and rows of 21 stop at row 6, so row 7 is returned and rows 7 to 9 fill the view.
    int avail = viewport()->height() - fixed_height_px();
    int r = rows_ - 1;
    while (r >= fixed_rows_) {
        avail -= row_px(r) + line_px();
        if (avail < 0) break;
        --r;
    }
    return std::clamp(r + 1, fixed_rows_, std::max(rows_ - 1, fixed_rows_));
}

int Grid::last_left_col() const {
    int avail = viewport()->width() - fixed_width_px();
    int c = cols_ - 1;
    while (c >= fixed_cols_) {
        avail -= col_px(c) + line_px();
        if (avail < 0) break;
        --c;
    }
    return std::max(std::min(c + 1, cols_ - 1), fixed_cols_);
}

void Grid::set_top_row(int row) {
    int top = std::clamp(row, fixed_rows_, std::max(last_top_row(), fixed_rows_));
    // No change means no repaint and no on_scroll.
    if (top == top_row_) return;
    top_row_ = top;
    update_bars();
    if (redraw_) viewport()->update();
    if (on_scroll) on_scroll();
}

void Grid::set_left_col(int col) {
    int left = std::clamp(col, fixed_cols_, std::max(last_left_col(), fixed_cols_));
    if (left == left_col_) return;
    left_col_ = left;
    update_bars();
    if (redraw_) viewport()->update();
    if (on_scroll) on_scroll();
}

void Grid::set_scroll_bars(int bars) {
    // Any bits other than the two bars are dropped.
    bars_ = bars & kBoth;
    update_bars();
}

void Grid::update_bars() {
    // Setting a bar's range and value can call scrollContentsBy(), which would read half-set bars
    // back into top_row_ and left_col_; the flag makes it ignore those calls.
    syncing_bars_ = true;
    setHorizontalScrollBarPolicy((bars_ & kHorizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((bars_ & kVertical) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Bar values count from the first scrolling row, so 0 means top_row_ equals fixed_rows_.
    int vmax = std::max(last_top_row() - fixed_rows_, 0);
    verticalScrollBar()->setRange(0, vmax);
    verticalScrollBar()->setPageStep(std::max(visible_rows(), 1));
    verticalScrollBar()->setValue(top_row_ - fixed_rows_);
    int hmax = std::max(last_left_col() - fixed_cols_, 0);
    horizontalScrollBar()->setRange(0, hmax);
    horizontalScrollBar()->setPageStep(std::max(visible_cols(), 1));
    horizontalScrollBar()->setValue(left_col_ - fixed_cols_);
    syncing_bars_ = false;
}

void Grid::scrollContentsBy(int, int) {
    // Only scrolling by the clerk reaches past this point.
    if (syncing_bars_) return;
    // The pixel deltas are ignored, because painting works out every position from top_row_ and
    // left_col_.
    int top = verticalScrollBar()->value() + fixed_rows_;
    int left = horizontalScrollBar()->value() + fixed_cols_;
    bool moved = top != top_row_ || left != left_col_;
    top_row_ = top;
    left_col_ = left;
    viewport()->update();
    if (moved && on_scroll) on_scroll();
}

void Grid::set_redraw(bool on) {
    redraw_ = on;
    // Brings the bars and the view up to date with everything changed while drawing was off.
    if (on) {
        update_bars();
        viewport()->update();
    }
}

void Grid::changed() {
    if (!redraw_) return;
    update_bars();
    viewport()->update();
}

void Grid::ensure_visible(int row, int col) {
    // Fixed rows and columns are always shown, so they need no scrolling. Example: with top 1 and
    // 3 rows shown, row 6 sets the top to 4, so rows 4 to 6 show.
    if (row >= fixed_rows_) {
        if (row < top_row_) {
            set_top_row(row);
        } else {
            int shown = std::max(visible_rows(), 1);
            if (row >= top_row_ + shown) set_top_row(row - shown + 1);
        }
    }
    if (col >= fixed_cols_) {
        if (col < left_col_) {
            set_left_col(col);
        } else {
            int shown = std::max(visible_cols(), 1);
            if (col >= left_col_ + shown) set_left_col(col - shown + 1);
        }
    }
}

QStringList Grid::cell_lines(int row, int col) const {
    if (!inside(row, col)) return {};
    const QString& t = cells_[index(row, col)];
    // Heading cells are wrapped by heading_lines() into as many lines as the row holds: a 40-pixel
    // row with a 16-pixel font gives 2 lines.
    if (row < fixed_rows_) {
        const QFontMetrics fm(font());
        const int lines = std::max(1, row_px(row) / std::max(fm.height(), 1));
        return heading_lines(t, fm, col_px(col), lines, ansi_code_page() == 932);
    }
    QString shown = t;
    // Carriage returns become line breaks and doubled breaks collapse, so "a\r\nb" becomes
    // "a\n\nb" and then "a" and "b".
    shown.replace(QChar('\r'), QChar('\n'));
    shown.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return shown.split(QChar('\n'));
}

// Rows and columns come in screen order, fixed ones first, then only the scrolling ones that fit
// whole.
std::vector<std::vector<QString>> Grid::visible_texts() const {
    std::vector<int> rows, cols;
    for (int r = 0; r < fixed_rows_ && r < rows_; ++r) rows.push_back(r);
    for (int r = top_row_, n = visible_rows(); r < rows_ && n > 0; ++r, --n) rows.push_back(r);
    for (int c = 0; c < fixed_cols_ && c < cols_; ++c) cols.push_back(c);
    for (int c = left_col_, n = visible_cols(); c < cols_ && n > 0; ++c, --n) cols.push_back(c);
    std::vector<std::vector<QString>> out;
    for (int r : rows) {
        std::vector<QString> line;
        for (int c : cols) line.push_back(cells_[index(r, c)]);
        out.push_back(std::move(line));
    }
    return out;
}

// --- painting -------------------------------------------------------------------

void Grid::paintEvent(QPaintEvent*) {
    if (!redraw_) return;
    QPainter p(viewport());
    const QPalette& pal = palette();
    // The darker fill shows wherever the cells do not reach.
    p.fillRect(viewport()->rect(), pal.color(QPalette::Window).darker(105));
    const int vw = viewport()->width(), vh = viewport()->height();
    const QFontMetrics fm(font());
    // The selection is drawn only while the grid has focus, unless highlight_always_ is set.
    const bool show_selection = highlight_always_ || hasFocus();

    // Rows in painting order: fixed rows, then from the top row on.
    auto paint_rows = [&](int col_from, int col_to, int x0, bool fixed_cols) {
        // y restarts at the top for each pass, so the fixed-column pass lines up with the
        // scrolling one.
        int y = 0;
        auto paint_row = [&](int r) {
            int h = row_px(r);
            int x = x0;
            for (int c = col_from; c < col_to && x < vw; ++c) {
                int w = col_px(c);
                QRect cell(x, y, w, h);
                // A cell in a fixed row, or in the pass over fixed columns, is drawn as a heading.
                bool fixed = r < fixed_rows_ || fixed_cols;
                size_t i = index(r, c);
                QColor back = fixed ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
                QColor fore = pal.color(fixed ? QPalette::ButtonText : QPalette::Text);
                if (auto it = back_.find(i); it != back_.end()) back = it->second;
                if (auto it = fore_.find(i); it != fore_.end()) fore = it->second;
                // A cell's own colours give way to the highlight. In Free selection a lone current
                // cell is not highlighted; the dotted focus rectangle marks it instead.
                if (show_selection && is_selected(r, c) && !(r == row_ && c == col_ && selection_ == Selection::Free &&
                                                           row_ == row_sel_ && col_ == col_sel_)) {
                    back = pal.color(QPalette::Highlight);
                    fore = pal.color(QPalette::HighlightedText);
                }
                p.fillRect(cell, back);
                p.setPen(fixed ? pal.color(QPalette::Dark) : pal.color(QPalette::Midlight).darker(115));
                // Each cell draws its right and bottom grid lines in the pixel just past it, the
                // line_px() that layout counts.
                p.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
                p.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
                const QString& t = cells_[i];
                if (!t.isEmpty()) {
                    // Clipping is done by the painter's clip rectangle, so text is drawn unclipped
                    // within it.
                    int flags = Qt::AlignVCenter | Qt::TextDontClip;
                    Align a = align_[c];
                    flags |= a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
                    p.setPen(fore);
                    p.setClipRect(cell);
                    const QStringList lines = cell_lines(r, c);
                    int widest = 0;
                    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
                    // The margins give way to a text that fills its column.
                    const int margin = std::clamp((w - widest) / 2, 0, kCellMarginPx);
                    p.drawText(cell.adjusted(margin, 0, -margin, 0), flags, lines.join(QChar('\n')));
                    p.setClipping(false);
                }
                // The focus rectangle is drawn only on a scrolling cell.
                if (r == row_ && c == col_ && hasFocus() && !fixed) {
                    p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
                    p.drawRect(cell.adjusted(0, 0, -1, -1));
                }
                x += w + line_px();
            }
            y += h + line_px();
        };
        for (int r = 0; r < fixed_rows_ && r < rows_; ++r) paint_row(r);
        for (int r = top_row_; r < rows_ && y < vh; ++r) paint_row(r);
    };
    // The scrolling columns start just right of the fixed ones; the fixed columns are then painted
    // from x 0, so they stay at the left while the body scrolls sideways.
    int fw = fixed_width_px();
    paint_rows(left_col_, cols_, fw, false);
    if (fixed_cols_ > 0) paint_rows(0, std::min(fixed_cols_, cols_), 0, true);
}

void Grid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A larger view lowers last_top_row() and last_left_col(); re-clamping here keeps empty space
    // from opening below the last row or right of the last column.
    top_row_ = std::clamp(top_row_, fixed_rows_, std::max(last_top_row(), fixed_rows_));
    left_col_ = std::clamp(left_col_, fixed_cols_, std::max(last_left_col(), fixed_cols_));
    update_bars();
}

// --- input ------------------------------------------------------------------------

void Grid::cell_at(const QPoint& pt, int* row, int* col) const {
    *row = *col = -1;
    // Points are measured from the viewport's origin; a point outside every cell gives -1 for that
    // axis.
    int y = 0;
    for (int r = 0; r < fixed_rows_ && r < rows_; ++r) {
        int h = row_px(r) + line_px();
        if (pt.y() >= y && pt.y() < y + h) *row = r;
        y += h;
    }
    for (int r = top_row_; *row < 0 && r < rows_ && y <= pt.y(); ++r) {
        int h = row_px(r) + line_px();
        if (pt.y() >= y && pt.y() < y + h) *row = r;
        y += h;
    }
    int x = 0;
    for (int c = 0; c < fixed_cols_ && c < cols_; ++c) {
        int w = col_px(c) + line_px();
        if (pt.x() >= x && pt.x() < x + w) *col = c;
        x += w;
    }
    for (int c = left_col_; *col < 0 && c < cols_ && x <= pt.x(); ++c) {
        int w = col_px(c) + line_px();
        if (pt.x() >= x && pt.x() < x + w) *col = c;
        x += w;
    }
}

void Grid::move_current(int row, int col, bool extend) {
    // The cell is clamped to the scrolling area; with no scrolling rows or columns the clamp lands
    // outside the grid, and the next line returns.
    row = std::clamp(row, fixed_rows_, std::max(rows_ - 1, fixed_rows_));
    col = std::clamp(col, fixed_cols_, std::max(cols_ - 1, fixed_cols_));
    if (row >= rows_ || col >= cols_) return;
    bool moved = row != row_ || col != col_;
    // Extending moves only the far corner, so the current cell stays as the anchor.
    if (extend) {
        row_sel_ = row;
        col_sel_ = col;
    } else {
        row_ = row_sel_ = row;
        col_ = col_sel_ = col;
        // By-row selection always spans the whole row, from the first scrolling column to the
        // last.
        if (selection_ == Selection::ByRow) {
            col_ = fixed_cols_;
            col_sel_ = cols_ - 1;
        }
    }
    ensure_visible(extend ? row_sel_ : row_, extend ? col_sel_ : col);
    viewport()->update();
    if (moved && on_row_col_change) on_row_col_change();
}

void Grid::keyPressEvent(QKeyEvent* event) {
    // on_key_down sees each key first, with only its Shift and Ctrl bits, and a true return
    // consumes the key.
    int code = key_code(event);
    int shift = key_shift(event) & (kShiftMask | kCtrlMask);
    if (code != 0 && !is_modifier_key(code) && on_key_down && on_key_down(code, shift)) return;
    int page = std::max(visible_rows(), 1);
    int r = row_, c = selection_ == Selection::ByRow ? col_ : col_;
    bool ctrl = (shift & 2) != 0;
    switch (event->key()) {
        // Arrows collapse the selection; past the edges move_current() clamps them.
        case Qt::Key_Up: move_current(r - 1, c, false); return;
        case Qt::Key_Down: move_current(r + 1, c, false); return;
        case Qt::Key_Left:
            // In by-row selection the whole row is selected already, so Left and Right scroll the
            // columns instead.
            if (selection_ != Selection::ByRow) move_current(r, c - 1, false);
            else set_left_col(left_col_ - 1);
            return;
        case Qt::Key_Right:
            if (selection_ != Selection::ByRow) move_current(r, c + 1, false);
            else set_left_col(left_col_ + 1);
            return;
        // The view and the current cell move by the same page, and each is clamped on its own.
        case Qt::Key_PageUp:
            set_top_row(top_row_ - page);
            move_current(r - page, c, false);
            return;
        case Qt::Key_PageDown:
            set_top_row(top_row_ + page);
            move_current(r + page, c, false);
            return;
        // Home and End go to the first or last scrolling column; with Ctrl they also go to the
        // first or last scrolling row.
        case Qt::Key_Home: move_current(ctrl ? fixed_rows_ : r, fixed_cols_, false); return;
        case Qt::Key_End: move_current(ctrl ? rows_ - 1 : r, cols_ - 1, false); return;
        default: break;
    }
    // A key not handled above goes to on_key_press as its character, if it has one.
    int ascii = key_ascii(event);
    if (ascii != 0 && on_key_press) on_key_press(ascii);
}

void Grid::mousePressEvent(QMouseEvent* event) {
    int r, c;
    cell_at(event->position().toPoint(), &r, &c);
    // The cell under the pointer is kept for the click handlers, even when it is a heading.
    mouse_row_ = r;
    mouse_col_ = c;
    setFocus(Qt::MouseFocusReason);
    // A click in a heading row does not move the current cell; a click in a fixed column selects
    // that row's first scrolling column. Shift extends only in Free selection.
    if (r >= fixed_rows_ && c >= 0) {
        if (c < fixed_cols_) c = fixed_cols_;
        move_current(r, c, (event->modifiers() & Qt::ShiftModifier) && selection_ == Selection::Free);
    }
    if (on_click) on_click();
}

// A double click moves nothing; the press before it has already moved the current cell.
void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    int r, c;
    cell_at(event->position().toPoint(), &r, &c);
    mouse_row_ = r;
    mouse_col_ = c;
    if (on_dbl_click) on_dbl_click();
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
    cell_at(event->position().toPoint(), &mouse_row_, &mouse_col_);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void Grid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The selection and the focus rectangle depend on hasFocus(), so the view is repainted when
    // focus comes and goes.
    viewport()->update();
}

void Grid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

}  // namespace px
