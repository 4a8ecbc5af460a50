/*
 * Runs a part-name-code entry screen in two variants chosen by the group flag. The clerk types a
 * code of up to six characters and a quantity. Enter checks the code through the library and
 * either adds or replaces a line of lst_Pnc, or, for a code the check reports as a wildcard, opens
 * the Spnc pick list over the matching codes. EditLine links the steps: a double-clicked line sets
 * it to that row so the next Enter replaces the row, and a successful entry, pick, clear or delete
 * resets it to -1 so the next Enter appends. The group variant loads the chosen group into the
 * route context and opens the Kgpl pick list by itself on its first activation and again on F12.
 * F10 hands the list over and opens Pnho.
 */
#include "search/kpnc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "search/route_context.h"
#include "search/route_entries.h"
#include "shell/list_lines.h"
#include "shell/codepage.h"
#include "shell/field_box.h"
#include "shell/help.h"
#include "shell/vehicle_header.h"
#include "shell/messages.h"
#include "shell/printing.h"
#include "shell/seams.h"
#include "shell/stack.h"

namespace px::search {

namespace {

// Message numbers passed to msg(); the tests compare lbl_Msg with message() of the same numbers.
constexpr int16_t kMsgGuide = 112;
constexpr int16_t kMsgProgress = 700;
constexpr int16_t kMsgOpening = 701;
constexpr int16_t kMsgListFull = 812;
constexpr int16_t kMsgEmptyList = 833;
constexpr int16_t kMsgNothingFound = 865;
constexpr int16_t kMsgNotPnc = 867;

// Status values the library writes back through out-parameters; kStatusNoCd sends the screen to
// the menu wherever it is checked.
constexpr int16_t kStatusFull = 1;
constexpr int16_t kStatusShortPrefix = 2;
constexpr int16_t kStatusNoCd = 4;

// kPncMax is the code box's limit and the cursor position at which typing jumps to the quantity. A
// star is taken only once kMinWildcard characters are already typed, so "12*" refuses the star and
// "123*" keeps it.
constexpr int kPncMax = 6;
constexpr int kMinWildcard = 3;

// Only ASCII 0 to 9 count, unlike QChar::isDigit, which also accepts digits of other scripts.
bool is_digit(QChar c) { return c >= '0' && c <= '9'; }

}  // namespace

Kpnc::Kpnc(const char* name, bool group) : SearchScreen(name), group_(group) {
    // Function key 12 is framed only for the group variant, matching on_function_key, where case
    // 12 does nothing outside it.
    auto* layout = group ? make_frame({.size = {980, 720}, .keys = {1, 3, 4, 6, 10, 11, 12},
                                       .vehicle_header = true, .title = "lbl_title"})
                         : make_frame({.size = {980, 720}, .keys = {1, 3, 4, 6, 10, 11},
                                       .vehicle_header = true, .title = "lbl_title"});
    lbl_title = frame_title();

    // The headings are numbered 1 to 6 so each index matches the ScreenText offset on_load gives
    // it; index 0 is not filled here.
    const char* heading = group ? "lbl_KgrpTtl_%1" : "lbl_KpncTtl_%1";
    for (int i = 1; i <= 6; ++i) {
        lbl_Ttl[i] = make_label(QString(heading).arg(i).toLatin1().constData());
        lbl_Ttl[i]->setFont(LineFont());
    }
    txt_Pnc = new QLineEdit(this);
    txt_Pnc->setObjectName("txt_Pnc");
    limit_to_field(txt_Pnc, kPncMax);
    txt_Qty = new QLineEdit(this);
    txt_Qty->setObjectName("txt_Qty");
    txt_Qty->setMaxLength(2);
    QFontMetrics box_fm(LineFont());
    for (QLineEdit* box : {txt_Pnc, txt_Qty}) {
        box->setFont(LineFont());
        // Each box is as wide as one more 'W' than its maximum length, plus 12 pixels; the
        // quantity box, with maxLength 2, gets three 'W' widths.
        box->setFixedWidth(box_fm.horizontalAdvance(QString(box->maxLength() + 1, 'W')) + 12);
        // Both boxes send their keys through eventFilter, which filters characters and moves focus
        // between them.
        box->installEventFilter(this);
    }
    cmd_Pnc = new QPushButton(this);
    cmd_Pnc->setObjectName("cmd_Pnc");
    cmd_Pnc->setAutoDefault(false);
    connect(cmd_Pnc, &QPushButton::clicked, this, [this] { run("cmd_Pnc_Click", [this] { delete_lines(); }); });
    auto* entry = new QHBoxLayout;
    entry->addWidget(lbl_Ttl[1]);
    entry->addWidget(txt_Pnc);
    entry->addWidget(lbl_Ttl[2]);
    entry->addWidget(txt_Qty);
    entry->addSpacing(24);
    entry->addWidget(cmd_Pnc);
    entry->addStretch(1);
    layout->addLayout(entry);

    // Headings over the list's columns: number (4), code (7), name (61), quantity.
    auto* heads = new QHBoxLayout;
    heads->setSpacing(0);
    heads->setContentsMargins(4, 0, 0, 0);
    // Widths in characters for headings 3 to 5; heading 6, the quantity, keeps its natural width.
    const int cols[] = {4, 7, 61};
    for (int i = 3; i <= 6; ++i) {
        if (i < 6) lbl_Ttl[i]->setFixedWidth(LineWidth(cols[i - 3]));
        heads->addWidget(lbl_Ttl[i]);
    }
    heads->addStretch(1);
    layout->addLayout(heads);
    lst_Pnc = make_line_list("lst_Pnc", true);
    // list_control_ hands lst_Pnc to the library calls through hwnd(); lines are added, replaced
    // and deleted there, not in this file.
    list_control_ = std::make_unique<ListBoxControl>(lst_Pnc);
    on_line_double_click(*this, lst_Pnc, "lst_Pnc_DblClick", [this](int) { edit_line(); });
    layout->addWidget(lst_Pnc, 1);
}

Kpnc::~Kpnc() = default;

// Turns typed text into two digits. Text that is not a number, or is below 1, becomes "01", and
// numbers above 99 become 99: "5" gives "05", "0" gives "01", "123" gives "99".
std::string Kpnc::entry_quantity(const QString& typed) {
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 1) return "01";
    const int q = n > 99 ? 99 : n;
    return {static_cast<char>('0' + q / 10), static_cast<char>('0' + q % 10)};
}

