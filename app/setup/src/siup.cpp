/*
 * A setup screen that shows and edits the settings held in PXDROM.SYS: the area, the data
 * language, the menu language, two drive letters, a list of programs and one file path. On load it
 * saves the working directory, sets every caption from screen texts and fills the controls by
 * parsing PXDROM.SYS line by line. F10 restores that directory, stages each choice with the setup
 * library, has the library write them and reads the file back so the screen shows what is now in
 * effect. A load failure is kept in load_state and reported on the next activation, which leaves
 * the screen.
 */
#include "setup/siup.h"

#include <fstream>

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/drives.h"
#include "platform/false_restrict.h"
#include "pxall/env.h"
#include "setup/drive_list.h"
#include "setup/setup_entries.h"
#include "shell/codepage.h"
#include "shell/help.h"
#include "shell/listbox.h"
#include "shell/messages.h"
#include "shell/printing.h"
#include "shell/seams.h"
#include "shell/stack.h"

namespace px {

namespace {

constexpr int16_t kMsgGuide = 152;
constexpr int16_t kMsgWritten = 402;
constexpr int16_t kMsgNoTexts = 870;
constexpr int16_t kMsgTooLong = 869;
constexpr int16_t kMsgSystemError = 999;
// Radio-button ids of the four languages; kLangTexts holds, at the same position, the screen-text
// number of each one's caption.
constexpr std::array<int, 4> kLangIndexes = {1, 3, 4, 5};
constexpr std::array<int, 4> kLangTexts = {2522, 2523, 2524, 2525};
// Tokens searched for in the ECMSTALL line, in the order of the area buttons 0 to 3.
constexpr std::array<const char*, 4> kAreaNames = {"EU:", "GR:", "US:", "JP:"};

// Selects the button of that id, or none when the group has no such button.
void select(QButtonGroup* group, int id) {
    // An exclusive group cannot have all of its buttons unchecked, so exclusivity is lifted while
    // every button is set; an id no button has leaves the group with nothing checked.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

// Gives an empty string when the line ends before `from`; substr clamps `n`, so a short value
// comes back whole.
std::string mid(const std::string& line, size_t from, size_t n) { return line.size() > from ? line.substr(from, n) : ""; }

// Lends the string's own buffer, so the callee writes into it in place; the string must outlive
// the view and must not be resized while it is lent.
VbString vb(std::string& s) { return VbString{s.data(), static_cast<int32_t>(s.size())}; }

}  // namespace

Siup::Siup() : Form(kName) {
    // Keys 1, 3, 4, 6 and 10 are the ones on_key_down handles.
    auto* layout = make_frame({.size = {820, 640}, .keys = {1, 3, 4, 6, 10}, .bars = FrameSpec::Bars::KeysThenMessage});
    // Box 3 holds the latest-language label; boxes 4 and 5 (the two drive lists) sit inside box 8;
    // box 6 holds the program list and box 7 the file path.
    for (int i = 0; i < 9; ++i) {
        frm_siup[i] = new QGroupBox(this);
        frm_siup[i]->setObjectName(QString("frm_siup_%1").arg(i));
    }
    country_group = new QButtonGroup(this);
    data_lang_group = new QButtonGroup(this);
    lang_group = new QButtonGroup(this);
    auto* areas = new QVBoxLayout(frm_siup[0]);
    for (int i = 0; i < 4; ++i) {
        opt_Country[i] = new QRadioButton(frm_siup[0]);
        opt_Country[i]->setObjectName(QString("opt_Country_%1").arg(i));
        country_group->addButton(opt_Country[i], i);
        areas->addWidget(opt_Country[i]);
    }
    auto* data = new QVBoxLayout(frm_siup[1]);
    auto* menu = new QVBoxLayout(frm_siup[2]);
    for (int n : kLangIndexes) {
        opt_DataLang[n] = new QRadioButton(frm_siup[1]);
        opt_DataLang[n]->setObjectName(QString("opt_DataLang_%1").arg(n));
        data_lang_group->addButton(opt_DataLang[n], n);
        data->addWidget(opt_DataLang[n]);
    }
    // The menu language has one more choice than the data language: id 9, which MENULANG "OTHER"
    // selects.
    for (int n : {1, 3, 4, 5, 9}) {
        opt_Lang[n] = new QRadioButton(frm_siup[2]);
        opt_Lang[n]->setObjectName(QString("opt_Lang_%1").arg(n));
        lang_group->addButton(opt_Lang[n], n);
        menu->addWidget(opt_Lang[n]);
    }
    lbl_Index[0] = new QLabel(frm_siup[3]);
    lbl_Index[0]->setObjectName("lbl_Index_0");
    (new QVBoxLayout(frm_siup[3]))->addWidget(lbl_Index[0]);
    auto* drives = new QHBoxLayout(frm_siup[8]);
    Drv_Price = new QComboBox(frm_siup[4]);
    Drv_Price->setObjectName("Drv_Price");
    Drv_Localp = new QComboBox(frm_siup[5]);
    Drv_Localp->setObjectName("Drv_Localp");
    setup::fill_drive_list(Drv_Price);
    setup::fill_drive_list(Drv_Localp);
    (new QVBoxLayout(frm_siup[4]))->addWidget(Drv_Price);
    (new QVBoxLayout(frm_siup[5]))->addWidget(Drv_Localp);
    drives->addWidget(frm_siup[4]);
    drives->addWidget(frm_siup[5]);

    auto* programs = new QGridLayout(frm_siup[6]);
    lbl_SubIndex[0] = new QLabel(frm_siup[6]);
    lst_IntfP = new QListWidget(frm_siup[6]);
    lst_IntfP->setObjectName("lst_IntfP");
    cmd_Add1 = new QPushButton(frm_siup[6]);
    cmd_Add1->setObjectName("cmd_Add1");
    cmd_Del1 = new QPushButton(frm_siup[6]);
    cmd_Del1->setObjectName("cmd_Del1");
    programs->addWidget(lbl_SubIndex[0], 0, 0, 1, 2);
    programs->addWidget(lst_IntfP, 1, 0, 2, 1);
    programs->addWidget(cmd_Add1, 1, 1);
    programs->addWidget(cmd_Del1, 2, 1);
    auto* saved = new QGridLayout(frm_siup[7]);
    lbl_SubIndex[1] = new QLabel(frm_siup[7]);
    txt_IntfF = new QLineEdit(frm_siup[7]);
    txt_IntfF->setObjectName("txt_IntfF");
    cmd_Add2 = new QPushButton(frm_siup[7]);
    cmd_Add2->setObjectName("cmd_Add2");
    cmd_Del2 = new QPushButton(frm_siup[7]);
    cmd_Del2->setObjectName("cmd_Del2");
    saved->addWidget(lbl_SubIndex[1], 0, 0, 1, 3);
    saved->addWidget(txt_IntfF, 1, 0);
    saved->addWidget(cmd_Add2, 1, 1);
    saved->addWidget(cmd_Del2, 1, 2);

    auto* grid = new QGridLayout();
    grid->addWidget(frm_siup[0], 0, 0);
    grid->addWidget(frm_siup[1], 0, 1);
    grid->addWidget(frm_siup[2], 0, 2);
    grid->addWidget(frm_siup[3], 1, 0, 1, 2);
    grid->addWidget(frm_siup[8], 1, 2);
    grid->addWidget(frm_siup[6], 2, 0, 1, 3);
    grid->addWidget(frm_siup[7], 3, 0, 1, 3);
    layout->addLayout(grid, 1);

    connect(cmd_Add1, &QPushButton::clicked, this, [this] { run("cmd_Add1_Click", [&] { cmd_Add1_Click(); }); });
    connect(cmd_Del1, &QPushButton::clicked, this, [this] { run("cmd_Del1_Click", [&] { cmd_Del1_Click(); }); });
    connect(cmd_Add2, &QPushButton::clicked, this, [this] { run("cmd_Add2_Click", [&] { cmd_Add2_Click(); }); });
    connect(cmd_Del2, &QPushButton::clicked, this, [this] { run("cmd_Del2_Click", [&] { cmd_Del2_Click(); }); });
}

int Siup::selected(const QButtonGroup* group) {
    int id = group->checkedId();
    // checkedId is -1 when nothing is checked; 0 is no language button's id, so callers treat 0 as
    // "none".
    return id < 0 ? 0 : id;
}

void Siup::on_load() {
    QString cwd = QDir::currentPath();
    // An empty directory name, or one longer than 256 bytes in the local encoding, cannot be
    // stored; captions and file contents are then skipped and the error waits for on_activate.
    if (cwd.isEmpty() || cwd.toLocal8Bit().size() > 256) {
        WriteErrorLog("PXSIUP", "Form_Load", "GetCurrentDirectory", 100, 0, 0);
        load_state = 2;
        return;
    }
    saved_directory_ = cwd.toStdString();
    setWindowTitle(ScrText(2500, 40));
    frm_siup[0]->setTitle(ScrText(2516, 30));
    frm_siup[1]->setTitle(ScrText(2521, 30));
    frm_siup[2]->setTitle(ScrText(2527, 30));
    frm_siup[3]->setTitle(ScrText(2528, 40));
    frm_siup[6]->setTitle(ScrText(2529, 41));
    frm_siup[7]->setTitle(frm_siup[6]->title());
    frm_siup[8]->setTitle(ScrText(2532, 44));
    frm_siup[4]->setTitle(ScrText(2533, 38));
    frm_siup[5]->setTitle(ScrText(2534, 38));
    lbl_SubIndex[0]->setText(ScrText(2530, 50));
    lbl_SubIndex[1]->setText(ScrText(2531, 46));
    for (int i = 0; i < 4; ++i) opt_Country[i]->setText(ScrText(2517 + i, 10));
    for (size_t k = 0; k < kLangIndexes.size(); ++k) {
        opt_DataLang[kLangIndexes[k]]->setText(ScrText(kLangTexts[k], 10));
        opt_Lang[kLangIndexes[k]]->setText(ScrText(kLangTexts[k], 10));
    }
    opt_Lang[9]->setText(ScrText(2526, 10));
    cmd_Add1->setText(ScrText(2535, 7));
    cmd_Add2->setText(ScrText(2535, 7));
    cmd_Del1->setText(ScrText(2536, 7));
    cmd_Del2->setText(ScrText(2536, 7));
    DispMsg(kMsgGuide, lbl_Msg);
    cmd_PF(1)->setText(ScrText(200, 8));
    cmd_PF(3)->setText(ScrText(202, 8));
    cmd_PF(4)->setText(ScrText(203, 8));
    cmd_PF(6)->setText(ScrText(205, 8));
    cmd_PF(10)->setText(ScrText(209, 9));
    int32_t rc = SIUP_Read_Pxdrom();
    if (rc != 0) {
        WriteErrorLog("PXSIUP", "Form_Load", "SIUP_Read_Pxdrom", rc, 0, 0);
        load_state = 2;
    }
}

void Siup::on_activate() {
    // Only a failed load (state 2) reaches system_error.
    if (load_state != 2) return;
    // Reported once: the error dialog's closing activates the screen again.
    load_state = 0;
    system_error();
}

void Siup::on_unload() {
    if (!saved_directory_.empty()) QDir::setCurrent(QString::fromStdString(saved_directory_));
}

void Siup::system_error() {
    DispMsg(kMsgSystemError, lbl_Msg);
    ShowErrorDialog(*this);
    ScrBackToMenu();
    unload_form(*this);
}

bool Siup::on_key_down(int key_code) {
    if (key_code == key_f(1)) {
        DispMsg(kMsgGuide, lbl_Msg);
        ShowHelp(*this);
    } else if (key_code == key_f(3)) {
        ScrBack();
        unload_form(*this);
    } else if (key_code == key_f(4)) {
        ScrBackToMenu();
        unload_form(*this);
    } else if (key_code == key_f(6)) {
        HardCopy(*this, lbl_Msg);
        DispMsg(kMsgGuide, lbl_Msg);
    } else if (key_code == key_f(10)) {
        SIUP_Exec_PF10();
    }
    return false;
}

bool Siup::SIUP_Get_User_File(QString* path) {
    std::string dir(256, '\0');
    VbString s = vb(dir);
    lib::setup::VBGetPathName(1, &s);
    dir.resize(dir.find('\0') == std::string::npos ? dir.size() : dir.find('\0'));
    FileChoice choice;
    choice.filter = "Exe Files (*.exe)|*.exe|All Files (*.*)|*.*";
    auto host = plat::host_path(dir);
    // Without a host form of the directory, the file dialog opens without an initial directory.
    choice.initial_dir = host ? QString::fromStdString(*host) : QString();
    QString chosen = ChooseFile(this, choice);
    if (chosen.isEmpty()) return false;
    // Stored beside the other paths of the environment file, in their form.
    *path = QString::fromStdString(plat::windows_path(chosen.toStdString()));
    return true;
}

int32_t Siup::SIUP_Read_Pxdrom() {
    auto host = plat::host_path("PXDROM.SYS");
    // When there is no host path the stream is opened on an empty name, which fails, and both
    // cases lead to the same error.
    std::ifstream in(host ? *host : std::string(), std::ios::binary);
    if (!host || !in) {
        WriteErrorLog("PXSIUP", "SIUP_Read_Pxdrom", "OnErrorTrap", kErrFileNotFound, 0, 0);
        return kErrFileNotFound;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Lines ending in CRLF lose the CR, so values taken by position do not carry it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The start-up reads nothing of a line too long for it, nor of the
        // lines after it: they are not shown as in effect either.
        if (!pxall::env_line_fits(line)) break;
        if (line.compare(0, 8, "ECMSTALL") == 0) {
            for (int i = 0; i < 4; ++i) opt_Country[i]->setEnabled(line.find(kAreaNames[i]) != std::string::npos);
        } else if (line.compare(0, 8, "CRNTAREA") == 0) {
            std::string v = mid(line, 9, 2);
            // "CRNTAREA=US" gives mid(9, 2) = "US" and button 2; any value other than EU, GR or
            // US, JP among them, selects button 3.
            select(country_group, v == "EU" ? 0 : v == "GR" ? 1 : v == "US" ? 2 : 3);
        } else if (line.compare(0, 8, "LANGUAGE") == 0) {
            std::string v = mid(line, 9, 6);
            // A language the screen has no button for selects none, so that
            // F10 keeps it as stored.
            select(data_lang_group, v == "ENGLIS" ? 1 : v == "FRENCH" ? 3 : v == "GERMAN" ? 4 : v == "SPANIS" ? 5 : 0);
            int16_t number = 0;
            std::string name(12, ' ');
            VbString s = vb(name);
            QString caption;
            // The label shows the caption of the data-language button whose id matches the number
            // returned; it stays empty when the call fails or the number matches no button.
            if (lib::setup::VBGet_Latest_Lang(&number, &s) == 0)
                for (int n : kLangIndexes)
                    if (n == number) caption = opt_DataLang[n]->text();
            lbl_Index[0]->setText(caption);
        } else if (line.compare(0, 8, "MENULANG") == 0) {
            std::string v = mid(line, 9, 6);
            select(lang_group, v == "ENGLIS"   ? 1
                               : v == "FRENCH" ? 3
                               : v == "GERMAN" ? 4
                               : v == "SPANIS" ? 5
                               : v == "OTHER"  ? 9
                                               : 0);
        } else if (line.compare(0, 5, "PRICE") == 0) {
            // Each key is followed by one separator, so "PRICE=D" has its drive letter at index 6
            // and LOCALP at index 7, just as the 8-letter keys take their values from index 9.
            if (line.size() > 6) setup::set_drive(Drv_Price, line[6]);
        } else if (line.compare(0, 6, "LOCALP") == 0) {
            if (line.size() > 7) setup::set_drive(Drv_Localp, line[7]);
        } else if (line.compare(0, 8, "EXPPFSAD") == 0) {
            txt_IntfF->setText(from_ansi(mid(line, 9, 256)));
        } else if (line.compare(0, 8, "EXPPPNHO") == 0) {
            // Cleared first, so reading the file again after F10 does not list the programs twice.
            lst_IntfP->clear();
            std::string rest = mid(line, 9, std::string::npos);
            size_t comma;
            while ((comma = rest.find(',')) != std::string::npos && lst_IntfP->count() < kMaxPrograms) {
                lst_IntfP->addItem(from_ansi(rest.substr(0, comma)));
                rest = rest.substr(comma + 1);
            }
            // After the loop, rest is the piece after the last comma: "A.EXE,B.EXE" adds "A.EXE"
            // in the loop and "B.EXE" here, while a trailing comma leaves an empty rest, which
            // adds nothing.
            if (lst_IntfP->count() < kMaxPrograms && rest.find(',') == std::string::npos && rest.size() > 1)
                lst_IntfP->addItem(from_ansi(rest));
        }
    }
    return 0;
}

void Siup::cmd_Add1_Click() {
    QString path;
    // A file chosen while the list already holds kMaxPrograms entries is dropped without a
    // message.
    if (SIUP_Get_User_File(&path) && lst_IntfP->count() < kMaxPrograms) lst_IntfP->addItem(path);
}

void Siup::cmd_Del1_Click() {
    int row = lst_IntfP->currentRow();
    // Deletes only when a row is current and its text is not empty.
    if (row >= 0 && !lst_IntfP->item(row)->text().isEmpty()) remove_list_line(lst_IntfP, row);
}

void Siup::cmd_Add2_Click() {
    QString path;
    if (SIUP_Get_User_File(&path)) txt_IntfF->setText(path);
}

void Siup::cmd_Del2_Click() { txt_IntfF->clear(); }

void Siup::SIUP_Exec_PF10() {
    auto fail = [this](const char* step, int32_t n) {
        WriteErrorLog("PXSIUP", "SIUP_Exec_PF10", step, n, 0, 0);
        system_error();
    };
    // The directory saved at load is restored before anything is staged; failing to restore it
    // logs code 100 and leaves the screen.
    if (!QDir::setCurrent(QString::fromStdString(saved_directory_))) return fail("SetCurrentDirectory", 100);
    int menu_lang = selected(lang_group);
    // A menu language the screen has no button for stays as stored: nothing
    // is checked or staged for it.
    if (menu_lang != 0) {
        // A menu language whose screen-message file does not pass the check stops F10 before
        // anything is staged or written.
        if (lib::setup::Check_ScrMsgFile(menu_lang) != 0) {
            DispMsg(kMsgNoTexts, lbl_Msg);
            Beep();
            return;
        }
    }
    // The value is taken by copy, so its buffer stays alive for the whole library call; kinds 0 to
    // 6 are area, data language, menu language, the two drives, the program list and the file
    // path.
    auto stage = [](int16_t kind, std::string value) {
        VbString s{value.data(), static_cast<int32_t>(value.size())};
        lib::setup::VBGet_Setup_Data(kind, &s);
    };
    if (menu_lang != 0) stage(2, std::to_string(menu_lang));
    // checkedId is used here, not selected(), because 0 is a real area id; -1 means none is
    // checked, and an area that ECMSTALL disabled is not staged either.
    int area = country_group->checkedId();
    if (area >= 0 && opt_Country[area]->isEnabled()) stage(0, std::to_string(area));
    int data_lang = selected(data_lang_group);
    if (data_lang != 0) stage(1, std::to_string(data_lang));
    // Drive texts are staged in upper case.
    stage(3, to_ansi(Drv_Price->currentText().toUpper()));
    stage(4, to_ansi(Drv_Localp->currentText().toUpper()));
    std::string joined;
    // Joined with commas, the form EXPPPNHO is split on when read: "A.EXE" and "B.EXE" give
    // "A.EXE,B.EXE".
    for (int k = 0; k < lst_IntfP->count() && k < kMaxPrograms; ++k) {
        PX_FALSE_RESTRICT_BEGIN
        joined += (k ? "," : "") + to_ansi(lst_IntfP->item(k)->text());
        PX_FALSE_RESTRICT_END
    }
    stage(5, joined);
    stage(6, to_ansi(txt_IntfF->text()));
    int16_t rc = lib::setup::Write_Initial_Data();
    // A too-long settings line is told apart from other failures and the screen stays open.
    if (rc == lib::setup::kSettingsLineTooLong) {
        // Nothing was written or kept: the choices stay on the screen.
        DispMsg(kMsgTooLong, lbl_Msg);
        Beep();
        return;
    }
    if (rc != 0) return fail("Write_Initial_Data", rc);
    DispMsg(kMsgWritten, lbl_Msg);
    // Screen texts are reloaded before the file is read again, so the controls reflect the
    // settings just written.
    lib::setup::Reload_ScrMsgFile();
    int32_t r = SIUP_Read_Pxdrom();
    if (r != 0) return fail("SIUP_Read_Pxdrom", r);
}

PX_FORM(Siup);

}  // namespace px
