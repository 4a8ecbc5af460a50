// The price set-up: fixed and CSV sources, pieces appended, the index at
// its block boundaries as the common library's price reader walks it, the
// refusals, and a failed import that leaves the prices in force.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/space.h"
#include "pxall/atomic_write.h"
#include "pxall/blocks.h"
#include "pxall/price_file.h"
#include "pxall/price_layout.h"
#include "price_setup.h"
#include "stup/stup.h"
#include "support/step_script.h"
#include "support/temp_env.h"

namespace ct = pxall::ctop;

namespace {

std::string kakaku(int i) {
    char r[64];
    std::snprintf(r, sizeof r, "P%011d%08dFIELD%05dNAME%016d", i * 3, i % 100000, i % 7, i);
    return std::string(r, 50);
}
std::string many(int from, int n, std::string (*rec)(int)) {
    std::string out;
    out.reserve(static_cast<size_t>(n) * 66);
    for (int i = from; i < from + n; ++i) out += rec(i);
    return out;
}
// A single-price record as a CSV line.
std::string csv_line(const std::string& r) {
    return r.substr(0, 12) + "," + r.substr(12, 8) + "," + r.substr(20, 10) + "," + r.substr(30, 20) + "\r\n";
}
uint32_t u32(const std::string& s, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

class PriceSetupTest : public ::testing::Test {
protected:
    pxtest::TempEnv env;
    void SetUp() override {
        unsigned char* top = pxall::get_ctop_addr();
        pxtest::set_field(top, ct::kMasterDir, ct::kDirSize, "C:\\MST");
        pxtest::set_field(top, ct::kPriceDir, ct::kDirSize, "C:\\MST");
        pxtest::set_field(top, ct::kWorkDir, ct::kDirSize, "C:\\WORK");
        env.mkdir("WORK");
        env.mkdir("SRC");
    }
    void TearDown() override { plat::clear_disk_space_limits(); }
    int import(const std::string& name, const std::string& bytes, int kind, int append) {
        env.write("SRC/" + name, bytes);
        std::string path = "C:\\SRC\\" + name + "   ";
        VbString s{path.data(), static_cast<int32_t>(path.size())};
        return stup_kakaku_setup(&s, static_cast<int16_t>(kind), static_cast<int16_t>(append));
    }
    // Files of the price folder beside the three of the prices in force.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(env.root() + "/MST")) {
            std::string n = e.path().filename().string();
            if (n != "PRICE.MST" && n != "KAKAKU.D" && n != "KAKAKU.IA") v.push_back(n);
        }
        return v;
    }
    // The reader's entry for a part number, or "" when it finds none.
    std::string lookup(const std::string& part, int price = 0) {
        pxall::CdHandle* h = nullptr;
        int detail = 0;
        if (pxall::kakaku_open(0, &h, &detail) != 0) return "no file";
        char entry[64] = {};
        int r = pxall::kakaku_read(entry, part.data(), 12, price, h, &detail);
        pxall::kakaku_close(&h);
        return r == 0 ? std::string(entry, 50) : std::string();
    }
};

TEST_F(PriceSetupTest, IndexAtItsBlockBoundaries) {
    struct Case {
        int records;
        uint32_t data_blocks, index_blocks, levels;
    } cases[] = {{36, 1, 1, 1}, {37, 2, 1, 1}, {3600, 100, 1, 1}, {3601, 101, 3, 2}};
    for (const auto& c : cases) {
        ASSERT_EQ(import("PRICE", many(1, c.records, kakaku), 1, 0), 0) << c.records;
        std::string mst = env.read("MST/PRICE.MST");
        ASSERT_EQ(mst.size(), 128u);
        EXPECT_EQ(mst.substr(96, 11), "KAKAKU  D  ");
        EXPECT_EQ(u32(mst, 96 + 20), c.data_blocks) << c.records;
        EXPECT_EQ(static_cast<uint32_t>(mst[96 + 30]), c.levels) << c.records;
        EXPECT_EQ(env.read("MST/KAKAKU.D").size(), c.data_blocks * 1800) << c.records;
        EXPECT_EQ(env.read("MST/KAKAKU.IA").size(), c.index_blocks * 1800) << c.records;
        for (int i : {1, c.records / 2 + 1, c.records}) EXPECT_EQ(lookup(kakaku(i).substr(0, 12)), kakaku(i)) << i;
        EXPECT_EQ(lookup("P99999999999"), "");
    }
    EXPECT_FALSE(env.exists("WORK/KAKAKU.TM3"));
    EXPECT_FALSE(env.exists("MST/KAKAKU.D$"));
    // Work files a killed import left go at the next one.
    for (const char* n : {"WORK/PRICE", "WORK/PRICE3", "WORK/KAKAKU.TM2"}) env.write(n, "left");
    ASSERT_EQ(import("PRICE", many(1, 36, kakaku), 1, 0), 0);
    for (const char* n : {"WORK/PRICE", "WORK/PRICE3", "WORK/KAKAKU.TM2"}) EXPECT_FALSE(env.exists(n)) << n;
}

