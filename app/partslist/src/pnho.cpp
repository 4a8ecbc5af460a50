// The parts-list screen: building it, reading the list the engine wrote,
// the grid's layout, the vehicle header, the pages and the row cursor, and
// leaving it.
#include "partslist/pnho.h"

#include <cstdio>

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "partslist/pnho_entries.h"
#include "partslist/pnho_module.h"
#include "platform/files.h"
#include "shell/codepage.h"
#include "shell/field_box.h"
#include "shell/grid.h"
#include "shell/headings.h"
#include "shell/messages.h"
#include "shell/pxall_entries.h"
#include "shell/stack.h"
#include "shell/updown.h"
#include "shell/vehicle_entries.h"
#include "shell/vehicle_header.h"

namespace px {

namespace pl = partslist;
namespace eng = lib::partslist;

namespace {

// Message numbers passed to DispMsg.
constexpr int16_t kMsgPrompt = 105;
constexpr int16_t kMsgMaking = 701;
constexpr int16_t kMsgPageChange = 719;
constexpr int16_t kMsgSystemError = 999;
// Error numbers that Pnho_LoadList returns instead of 0; on_load logs any non-zero one and takes
// the load as failed.
constexpr int kRunTimeFileNotFound = 53;
constexpr int kRunTimeBadRecord = 63;

// A condition box: its lost-focus handler runs when the focus moves to
// another control of the screen, not when another window takes it.
class CondBox : public QLineEdit {
public:
    explicit CondBox(QWidget* parent) : QLineEdit(parent) {}
    std::function<void()> on_lost_focus;

protected:
    // The base handler runs first for the line edit's own focus handling. Focus leaving for
    // another window or a pop-up does not count as leaving the field.
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
        if (on_lost_focus) on_lost_focus();
    }
};

// The entry writes into a blank-filled buffer of `width` bytes; whatever it leaves unwritten stays
// blank, and the callers trim the result.
QString accessor(Declared<void(VbString*)>& entry, int width) {
    std::string buf(static_cast<size_t>(width), ' ');
    VbString s{buf.data(), width};
    entry(&s);
    return from_ansi(buf);
}

}  // namespace

