/*
 * Lists the records of a popup file, grouped under area headings, and lets the clerk mark records
 * (choose mode, PopupChoose nonzero) or only view their marks (display mode), handing the outcome
 * back through popup_vars(). on_load reads the file through read_list, builds the lines through
 * cdss_make_lines and make_list, and pre-marks each record whose kPresent field is "1". Mouse
 * presses and Enter/Space reach check_select; F12, Escape and the window's close reach confirm,
 * which writes PopupSel, PopupSelCount and PopupSetupNo. CdssLineKinds holds one character per
 * list line, and record_of uses it to find a line's record. CdssBusy is set around batch mark
 * changes and checked before check_select runs.
 */
#include "inquiry/cdss.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "inquiry/fixed_text.h"
#include "inquiry/layouts.h"
#include "inquiry/popup_vars.h"
#include "platform/false_restrict.h"
#include "platform/files.h"
#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/printing.h"
#include "shell/seams.h"
#include "shell/stack.h"

namespace px {

namespace {

namespace pr = pxall::popup_rec;

// Key code stored in CdssLastKey when check_select is called for a mouse press.
constexpr int kMouse = 999;
// CdssLoadState values: read_list sets kLoadFailed, and on_activate turns it into kLoadReported so
// the error shows only once.
constexpr int kLoadFailed = 2;
constexpr int kLoadReported = 3;
// Width in blanks of the empty lines around each heading.
constexpr int kBlankLine = 31;

// Area letter, indent of its heading and the heading's screen text.
struct AreaHeading {
    char letter;
    int indent;
};
// The heading texts come from make_list in this same order, so a letter's index here also picks
// its text.
constexpr std::array<AreaHeading, 4> kAreas = {{{'E', 10}, {'G', 11}, {'U', 13}, {'J', 11}}};

int area_index(char letter) {
    for (size_t i = 0; i < kAreas.size(); ++i)
        if (kAreas[i].letter == letter) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Fills lines and kinds in step, with kinds '1' for a record's line and '0' for a heading or blank
// line. A heading is added only when the area changes and the letter is one of kAreas, and a blank
// line comes before each heading after the first record. Example: areas E, E, G give heading,
// blank, record, record, blank, heading, blank, record, so kinds is "00110001".
void cdss_make_lines(const std::vector<std::string>& records, const std::array<QString, 4>& headings,
                     std::vector<QString>* lines, std::string* kinds) {
    lines->clear();
    kinds->clear();
    char previous = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        char area = inquiry::field(records[k], pr::kArea, 1)[0];
        int a = area_index(area);
        if ((k == 0 || area != previous) && a >= 0) {
            if (k > 0) {
                lines->push_back(QString(kBlankLine, ' '));
                kinds->push_back('0');
            }
            lines->push_back(QString(kAreas[static_cast<size_t>(a)].indent, ' ') + headings[static_cast<size_t>(a)]);
            kinds->push_back('0');
            lines->push_back(QString(kBlankLine, ' '));
            kinds->push_back('0');
        }
        // Updated even for an unknown letter, so a known area after it still counts as a change.
        previous = area;
        lines->push_back(inquiry::shown(inquiry::field(records[k], pr::kText, pr::kTextSize)));
        kinds->push_back('1');
    }
}

Cdss::Cdss() : Form(kName) {
    auto* layout = make_frame({.size = {440, 420}, .keys = {6, 12}, .bars = FrameSpec::Bars::KeysThenMessage,
                               .message = false, .placement = Placement::Kept});
    for (int i = 0; i < 3; ++i) {
        lbl_PopUp[static_cast<size_t>(i)] = new QLabel(this);
        lbl_PopUp[static_cast<size_t>(i)]->setObjectName(QString("lbl_PopUp_%1").arg(i));
        layout->addWidget(lbl_PopUp[static_cast<size_t>(i)]);
    }
    lst_PopUp = new QListWidget(this);
    lst_PopUp->setObjectName("lst_PopUp");
    QFont f = oem_font(12);
    lst_PopUp->setFont(f);
    // The marks are the screen's own: a click or a key is judged by
    // check_select, never toggled by the list itself.
    lst_PopUp->setSelectionMode(QAbstractItemView::MultiSelection);
    // Mouse input on the list goes through eventFilter, so the list widget never changes a mark by
    // itself.
    lst_PopUp->viewport()->installEventFilter(this);
    layout->addWidget(lst_PopUp, 1);
    // Hidden label that is passed to HardCopy on F6.
    lbl_dum = new QLabel(this);
    lbl_dum->setObjectName("lbl_dum");
    lbl_dum->hide();
}

bool Cdss::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lst_PopUp->viewport()) return Form::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            QListWidgetItem* item = lst_PopUp->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (item != nullptr) {
                // Moves the current row without touching the marks, because check_select reads
                // currentRow() to decide.
                lst_PopUp->setCurrentItem(item, QItemSelectionModel::NoUpdate);
                lst_PopUp->setFocus();
                run("lst_PopUp_MouseDown", [this] {
                    if (!CdssBusy) check_select(kMouse);
                });
            }
            // A press outside any item is swallowed too, as are release, double click and move
            // below, so no input reaches the list's own selection handling.
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            return Form::eventFilter(watched, event);
    }
}