void Kpnc::on_load() {
    Hourglass pointer;
    EditLine = -1;
    // Screen texts are read from this base: the title at base, the headings at base+1 to base+6.
    const int base = group_ ? 3500 : 1600;
    const QString title = TitleText(base, 41);
    if (group_) {
        RouteContext& ctx = route_context();
        // The buffers are filled with spaces to their fixed widths, then handed to VBKgrpGetGroup
        // as views over the context's own storage, so whatever it writes lands in SelGroupCode and
        // SelGroupName.
        ctx.SelGroupCode.assign(kGroupCodeWidth, ' ');
        ctx.SelGroupName.assign(kGroupNameWidth, ' ');
        VbString code{ctx.SelGroupCode.data(), static_cast<int32_t>(kGroupCodeWidth)};
        VbString name{ctx.SelGroupName.data(), static_cast<int32_t>(kGroupNameWidth)};
        lib::VBKgrpGetGroup(&code, &name);
    }
    setWindowTitle(title);
    lbl_title->setText(title);
    const int widths[7] = {0, 10, 5, 3, 6, 20, 5};
    for (int i = 1; i <= 6; ++i) lbl_Ttl[i]->setText(ScreenText(base + i, widths[i]));
    cmd_Pnc->setText(Caption(ScreenText(403, 7)));
    DispVehicleInfo(*this, true);
    msg(kMsgGuide);
    set_key_captions({{1, 200}, {3, 202}, {4, 203}, {6, 205}, {10, 209}, {11, 210}, {12, 211}});
    // Reset so that the first activation after a load opens the group pick list.
    PickShown = 0;
}

// PickShown stays 1 after that, so later activations only focus the code box; F12 opens the pick
// list again.
void Kpnc::on_activate() {
    if (group_ && PickShown == 0) {
        // Marked first: the pick list's closing activates this screen again.
        PickShown = 1;
        KGRP_GroupPick();
        // If the pick list's outcome unloaded the screen, nothing more is done.
        if (!loaded()) return;
    }
    focus_pnc();
}

