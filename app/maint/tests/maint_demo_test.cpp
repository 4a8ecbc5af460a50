// The maintenance screens on the demo installation that pxmkdemo writes,
// through the real libraries: a menu text edited and shown by the menu, a
// user part group made, offered by the search routes' group list and
// printed to a PDF.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "demo_texts.h"
#include "maint/maint_entries.h"
#include "maint/sscr.h"
#include "maint/stgp.h"
#include "shell/grid.h"
#include "shell/gyom.h"
#include "shell/listbox.h"
#include "shell/program.h"
#include "shell/seams.h"
#include "shell/stack.h"
#include "support/fixture.h"

namespace pxtest {
namespace {

namespace fs = std::filesystem;
using px::maint::Sscr;
using px::maint::Ssed;
using px::maint::Stgp;

// The search routes' group list loads the groups through this entry.
px::Declared<int32_t(const char*)> VBKgrlSetGroupCode{"PXKROT", "_VBKgrlSetGroupCode@4"};
px::Declared<int32_t(int16_t*)> VBKgrlLoad{"PXKROT", "_VBKgrlLoad@4"};

// Reads the whole file as raw bytes; binary mode keeps the CRLF line ends of the .SCR file, so the
// menu test can compare it byte for byte.
std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Whether `text` holds `left`, one blank or more, then `right` (the text tool
// may narrow the gap between two printed columns).
bool spaced_apart(const std::string& text, const std::string& left, const std::string& right) {
    // Every occurrence of `left` is tried, each search starting one past the last hit, so an
    // earlier match with the wrong neighbour does not end the search. Example: in "15601A
    // ELEMENT, OIL FILTER" with left "15601A", at is 0, gap is 6 and next is 8, where "ELEMENT,
    // OIL FILTER" starts, so the result is true.
    for (size_t at = text.find(left); at != std::string::npos; at = text.find(left, at + 1)) {
        const size_t gap = at + left.size();
        const size_t next = text.find_first_not_of(' ', gap);
        // `next > gap` demands at least one blank after `left`, and npos means only blanks run to
        // the end of the text.
        if (next > gap && next != std::string::npos && text.compare(next, right.size(), right) == 0) return true;
    }
    return false;
}

// Each test gets its own freshly generated demo installation in a temporary directory, runs the
// program with that installation as the current directory, and prints through the Qt printer into
// a private print directory; TearDown undoes all of it.
class MaintDemoTest : public FormsTest {
protected:
    // Skips rather than fails when a needed library or the generator is not built.
    void SetUp() override {
        FormsTest::SetUp();
        std::string maker = std::string(PX_BIN_DIR) + "/pxmkdemo";
        for (const char* lib : {"libPXSTUP.so", "libPXSTGP.so", "libPXKROT.so"})
            if (!fs::exists(fs::path(PX_BIN_DIR) / lib)) GTEST_SKIP() << lib << " is not built";
        if (!fs::exists(maker)) GTEST_SKIP() << "pxmkdemo is not built";
        // mkdtemp fills in the XXXXXX of the writable string in place, so root_ is copied only
        // after it has succeeded.
        std::string tmpl = (fs::temp_directory_path() / "pxmaint-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        // Both paths are single-quoted for the shell; the generator writes its installation under
        // root_/demo and must exit with 0.
        ASSERT_EQ(std::system(("'" + maker + "' '" + root_ + "/demo' > /dev/null").c_str()), 0);
        install_ = fs::path(root_) / "demo/c/PXDROM";
        // The message texts are written only when the generator did not already leave PXDROM01.MSG
        // in PRG.
        if (!fs::exists(install_ / "PRG/PXDROM01.MSG")) pxbuild::demo::write_demo_texts(install_ / "PRG", install_);
        saved_cwd_ = fs::current_path();
        // TMP is remembered here, left unset while the program runs, and put back in TearDown.
        if (const char* t = std::getenv("TMP")) saved_tmp_ = t;
        unsetenv("TMP");
        fs::current_path(install_);
        print_dir_ = fs::path(root_) / "print";
        fs::create_directories(print_dir_);
        // The print test lists this directory and expects exactly one file in it after F2.
        setenv("PXDROM_PRINT_DIR", print_dir_.c_str(), 1);
        qt_printer_ = px::make_qt_printer();
        // The seam captures this, so qt_printer_ must outlive the running program; TearDown resets
        // it only after FormsTest::TearDown.
        px::seams().printer = [this]() -> px::PrintDevice& { return *qt_printer_; };
        ASSERT_TRUE(px::start_program());
        menu_ = static_cast<px::Gyom*>(px::loaded_form("Gyom"));
    }
    void TearDown() override {
        // Unloads any of these screens a test left open, then ends a still-running program with F3
        // on the menu.
        for (const char* f : {"Kgrr", "Ssed", "Sscr", "Stgp", "Stpm"})
            if (px::Form* form = px::loaded_form(f)) px::unload_form(*form);
        settle();
        if (px::loaded_form("Gyom") != nullptr && !px::program_ended()) key(*px::loaded_form("Gyom"), Qt::Key_F3);
        FormsTest::TearDown();
        qt_printer_.reset();
        unsetenv("PXDROM_PRINT_DIR");
        // An empty root_ means SetUp stopped before mkdtemp had succeeded, so the current
        // directory and TMP were never changed.
        if (root_.empty()) return;
        // The saved directory is restored before remove_all, so the tree being removed is no
        // longer the current directory.
        if (!saved_cwd_.empty()) fs::current_path(saved_cwd_);
        if (saved_tmp_) setenv("TMP", saved_tmp_->c_str(), 1);
        fs::remove_all(root_);
    }
    // A screen of the set-up menu: through the menu's item where the set-up
    // menu is built into the program, else pushed as the menu would.
    template <typename F>
    F* open_from_setup_menu(int item) {
        // The set-up menu's buttons are named cmd_Stup_<item>. A missing button is passed over,
        // and the fallback push below then opens the screen instead.
        if (px::form_exists("Stpm")) {
            px::ScrPush(px::load_form("Stpm"));
            settle();
            auto* b = px::loaded_form("Stpm")->findChild<QPushButton*>(QString("cmd_Stup_%1").arg(item));
            if (b != nullptr) b->click();
            settle();
        }
        // This covers both a missing Stpm screen and a button that did not open F.
        if (px::loaded_form(F::kName) == nullptr) {
            px::ScrPush(px::load_form(F::kName));
            settle();
        }
        return static_cast<F*>(px::loaded_form(F::kName));
    }
    // Types one character at a time and follows the window's focus after each, so that characters
    // typed after a focus change reach the control that now has it.
    static void type(QWidget* w, const QString& text) {
        w->setFocus();
        QWidget* target = w;
        for (QChar c : text) {
            QTest::keyClicks(target, QString(c));
            if (QWidget* f = w->window()->focusWidget()) target = f;
        }
    }

    std::string root_;
    fs::path install_, print_dir_, saved_cwd_;
    std::optional<std::string> saved_tmp_;
    std::unique_ptr<px::PrintDevice> qt_printer_;
    px::Gyom* menu_ = nullptr;
};

TEST_F(MaintDemoTest, MenuTextEditedExportedAndShownByTheMenu) {
    const std::string before = read(install_ / "PXDROM01.SCR");
    // The .SCR file holds a #PXGYOM section whose lines are a number, a blank and the text, each
    // ending in CRLF.
    ASSERT_NE(before.find("#PXGYOM\r\n1000 Parts Catalogue - Main Menu\r\n"), std::string::npos);
    Sscr* e = open_from_setup_menu<Sscr>(4);
    ASSERT_NE(e, nullptr);
    // Chooses the screen to edit by its title text.
    e->cbo_scrnm->setEditText("Parts Catalogue - Main Menu");
    int row = 0;
    // Row 0 is the header. The last row whose column 1 reads "7  Set-up" wins.
    for (int r = 1; r < e->msg_Screen->rows(); ++r)
        if (e->msg_Screen->text(r, 1) == "7  Set-up") row = r;
    ASSERT_GT(row, 0);
    e->msg_Screen->select(row, 0, row, 1);
    // The handler is registered before Return opens the Ssed dialog; it fills the new text and
    // confirms it.
    on_modal("Ssed", [](px::Form& f) {
        auto& d = static_cast<Ssed&>(f);
        d.txt_New->setText("7  Set-up and Upkeep");
        d.cmd_Ok->click();
    });
    QTest::keyClick(e->msg_Screen, Qt::Key_Return);
    settle();
    // Column 0 shows "*" on a row whose text was changed but not yet saved.
    EXPECT_EQ(e->msg_Screen->text(row, 0), "*");
    QTest::keyClick(e, Qt::Key_F10);
    settle();
    EXPECT_EQ(px::loaded_form(Sscr::kName), nullptr);
    std::string expected = before;
    // 16 is the length of "1007 7  Set-up\r\n": 4 + 1 + 1 + 2 + 6 + 2.
    expected.replace(expected.find("1007 7  Set-up\r\n"), 16, "1007 7  Set-up and Upkeep\r\n");
    EXPECT_EQ(read(install_ / "PXDROM01.SCR"), expected);
    // The save must leave no work file behind.
    EXPECT_FALSE(fs::exists(install_ / "WORK" / "SCREEN.TMP"));

    px::ScrBackToMenu();
    settle();
    // Activating the menu again makes it read its item texts anew, so the edited text shows on
    // button 7.
    menu_->run("Form_Activate", [this] { menu_->on_activate(); });
    EXPECT_EQ(menu_->cmd_Menu[7]->text(), "7  Set-up and Upkeep");
}

TEST_F(MaintDemoTest, GroupMadeOfferedByTheSearchRoutesAndPrinted) {
    Stgp* s = open_from_setup_menu<Stgp>(3);
    ASSERT_NE(s, nullptr);
    // Typed in lower case; the pop-up list later shows the code as "TST".
    type(s->txt_GroupCode, "tst");
    QTest::keyClicks(s->txt_Description, "timing belt job");
    QTest::keyClick(s->txt_Description, Qt::Key_Return);
    // Return in the description moves the screen on to entering part codes.
    ASSERT_EQ(s->entry_mode(), Stgp::kPncEntry);
    QTest::keyClicks(s->txt_Pnc, "15601a");
    QTest::keyClicks(s->txt_Pnc, "90341A");
    // A code that is not in the catalogue stays in the box and is not added, so the list keeps two
    // entries.
    QTest::keyClicks(s->txt_Pnc, "99999Z");  // not in the catalogue
    EXPECT_EQ(s->txt_Pnc->text(), "99999Z");
    ASSERT_EQ(s->lst_Pnc->count(), 2);
    // The lower-case code comes back in upper case with its part name.
    EXPECT_EQ(s->lst_Pnc->item(0)->text().trimmed(), "15601A  ELEMENT, OIL FILTER");
    // The rejected code is cleared before F10 saves the group.
    s->txt_Pnc->clear();
    QTest::keyClick(s, Qt::Key_F10);
    settle();
    EXPECT_EQ(s->entry_mode(), Stgp::kGroupEntry);

    // The pop-up offers it, and hands it back.
    s->cmd_GroupCode->click();
    auto* k = px::loaded_form("Kgrr");
    ASSERT_NE(k, nullptr);
    auto* list = k->findChild<QListWidget*>("lst_Group");
    int at = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith("  TST     TIMING BELT JOB")) at = i;
    ASSERT_GE(at, 0);
    list->setCurrentRow(at);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    // Choosing the group loads it back into the screen, with its description and both part codes.
    EXPECT_EQ(s->txt_Description->text(), "TIMING BELT JOB");
    EXPECT_EQ(s->lst_Pnc->count(), 2);

    // Printed: every group on its pages, this one with its part names.
    QTest::keyClick(s, Qt::Key_F2);
    settle();
    std::vector<fs::path> pdfs;
    for (const auto& f : fs::directory_iterator(print_dir_)) pdfs.push_back(f.path());
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string txt = (fs::path(root_) / "groups.txt").string();
    // -layout keeps the printed columns on their lines; the pdftotext tool must be installed.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdfs[0].string() + "' '" + txt + "'").c_str()), 0);
    const std::string text = read(txt);
    EXPECT_NE(text.find("USER PART GROUP LIST"), std::string::npos);
    EXPECT_NE(text.find("Page:001"), std::string::npos);
    EXPECT_NE(text.find("Group: SRV   SERVICE, 15000 KM / 12 MONTHS"), std::string::npos);
    // The code and its part name on one line (the text tool may narrow the gap).
    EXPECT_TRUE(spaced_apart(text, "15601A", "ELEMENT, OIL FILTER")) << text.substr(0, 1500);
    EXPECT_TRUE(spaced_apart(text, "Group: TST", "TIMING BELT JOB"));
    QTest::keyClick(s, Qt::Key_F3);
    settle();
    EXPECT_EQ(px::loaded_form(Stgp::kName), nullptr);

    // The search routes' group list reads the saved group from the files.
    int16_t status = -1;
    // Group code "***" is set before the load.
    VBKgrlSetGroupCode("***");
    // Only the return value is checked; the status word is not read afterwards.
    ASSERT_EQ(VBKgrlLoad(&status), 0);
    QListWidget groups;
    px::ListBoxControl box(&groups);
    px::maint::lib::VBMakeListGrpMei(box.hwnd());
    bool offered = false;
    // `|=` keeps the result true once any row matches.
    for (int i = 0; i < groups.count(); ++i) offered |= groups.item(i)->text().startsWith("  TST     TIMING BELT JOB");
    EXPECT_TRUE(offered);
    px::maint::lib::VBTermGrpTmp();
}

}  // namespace
}  // namespace pxtest