TEST_F(PriceSetupTest, LargestSetAndOneRecordTooMany) {
    ASSERT_EQ(import("PRICE", many(1, 360000, kakaku), 1, 0), 0);
    for (int i = 1; i <= 360000; i += 1000) ASSERT_EQ(lookup(kakaku(i).substr(0, 12)), kakaku(i)) << i;
    const std::string before = env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.IA");
    std::string csv;
    for (int i = 1; i <= 360001; ++i) csv += csv_line(kakaku(i));
    std::string last_cut = csv;
    last_cut[last_cut.size() - 5] = '\t';
    // The source past the largest set is not kept, yet a line there that is
    // not a whole record is still reported, with its number.
    struct Case {
        const char* what;
        std::string name, bytes, logged;
    } cases[] = {
        {"fixed", "PRICE", many(1, 360001, kakaku), ""},
        {"CSV", "PRICE001.CSV", csv, ""},
        {"CSV, the last line not whole", "PRICE001.CSV", last_cut, "(848)(360001)(402)"},
    };
    for (const auto& c : cases) {
        const size_t lines = env.log_lines().size();
        EXPECT_EQ(import(c.name, c.bytes, 1, 0), 848) << c.what;
        EXPECT_EQ(env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.IA"), before) << c.what;
        EXPECT_EQ(leftovers(), std::vector<std::string>{}) << c.what;
        const auto log = env.log_lines();
        if (!c.logged.empty()) {
            ASSERT_GT(log.size(), lines) << c.what;
            EXPECT_NE(log.back().find(c.logged), std::string::npos) << log.back();
        }
    }
    EXPECT_EQ(lookup(kakaku(360000).substr(0, 12)), kakaku(360000));
    // Line ends after the largest set are no records.
    ASSERT_EQ(import("PRICE", many(2, 360000, kakaku) + std::string(10000, '\n'), 1, 0), 0);
    EXPECT_EQ(lookup(kakaku(360001).substr(0, 12)), kakaku(360001));
}

TEST_F(PriceSetupTest, CsvFieldsIntoTheirSlots) {
    // A record of the layout with its fields (blank-filled, cut to slots).
    auto rec = [](int layout, std::vector<std::string> fields) {
        const int at1[] = {0, 12, 20, 30}, w1[] = {12, 8, 10, 20};
        const int at2[] = {0, 12, 20, 28, 36, 46}, w2[] = {12, 8, 8, 8, 10, 20};
        std::string r(layout == 1 ? 50 : 66, ' ');
        for (size_t f = 0; f < fields.size(); ++f) {
            int at = layout == 1 ? at1[f] : at2[f], w = layout == 1 ? w1[f] : w2[f];
            r.replace(static_cast<size_t>(at), std::min<size_t>(fields[f].size(), w), fields[f].substr(0, w));
        }
        return r;
    };
    struct Case {
        int layout;
        std::string line;
        std::string want;
    } cases[] = {
        {1, "12345ABCDE01,00012500,X,BOLT\r\n", rec(1, {"12345ABCDE01", "00012500", "X", "BOLT"})},
        {1, "A,B,C,D,E\n", rec(1, {"A", "B", "C", "D"})},
        {1, "\"Q,1\",\"5\"\"\",,\"NUT \"\"M8\"\"\"\n", rec(1, {"Q,1", "5\"", "", "NUT \"M8\""})},
        {1, "123456789012345,123456789,,\n", rec(1, {"123456789012", "12345678"})},
        {1, "PN,1\n", rec(1, {"PN", "1"})},
        {1, "\"AB\"X,C,\"\",D\n", rec(1, {"AB", "C", "", "D"})},  // after the closing quote, dropped
        {1, "P,\"open,1\n", rec(1, {"P", "open,1"})},                  // no closing quote: the rest
        {1, "\n", ""},  // a blank line at the end is no record
        {2, "P1,1,2,3,FLD,NAME,EXTRA\n", rec(2, {"P1", "1", "2", "3", "FLD", "NAME"})},
    };
    for (const auto& c : cases) {
        env.write("SRC/IN.CSV", c.line);
        ASSERT_EQ(pxstup::stup_conv_csv2_binary("C:\\SRC\\IN.CSV", "C:\\WORK\\OUT", c.layout), 0) << c.line;
        EXPECT_EQ(env.read("WORK/OUT"), c.want) << c.line;
    }
}

// A name longer than its 20 bytes, whose cut falls inside a double-byte
// character: under the Japanese menu language (code page 932) the slot ends
// before that character, blank; under a Latin menu the bytes stay as cut.
// Each way a field reaches its slot: bare, quoted, and with a doubled quote.
TEST_F(PriceSetupTest, NameCutEndsBeforeADoubleByteCharacterThatDoesNotFit) {
    std::string kana;  // ten katakana of two bytes
    for (int i = 0; i < 10; ++i) kana += "\x83\x74";
    const std::string head = "PN          00012500          ";
    struct Case {
        const char* lang;
        std::string name;  // as the CSV line writes it
        std::string slot;
    } cases[] = {
        {"02", "A" + kana, "A" + kana.substr(0, 18) + " "},
        {"02", "\"A" + kana + "\"", "A" + kana.substr(0, 18) + " "},
        {"02", "\"\"\"" + kana + "\"", "\"" + kana.substr(0, 18) + " "},
        {"02", kana, kana},  // whole characters that fit: as they are
        {"01", "A" + kana, "A" + kana.substr(0, 19)},
        {"01", "\"A" + kana + "\"", "A" + kana.substr(0, 19)},
        {"01", "\"\"\"" + kana + "\"", "\"" + kana.substr(0, 19)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.name);
        pxtest::set_field(pxall::get_ctop_addr(), ct::kMenuLangCode, 3, c.lang);
        env.write("SRC/IN.CSV", "PN,00012500,," + c.name + "\r\n");
        ASSERT_EQ(pxstup::stup_conv_csv2_binary("C:\\SRC\\IN.CSV", "C:\\WORK\\OUT", 1), 0);
        EXPECT_EQ(env.read("WORK/OUT"), head + c.slot);
    }
    pxtest::set_field(pxall::get_ctop_addr(), ct::kMenuLangCode, 3, "01");
}

TEST_F(PriceSetupTest, PiecesAppendWhenTheyContinue) {
    ASSERT_EQ(import("PRICE", many(1, 37, kakaku), 1, 0), 0);
    std::string csv;
    for (int i = 38; i <= 80; ++i) csv += csv_line(kakaku(i));
    ASSERT_EQ(import("price002.csv", csv, 1, 1), 0);
    std::string data = env.read("MST/KAKAKU.D");
    EXPECT_EQ(data.substr(1850, 50), kakaku(38));  // over the first piece's padding
    for (int i : {1, 37, 38, 80}) EXPECT_EQ(lookup(kakaku(i).substr(0, 12)), kakaku(i)) << i;
    EXPECT_FALSE(env.exists("WORK/PRICE"));

    // A piece that does not come after the stored records is refused.
    const std::string before = env.read("MST/KAKAKU.D");
    EXPECT_EQ(import("PRICE", kakaku(80), 1, 1), 1);
    EXPECT_EQ(import("PRICE", kakaku(5), 1, 1), 1);
    EXPECT_EQ(env.read("MST/KAKAKU.D"), before);
}

TEST_F(PriceSetupTest, RefusedSourcesKeepThePricesInForce) {
    ASSERT_EQ(import("PRICE", many(1, 40, kakaku), 1, 0), 0);
    const std::string before = env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.D") + env.read("MST/KAKAKU.IA");
    struct Case {
        const char* what;
        std::string name, bytes;
    } cases[] = {
        {"empty", "PRICE", ""},
        {"not whole records", "PRICE", std::string(75, 'A')},
        {"out of order", "PRICE", kakaku(5) + kakaku(4)},
        {"heading line", "PRICE001.CSV", "PART NUMBER,PRICE,FIELD,NAME\n00001,1,2,3\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(import(c.name, c.bytes, 1, 0), 848) << c.what;
        EXPECT_EQ(env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.D") + env.read("MST/KAKAKU.IA"), before) << c.what;
    }
    EXPECT_EQ(Check_Setuped_Price(), 1);
}

TEST_F(PriceSetupTest, FullDiskMidImportKeepsTheOldPrices) {
    ASSERT_EQ(import("PRICE", many(1, 500, kakaku), 1, 0), 0);
    const std::string before = env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.D") + env.read("MST/KAKAKU.IA");
    std::string csv;  // written to the data file while it is read
    for (int i = 1; i <= 40000; ++i) csv += csv_line(kakaku(i));
    struct Case {
        std::string name, bytes;
        int64_t writable;
    } cases[] = {
        {"PRICE", many(1, 3000, kakaku), 4000},   {"PRICE", many(1, 3000, kakaku), 150000},
        {"PRICE", many(1, 3000, kakaku), 151200}, {"PRICE", many(1, 3000, kakaku), 153000},
        {"PRICE001.CSV", csv, 1000000},           {"PRICE001.CSV", csv, 1500000},
    };
    for (const auto& c : cases) {
        const int64_t writable = c.writable;
        plat::set_disk_space_limit('C', int64_t{1} << 30, writable);
        EXPECT_EQ(import(c.name, c.bytes, 1, 0), 21)
            << writable << " " << (env.log_lines().empty() ? "" : env.log_lines().back());
        plat::clear_disk_space_limits();
        EXPECT_EQ(env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.D") + env.read("MST/KAKAKU.IA"), before);
        EXPECT_EQ(lookup(kakaku(500).substr(0, 12)), kakaku(500));
        EXPECT_FALSE(env.exists("MST/KAKAKU.D$"));
        EXPECT_EQ(leftovers(), std::vector<std::string>{}) << writable;
    }
}

TEST_F(PriceSetupTest, ThreePricesReplaceTheSinglePrice) {
    EXPECT_EQ(Check_Setuped_Price(), 0);
    ASSERT_EQ(import("PRICE", many(1, 40, kakaku), 1, 0), 0);
    ASSERT_EQ(import("PRIC3001.CSV", "Q00000000001,11,22,33,F,N1\nQ00000000002,44,55,66,F,N2\n", 2, 0), 0);
    EXPECT_FALSE(env.exists("MST/KAKAKU.D"));
    EXPECT_FALSE(env.exists("MST/KAKAKU.IA"));
    EXPECT_EQ(env.read("MST/PRICE.MST").substr(96, 11), "PRICE3  D  ");
    EXPECT_EQ(lookup("Q00000000002", 2).substr(12, 8), "66      ");
    EXPECT_EQ(lookup("Q00000000001", 1).substr(12, 8), "22      ");
}

// A source record that is not whole, not printable or out of order is
// refused with the prices in force kept; line ends after the last record
// are no records.
TEST_F(PriceSetupTest, EveryRecordWholePrintableAndInOrder) {
    ASSERT_EQ(import("PRICE", many(1, 40, kakaku), 1, 0), 0);
    const std::string before = env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.D") + env.read("MST/KAKAKU.IA");
    std::string zero_first = many(1, 199, kakaku);
    zero_first[50 * 30] = '\0';
    std::string tab_inside = many(1, 3, kakaku);
    tab_inside[60] = '\t';
    struct Case {
        const char* what;
        std::string name, bytes;
    } cases[] = {
        {"a record starting with a zero byte", "PRICE", zero_first},
        {"a control character", "PRICE", tab_inside},
        {"a blank part number", "PRICE", std::string(50, ' ') + kakaku(2)},
        {"a zero-byte record at the end", "PRICE", kakaku(1) + std::string(50, '\0')},
        {"a blank line between records", "PRICE001.CSV", "P1,1,F,N\n\nP2,2,F,N\n"},
        {"a zero byte in a line", "PRICE001.CSV", std::string("P1,1,F,N\nP2,\0,F,N\n", 18)},
        {"a line longer than a record line", "PRICE001.CSV", "P1,1,F," + std::string(300, 'N') + "\n"},
        {"out of order after the first", "PRICE001.CSV", "P3,1,F,N\nP4,1,F,N\nP2,1,F,N\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(import(c.name, c.bytes, 1, 0), 848) << c.what;
        EXPECT_EQ(env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.D") + env.read("MST/KAKAKU.IA"), before) << c.what;
    }
    // An appended piece is checked as a whole, too.
    std::string bad_piece = kakaku(41) + kakaku(42);
    bad_piece[55] = '\x1b';
    EXPECT_EQ(import("PRICE", bad_piece, 1, 1), 848);
    EXPECT_EQ(env.read("MST/PRICE.MST") + env.read("MST/KAKAKU.D") + env.read("MST/KAKAKU.IA"), before);

    // Blank lines and an end mark after the last record are no records.
    ASSERT_EQ(import("PRICE001.CSV", "P1,1,F,N\r\nP2,2,F,N\r\n\r\n\r\n", 1, 0), 0);
    EXPECT_EQ(lookup("P2          ").substr(0, 14), "P2          2 ");
    ASSERT_EQ(import("PRICE", many(1, 37, kakaku) + "\r\n\x1a", 1, 0), 0);
    EXPECT_EQ(env.read("MST/KAKAKU.D").size(), 2u * 1800);
    ASSERT_EQ(import("PRICE", kakaku(38) + "\n", 1, 1), 0);  // an appended piece, too
    for (int i : {1, 37, 38}) EXPECT_EQ(lookup(kakaku(i).substr(0, 12)), kakaku(i)) << i;
}

using pxtest::index_of;

class PriceCommitTest : public PriceSetupTest {
protected:
    void TearDown() override {
        pxall::set_write_step_hook(nullptr);
        PriceSetupTest::TearDown();
    }
    std::string files() const {
        return env.read("MST/PRICE.MST") + "|" + env.read("MST/KAKAKU.D") + "|" + env.read("MST/KAKAKU.IA");
    }
    void make_old() { ASSERT_EQ(import("PRICE", many(1, 40, kakaku), 1, 0), 0); }
    int import_new() { return import("PRICE", many(3, 3700, kakaku), 1, 0); }
    // What the next reader finds: the prices in force, read through the
    // reader (which finishes an interrupted commit first).
    std::string next_read() {
        EXPECT_EQ(lookup(kakaku(3).substr(0, 12)), kakaku(3));
        return files();
    }
};

TEST_F(PriceCommitTest, AKillAtEveryStepLeavesTheOldOrTheNewPricesReadable) {
    ASSERT_EQ(import_new(), 0);
    const std::string fresh = files();
    make_old();
    const std::string old = files();
    int rc = -1;
    const auto all = pxtest::steps_of([&] { rc = import_new(); });
    ASSERT_EQ(rc, 0);
    const int first_rename = index_of(all, "rename KAKAKU.D");
    ASSERT_GT(first_rename, 0);
    ASSERT_GE(all.size(), 10u);
    for (int k = 0; k < static_cast<int>(all.size()); ++k) {
        SCOPED_TRACE("killed at " + all[k]);
        make_old();
        ASSERT_TRUE(pxtest::killed_at_step(k, [&] { import_new(); }));
        // Once the journal stands, the commit is decided.
        EXPECT_EQ(next_read(), k >= first_rename ? fresh : old);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

TEST_F(PriceCommitTest, AFailureAtEveryStepIsReportedAndLeavesWholePrices) {
    ASSERT_EQ(import_new(), 0);
    const std::string fresh = files();
    make_old();
    const std::string old = files();
    int rc = -1;
    const auto all = pxtest::steps_of([&] { rc = import_new(); });
    ASSERT_EQ(rc, 0);
    const int second_rename = index_of(all, "rename KAKAKU.IA");
    ASSERT_GT(second_rename, 0);
    for (int k = 0; k < static_cast<int>(all.size()); ++k) {
        SCOPED_TRACE("failed at " + all[k]);
        make_old();
        pxtest::failed_at_step(k, all, [&] { rc = import_new(); });
        if (all[k].rfind("unjournal", 0) == 0)
            EXPECT_EQ(rc, 0);  // every file was in place; the journal goes at the next read
        else
            EXPECT_NE(rc, 0);
        // A rename failed after the first: the next reader finishes the commit.
        EXPECT_EQ(next_read(), k >= second_rename ? fresh : old);
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

// A survey, not run by default (--gtest_also_run_disabled_tests): imports
// killed at random moments; every outcome must be the old or the new prices.
TEST_F(PriceCommitTest, DISABLED_RandomKillSurvey) {
    ASSERT_EQ(import_new(), 0);
    const std::string fresh = files();
    make_old();
    const std::string old = files();
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(import_new(), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    int outcomes[3] = {};  // old, new, neither
    std::srand(static_cast<unsigned>(::getpid()));
    const int kills = 100;
    for (int i = 0; i < kills; ++i) {
        make_old();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            import_new();
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(std::rand() % (took.count() + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string got = lookup(kakaku(3).substr(0, 12)) == kakaku(3) ? files() : std::string("unreadable");
        outcomes[got == old ? 0 : got == fresh ? 1 : 2]++;
    }
    std::printf("random kills %d: old %d, new %d, unreadable or mixed %d\n", kills, outcomes[0], outcomes[1],
                outcomes[2]);
    EXPECT_EQ(outcomes[2], 0);
}

}  // namespace