void Kpnc::focus_pnc() { txt_Pnc->setFocus(Qt::OtherFocusReason); }

void Kpnc::on_function_key(int n) {
    switch (n) {
        case 1:
            if (group_)
                ShowHelpByName("Kgrl");
            else
                ShowHelp(*this);
            msg(kMsgGuide);
            break;
        case 3: go_back(); break;
        case 4: go_menu(); break;
        case 6:
            msg(kMsgGuide);
            HardCopy(*this, lbl_Msg);
            break;
        case 10: KPNC_Exec(); break;
        case 11: KPNC_Clear(); break;
        case 12:
            if (group_) KGRP_GroupPick();
            break;
        default: break;
    }
}

bool Kpnc::on_other_key(int key_code) {
    // Enter in the list toggles the current line's mark; any other case returns false and the key
    // goes on.
    if (key_code != kKeyEnter || focusWidget() != lst_Pnc) return false;
    toggle_current_line(lst_Pnc);
    return true;
}

bool Kpnc::eventFilter(QObject* watched, QEvent* event) {
    // Until the screen is loaded, keys pass through unfiltered.
    if (!loaded()) return false;
    if (event->type() == QEvent::KeyPress) {
        bool consumed = false;
        // A press is swallowed only when key_press says so; releases are never swallowed.
        run("KeyPress", [&] { consumed = key_press(watched, static_cast<QKeyEvent*>(event)); });
        return consumed;
    }
    if (event->type() == QEvent::KeyRelease) run("KeyUp", [&] { key_release(watched, static_cast<QKeyEvent*>(event)); });
    return false;
}

bool Kpnc::key_press(QObject* box, QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return false;
    // Enter in either box submits the entry.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        msg(kMsgGuide);
        KPNC_Entry();
        return true;
    }
    const QString text = event->text();
    // Backspace and keys that produce no text, such as arrows, pass through.
    if (key == Qt::Key_Backspace || text.isEmpty()) return false;
    const QChar c = text[0];
    // The quantity box takes digits only; anything else beeps and is dropped.
    if (box == txt_Qty) {
        if (is_digit(c)) return false;
        Beep();
        return true;
    }
    // Lower-case letters are inserted upper-case in their place, so typing 'a' puts 'A' in the
    // box.
    if (c >= 'a' && c <= 'z') {
        txt_Pnc->insert(QString(c.toUpper()));
        return true;
    }
    if (is_digit(c) || (c >= 'A' && c <= 'Z')) return false;
    if (c == '*' && txt_Pnc->text().size() >= kMinWildcard) return false;
    Beep();
    return true;
}

void Kpnc::key_release(QObject* box, QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return;
    // Reaching kPncMax in the code box moves to the start of the quantity; back at position 0 in
    // the quantity box, focus returns to the end of the code box.
    if (box == txt_Pnc && txt_Pnc->cursorPosition() >= kPncMax) {
        txt_Qty->setFocus(Qt::TabFocusReason);
        txt_Qty->setCursorPosition(0);
    } else if (box == txt_Qty && txt_Qty->cursorPosition() == 0) {
        txt_Pnc->setFocus(Qt::BacktabFocusReason);
        txt_Pnc->setCursorPosition(kPncMax);
    }
}

void Kpnc::KPNC_Entry() {
    Hourglass pointer;
    msg(kMsgGuide);
    const std::string code = to_ansi(txt_Pnc->text());
    int16_t wildcard = 0;
    // A rejected code beeps twice around the message and leaves both boxes as typed.
    if (lib::VBKpncCheckPnc(code.c_str(), &wildcard) != 0) {
        Beep();
        msg(kMsgNotPnc);
        Beep();
        return focus_pnc();
    }
    if (wildcard == 1) return pick_from_prefix(code);

    const std::string qty = entry_quantity(txt_Qty->text());
    // -1 in EditLine asks for an append, and a row index asks for that row to be replaced; the
    // library writes back into line.
    int16_t line = EditLine;
    if (lib::VBKpncAddRepPnc(list_control_->hwnd(), code.c_str(), qty.c_str(), &line) != 0) return system_error();
    // The line index comes back as the status of an append.
    if (EditLine == -1 && line == kStatusFull) {
        msg(kMsgListFull);
        Beep();
        return focus_pnc();
    }
    if (line == kStatusNoCd) return go_menu();
    // After a success both boxes clear and EditLine returns to -1, so the next Enter appends.
    txt_Pnc->clear();
    txt_Qty->clear();
    EditLine = -1;
    focus_pnc();
}