Pnho::Pnho() : Form(kName) {
    auto* layout = make_frame({.size = {1200, 860}, .keys = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, .bars = FrameSpec::Bars::KeysThenMessage});
    lbl_title = new QLabel(this);
    lbl_title->setObjectName("lbl_title");
    layout->addWidget(lbl_title);
    layout->addWidget(make_vehicle_header(*this));

    // The conditions: the vehicle's own values, editable in the
    // condition-entry mode.
    auto* cond = new QHBoxLayout;
    // The three arrays are indexed together. Each length limits its box's input and sets its width
    // to that many characters plus two, measured in the OEM font; for example, the frame model's 7
    // gives the width of "000000000".
    const char* names[6] = {"txt_FrameModel", "txt_FrameNo", "txt_Ad", "txt_Ad2", "txt_ColorNo", "txt_TrimNo"};
    const int lengths[6] = {7, 7, 4, 2, 3, 4};
    QLineEdit** boxes[6] = {&txt_FrameModel, &txt_FrameNo, &txt_Ad, &txt_Ad2, &txt_ColorNo, &txt_TrimNo};
    for (int i = 0; i < 6; ++i) {
        auto* box = new CondBox(this);
        box->setObjectName(names[i]);
        limit_to_field(box, lengths[i]);
        box->setFont(oem_font());
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(lengths[i] + 2, '0')));
        box->setEnabled(false);
        *boxes[i] = box;
        // Only txt_Ad and txt_Ad2 get a lost-focus handler. The captured box tells cond_lost_focus
        // which of the two lost the focus.
        if (i == 2 || i == 3) box->on_lost_focus = [this, box] { run("txt_Ad_LostFocus", [&] { cond_lost_focus(box); }); };
    }
    for (int i = 0; i < 2; ++i) {
        upd_Ad[i] = new UpDown(this);
        upd_Ad[i]->setObjectName(QString("upd_Ad_%1").arg(i));
        upd_Ad[i]->setEnabled(false);
        // Each button passes its own index with a step of 1 for up and -1 for down.
        upd_Ad[i]->on_up_click = [this, i] { run("upd_Ad_UpClick", [&] { upd_Ad_Click(i, 1); }); };
        upd_Ad[i]->on_down_click = [this, i] { run("upd_Ad_DownClick", [&] { upd_Ad_Click(i, -1); }); };
    }
    // Captions before the frame model, the year, the colour and the trim;
    // the frame number and the month go with the box before them.
    for (int i = 0; i < 6; ++i) {
        lbl_Cond[i] = new QLabel(this);
        lbl_Cond[i]->setObjectName(QString("lbl_Cond_%1").arg(i));
        // on_load gives labels 1 and 3 the same texts as 0 and 2 (303 and 304), but they stay
        // hidden.
        if (i == 1 || i == 3) lbl_Cond[i]->hide();
    }
    cond->addWidget(lbl_Cond[0]);
    cond->addWidget(txt_FrameModel);
    cond->addWidget(new QLabel("-", this));
    cond->addWidget(txt_FrameNo);
    cond->addSpacing(16);
    cond->addWidget(lbl_Cond[2]);
    cond->addWidget(txt_Ad);
    cond->addWidget(upd_Ad[0]);
    cond->addWidget(txt_Ad2);
    cond->addWidget(upd_Ad[1]);
    cond->addSpacing(16);
    cond->addWidget(lbl_Cond[4]);
    cond->addWidget(txt_ColorNo);
    cond->addSpacing(16);
    cond->addWidget(lbl_Cond[5]);
    cond->addWidget(txt_TrimNo);
    cond->addStretch(1);
    lbl_Match[0] = new QLabel(this);
    lbl_Match[0]->setObjectName("lbl_Match_0");
    lbl_Match[1] = new QLabel(this);
    lbl_Match[1]->setObjectName("lbl_Match_1");
    lbl_Page = new QLabel(this);
    lbl_Page->setObjectName("lbl_Page");
    lbl_NowPage = new QLabel(this);
    lbl_NowPage->setObjectName("lbl_NowPage");
    cond->addWidget(lbl_Match[0]);
    cond->addWidget(lbl_Match[1]);
    cond->addSpacing(16);
    cond->addWidget(lbl_Page);
    cond->addWidget(lbl_NowPage);
    layout->addLayout(cond);

    msg_Pnho = new Grid(this);
    msg_Pnho->setObjectName("msg_Pnho");
    // Nine columns: the mark column, then the eight record fields. Row 0 is the fixed heading row.
    msg_Pnho->set_cols(9);
    msg_Pnho->set_fixed_rows(1);
    msg_Pnho->set_fixed_cols(0);
    msg_Pnho->set_selection_mode(Grid::Selection::ByRow);
    msg_Pnho->on_click = [this] { run("msg_Pnho_Click", [&] { msg_Pnho_Click(); }); };
    msg_Pnho->on_key_press = [this](int& key) { run("msg_Pnho_KeyPress", [&] { msg_Pnho_KeyPress(key); }); };
    layout->addWidget(msg_Pnho, 1);

    // The quantity box lies over the quantity cell of the row it edits.
    txt_Qty = new QLineEdit(msg_Pnho);
    txt_Qty->setObjectName("txt_Qty");
    txt_Qty->setMaxLength(2);
    txt_Qty->setFont(screen_font("Courier", 12));
    txt_Qty->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), txt_Qty));
    txt_Qty->hide();

}

// Same order as the constructor's name and length arrays.
std::array<QLineEdit*, 6> Pnho::cond_boxes() const {
    return {txt_FrameModel, txt_FrameNo, txt_Ad, txt_Ad2, txt_ColorNo, txt_TrimNo};
}

void Pnho::redraw(bool on) { msg_Pnho->set_redraw(on); }

void Pnho::grid_focus() {
    if (msg_Pnho->isEnabled()) msg_Pnho->setFocus();
}