void Cdss::on_load() {
    auto& v = popup_vars();
    v.PopupToMenu = false;
    CdssLoadState = 0;
    for (int i = 0; i < 3; ++i) lbl_PopUp[static_cast<size_t>(i)]->setText(ScrText(116 + i, 35));
    setWindowTitle(lbl_PopUp[0]->text().trimmed());
    cmd_PF(6)->setText(ScrText(205, 8));
    cmd_PF(12)->setText(ScrText(211, 9));
    // On failure the form stays loaded, and on_activate shows the error and unloads it.
    if (!read_list()) return;
    make_list();
    PX_FALSE_RESTRICT_BEGIN
    for (auto& s : v.PopupSel) s = "0";
    PX_FALSE_RESTRICT_END
    v.PopupSelCount = 0;
    // Held across the pre-marking, the same flag that eventFilter and on_key_down check before
    // calling check_select.
    CdssBusy = true;
    for (int line = 0; line < lst_PopUp->count(); ++line)
        if (cd_line(line) && inquiry::field(record_of(line), pr::kPresent, 1) == "1")
            lst_PopUp->item(line)->setSelected(true);
    CdssBusy = false;
    CdssLastKey = 0;
}

bool Cdss::read_list() {
    auto& v = popup_vars();
    v.PopupLineCount = 0;
    std::string path = inquiry::rtrim(v.PopupPath);
    int32_t rc = inquiry::read_record_file(path, pr::kSize, &records_);
    if (rc == 0) {
        // The library writes at most 30; the hand-over holds no more.
        if (records_.size() > static_cast<size_t>(kPopupPositions)) records_.resize(kPopupPositions);
        v.PopupLineCount = static_cast<int16_t>(records_.size());
        // The file is deleted only after a successful read.
        plat::delete_file(path);
        return true;
    }
    WriteErrorLog("PXCDSS", "Form_Load", "Tbl_Set_PopUp", rc, 0, 0);
    CdssLoadState = kLoadFailed;
    return false;
}

