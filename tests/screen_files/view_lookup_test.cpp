/*
 * Checks the search for a view in a hand-made administration file and the reading of the header
 * line of a control file. Lookup and Header put the file on drive C of a test home and set the
 * names and the state that the call starts from. find_view answers in two places: the FoundView
 * holds the record number, the right and the failure, while screen_kind and the data file names
 * change in the state. read_control_header returns its verdict and fills the counters of the
 * state, or resets them when the header is of no use.
 */
#include "shared/views/view_lookup.h"

#include <gtest/gtest.h>

#include "shared/views/screen_file.h"
#include "view_files_fixture.h"

namespace zel {
namespace {

// The administration file of the tests. Drive letters are stored as "Z" to
// show that the current drive always replaces them.
std::string admin_file() {
  // The tests refer to these records by position, counted from 1, so a record put in between
  // shifts the numbers expected in the tables below. Record 12 ends the search, which is why LATE
  // in record 13 is not found.
  std::string f;
  f += adm("Z:STOCK", "Z:STOCK", "JO", "AL", "PART NO:", 6);   // 1 master
  f += adm("Z:STOCK", "Z:STOCK", "MAX", "BR", "PART NO:", 6);  // 2 the same for another name
  f += adm("Z:STOCK", "Z:STKALT", "JO", "UP", "PART NO:", 6);  // 3 alternate of STOCK
  f += adm("Z:ORDERS", "Z:ORDERS", "MAX", "AL", "ORDER:", 5);  // 4 another name's view
  f += adm("Z:PRICE", "Z:PRICE", "JO", "BR", "ITEM:", 4);      // 5 PRICE as a master ...
  f += adm("Z:GOODS", "Z:PRICE", "JO", "UP", "ITEM:", 4);      // 6 ... and an alternate of GOODS
  f += adm("Z:REPORT", "Z:REPORT", "JO", "DB", "", 0, "Monthly report");  // 7 report view
  f += adm(" ", " ", "JO", "AL");                                // 8 blanks do not end the table
  f += adm("Z:NOREF", "Z:NOREF", "JOE", "AL");                   // 9 "JOE" is not "JO"
  f += adm("Z:A/B", "Z:BADALT", "JO", "UP");                      // 10 no view name as data view
  f += adm("Z:", "Z:NONAME", "JO", "UP");                         // 11 none at all
  f += std::string(80, '\0');                                     // 12 never written: the end
  f += adm("Z:LATE", "Z:LATE", "JO", "AL");                       // 13 beyond the end
  return f;
}

// The blank data drive lets drive C of the screen file apply to the data files too. `mode` is the
// screen_kind on entry: 1 admits alternates, 0 admits masters alone.
struct Lookup {
  explicit Lookup(const std::string& view, const std::string& keys = "", int mode = 1) : t(keys) {
    write_file(t, 'C', "SCREEN.ADM", admin_file());
    CommonState& st = t.state();
    st.access_name = "JO";
    st.data_drive = " ";
    set_view_names(st, 'C', view);
    st.screen_kind = static_cast<std::int16_t>(mode);
  }
  TestHost t;
};

TEST(FindView, MastersAlternatesAndMissingEntries) {
  // A master found sets screen_kind to 0; an alternate keeps the 1 and moves the data files to its
  // data view, as STKALT does with STOCK. Record 0 means nothing was chosen. Message 02 appears
  // when the name exists just for other access names, and 03 when no record counts, as for a
  // report view outside the report phase.
  struct Case {
    const char* view;
    int mode;        // screen_kind on entry
    const char* keys;
    int record;
    int kind;        // screen_kind on return
    const char* right;
    const char* dat;  // dat_name on return
    const char* message;
  } cases[] = {
      {"STOCK", 1, "", 1, 0, "AL", "C:STOCK.DAT", nullptr},
      {"STOCK", 0, "", 1, 0, "AL", "C:STOCK.DAT", nullptr},
      {"STKALT", 1, "", 3, 1, "UP", "C:STOCK.DAT", nullptr},
      {"STKALT", 0, "x", 0, 0, "", "C:STKALT.DAT", "03-C:STKALT HAS NO REFERENCE IN ADMINISTRATION FILE"},
      {"ORDERS", 1, "x", 0, 1, "", "C:ORDERS.DAT", "02-C:ORDERS IS USED BY OTHER ACCESS NAMES"},
      {"NOSUCH", 1, "x", 0, 1, "", "C:NOSUCH.DAT", "03-C:NOSUCH HAS NO REFERENCE IN ADMINISTRATION FILE"},
      {"NOREF", 1, "x", 0, 1, "", "C:NOREF.DAT", "02-C:NOREF IS USED BY OTHER ACCESS NAMES"},
      {"LATE", 1, "x", 0, 1, "", "C:LATE.DAT", "03-C:LATE HAS NO REFERENCE IN ADMINISTRATION FILE"},
      {"BADALT", 1, "x", 0, 1, "", "C:BADALT.DAT", "03-C:BADALT HAS NO REFERENCE IN ADMINISTRATION FILE"},
      {"NONAME", 1, "x", 0, 1, "", "C:NONAME.DAT", "03-C:NONAME HAS NO REFERENCE IN ADMINISTRATION FILE"},
      {"REPORT", 1, "x", 0, 1, "", "C:REPORT.DAT", "03-C:REPORT HAS NO REFERENCE IN ADMINISTRATION FILE"},
      // Both a master and an alternate: the question decides.
      {"PRICE", 1, "A", 6, 1, "UP", "C:GOODS.DAT", nullptr},
      {"PRICE", 1, "a", 6, 1, "UP", "C:GOODS.DAT", nullptr},
      {"PRICE", 1, "X", 5, 0, "BR", "C:PRICE.DAT", nullptr},
      {"PRICE", 1, "{ENTER}", 5, 0, "BR", "C:PRICE.DAT", nullptr},
      {"PRICE", 1, "{F3}", 0, 3, "", "C:PRICE.DAT", nullptr},
      {"PRICE", 1, "{F2}", 0, 3, "", "C:PRICE.DAT", nullptr},
      {"PRICE", 0, "", 5, 0, "BR", "C:PRICE.DAT", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " mode " + std::to_string(c.mode) + " keys " + c.keys);
    Lookup l(c.view, c.keys, c.mode);
    FoundView v = find_view(l.t.host());
    const CommonState& st = l.t.state();
    EXPECT_EQ(v.record, c.record);
    EXPECT_EQ(st.screen_kind, c.kind);
    EXPECT_EQ(v.right, c.right);
    EXPECT_EQ(st.dat_name, c.dat);
    // Leaving the question with F2 or F3 gives record 0 as well, but it is not a failure and shows
    // no message; screen_kind 3 marks it.
    EXPECT_EQ(v.failed, c.message != nullptr);
    const std::string row = l.t.row(22);
    if (c.message) {
      EXPECT_EQ(row.substr(1, std::string(c.message).size()), c.message);
    } else {
      EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << row;
    }
    // The question comes up for a name that is both a master and an alternate, and only if the
    // entry mode admits alternates. In mode 0 the master is taken without asking.
    if (std::string(c.view) == "PRICE" && c.mode == 1) {
      const std::string question = "IF C:PRICE IS AN 'ALTERNATE' SCREEN ENTER A";
      EXPECT_EQ(l.t.row(23).substr(16, question.size()), question);
    }
    // The administration file must be closed again on the cancelled and failed paths too.
    EXPECT_FALSE(l.t.host().files().is_open(5));
  }
}

TEST(FindView, OnlyTheLetterAAsTypedAndTranslatedTakesTheAlternate) {
  // Without translation tables a lower-case "a" stays what it is: any other
  // key, so the master is used.
  Lookup l("PRICE", "a");
  l.t.state().xlat_from.clear();
  l.t.state().xlat_to.clear();
  FoundView v = find_view(l.t.host());
  EXPECT_EQ(v.record, 5);
  EXPECT_EQ(l.t.state().screen_kind, 0);
  EXPECT_EQ(l.t.state().dat_name, "C:PRICE.DAT");
}

// The three data files follow the data drive and the name of the master, while the screen file
// keeps its own name and drive: B:STOCK.DAT goes with C:STKALT.SCR.
TEST(FindView, TheAlternateTakesItsDataFilesFromTheDataDrive) {
  Lookup l("STKALT");
  l.t.state().data_drive = "B";
  FoundView v = find_view(l.t.host());
  EXPECT_EQ(v.record, 3);
  EXPECT_EQ(l.t.state().dat_name, "B:STOCK.DAT");
  EXPECT_EQ(l.t.state().ind_name, "B:STOCK.IND");
  EXPECT_EQ(l.t.state().ctl_name, "B:STOCK.CTL");
  EXPECT_EQ(l.t.state().scr_name, "C:STKALT.SCR");
}

TEST(FindView, ReportViewsCountOnlyInTheReportPhase) {
  Lookup l("REPORT");
  // State code 6 turns the choice round: the "DB" record now counts, and the master STOCK, found
  // in the other phases, does not.
  l.t.state().state_code = 6;
  FoundView v = find_view(l.t.host());
  EXPECT_EQ(v.record, 7);
  EXPECT_EQ(v.right, "DB");
  Lookup m("STOCK", "x");
  m.t.state().state_code = 6;
  EXPECT_EQ(find_view(m.t.host()).record, 0);
}

TEST(FindView, HelpOnTheQuestionShowsItsTopicAndCancels) {
  for (int available : {1, 0}) {
    Lookup l("PRICE", "{F4}");
    l.t.state().help_available = static_cast<std::int16_t>(available);
    std::string topic;
    // The topic is copied into a string, because the view passed to the hook need not outlive the
    // call.
    FoundView v = find_view(l.t.host(), {}, [&](Host&, std::string_view t) { topic = t; });
    if (available) {
      EXPECT_EQ(topic, "0.03");
      EXPECT_EQ(v.record, 0);
      EXPECT_FALSE(v.failed);
    } else {
      EXPECT_EQ(topic, "");
      // Without help F4 has no meaning of its own here, so the search goes on with record 5
      // instead of being cancelled.
      EXPECT_EQ(v.record, 5);  // any other key: the master
    }
  }
}

// No administration file is written here. The search must treat that as a table without entries,
// and opening the file for reading must not leave an empty one behind.
TEST(FindView, AMissingAdministrationFileFindsNothingAndIsNotCreated) {
  TestHost t("x");
  t.state().access_name = "JO";
  set_view_names(t.state(), 'C', "STOCK");
  t.state().screen_kind = 1;
  FoundView v = find_view(t.host());
  EXPECT_EQ(v.record, 0);
  EXPECT_TRUE(v.failed);
  EXPECT_EQ(t.row(22).substr(1, 50), "03-C:STOCK HAS NO REFERENCE IN ADMINISTRATION FILE");
  EXPECT_FALSE(std::filesystem::exists(t.home().path() / "C" / "SCREEN.ADM"));
}

// With a key field name given, the view is looked up by its data view. GOODS has no master record,
// so its alternate in record 6 is taken and `alternate` names the screen, C:PRICE. ORDERS matches
// in name and key but belongs to another access name, which sets in_use.
TEST(FindView, ByKeyFieldName) {
  struct Case {
    const char* data_view;
    const char* key_name;
    const char* keys;
    int record;
    int kind;
    const char* alternate;
    bool in_use;
  } cases[] = {
      {"STOCK", "PART NO:", "", 1, 1, "", false},  // the master: screen_kind stays
      {"GOODS", "ITEM:", "", 6, 1, "C:PRICE", false},
      {"ORDERS", "ORDER:", "x", 0, 1, "", true},
      {"STOCK", "PART", "x", 0, 1, "", false},  // the whole 12 characters must match
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_view);
    Lookup l(c.data_view, c.keys);
    l.t.state().state_code = 1000;
    FoundView v = find_view(l.t.host(), c.key_name);
    EXPECT_EQ(v.record, c.record);
    EXPECT_EQ(l.t.state().screen_kind, c.kind);
    EXPECT_EQ(v.alternate, c.alternate);
    EXPECT_EQ(v.in_use, c.in_use);
  }
}

struct Header {
  // A null `text` leaves the control file missing, while an empty string creates a file of no
  // bytes. loaded_group starts at 0 so that its change to -1 after a failure can be seen.
  explicit Header(const std::string* text, const std::string& keys = "") : t(keys) {
    CommonState& st = t.state();
    set_view_names(st, 'C', "STOCK");
    st.key_len = 6;
    st.cfg_group_capacity = 40;
    st.loaded_group = 0;
    if (text) write_file(t, 'C', "STOCK.CTL", *text);
  }
  TestHost t;
};

TEST(ControlHeader, ValidEmptyShortAndDamagedHeaders) {
  // The header line holds key length, last id, group count, group capacity, next id and record
  // count, so " 6  3  1  40  4  3" has next id 4 = last id 3 + 1. The group line behind it plays
  // no part: the LF case has none and is read all the same.
  const std::string group_line = std::string("    1    3    0") + "WIDGET   " + std::string(96, ' ');
  struct Case {
    const char* what;
    std::optional<std::string> text;
    ControlHeader result;
  } cases[] = {
      {"valid", " 6  3  1  40  4  3 \r\n" + group_line + "\r\n", ControlHeader::read},
      {"valid, LF only", " 6  3  1  40  4  3 \n", ControlHeader::read},
      {"missing", std::nullopt, ControlHeader::empty},
      {"empty", std::string(""), ControlHeader::empty},
      {"no records", std::string(" 6  0  0  40  1  0 \r\n"), ControlHeader::empty},
      {"short", std::string(" 6  3  1  40 \r\n"), ControlHeader::damaged},
      {"short, rest on the next line", " 6  3  1 \r\n 40  4  3 \r\n", ControlHeader::damaged},
      {"not a number", std::string(" 6  3  1  4X  4  3 \r\n"), ControlHeader::damaged},
      {"beyond 16 bits", std::string(" 6  3  1  40  4  70000 \r\n"), ControlHeader::damaged},
      {"next id not last id + 1", std::string(" 6  3  1  40  9  3 \r\n"), ControlHeader::damaged},
      {"records but no group", std::string(" 6  3  0  40  4  3 \r\n"), ControlHeader::damaged},
      {"no group capacity", std::string(" 6  3  1  0  4  3 \r\n"), ControlHeader::damaged},
      {"negative count", std::string(" 6  3  1  40  4 -3 \r\n"), ControlHeader::damaged},
      {"more groups than the table holds", std::string(" 6  3  9999  40  4  3 \r\n"), ControlHeader::damaged},
      {"blank first line", "\r\n 6  3  1  40  4  3 \r\n", ControlHeader::damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A key is queued just for the cases that show a message and wait.
    Header h(c.text ? &*c.text : nullptr, c.result == ControlHeader::read ? "" : "x");
    const CommonState& st = h.t.state();
    EXPECT_EQ(read_control_header(h.t.host()), c.result);
    EXPECT_FALSE(h.t.host().files().is_open(4));
    if (c.result == ControlHeader::read) {
      EXPECT_EQ(st.ctl_key_len, 6);
      EXPECT_EQ(st.last_id, 3);
      EXPECT_EQ(st.group_count, 1);
      EXPECT_EQ(st.group_capacity, 40);
      EXPECT_EQ(st.next_id, 4);
      EXPECT_EQ(st.record_count, 3);
      EXPECT_EQ(st.loaded_group, 0);
      continue;
    }
    const char* message = c.result == ControlHeader::empty ? "04-NOTE: C:STOCK IS EMPTY"
                                                            : "06-CANNOT READ C:STOCK FROM DRIVE C:";
    EXPECT_EQ(h.t.row(22).substr(1, std::string(message).size()), message);
    // Empty and damaged headers differ in the message but leave the same state: no groups, no
    // records and next id 1, with key length 6 and capacity 40 as the constructor set them in
    // key_len and cfg_group_capacity.
    EXPECT_EQ(st.ctl_key_len, 6);
    EXPECT_EQ(st.last_id, 0);
    EXPECT_EQ(st.group_count, 0);
    EXPECT_EQ(st.group_capacity, 40);
    EXPECT_EQ(st.next_id, 1);
    EXPECT_EQ(st.loaded_group, -1);
    EXPECT_EQ(st.record_count, 0);
    if (c.text) {  // nothing is written over
      std::ifstream in(h.t.home().path() / "C" / "STOCK.CTL", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *c.text);
    }
  }
}

TEST(ControlHeader, TheFileIsOpenedInTheDataDirectory) {
  const std::string text = " 6  3  1  40  4  3 \r\n";
  // No STOCK.CTL is written, so the header can only come from C:DBSTOCK.CTL, the name with the
  // directory text put in front.
  Header h(nullptr);
  h.t.state().data_dir = "DB";
  write_file(h.t, 'C', "DBSTOCK.CTL", text);
  EXPECT_EQ(read_control_header(h.t.host()), ControlHeader::read);
  EXPECT_EQ(h.t.state().next_id, 4);
}

}  // namespace
}  // namespace zel