// PnhoLoadResult carries the outcome to on_activate: 0 on success, the engine's own non-zero
// return, 1 when the grid could not be filled, or -1 when the engine threw.
void Pnho::on_load() {
    SetHourglass();
    PnhoLoadResult = 0;
    closed_ = false;
    pl::PnhoModule& m = pl::pnho_module();
    QString title = ScrText(2200, 37).trimmed();
    setWindowTitle(title);
    lbl_title->setText(title);
    const int cond_texts[6] = {303, 303, 304, 304, 305, 306};
    for (int i = 0; i < 6; ++i) lbl_Cond[i]->setText(ScrText(cond_texts[i], 18).trimmed());
    lbl_Page->setText(ScrText(2220, 5).trimmed());
    // Redrawing is off while the grid is filled and is switched back on below, after the try
    // block.
    redraw(false);
    DispMsg(kMsgMaking, lbl_Msg);
    try {
        enter_list_mode();
        txt_Qty->hide();
        PnhoCondFlagsSet = 0;
        PnhoAtLastPage = false;
        // -1 also fills the condition boxes from the vehicle.
        Pnho_DispVehicle(-1);
        m.price_kind = 0;
        PnhoMatchState = 0;
        lbl_Match[0]->setText(ScrText(2215, 10));
        // The engine writes the list file's path into this zeroed buffer. The path is kept even
        // when the engine fails, so on_unload can still delete the file.
        std::string buf(pl::kPathBuffer, '\0');
        VbString path{buf.data(), pl::kPathBuffer};
        int16_t r = eng::pnho_exec_main(&path, &PnhoMatchState);
        m.list_path = field_text(buf.data(), buf.size()).trimmed().toStdString();
        if (r != 0) {
            PnhoLoadResult = r;
        } else {
            // Flag 0 leaves the records and rows as they are; only -1 clears them first.
            int32_t e = Pnho_msg_Pnho_Set(0);
            if (e != 0) {
                WriteErrorLog("PXPNHO", "Form_Load", "Pnho_msg_Pnho_Set", e, 0, 0);
                PnhoLoadResult = 1;
            } else {
                // The engine knows now where the list came from (F10's
                // visibility follows it).
                Pnho_SetPFKeys(PnhoMode);
                // Step 0 selects the first data row.
                Pnho_MoveRow(0);
            }
        }
    } catch (const RuntimeError& e) {
        // An engine that cannot be loaded or called: the exit after failure.
        WriteErrorLog("PXPNHO", "Form_Load", e.step(), e.number(), 0, 0);
        PnhoLoadResult = -1;
    }
    redraw(true);
    SetDefaultPointer();
}

// Load failures are acted on here. Result 4 leaves with status 0, with no error message; any other
// non-zero result leaves with -1, which brings message 999 and the error dialog. closed_ stops a
// second activation from acting again.
void Pnho::on_activate() {
    if (closed_) return;
    if (PnhoLoadResult == 4) {
        Pnho_Exit(0);
    } else if (PnhoLoadResult != 0) {
        Pnho_Exit(-1);
    } else {
        grid_focus();
    }
}

// Engine errors while closing are ignored. The list file the engine wrote is deleted whenever its
// path is known.
void Pnho::on_unload() {
    PnhoRecords.clear();
    PnhoRecordCount = 0;
    try {
        eng::pnho_check_LclFigFlg(0);
        eng::pnho_close_main();
    } catch (const RuntimeError&) {
        // Nothing more to close.
    }
    const std::string& path = pl::pnho_module().list_path;
    if (!path.empty()) plat::delete_file(path);
}

void Pnho::Pnho_Exit(int status) {
    // A second call does nothing, so the screen is unloaded only once.
    if (closed_) return;
    // From here on nothing touches the screen again, also when the dialog's
    // closing activates it once more.
    closed_ = true;
    if (status == -1) {
        DispMsg(kMsgSystemError, lbl_Msg);
        ShowErrorDialog(*this);
    }
    ScrBackToMenu();
    unload_form(*this);
}

// A screen text in its field of `len` characters, blank-padded.
static QString fixed(int32_t no, int len) { return ScrText(no, len).leftJustified(len, ' ', true); }

void Pnho::set_header_row() {
    Grid* g = msg_Pnho;
    g->set_text(0, 0, "");
    // Headings that are not trimmed keep the full width of their field.
    g->set_text(0, 1, fixed(2201, 2));
    // Headings written in pieces ("Qt" and "y") are handed over as the words
    // they make; the grid breaks a heading where its column needs it.
    g->set_text(0, 2, heading_of_pieces({{ScrText(2202, 5), 5}, {ScrText(2203, 6), 6}}));
    g->set_text(0, 3, heading_of_pieces({{ScrText(2204, 2), 2}, {ScrText(2205, 2), 2}}));
    g->set_text(0, 4, ScrText(2206, 13).trimmed());
    g->set_text(0, 5, heading_of_pieces({{ScrText(2207, 2), 2}, {ScrText(2208, 2), 2}}));
    g->set_text(0, 6, ScrText(2209, 9).trimmed());
    g->set_text(0, 7, ScrText(2212, 20).trimmed());
    g->set_text(0, 8, ScrText(2213, 28).trimmed());
}

// Flag -1 drops the old records and blanks the rows before loading. On a load error, the error is
// returned before the prompt is shown, the condition boxes are touched, or the grid gets focus.
int32_t Pnho::Pnho_msg_Pnho_Set(int flag) {
    if (flag == -1) {
        PnhoRecords.clear();
        Pnho_ClearRows();
    }
    int32_t r = Pnho_LoadList();
    if (r != 0) return r;
    DispMsg(kMsgPrompt, lbl_Msg);
    Pnho_OpenCondBoxes(false);
    grid_focus();
    return 0;
}