void Cdss::make_list() {
    std::array<QString, 4> headings = {ScrText(121, 21), ScrText(122, 20), ScrText(123, 18), ScrText(124, 21)};
    std::vector<QString> lines;
    cdss_make_lines(records_, headings, &lines, &CdssLineKinds);
    lst_PopUp->clear();
    for (const QString& l : lines) lst_PopUp->addItem(l);
    if (lst_PopUp->count() > 0) lst_PopUp->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void Cdss::on_activate() {
    if (CdssLoadState == kLoadReported) return;
    if (CdssLoadState == kLoadFailed) {
        // The dialog's closing activates this form again: once is enough.
        CdssLoadState = kLoadReported;
        ShowErrorDialog(*this);
        popup_vars().PopupToMenu = true;
        unload_form(*this);
        return;
    }
    lst_PopUp->setFocus();
}

bool Cdss::on_key_down(int key_code) {
    if (key_code == key_f(6)) {
        Form* owner = GetModalOwner();
        // F6 needs a modal owner to print; without one this throws instead of printing.
        if (owner == nullptr) throw RuntimeError(kErrObjectNotSet, "GetModalOwner");
        HardCopy(*owner, lbl_dum);
        return true;
    }
    if (key_code == key_f(12)) {
        confirm();
        return true;
    }
    if (key_code == kKeyEscape) {
        on_close_request();
        return true;
    }
    // Enter and Space judge the list's line; on a focused key they press it.
    if ((key_code == kKeyEnter || key_code == kKeySpace) && focusWidget() == lst_PopUp) {
        if (!CdssBusy) check_select(key_code);
        return true;
    }
    return false;
}

// A list without a CD cannot be confirmed in choose mode: the window's close
// (or Escape) ends it then, and nothing is chosen. In display mode closing
// is confirming.
void Cdss::on_close_request() {
    if (popup_vars().PopupChoose == 0) {
        confirm();
    } else if (!has_cd_lines()) {
        popup_vars().PopupSelCount = 0;
        unload_form(*this);
    }
}

// False for an out-of-range line as well as for a heading or blank line.
bool Cdss::cd_line(int line) const {
    return line >= 0 && static_cast<size_t>(line) < CdssLineKinds.size() && CdssLineKinds[static_cast<size_t>(line)] == '1';
}

bool Cdss::has_cd_lines() const { return CdssLineKinds.find('1') != std::string::npos; }

// Counts record lines above the line to get its record index, which works because cdss_make_lines
// gives each record exactly one '1' line, in record order.
const std::string& Cdss::record_of(int line) const {
    size_t k = 0;
    for (int i = 0; i < line; ++i)
        if (cd_line(i)) ++k;
    return records_[k];
}

void Cdss::check_select(int key) {
    CdssBusy = true;
    CdssLastKey = key;
    int line = lst_PopUp->currentRow();
    QListWidgetItem* item = lst_PopUp->item(line);
    // Up and Down are only recorded in CdssLastKey and never change a mark.
    if (item != nullptr && key != kKeyUp && key != kKeyDown) {
        if (!cd_line(line)) {
            item->setSelected(false);
            Beep();
        } else if (popup_vars().PopupChoose != 0) {
            item->setSelected(!item->isSelected());
        } else {
            // The marks show availability only: an attempt to change one is
            // undone with a beep.
            item->setSelected(inquiry::field(record_of(line), pr::kPresent, 1) == "1");
            Beep();
        }
    }
    CdssBusy = false;
}

void Cdss::confirm() {
    auto& v = popup_vars();
    if (v.PopupChoose == 0) {
        unload_form(*this);
        return;
    }
    v.PopupSelCount = 0;
    // k is the record index of the current record line, counted the same way as in record_of.
    int k = -1;
    for (int line = 0; line < lst_PopUp->count(); ++line) {
        if (!cd_line(line)) continue;
        ++k;
        if (!lst_PopUp->item(line)->isSelected() || k >= kPopupPositions) continue;
        ++v.PopupSelCount;
        PX_FALSE_RESTRICT_BEGIN
        v.PopupSel[static_cast<size_t>(k)] = "1";
        PX_FALSE_RESTRICT_END
        const std::string& rec = records_[static_cast<size_t>(k)];
        // The setup number is two bytes, low byte first. Example: 0x34 then 0x12 gives 0x1234,
        // that is 4660.
        v.PopupSetupNo[static_cast<size_t>(k)] = static_cast<int16_t>(
            static_cast<uint8_t>(rec[pr::kSetupIndex]) | (static_cast<uint8_t>(rec[pr::kSetupIndex + 1]) << 8));
    }
    // With nothing marked the form stays open, and all marks are cleared with a beep.
    if (v.PopupSelCount > 0) {
        unload_form(*this);
        return;
    }
    clear_select();
    Beep();
}

void Cdss::clear_select() {
    CdssBusy = true;
    for (int line = 0; line < lst_PopUp->count(); ++line) lst_PopUp->item(line)->setSelected(false);
    PX_FALSE_RESTRICT_BEGIN
    for (auto& s : popup_vars().PopupSel) s = "0";
    PX_FALSE_RESTRICT_END
    CdssBusy = false;
}

PX_FORM(Cdss);

// Created on first call and shared by every caller for the rest of the run.
PopupVars& popup_vars() {
    static PopupVars v;
    return v;
}

InquiryVars& inquiry_vars() {
    static InquiryVars v;
    return v;
}

}  // namespace px
