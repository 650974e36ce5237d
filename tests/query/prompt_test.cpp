/*
 * Drives the query prompt with scripted keys and checks what it leaves in the state: the query
 * text, the compiled sets, sort_done and the screen rows. The fixture builds the view, run()
 * queues the keys and then calls the prompt, and the hooks only count their calls. The last test
 * goes round the prompt and hands rejected compile results straight to show_compile_error.
 */
#include <gtest/gtest.h>

#include "ask/query_prompt.h"
#include "query_fixture.h"
#include "shared/screen/line_editor.h"
#include "test_host.h"

namespace zel {
namespace {

using testing::set_entries;
using V = std::vector<int>;

class QueryPrompt : public ::testing::Test {
 protected:
  // sort_done starts at 1 so that a test can tell a query taken over, which sets it to 0, from a
  // prompt that was left, which keeps the 1.
  QueryPrompt() {
    testing::make_view(t.state());
    t.state().sort_done = 1;
  }
  int run(const std::string& keys) {
    t.keys(keys);
    return query_prompt(t.host(), hooks);
  }

  TestHost t;
  int redraws = 0;
  int status_lines = 0;
  QueryPromptHooks hooks{[this] { ++redraws; }, [this] { ++status_lines; }};
};

TEST_F(QueryPrompt, TypedQueryIsCompiledInCapitals) {
  EXPECT_EQ(run("(#2=abc  or  #3<>#4) and #6<200{ENTER}"), key_code::kEnter);
  EXPECT_EQ(t.state().query, "(#2=ABC  OR  #3<>#4) AND #6<200");
  // A negative entry names a sub-set, 11 is AND and 12 is OR: set 1 reads "set 2 AND condition 3",
  // and set 2 "condition 1 OR condition 2".
  EXPECT_EQ(set_entries(t.state(), 1), (V{-2, 11, 3}));
  EXPECT_EQ(set_entries(t.state(), 2), (V{1, 12, 2}));
  EXPECT_EQ(t.state().sort_done, 0);
  EXPECT_EQ(status_lines, 1);
}

TEST_F(QueryPrompt, ARejectedTextIsShownAgainForCorrection) {
  // 46 for the missing blank, a key for the pause, then the corrected text.
  EXPECT_EQ(run("#2=A OR#3=B{ENTER}x#2=A OR #3=B{ENTER}"), key_code::kEnter);
  EXPECT_EQ(t.state().query, "#2=A OR #3=B");
  EXPECT_EQ(set_entries(t.state(), 1), (V{1, 12, 2}));
}

TEST_F(QueryPrompt, LeavingAfterARejectionKeepsTheCompiledQuery) {
  t.state().query = "#2=A";
  ASSERT_TRUE(compile_query(t.state()).ok());
  EXPECT_EQ(run("#2=A OR#3=B{ENTER}x{F3}"), key_code::kF3);
  EXPECT_EQ(t.state().query, "#2=A");
  EXPECT_EQ(set_entries(t.state(), 1), (V{1}));
  EXPECT_EQ(t.state().sort_done, 1);
}

TEST_F(QueryPrompt, AnEmptyInputAreaRemovesTheQuery) {
  t.state().query = "#2=A";
  ASSERT_TRUE(compile_query(t.state()).ok());
  EXPECT_EQ(run("{F1}{ENTER}"), key_code::kEnter);
  EXPECT_EQ(t.state().query, "");
  EXPECT_EQ(t.state().sort_done, 0);
  EXPECT_EQ(set_entries(t.state(), 1), (V{1}));  // evaluators test `query` first
}

TEST_F(QueryPrompt, HelpAndTheCurrentQuery) {
  t.state().query = "#2=A";
  t.state().help_available = 1;
  EXPECT_EQ(run("{F4}{F2}"), key_code::kF2);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(t.state().query, "#2=A");
  EXPECT_EQ(t.state().sort_done, 1);
  // 14 characters of prompt, an input area of 65 (4 typed, 61 underscores) and a closing blank
  // fill the 80 columns.
  EXPECT_EQ(t.row(22), " ENTER QUERY=>#2=A" + std::string(61, '_') + " ");
}

TEST(QueryRejection, MessageBelowTheExampleAndTheWaitText) {
  struct Case {
    const char* query;
    std::string row23;
    std::string row24;
  };
  const std::string example = kQueryExample;
  const std::string wait = ", PRESS ANY KEY TO PROCEED";
  const Case cases[] = {
      {"#2=A OR#3=B", "46-QUERY CONSTRUCTION ERROR" + wait, example},
      // 43 and 49 put the wait text after the example.
      {"(#2=A", "43-PARENTHESIS INEQUALITY, OR MORE THAN  5  SETS", example + " " + wait},
      {"#6=X", "49-ERROR- TYPE/LENGTH/MORE THAN 16 DIGITS IN CONDITION  1 ", example + " " + wait},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // The "x" answers the wait for a key.
    TestHost t("x");
    testing::make_view(t.state());
    show_compile_error(t.host(), testing::compile(t.state(), c.query));
    EXPECT_EQ(t.row(23).substr(1, c.row23.size()), c.row23);
    EXPECT_EQ(t.row(24).substr(1, c.row24.size()), c.row24);
  }
}

}  // namespace
}  // namespace zel