// Records have the fixed size kRecordSize. A trailing partial record is dropped by the integer
// division; for example, 2.5 records' worth of bytes gives 2. PnhoRecords is 1-based, with an
// empty string at index 0.
int32_t Pnho::Pnho_LoadList() {
    const std::string& path = pl::pnho_module().list_path;
    // A list file that is not there is no list: a failure, not an empty one.
    std::FILE* f = path.empty() ? nullptr : plat::fopen(path, "rb");
    if (f == nullptr) return kRunTimeFileNotFound;
    std::string bytes;
    char chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return kRunTimeBadRecord;
    PnhoRecordCount = static_cast<int32_t>(bytes.size() / pl::kRecordSize);
    msg_Pnho->set_cols(9);
    set_header_row();
    PnhoRecords.assign(static_cast<size_t>(PnhoRecordCount) + 1, std::string());
    int32_t counted = 0;
    for (int32_t i = 1; i <= PnhoRecordCount; ++i) {
        std::string& rec = PnhoRecords[static_cast<size_t>(i)];
        rec = bytes.substr(static_cast<size_t>(i - 1) * pl::kRecordSize, pl::kRecordSize);
        // Only records whose field 1 reads as a number are counted; the count is shown in
        // lbl_Match[1].
        if (pl::reads_as_number(pl::field(rec, 1))) ++counted;
    }
    // Page state starts over: the first page begins at record 1, its index is 0, and it is the
    // only known page start.
    PnhoPageTop = 1;
    PnhoPageIndex = 0;
    PnhoPageStarts.assign(1, 1);
    PnhoAtLastPage = false;
    // Step 1 makes Pnho_DispPage record where page 2 starts.
    Pnho_DispPage(1);
    if (msg_Pnho->rows() > 1) msg_Pnho->set_row(1);
    msg_Pnho->set_col(0);
    Pnho_CountPages();
    show_page_label();
    lbl_Match[1]->setText(QString::number(counted));
    return 0;
}

// Column widths are counts of characters times the grid's character width. Under code page 932 the
// counts are whole; otherwise the first three columns get half a character more. Example, column 2
// with a width of 8: 6 × 8 + 4 = 52, or 8 × 8 = 64 under 932.
void Pnho::Pnho_SetGridLayout() {
    Grid* g = msg_Pnho;
    g->set_font_name(oem_font_name(), 12);
    PnhoCharWidth = g->char_width();
    const int unit = g->text_height();
    // Every page starts from 2000 rows; Pnho_DispPage cuts the grid down to the rows it filled.
    g->set_rows(2000);
    g->set_row_heights(unit);
    // The heading row is twice as high, so two-line headings fit.
    g->set_row_height(0, unit * 2);
    const bool jp = ansi_code_page() == 932;
    const int whole_jp[9] = {2, 3, 8, 4, 16, 4, 11, 33, 33};
    const int whole[9] = {1, 2, 6, 3, 15, 3, 10, 30, 30};
    const bool half[9] = {true, true, true, false, false, false, false, false, false};
    const int cw = PnhoCharWidth;
    for (int c = 0; c < 9; ++c) {
        int w = jp ? whole_jp[c] * cw : whole[c] * cw + (half[c] ? cw / 2 : 0);
        g->set_col_width(c, w);
        bool left = c == 4 || c == 6 || c == 7 || c == 8;
        g->set_col_alignment(c, left ? Grid::Align::Left : Grid::Align::Center);
    }
}

// Any flag other than -1 only refreshes the header.
void Pnho::Pnho_DispVehicle(int flag) {
    DispVehicleInfo(*this, flag == -1);
    if (flag != -1) return;
    txt_FrameModel->setText(accessor(lib::VBGetFrameModel, 7).trimmed());
    txt_FrameNo->setText(accessor(lib::VBGetFrameNo, 7).trimmed());
    // The six characters are split as the box lengths allow: the first four go to txt_Ad and the
    // last two to txt_Ad2, so "199803" gives "1998" and "03".
    QString ad = accessor(lib::VBGetAd, 6);
    txt_Ad->setText(ad.left(txt_Ad->maxLength()).trimmed());
    txt_Ad2->setText(ad.right(txt_Ad2->maxLength()).trimmed());
    txt_ColorNo->setText(accessor(lib::vehicle::VBGetColorNo, 3).trimmed());
    txt_TrimNo->setText(accessor(lib::vehicle::VBGetTrimNo, 4).trimmed());
}