void Kpnc::pick_from_prefix(const std::string& code) {
    msg(kMsgProgress);
    RouteContext& ctx = route_context();
    // The path buffer is zero-filled to kWorkPathWidth, and the library writes into it through the
    // VbString view.
    ctx.PncPopPath.assign(kWorkPathWidth, '\0');
    VbString path{ctx.PncPopPath.data(), static_cast<int32_t>(ctx.PncPopPath.size())};
    int16_t count = 0, status = 0;
    if (lib::VBKpncMakePncLst(code.c_str(), &count, &path, &status) != 0) return system_error();
    if (status == kStatusShortPrefix) {
        Beep();
        msg(kMsgNotPnc);
        return focus_pnc();
    }
    if (status == kStatusNoCd) return go_menu();
    if (count <= 0) {
        msg(kMsgNothingFound);
        Beep();
        return focus_pnc();
    }
    // Spnc finds lst_Pnc through the context; the tests show its picks appended to this list.
    ctx.PncEntryList = lst_Pnc;
    SetDefaultPointer();
    ShowModalOwned(load_form("Spnc"), this);
    if (!loaded()) return;
    if (ctx.PickListToMenu != 0) return go_menu();
    msg(kMsgGuide);
    // The code box keeps the typed prefix; only the quantity clears.
    txt_Qty->clear();
    EditLine = -1;
    focus_pnc();
}

void Kpnc::edit_line() {
    const int row = lst_Pnc->currentRow();
    if (row < 0) return;
    const std::string line = to_ansi(lst_Pnc->item(row)->text());
    EditLine = static_cast<int16_t>(row);
    // Code and quantity are read from fixed columns: the code at 4 for 6 characters, the quantity
    // at 72 for 2. "000 16100  …" then gives "16100 ". Shorter lines leave the boxes empty.
    txt_Pnc->setText(from_ansi(line.size() > 4 ? line.substr(4, 6) : std::string()));
    txt_Qty->setText(from_ansi(line.size() > 72 ? line.substr(72, 2) : std::string()));
    // Focus goes to the quantity, while the code stays editable.
    txt_Qty->setFocus(Qt::OtherFocusReason);
}

void Kpnc::delete_lines() {
    // Deletes the marked lines through the library, which renumbers those that follow, as the
    // tests show.
    lib::VBKpncDelPnc(list_control_->hwnd());
    txt_Pnc->clear();
    txt_Qty->clear();
    focus_pnc();
    EditLine = -1;
}

void Kpnc::KPNC_Clear() {
    EditLine = -1;
    // Clears the list directly, without a library call.
    lst_Pnc->clear();
    txt_Pnc->clear();
    txt_Qty->clear();
    focus_pnc();
    msg(kMsgGuide);
}

void Kpnc::KPNC_Exec() {
    Hourglass pointer;
    msg(kMsgGuide);
    if (lst_Pnc->count() == 0) {
        msg(kMsgEmptyList);
        return Beep();
    }
    int16_t status = 0;
    // The library writes the list out; a full status refuses the hand-over with nothing opened.
    if (lib::VBKpncWriteSelectTmp(list_control_->hwnd(), &status) != 0) return system_error();
    if (status == kStatusFull) {
        msg(kMsgListFull);
        return Beep();
    }
    if (status == kStatusNoCd) return go_menu();
    msg(kMsgOpening);
    open_next("Pnho");
}

void Kpnc::KGRP_GroupPick() {
    RouteContext& ctx = route_context();
    ctx.GrpPncEntryList = lst_Pnc;
    // Group variant only: Kgpl reaches lst_Pnc through GrpPncEntryList and may send the screen to
    // the menu.
    ShowModalOwned(load_form("Kgpl"), this);
    if (!loaded()) return;
    if (ctx.PickListToMenu != 0) return go_menu();
    msg(kMsgGuide);
}

// Both form names are registered here; the tests open the Kgrp name and use it as a Kpnc.
PX_FORM(Kpnc);
PX_FORM(Kgrp);

}  // namespace px::search