// --- pages ---------------------------------------------------------------------

void Pnho::Pnho_DispPage(int step) {
    // The layout is rebuilt first, which also resets the grid to 2000 rows.
    Pnho_SetGridLayout();
    Grid* g = msg_Pnho;
    // end is one past the last record of the page that starts at PnhoPageTop.
    const int32_t end = pl::page_end(PnhoRecords, PnhoPageTop);
    const int32_t lines = end - PnhoPageTop;
    // A group larger than a page is shown whole: the grid grows for it.
    if (lines + 1 > g->rows()) g->set_rows(lines + 1);
    int row = 0;
    for (int32_t r = PnhoPageTop; r < end; ++r) {
        const std::string& rec = PnhoRecords[static_cast<size_t>(r)];
        ++row;
        std::vector<QString> cells;
        cells.reserve(9);
        // The mark column shows "*" when the record's kMark byte is 'S'; the size check keeps a
        // short record from being read past its end.
        cells.push_back(rec.size() > pl::kMark && rec[pl::kMark] == 'S' ? "*" : "");
        for (int fld = 1; fld <= 8; ++fld) {
            std::string f = pl::field(rec, fld);
            cells.push_back(from_ansi(f));
        }
        g->set_row_texts(row, cells);
    }
    // The grid shrinks to the rows filled, plus the heading row.
    g->set_rows(row + 1);
    const int32_t count = PnhoRecordCount;
    // When the page reaches past the last record, this is the last page and no next start is
    // recorded. Example: with 30 records and a page of records 21 to 30, end is 31, which is
    // greater than 30.
    if (end > count) {
        PnhoAtLastPage = true;
    } else if (step == 1) {
        size_t next = static_cast<size_t>(PnhoPageIndex) + 1;
        if (PnhoPageStarts.size() <= next) PnhoPageStarts.resize(next + 1, 0);
        PnhoPageStarts[next] = end;
    }
    // PnhoPageTop is left at the start of the following page.
    PnhoPageTop = end;
}

void Pnho::Pnho_CountPages() { PnhoPageCount = pl::count_pages(PnhoRecords); }

void Pnho::Pnho_ClearRows() {
    int rows = msg_Pnho->rows();
    msg_Pnho->set_rows(2);
    msg_Pnho->set_text(1, 0, "");
    for (int c = 0; c < msg_Pnho->cols(); ++c) msg_Pnho->set_text(1, c, "");
    msg_Pnho->set_rows(rows);
}

void Pnho::show_page_label() {
    lbl_NowPage->setText(QString("%1/%2").arg(PnhoPageIndex + 1).arg(PnhoPageCount));
}

// Going back from index 0 wraps the size_t to its maximum, and going forward past the known starts
// is also out of range; both return without changing the page index.
void Pnho::Pnho_ChangePage(int step) {
    SetHourglass();
    DispMsg(kMsgPageChange, lbl_Msg);
    Pnho_ClearRows();
    size_t at = static_cast<size_t>(PnhoPageIndex + step);
    if (at >= PnhoPageStarts.size()) {
        SetDefaultPointer();
        return;
    }
    PnhoPageTop = PnhoPageStarts[at];
    PnhoPageIndex += step;
    Pnho_DispPage(step);
    if (msg_Pnho->rows() > 1) msg_Pnho->set_row(1);
    msg_Pnho->set_col(0);
    Pnho_MoveRow(0);
    show_page_label();
    DispMsg(kMsgPrompt, lbl_Msg);
    SetDefaultPointer();
}

// Step 0 selects row 1. Otherwise the row moves by step only while it stays below rows(). The
// selection spans columns 1 to the last, leaving out the mark column.
void Pnho::Pnho_MoveRow(int step) {
    Grid* g = msg_Pnho;
    if (g->rows() < 2) return;
    int row = step == 0 ? 1 : g->row();
    if (row + step < g->rows()) row += step;
    g->select(row, 1, row, g->cols() - 1);
}

void Pnho::Pnho_Scroll(int step) { msg_Pnho->set_top_row(msg_Pnho->top_row() + step); }

// Turns a grid row into a record number, for example page start 21 and row 3 give record 23. An
// unknown page index counts from record 1.
int32_t Pnho::record_of_row(int row) const {
    size_t at = static_cast<size_t>(PnhoPageIndex);
    int32_t start = at < PnhoPageStarts.size() ? PnhoPageStarts[at] : 1;
    return start - 1 + row;
}

PX_FORM(Pnho);

}  // namespace px
